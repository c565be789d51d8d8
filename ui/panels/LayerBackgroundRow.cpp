#include "ui/panels/LayerBackgroundRow.h"

#include "graphics/LGraphics.h"

BackgroundRowGeometry ComputeBackgroundRowGeometry(int32_t width, int32_t charWidth, int32_t rowHeight)
{
    BackgroundRowGeometry geometry;
    const double fourFifths = 0.8 * width;
    geometry.caption.left = static_cast<float>(charWidth);
    geometry.caption.top = static_cast<float>(charWidth);
    geometry.caption.right = static_cast<float>(fourFifths - 2.0 * charWidth);
    geometry.caption.bottom = static_cast<float>(rowHeight - charWidth);
    geometry.swatch.left = static_cast<int32_t>(fourFifths) - charWidth;
    geometry.swatch.top = charWidth >= 0 ? charWidth / 2 : -((1 - charWidth) / 2);
    geometry.swatch.right = width - charWidth;
    geometry.swatch.bottom = rowHeight - charWidth;
    return geometry;
}

void LayerBackgroundRow::Layout(int32_t width)
{
    const BackgroundRowGeometry geometry =
            ComputeBackgroundRowGeometry(width, CharWidthsToPixels(1.0f), LinesToPixels(2.343f));
    caption = geometry.caption;
    swatch = geometry.swatch;
}

void LayerBackgroundRow::Paint(LGraphics& graphics)
{
    graphics.FillRectColourI(colour, swatch.left, swatch.top, swatch.right - swatch.left, swatch.bottom - swatch.top);
}
