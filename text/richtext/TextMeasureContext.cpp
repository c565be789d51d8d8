// TextMeasureContext: GDI+ measurement of characters with a width cache per font.
#include "text/richtext/TextMeasureContext.h"

#include "foundation/memory/LMemory.h"
#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "ui/fonts/LFontFamilyList.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr wchar_t kFallbackFace[] = L"Arial";

uint32_t HashOf(uint32_t key)
{
    key ^= key >> 16;
    key *= 0x7FEB352Du;
    key ^= key >> 15;
    return key;
}

} // namespace

TextMeasureContext& TextMeasureContext::Shared()
{
    // Made once and never destroyed: render threads may still measure while the process winds down,
    // and GDI+ may be shut down before static objects are.
    static TextMeasureContext* shared = new TextMeasureContext();
    return *shared;
}

TextMeasureContext::TextMeasureContext()
{
    InitializeCriticalSection(&m_lock);
    m_image = new LImage();
    if (m_image) {
        m_image->Create(kPixelFormatBGRA32, 1, 1);
        m_graphics = new LImageGraphics(*m_image);
    }
}

TextMeasureContext::~TextMeasureContext()
{
    DropFonts();
    delete m_graphics;
    delete m_image;
    DeleteCriticalSection(&m_lock);
}

void TextMeasureContext::DropFonts()
{
    for (uint32_t i = 0; i < m_fontCount; ++i)
        LFree(m_fonts[i].table);
    m_fontCount = 0;
    m_current = nullptr;
    m_graphicsFontCurrent = false;
}

TextMeasureContext::FontEntry* TextMeasureContext::FindOrAddFont(const LFontDesc& font)
{
    for (uint32_t i = 0; i < m_fontCount; ++i)
        if (SameFontDesc(m_fonts[i].desc, font))
            return &m_fonts[i];
    if (m_fontCount == kMaxFonts)
        DropFonts();
    FontEntry& entry = m_fonts[m_fontCount++];
    entry.desc.CopyFrom(font);
    entry.ascent = 0.0f;
    entry.descent = 0.0f;
    entry.metricsKnown = false;
    entry.table = nullptr;
    entry.capacity = 0;
    entry.count = 0;
    return &entry;
}

void TextMeasureContext::SetFont(const LFontDesc& font)
{
    if (m_current && SameFontDesc(m_current->desc, font))
        return;
    m_current = FindOrAddFont(font);
    m_graphicsFontCurrent = false;
}

void TextMeasureContext::SelectIntoGraphics()
{
    if (m_graphicsFontCurrent || !m_current || !m_graphics)
        return;
    m_graphicsFontCurrent = true;
    m_graphics->graphicsStatus = 0;
    m_graphics->SetFont(m_current->desc);
    if (m_graphics->graphicsStatus == 0 || m_current->desc.size <= 0.0f)
        return;
    // The face is not installed: measure as the fallback face.
    LFontDesc fallback;
    fallback.CopyFrom(m_current->desc);
    fallback.Set(kFallbackFace, m_current->desc.size, m_current->desc.unit, m_current->desc.style);
    m_graphics->SetFont(fallback);
}

void TextMeasureContext::MeasureDirect(const wchar_t* text, uint32_t characters, float* width, float* height)
{
    *width = 0.0f;
    *height = 0.0f;
    if (!m_current || m_current->desc.size <= 0.0f || !m_graphics || characters == 0)
        return;
    SelectIntoGraphics();
    // A zero layout rectangle: no wrapping, no clipping, trailing spaces measured.
    m_graphics->MeasureStringPrefix(LRectF{0.0f, 0.0f, 0.0f, 0.0f}, LTextFormat::Zeroed(), width, height, text,
                                    static_cast<int>(characters));
}

void TextMeasureContext::Measure(const wchar_t* text, uint32_t count, float* width, float* height)
{
    // The drawing context counts characters: a surrogate pair is one.
    uint32_t characters = 0;
    for (uint32_t i = 0; i < count; ++characters)
        i += (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < count) ? 2 : 1;
    MeasureDirect(text, characters, width, height);
}

bool TextMeasureContext::GrowTable(FontEntry& entry)
{
    const uint32_t capacity = entry.capacity ? entry.capacity * 2 : 256;
    auto* table = static_cast<CharEntry*>(LMalloc(capacity * sizeof(CharEntry)));
    if (!table)
        return false;
    std::memset(table, 0, capacity * sizeof(CharEntry));
    for (uint32_t i = 0; i < entry.capacity; ++i) {
        const CharEntry& old = entry.table[i];
        if (!old.key)
            continue;
        uint32_t slot = HashOf(old.key) & (capacity - 1);
        while (table[slot].key)
            slot = (slot + 1) & (capacity - 1);
        table[slot] = old;
    }
    LFree(entry.table);
    entry.table = table;
    entry.capacity = capacity;
    return true;
}

void TextMeasureContext::MeasureChar(const wchar_t* text, uint32_t units, float* width, float* height)
{
    *width = 0.0f;
    *height = 0.0f;
    if (!m_current || units == 0)
        return;
    uint32_t code = text[0];
    if (units == 2)
        code = 0x10000u + ((code - 0xD800u) << 10) + (text[1] - 0xDC00u);
    const uint32_t key = code + 1;
    FontEntry& entry = *m_current;
    if (entry.capacity) {
        uint32_t slot = HashOf(key) & (entry.capacity - 1);
        while (entry.table[slot].key) {
            if (entry.table[slot].key == key) {
                *width = entry.table[slot].width;
                *height = entry.table[slot].height;
                return;
            }
            slot = (slot + 1) & (entry.capacity - 1);
        }
    }
    MeasureDirect(text, 1, width, height);
    if ((entry.count + 1) * 2 > entry.capacity && !GrowTable(entry))
        return;
    uint32_t slot = HashOf(key) & (entry.capacity - 1);
    while (entry.table[slot].key)
        slot = (slot + 1) & (entry.capacity - 1);
    entry.table[slot] = CharEntry{key, *width, *height};
    ++entry.count;
}

float TextMeasureContext::Ascent()
{
    if (!m_current)
        return 0.0f;
    if (!m_current->metricsKnown) {
        m_current->ascent = GetFontAscent(m_current->desc);
        m_current->descent = GetFontDescent(m_current->desc);
        m_current->metricsKnown = true;
    }
    return m_current->ascent;
}

float TextMeasureContext::Descent()
{
    Ascent();
    return m_current ? m_current->descent : 0.0f;
}
