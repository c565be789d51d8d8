// GlyphCache: GetGlyphOutline's grey-level bitmaps kept per font and blended into 32-bit pixels.
#include "text/richtext/GlyphCache.h"

#include "foundation/memory/LMemory.h"
#include "text/richtext/TextMeasureContext.h"

#include <cmath>
#include <cstring>

namespace {

uint32_t HashOf(uint32_t key)
{
    key ^= key >> 16;
    key *= 0x7FEB352Du;
    key ^= key >> 15;
    return key;
}

// Blends a straight-alpha colour of alpha a (0 to 255) over a straight-alpha pixel.
inline void BlendPixel(uint8_t* pixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t a)
{
    if (a == 0)
        return;
    const uint32_t da = pixel[3];
    if (a == 255 || da == 0) {
        pixel[0] = static_cast<uint8_t>(blue);
        pixel[1] = static_cast<uint8_t>(green);
        pixel[2] = static_cast<uint8_t>(red);
        pixel[3] = static_cast<uint8_t>(a);
        return;
    }
    const uint32_t keep = da * (255 - a) / 255;
    const uint32_t outA = a + keep;
    pixel[0] = static_cast<uint8_t>((blue * a + pixel[0] * keep) / outA);
    pixel[1] = static_cast<uint8_t>((green * a + pixel[1] * keep) / outA);
    pixel[2] = static_cast<uint8_t>((red * a + pixel[2] * keep) / outA);
    pixel[3] = static_cast<uint8_t>(outA);
}

} // namespace

GlyphCache& GlyphCache::Shared()
{
    // Made once and never destroyed, like the measuring context.
    static GlyphCache* shared = new GlyphCache();
    return *shared;
}

GlyphCache::GlyphCache()
{
    InitializeCriticalSection(&m_lock);
    m_dc = CreateCompatibleDC(nullptr);
}

GlyphCache::~GlyphCache()
{
    DropFaces();
    if (m_dc)
        DeleteDC(m_dc);
    DeleteCriticalSection(&m_lock);
}

void GlyphCache::DropFaces()
{
    for (uint32_t i = 0; i < m_faceCount; ++i) {
        Face& face = m_faces[i];
        for (uint32_t slot = 0; slot < face.capacity; ++slot)
            LFree(face.table[slot].coverage);
        LFree(face.table);
        if (face.font)
            DeleteObject(face.font);
    }
    m_faceCount = 0;
}

