// LGraphics: GDI+ text drawing and measuring with the context's font.
#include "graphics/GdipFlat.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"

#include <cmath>

namespace {

constexpr float kHuge = 3.4028235e38f;

bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

int UnitsOfCharacters(const wchar_t* text, int characters)
{
    if (!text)
        return 0;
    int units = 0;
    for (int n = 0; n < characters && text[units] != 0; ++n) {
        if (IsHighSurrogate(text[units]) && IsLowSurrogate(text[units + 1]))
            units += 2;
        else
            units += 1;
    }
    return units;
}

void LGraphics::DrawTextWith(const wchar_t* text, int length, const LRectF& edges, GpStringFormat* format,
                             GpBrush* brush)
{
    if (!graphics || !TextFont() || !brush || !text)
        return;
    const RectF layout(edges.left, edges.top, edges.right - edges.left, edges.bottom - edges.top);
    Note(GdipDrawString(graphics, text, length, font, &layout, format, brush));
}

void LGraphics::MeasureWith(const wchar_t* text, int length, const LRectF& layout, GpStringFormat* format, float* width,
                            float* height)
{
    if (!graphics || !TextFont() || !text)
        return;
    const RectF area(layout.left, layout.top, layout.right - layout.left, layout.bottom - layout.top);
    RectF box(0, 0, 0, 0);
    const GpStatus status = GdipMeasureString(graphics, text, length, font, &area, format, &box, nullptr, nullptr);
    Note(status);
    if (status != Ok)
        return;
    if (width)
        *width = box.Width;
    if (height)
        *height = box.Height;
}

void LGraphics::DrawText(const wchar_t* text, float x, float y)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromColor(textColour);
    DrawTextWith(text, -1, LRectF{x, y, x, y}, nullptr, brush.GdipBrush());
}

void LGraphics::DrawTextAligned(int horizontal, int vertical, const wchar_t* text, float x, float y, float width,
                                float height)
{
    if (!graphics)
        return;
    LTextFormat layout;
    layout.horizontalAlignment = horizontal;
    layout.verticalAlignment = vertical;
    layout.trimming = LTextFormat::TrimCharacter;
    GpStringFormat* format = CreatePlainStringFormat(layout, true);
    LSolidBrush brush;
    brush.FromColor(textColour);
    DrawTextWith(text, -1, LRectF{x, y, x + width, y + height}, format, brush.GdipBrush());
    if (format)
        GdipDeleteStringFormat(format);
}

void LGraphics::DrawTextInRect(const wchar_t* text, int x, int y, int width, int height)
{
    DrawTextAligned(LTextFormat::Near, LTextFormat::Near, text, static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>(width), static_cast<float>(height));
}

void LGraphics::DrawString(const LRectF& edges, const wchar_t* text, const LTextFormat& layout,
                           const LBrushHolder& brush)
{
    if (!graphics)
        return;
    GpStringFormat* format = CreatePlainStringFormat(layout, true);
    DrawTextWith(text, -1, edges, format, brush.GdipBrush());
    if (format)
        GdipDeleteStringFormat(format);
}

void LGraphics::DrawStringTypographic(const LRectF& edges, const wchar_t* text, const LTextFormat& layout,
                                      const LBrushHolder& brush)
{
    if (!graphics)
        return;
    GpStringFormat* format = CreateTypographicStringFormat(layout);
    DrawTextWith(text, -1, edges, format, brush.GdipBrush());
    if (format)
        GdipDeleteStringFormat(format);
}

void LGraphics::DrawStringTypographicText(const LRectF& edges, const wchar_t* text, const LTextFormat& layout)
{
    if (!graphics)
        return;
    LSolidBrush brush;
    brush.FromColor(textColour);
    DrawStringTypographic(edges, text, layout, brush);
}

void LGraphics::DrawStringInFillColour(const wchar_t* text, const LRectF& edges, const LTextFormat& layout)
{
    DrawStringTypographicText(edges, text, layout);
}

void LGraphics::DrawStringAtPoint(LPointF origin, const wchar_t* text, int characters, const LBrushHolder& brush)
{
    if (!graphics)
        return;
    GpStringFormat* format = CreatePointStringFormat();
    DrawTextWith(text, UnitsOfCharacters(text, characters), LRectF{origin.x, origin.y, origin.x, origin.y}, format,
                 brush.GdipBrush());
    if (format)
        GdipDeleteStringFormat(format);
}

void LGraphics::DrawStringAsPath(const wchar_t* text, LPointF origin, const LTextFormat& layout,
                                 const LBrushHolder* outline, const LBrushHolder* fill, float outlineWidth)
{
    if (!graphics || !TextFont() || !text)
        return;
    GpFontFamily* family = nullptr;
    if (GdipGetFamily(font, &family) != Ok)
        return;
    INT style = 0;
    REAL size = 0;
    GdipGetFontStyle(font, &style);
    GdipGetFontSize(font, &size);
    GpStringFormat* format = CreateTypographicStringFormat(layout);
    const Rect at(static_cast<INT>(std::ceil(origin.x)), static_cast<INT>(std::ceil(origin.y)), 0, 0);
    LGdipPath path;
    if (path.path)
        Note(GdipAddPathStringI(path.path, text, -1, family, style, size, &at, format));
    if (outline && outline->GdipBrush())
        StrokePath(*outline, path, outlineWidth, nullptr);
    if (fill && fill->GdipBrush())
        FillPath(path, *fill);
    GdipDeleteFontFamily(family);
    if (format)
        GdipDeleteStringFormat(format);
}

void LGraphics::MeasureString(const LRectF& layout, const LTextFormat& textFormat, float* width, float* height,
                              const wchar_t* text)
{
    if (!graphics)
        return;
    // The hotkey prefix stays at none, so a "&" is measured as a character.
    GpStringFormat* format = CreatePlainStringFormat(textFormat, false);
    MeasureWith(text, -1, layout, format, width, height);
    if (format)
        GdipDeleteStringFormat(format);
}

void LGraphics::MeasureStringTypographic(const LRectF& layout, const LTextFormat& textFormat, float* width,
                                         float* height, const wchar_t* text)
{
    if (!graphics)
        return;
    GpStringFormat* format = CreateTypographicStringFormat(textFormat);
    MeasureWith(text, -1, layout, format, width, height);
    if (format)
        GdipDeleteStringFormat(format);
}

void LGraphics::MeasureStringPrefix(const LRectF& layout, const LTextFormat& textFormat, float* width, float* height,
                                    const wchar_t* text, int characters)
{
    if (!graphics)
        return;
    GpStringFormat* format = CreateTypographicStringFormat(textFormat);
    MeasureWith(text, UnitsOfCharacters(text, characters), layout, format, width, height);
    if (format)
        GdipDeleteStringFormat(format);
}

int LGraphics::MeasureTextWidth(const wchar_t* text)
{
    float width = 0.0f;
    float height = 0.0f;
    MeasureString(LRectF{0.0f, 0.0f, kHuge, kHuge}, LTextFormat::Zeroed(), &width, &height, text);
    return static_cast<int>(std::ceil(width));
}

int LGraphics::MeasureTextHeight(const wchar_t* text, float width)
{
    float measuredWidth = 0.0f;
    float height = 0.0f;
    LTextFormat layout = LTextFormat::Zeroed();
    layout.wrap = 1;
    MeasureString(LRectF{0.0f, 0.0f, width, kHuge}, layout, &measuredWidth, &height, text);
    return static_cast<int>(std::ceil(height));
}
