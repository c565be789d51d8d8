#include "graphics/GdipFlat.h"
#include "graphics/LGraphics.h"

LTextMeasurer::LTextMeasurer(const LFontDesc& desc)
{
    Init(desc, true, false);
}

LTextMeasurer::LTextMeasurer(const LFontDesc& desc, const LTextRenderOptions& options)
{
    Init(desc, options.antiAlias != 0, options.clearType != 0);
}

void LTextMeasurer::Init(const LFontDesc& desc, bool antiAlias, bool clearType)
{
    screenDc = GetDC(nullptr);
    dc = screenDc;
    GpGraphics* made = nullptr;
    if (screenDc && GdipCreateFromHDC(screenDc, &made) == Ok)
        graphics = made;
    SetupGdip();
    SetFont(desc);
    SetAntiAlias(antiAlias);
    SetClearType(clearType);
}

LTextMeasurer::~LTextMeasurer()
{
    ReleaseGdip();
    if (screenDc)
        ReleaseDC(nullptr, screenDc);
    screenDc = nullptr;
    dc = nullptr;
}

void LTextMeasurer::MeasureRange(float* width, float* height, const wchar_t* text, int units)
{
    if (!graphics || !TextFont())
        return;
    if (units <= 0 || !text) {
        MeasureRange(width, height, L"A", 1);
        if (width)
            *width = 0.0f;
        return;
    }
    GpStringFormat* stringFormat = CreateTypographicStringFormat(format);
    if (!stringFormat)
        return;
    const CharacterRange range(0, units);
    GdipSetStringFormatMeasurableCharacterRanges(stringFormat, 1, &range);
    GpRegion* region = nullptr;
    GdipCreateRegion(&region);
    const RectF layout(0, 0, 0, 0);
    if (region) {
        const GpStatus status =
                GdipMeasureCharacterRanges(graphics, text, units, font, layout, stringFormat, 1, &region);
        Note(status);
        RectF bounds(0, 0, 0, 0);
        if (status == Ok && GdipGetRegionBounds(region, graphics, &bounds) == Ok) {
            if (width)
                *width = (bounds.X + bounds.Width) - bounds.X;
            if (height)
                *height = (bounds.Y + bounds.Height) - bounds.Y;
        }
        GdipDeleteRegion(region);
    }
    GdipDeleteStringFormat(stringFormat);
}

float LTextMeasurer::GetTextWidth(const wchar_t* text, int units)
{
    float width = 0.0f;
    float height = 0.0f;
    MeasureRange(&width, &height, text, units);
    return width;
}
