// Tool::DrawSelectionOutline: the outline tools draw around what is selected, visible on light and
// dark ground alike.
#include "document/bases/Tool.h"

#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"

#include <cmath>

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

namespace {

// Strokes the path 2 units wide, dashed 4 on 4 pen widths from the phase (0 to 4 pen widths into the
// first dash). The phase is built into the dash array rather than set as the pen's dash offset, which
// not every GDI+ honours: the first dash is cut short and the rest of it ends the array, separated by a
// gap too small to see.
void StrokeDashesFrom(LGraphics& graphics, const LGdipPath& path, uint32_t colour, float phase)
{
    constexpr float kHairGap = 0.001f;
    LSolidBrush brush;
    brush.FromRgb(colour);
    LPenStyle dashes;
    const float plain[2] = {4.0f, 4.0f};
    const float shifted[4] = {4.0f - phase, 4.0f, phase, kHairGap};
    if (phase > 0.0f)
        dashes.SetDashArray(shifted, 4);
    else
        dashes.SetDashArray(plain, 2);
    graphics.StrokePath(brush, path, 2.0f, &dashes);
}

} // namespace

void DrawMarchingAntsPath(LGraphics& graphics, const LGdipPath& path, float dashOffset)
{
    // The phase within the 8-pen-width period; in its second half the path starts in a gap, which is
    // the same picture as grey under white dashes half a period on.
    float phase = std::fmod(dashOffset, 8.0f);
    if (phase < 0.0f)
        phase += 8.0f;
    const bool inGap = phase >= 4.0f;
    LSolidBrush under;
    under.FromRgb(inGap ? 0x808080 : 0xFFFFFF);
    graphics.StrokePath(under, path, 2.0f);
    StrokeDashesFrom(graphics, path, inGap ? 0xFFFFFF : 0x808080, inGap ? phase - 4.0f : phase);
}
