// Tool::DrawSelectionOutline: the outline tools draw around what is selected, visible on light and
// dark ground alike.
#include "document/elements/Tool.h"

#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"

void Tool::DrawSelectionOutline(LGraphics& graphics, const LGdipPath& path)
{
    LSolidBrush white;
    white.FromRgb(0xFFFFFF);
    graphics.StrokePath(white, path, 1.0f);
    LSolidBrush grey;
    grey.FromRgb(0x808080);
    LPenStyle dashes;
    const float lengths[2] = {4.0f, 4.0f};
    dashes.SetDashArray(lengths, 2);
    graphics.StrokePath(grey, path, 1.0f, &dashes);
}
