#include "newproject/presets/PresetText.h"

#include "graphics/LImageGraphics.h"
#include "imaging/PixelFormat.h"
#include "ui/fonts/LFontFamilyList.h"

#include <cwchar>

const wchar_t* InstalledFontOrArial(const wchar_t* face)
{
    if (!face || !*face)
        return L"Arial";
    // The installed families are listed once: the presets ask for some seventy faces at start.
    static LFontFamilyList families;
    for (const FontNameNode* node = families.First(); node; node = node->next)
        if (_wcsicmp(node->name, face) == 0)
            return face;
    return L"Arial";
}

PresetTextMeasure::PresetTextMeasure()
{
    m_scratch.Create(kPixelFormatBGRA32, 1, 1);
    if (m_scratch.IsValid())
        m_graphics = std::make_unique<LImageGraphics>(m_scratch);
}

PresetTextMeasure::~PresetTextMeasure() = default;

void PresetTextMeasure::Measure(const wchar_t* text, const wchar_t* face, float size, uint32_t style, float& width,
                                float& height)
{
    width = 0.0f;
    height = 0.0f;
    if (!m_graphics || !m_graphics->HasGdip() || !text)
        return;
    LFontDesc font;
    font.Set(face, size, LFontDesc::UnitWorld, style);
    m_graphics->SetFont(font);
    m_graphics->MeasureStringTypographic(LRectF{0.0f, 0.0f, 32767.0f, 32767.0f}, LTextFormat::Zeroed(), &width, &height,
                                         text);
}
