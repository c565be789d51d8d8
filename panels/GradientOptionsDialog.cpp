#include "panels/GradientOptionsDialog.h"

#include "graphics/LGraphics.h"
#include "ui/layout/LayoutBuilders.h"

namespace {

void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush)
        return;
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush)
        return;
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

int Scaled(float units, int pixels)
{
    return static_cast<int>(units * static_cast<float>(pixels) + (units < 0 ? -0.5f : 0.5f));
}

} // namespace

void GradientPreviewControl::SetPoints(LPointF startUnits, LPointF endUnits)
{
    start = {Scaled(startUnits.x, width), Scaled(startUnits.y, height)};
    end = {Scaled(endUnits.x, width), Scaled(endUnits.y, height)};
}

void GradientPreviewControl::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    if (!dc)
        return;
    const RECT all = {0, 0, width, height};
    FillSolid(dc, all, secondColour);
    FrameSolid(dc, all, frameColour);
    // The end points: squares for a radial centre, small boxes at both ends of a linear gradient.
    const int half = 3;
    const RECT first = {start.x - half, start.y - half, start.x + half + 1, start.y + half + 1};
    FrameSolid(dc, first, RGB(255, 255, 255));
    if (!radial) {
        MoveToEx(dc, start.x, start.y, nullptr);
        LineTo(dc, end.x, end.y);
        const RECT second = {end.x - half, end.y - half, end.x + half + 1, end.y + half + 1};
        FrameSolid(dc, second, RGB(255, 255, 255));
    }
}

void GradientMarkerStrip::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    if (!dc)
        return;
    const RECT all = {0, 0, width, height};
    FillSolid(dc, all, RGB(255, 255, 255));
    FrameSolid(dc, all, frameColour);
    if (!gradient)
        return;
    const uint32_t count = gradient->stopCount;
    for (uint32_t i = 0; i < count && i < gradient->stopPositions.count && i < gradient->stopColours.count; ++i) {
        const int x = Scaled(gradient->stopPositions[i], width - 1);
        const RECT marker = {x - 3, 1, x + 4, height - 1};
        FillSolid(dc, marker, gradient->stopColours[i].colour);
        FrameSolid(dc, marker, static_cast<int>(i) == selected ? RGB(255, 255, 255) : frameColour);
    }
}

GradientOptionsDialog::GradientOptionsDialog(bool style) : LChildDialog(false, false), m_style(style)
{
    m_gradient.Init({0, 0.5f}, {1, 0.5f}, LColor{0, 255}, LColor{0xFFFFFF, 255});
    m_markers.gradient = &m_gradient;
}

GradientOptionsDialog::~GradientOptionsDialog()
{
    // The panel goes while its controls still exist: a window left behind would call into freed memory.
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    // The tooltip is owned by the top-level window and may have gone with it already.
    if (m_tooltip && IsWindow(m_tooltip))
        DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
    m_gradient.FreeStops();
}

void GradientOptionsDialog::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kGradientPreviewId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_preview.AttachToDialogItem(this, kGradientPreviewId);
    CreateChildControl(L"", kGradientMarkerStripId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_markers.AttachToDialogItem(this, kGradientMarkerStripId);
    m_markers.notify = this;
    CreateCheckBox(L"Radial", kGradientRadialCheck);

    LCellGrid* grid = BuildDialogFrame(RootGrid(), this);
    if (grid) {
        AddStretchingControl(*grid, kGradientPreviewId, 0, CharHeightsToPixels(10.167f), 100);
        AddRowSpacer(*grid);
        AddStretchingControlInNewRow(*grid, kGradientMarkerStripId, 0, DialogUnitsToPixelsY(10), 0);
        AddRowSpacer(*grid);
        // The check box keeps its own width at the left without holding the column to it.
        LCellRecord check;
        check.minWidth = check.maxWidth = DialogUnitsToPixelsX(60);
        check.minHeight = DialogUnitsToPixelsY(14);
        check.horizontalStretch = 100;
        check.verticalAlign = 1;
        grid->BeginRow();
        AddControl(*grid, kGradientRadialCheck, check);
        grid->EndRow();
    }
    AddTooltip(m_tooltip, kGradientPreviewId, TooltipText());
    SetChecked(kGradientRadialCheck, m_gradient.radial != 0);
}

const wchar_t* GradientOptionsDialog::TooltipText() const
{
    return m_gradient.radial ? L"Move the gradient's center by moving the square"
                             : L"Adjust the gradient length and direction by moving the arrow endpoints";
}

void GradientOptionsDialog::UpdateTooltip()
{
    if (m_tooltip && m_window)
        UpdateTooltipText(m_tooltip, Item(kGradientPreviewId), TooltipText());
}

void GradientOptionsDialog::SetGradient(const GradientStyle& gradient)
{
    m_gradient = gradient;
    m_preview.SetPoints(m_gradient.start, m_gradient.end);
    m_preview.radial = m_gradient.radial;
    m_markers.selected = -1;
    m_markers.state[0] = 0;
    if (m_window)
        SetChecked(kGradientRadialCheck, m_gradient.radial != 0);
    m_preview.Invalidate();
    m_markers.Invalidate();
    UpdateTooltip();
}

int GradientOptionsDialog::GetPanelHeight() const
{
    return DialogUnitsToPixelsY(7) + CharHeightsToPixels(10.167f) + DialogUnitsToPixelsY(10) +
           3 * DialogUnitsToPixelsY(4) + 2 * DialogUnitsToPixelsY(14);
}
