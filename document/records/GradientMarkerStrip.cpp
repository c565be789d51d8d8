#include "document/records/GradientMarkerStrip.h"

#include "ui/graphics/LGraphics.h"

void GradientMarkerStrip::Paint(LGraphics& graphics)
{
    graphics.FillRectColourI(m_frameColour, 0, 0, width, height);
}
