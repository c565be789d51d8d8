#include "graphics/TextBoxLayout.h"

#include "graphics/LGraphics.h"

#include <cmath>

float TextLayout::MeasureWidth(LGraphics& graphics, const wchar_t* text) const
{
    const LRectF layout = {0.0f, 0.0f, 32767.0f, 32767.0f};
    float width = 0.0f, height = 0.0f;
    graphics.MeasureStringTypographic(layout, format, &width, &height, text);
    return width;
}

bool TextLayout::ExceedsBoxWidth(LGraphics& graphics, const wchar_t* text) const
{
    const float room = std::floor((box.right - box.left) / scale);
    return MeasureWidth(graphics, text) - room > 0.01f;
}

int TextLayout::GetHalfDotAdvance(LGraphics& graphics) const
{
    const float two = MeasureWidth(graphics, L"..");
    const float one = MeasureWidth(graphics, L".");
    return static_cast<int>(std::ceil((two - one) * 0.5f));
}
