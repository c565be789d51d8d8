#include "panels/GradientMarkerStrip.h"

#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "panels/colours/ColourEditPanel.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kStripMarkerColour = 0x000000;
constexpr COLORREF kStripHoverColour = 0x0060C0;
constexpr COLORREF kStripSelectedColour = 0x00C000;

// Runs the colour dialog on a colour with its opacity; true and the colour replaced on OK.
bool RunPickerDialog(HWND owner, LColor& colour)
{
    ColourEditPanel dialog(colour.colour, colour.alpha);
    if (!RunColourDialogForHandle(dialog, owner))
        return false;
    colour = dialog.NewColour();
    return true;
}

// The colour as the dialog's own hue, saturation and value steps give it back.
COLORREF HsvRoundTrip(COLORREF colour)
{
    const HsvSteps steps = ColourToHsvSteps(colour);
    return HsvStepsToColour(steps.hue, steps.saturation, steps.value);
}

} // namespace

int GradientMarkerStrip::Margin() const
{
    return CharWidthsToPixels(1.17f);
}

int GradientMarkerStrip::Length() const
{
    return std::max(1, height - 2 * Margin() - 1);
}

float GradientMarkerStrip::PositionAt(int y) const
{
    return static_cast<float>(y - Margin()) / static_cast<float>(Length());
}

int GradientMarkerStrip::RowOf(float position) const
{
    return Margin() + static_cast<int>(position * static_cast<float>(Length()));
}

int GradientMarkerStrip::StopAt(int y) const
{
    if (!gradient)
        return -1;
    const int m = Margin();
    const float along = static_cast<float>(y - m);
    for (uint32_t i = 0; i < gradient->stopCount && i < gradient->stopPositions.count; ++i)
        if (std::abs(along - gradient->stopPositions[i] * static_cast<float>(Length())) < static_cast<float>(m))
            return static_cast<int>(i);
    return -1;
}

void GradientMarkerStrip::Paint(LGraphics& graphics)
{
    graphics.FillRectColourI(background, 0, 0, width, height);
    if (!gradient || gradient->stopCount < 1 || gradient->stopCount > gradient->stopColours.count ||
        gradient->stopCount > gradient->stopPositions.count)
        return;
    const int m = Margin();
    const int length = Length();
    const int half = width / 2;
    graphics.FillCheckerboard(0, m, half, length, std::max(1, length / 10));
    const uint32_t count = gradient->stopCount;
    LSolidBrush brush;
    brush.FromLinearGradient(LPointF{0.0f, static_cast<float>(m) - 0.5f},
                             LPointF{0.0f, static_cast<float>(m + length) + 0.5f}, gradient->stopColours[0],
                             gradient->stopColours[count - 1], 1);
    if (count > 2)
        brush.SetGradientColours(static_cast<int>(count), gradient->stopColours.items, gradient->stopPositions.items);
    graphics.FillRect(0.0f, static_cast<float>(m), static_cast<float>(half), static_cast<float>(length), brush);
    for (uint32_t i = 0; i < count; ++i) {
        const float p = static_cast<float>(m) + gradient->stopPositions[i] * static_cast<float>(length);
        const float w2 = static_cast<float>(half);
        const float fm = static_cast<float>(m);
        const LPointF marker[5] = {
                {w2, p}, {w2 + fm, p - fm}, {w2 + 2 * fm, p - fm}, {w2 + 2 * fm, p + fm}, {w2 + fm, p + fm}};
        const int index = static_cast<int>(i);
        const COLORREF fill = index == selected  ? kStripSelectedColour
                              : index == hovered ? kStripHoverColour
                                                 : kStripMarkerColour;
        graphics.FillPolygonColour(fill, marker, 5);
        graphics.StrokePolygonColour(0xC0C0C0, marker, 5, 1.0f);
    }
}

void GradientMarkerStrip::SendOwnerCommand(int command)
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (parent)
        SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(m_window));
}

HWND GradientMarkerStrip::DialogOwner() const
{
    return m_window ? GetAncestor(m_window, GA_ROOT) : nullptr;
}

void GradientMarkerStrip::OnMouseMove(int, int y)
{
    if (dragging && selected > 0 && gradient && y - Margin() != dragStart) {
        moved = 1;
        gradient->RemoveStop(static_cast<uint32_t>(selected));
        selected = gradient->AddStop(PositionAt(y), colour);
        Invalidate();
        return;
    }
    const int over = StopAt(y);
    if (over != hovered) {
        hovered = over;
        Invalidate();
    }
}

void GradientMarkerStrip::OnLButtonDown(int, int y)
{
    if (!gradient)
        return;
    const int under = StopAt(y);
    dragging = moved = 0;
    if (under < 0) {
        selected = -1;
        Invalidate();
        return;
    }
    selected = under;
    colour = gradient->stopColours[static_cast<uint32_t>(under)];
    // The first and the last stop stay where they are.
    if (under > 0 && static_cast<uint32_t>(under) + 1 < gradient->stopCount) {
        dragging = 1;
        dragStart = y - Margin();
        SetCapture(m_window);
    }
    Invalidate();
}

void GradientMarkerStrip::OnLButtonUp(int, int y)
{
    if (!gradient)
        return;
    const bool wasDragging = dragging != 0;
    const bool wasMoved = moved != 0;
    dragging = moved = 0;
    if (GetCapture() == m_window)
        ReleaseCapture();
    if (wasMoved)
        SendOwnerCommand(kGradientStripChanged);
    else if (selected >= 0)
        EditSelectedStop();
    else if (!wasDragging)
        ClickOnStrip(y);
    Invalidate();
}

void GradientMarkerStrip::ClickOnStrip(int y)
{
    const float position = PositionAt(y);
    const LColor interpolated = gradient->ColourAt(position);
    const int32_t index = gradient->AddStop(position, interpolated);
    if (index < 0)
        return;
    Redraw();
    LColor chosen = interpolated;
    // A cancelled or refused dialog takes the new stop away again.
    if (!RunPickerDialog(DialogOwner(), chosen)) {
        gradient->RemoveStop(static_cast<uint32_t>(index));
        return;
    }
    // The interpolated colour accepted as it is, or as the dialog's own rounding gives it back, keeps
    // the stop as it was added and changes nothing.
    if (chosen == interpolated ||
        (chosen.alpha == interpolated.alpha && chosen.colour == HsvRoundTrip(interpolated.colour)))
        return;
    gradient->SetStopColour(static_cast<uint32_t>(index), chosen);
    SendOwnerCommand(kGradientStripChanged);
}

void GradientMarkerStrip::EditSelectedStop()
{
    if (selected < 0 || static_cast<uint32_t>(selected) >= gradient->stopCount)
        return;
    LColor chosen = gradient->stopColours[static_cast<uint32_t>(selected)];
    if (!RunPickerDialog(DialogOwner(), chosen))
        return;
    gradient->SetStopColour(static_cast<uint32_t>(selected), chosen);
    SendOwnerCommand(kGradientStripChanged);
}

void GradientMarkerStrip::OnMouseLeave()
{
    if (hovered >= 0 && !dragging) {
        hovered = -1;
        Invalidate();
    }
}
