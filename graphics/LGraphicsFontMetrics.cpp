// LGraphics: metrics of the context's GDI+ font.
#include "graphics/LGraphics.h"

#include "graphics/GdipFlat.h"

float LGraphics::GetFontAscent()
{
    if (!graphics || !TextFont())
        return 0.0f;
    GpFontFamily* family = nullptr;
    if (GdipGetFamily(font, &family) != Ok || !family)
        return 0.0f;
    INT style = 0;
    GdipGetFontStyle(font, &style);
    UINT16 ascent = 0;
    UINT16 spacing = 0;
    REAL height = 0;
    float result = 0.0f;
    if (GdipGetCellAscent(family, style, &ascent) == Ok && GdipGetLineSpacing(family, style, &spacing) == Ok &&
        spacing > 0 && GdipGetFontHeight(font, graphics, &height) == Ok)
        result = height * static_cast<float>(ascent) / static_cast<float>(spacing);
    GdipDeleteFontFamily(family);
    return result;
}
