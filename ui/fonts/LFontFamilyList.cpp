// The installed families through GDI+ and the font metrics of a description.
#include "ui/fonts/LFontFamilyList.h"

#include "foundation/text/LFontDesc.h"
#include "graphics/GdipFlat.h"

#include <vector>

LFontFamilyList::LFontFamilyList()
{
    FillFromInstalledFonts();
    m_names.Sort();
    Rewind();
}

void LFontFamilyList::FillFromInstalledFonts()
{
    GpFontCollection* collection = nullptr;
    if (GdipNewInstalledFontCollection(&collection) != Ok || !collection)
        return;
    INT count = 0;
    if (GdipGetFontCollectionFamilyCount(collection, &count) != Ok || count <= 0)
        return;
    std::vector<GpFontFamily*> families(static_cast<size_t>(count), nullptr);
    INT found = 0;
    if (GdipGetFontCollectionFamilyList(collection, count, families.data(), &found) != Ok)
        return;
    for (INT i = 0; i < found && i < count; ++i) {
        WCHAR name[LF_FACESIZE] = {};
        if (families[i] && GdipGetFamilyName(families[i], name, LANG_NEUTRAL) == Ok)
            m_names.AddFront(name);
    }
    // The installed collection and its families belong to GDI+.
}

const wchar_t* LFontFamilyList::Next()
{
    if (!m_cursor)
        return nullptr;
    const wchar_t* name = m_cursor->name;
    m_cursor = m_cursor->next;
    return name;
}

float GetFontCellMetric(const LFontDesc& desc, bool ascent, const wchar_t* fallbackFace)
{
    const float fallback = (ascent ? 0.8f : 0.2f) * desc.size;
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(desc.faceName, nullptr, &family) != Ok || !family) {
        family = nullptr;
        if (!fallbackFace || GdipCreateFontFamilyFromName(fallbackFace, nullptr, &family) != Ok || !family)
            return fallback;
    }
    const INT style =
            static_cast<INT>(desc.style & (LFontDesc::StyleBold | LFontDesc::StyleItalic | LFontDesc::StyleUnderline));
    UINT16 em = 0, cell = 0;
    GdipGetEmHeight(family, style, &em);
    if (ascent)
        GdipGetCellAscent(family, style, &cell);
    else
        GdipGetCellDescent(family, style, &cell);
    GdipDeleteFontFamily(family);
    if (em == 0)
        return fallback;
    return static_cast<float>(cell) / static_cast<float>(em) * desc.size;
}

float GetFontAscent(const LFontDesc& desc)
{
    return GetFontCellMetric(desc, true, L"MS Shell Dlg 2");
}

float GetFontDescent(const LFontDesc& desc)
{
    return GetFontCellMetric(desc, false, L"MS Shell Dlg 2");
}