GlyphCache::Face* GlyphCache::FaceFor(const LFontDesc& font)
{
    for (uint32_t i = 0; i < m_faceCount; ++i)
        if (SameFontDesc(m_faces[i].desc, font))
            return &m_faces[i];
    if (m_faceCount == kMaxFaces)
        DropFaces();
    LOGFONTW logFont{};
    logFont.lfHeight = -static_cast<LONG>(std::lround(font.size));
    logFont.lfWeight = (font.style & LFontDesc::StyleBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (font.style & LFontDesc::StyleItalic) ? 1 : 0;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = ANTIALIASED_QUALITY;
    std::wcsncpy(logFont.lfFaceName, font.faceName, LF_FACESIZE - 1);
    HFONT made = CreateFontIndirectW(&logFont);
    if (!made)
        return nullptr;
    Face& face = m_faces[m_faceCount++];
    face.desc.CopyFrom(font);
    face.font = made;
    face.table = nullptr;
    face.capacity = 0;
    face.count = 0;
    return &face;
}

const GlyphCache::Glyph* GlyphCache::GlyphFor(Face& face, wchar_t character)
{
    const uint32_t key = static_cast<uint32_t>(character) + 1;
    if (face.capacity) {
        uint32_t slot = HashOf(key) & (face.capacity - 1);
        while (face.table[slot].key) {
            if (face.table[slot].key == key)
                return &face.table[slot];
            slot = (slot + 1) & (face.capacity - 1);
        }
    }
    if ((face.count + 1) * 2 > face.capacity) {
        const uint32_t capacity = face.capacity ? face.capacity * 2 : 128;
        auto* table = static_cast<Glyph*>(LMalloc(capacity * sizeof(Glyph)));
        if (!table)
            return nullptr;
        std::memset(table, 0, capacity * sizeof(Glyph));
        for (uint32_t i = 0; i < face.capacity; ++i) {
            if (!face.table[i].key)
                continue;
            uint32_t slot = HashOf(face.table[i].key) & (capacity - 1);
            while (table[slot].key)
                slot = (slot + 1) & (capacity - 1);
            table[slot] = face.table[i];
        }
        LFree(face.table);
        face.table = table;
        face.capacity = capacity;
    }
    Glyph glyph{};
    glyph.key = key;
    HGDIOBJ old = SelectObject(m_dc, face.font);
    GLYPHMETRICS metrics{};
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const DWORD size = GetGlyphOutlineW(m_dc, character, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &identity);
    if (size != GDI_ERROR && size > 0 && metrics.gmBlackBoxX > 0 && metrics.gmBlackBoxY > 0) {
        glyph.coverage = static_cast<uint8_t*>(LMalloc(size));
        if (glyph.coverage && GetGlyphOutlineW(m_dc, character, GGO_GRAY8_BITMAP, &metrics, size, glyph.coverage,
                                               &identity) != GDI_ERROR) {
            glyph.width = static_cast<uint16_t>(metrics.gmBlackBoxX);
            glyph.height = static_cast<uint16_t>(metrics.gmBlackBoxY);
            glyph.stride = (metrics.gmBlackBoxX + 3) & ~3u;
            glyph.originX = static_cast<int16_t>(metrics.gmptGlyphOrigin.x);
            glyph.originY = static_cast<int16_t>(metrics.gmptGlyphOrigin.y);
            if (static_cast<uint64_t>(glyph.stride) * glyph.height > size) {
                LFree(glyph.coverage);
                glyph.coverage = nullptr;
            }
        } else {
            LFree(glyph.coverage);
            glyph.coverage = nullptr;
        }
    }
    SelectObject(m_dc, old);
    uint32_t slot = HashOf(key) & (face.capacity - 1);
    while (face.table[slot].key)
        slot = (slot + 1) & (face.capacity - 1);
    face.table[slot] = glyph;
    ++face.count;
    return &face.table[slot];
}

bool GlyphCache::DrawRun(const GlyphTarget& target, const LFontDesc& font, const wchar_t* text, uint32_t count,
                         const float* advances, float x, float baseline, uint32_t colour, uint8_t alpha)
{
    EnterCriticalSection(&m_lock);
    Face* face = m_dc ? FaceFor(font) : nullptr;
    if (!face) {
        LeaveCriticalSection(&m_lock);
        return false;
    }
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    const int32_t top = static_cast<int32_t>(std::lround(baseline));
    float pen = x;
    for (uint32_t i = 0; i < count; ++i) {
        const Glyph* glyph = GlyphFor(*face, text[i]);
        if (glyph && glyph->coverage) {
            const int32_t left = static_cast<int32_t>(std::lround(pen)) + glyph->originX;
            const int32_t y0 = top - glyph->originY;
            for (uint32_t row = 0; row < glyph->height; ++row) {
                const int32_t y = y0 + static_cast<int32_t>(row);
                if (y < 0 || y >= target.height)
                    continue;
                const uint8_t* source = glyph->coverage + static_cast<size_t>(row) * glyph->stride;
                uint8_t* line = target.pixels + static_cast<ptrdiff_t>(y) * target.stride;
                for (uint32_t column = 0; column < glyph->width; ++column) {
                    const uint32_t cover = source[column];
                    const int32_t px = left + static_cast<int32_t>(column);
                    if (cover == 0 || px < 0 || px >= target.width)
                        continue;
                    const uint32_t a = cover >= 64 ? alpha : (alpha * cover + 32) / 64;
                    BlendPixel(line + px * 4, red, green, blue, a);
                }
            }
        }
        pen += advances[i];
    }
    LeaveCriticalSection(&m_lock);
    return true;
}
