#include "document/records/GradientPreviewControl.h"

#include "ui/graphics/LGraphics.h"

#include <cmath>

namespace {

// Gradient coordinates from -0.2 to 1.2 fill the box.
constexpr float kBoxLow = -0.2f;
constexpr float kBoxSpan = 1.4f;
constexpr float kMarginCharacters = 0.7f;

} // namespace

int GradientPreviewControl::CoordinateToPixels(float coordinate, int length) const
{
    const int margin = CharWidthsToPixels(kMarginCharacters);
    const int inner = length > 2 * margin ? length - 2 * margin : 0;
    return margin + static_cast<int>(std::lround((coordinate - kBoxLow) / kBoxSpan * static_cast<float>(inner)));
}

void GradientPreviewControl::SetPoints(LPointF start, LPointF end)
{
    m_start = {static_cast<float>(CoordinateToPixels(start.x, width)),
               static_cast<float>(CoordinateToPixels(start.y, height))};
    m_end = {static_cast<float>(CoordinateToPixels(end.x, width)),
             static_cast<float>(CoordinateToPixels(end.y, height))};
}

void GradientPreviewControl::Paint(LGraphics& graphics)
{
    graphics.FillRectColourI(m_frameColour, 0, 0, width, height);
}
