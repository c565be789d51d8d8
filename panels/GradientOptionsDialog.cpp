#include "panels/GradientOptionsDialog.h"

#include <algorithm>
#include <cmath>

GradientOptionsDialog::GradientOptionsDialog(LWindow* owner, bool embedded)
        : LChildDialog(false, false), m_embedded(embedded), m_owner(owner)
{
    m_gradient.Init({0, 0.5f}, {1, 0.5f}, LColor{0, 255}, LColor{0xFFFFFF, 255});
    m_preview.SetPoints(m_gradient.start, m_gradient.end);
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
    CreateCheckBox(L"Radial", kGradientRadialCheck);
    CreatePushButton(L"Remove Marker", kGradientRemoveMarker);
    CreatePushButton(L"Flip Markers", kGradientFlipMarkers);
    AddTooltip(m_tooltip, kGradientPreviewId, TooltipText());
    AddTooltip(m_tooltip, kGradientMarkerStripId, L"Add, remove, or edit the colors contained in the gradient");
    AddTooltip(m_tooltip, kGradientRadialCheck,
               L"Make a circular gradient with one endpoint at the center and the other at the outer edge");
    AddTooltip(m_tooltip, kGradientRemoveMarker, L"Remove the color stop that is currently selected");
    AddTooltip(m_tooltip, kGradientFlipMarkers, L"Flip the order of the markers");
    SetChecked(kGradientRadialCheck, m_gradient.radial != 0);
}

const wchar_t* GradientOptionsDialog::TooltipText() const
{
    return m_gradient.radial ? L"Move the gradient's center by moving the square"
                             : L"Adjust the gradient length and direction by moving the arrow endpoints";
}

void GradientOptionsDialog::UpdatePreviewTooltip()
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
    m_markers.hovered = -1;
    m_markers.dragging = m_markers.moved = 0;
    if (m_window)
        SetChecked(kGradientRadialCheck, m_gradient.radial != 0);
    Redraw();
    UpdatePreviewTooltip();
}

void GradientOptionsDialog::Notify(int code)
{
    HWND target = m_owner ? m_owner->Handle() : (m_window ? GetParent(m_window) : nullptr);
    if (target)
        SendMessageW(target, WM_APP_NOTIFY_BASE + code, 0, 0);
}

void GradientOptionsDialog::Redraw()
{
    m_preview.Invalidate();
    m_markers.Invalidate();
}

void GradientOptionsDialog::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kGradientRadialCheck:
        if (notificationCode != BN_CLICKED)
            return;
        m_gradient.radial = m_gradient.radial ? 0 : 1;
        m_preview.radial = m_gradient.radial;
        SetChecked(kGradientRadialCheck, m_gradient.radial != 0);
        UpdatePreviewTooltip();
        Redraw();
        Notify(kGradientChangedCode);
        return;
    case kGradientRemoveMarker: {
        const int selected = m_markers.selected;
        if (selected <= 0 || static_cast<uint32_t>(selected) + 1 >= m_gradient.stopCount)
            return;
        m_gradient.RemoveStop(static_cast<uint32_t>(selected));
        m_markers.selected = -1;
        Redraw();
        SendMessageW(m_window, WM_COMMAND, kGradientStripChanged, 0);
        return;
    }
    case kGradientFlipMarkers:
        m_gradient.Reverse();
        m_markers.selected = -1;
        Redraw();
        Notify(kGradientChangedCode);
        return;
    case kGradientStripChanged:
        Notify(kGradientChangedCode);
        return;
    case kGradientHandleReleased:
    case kGradientHandleDragged:
        m_gradient.start = m_preview.StartInGradient();
        m_gradient.end = m_preview.EndInGradient();
        Notify(LOWORD(wparam) == kGradientHandleDragged ? kGradientDraggingCode : kGradientChangedCode);
        return;
    default:
        return;
    }
}

int GradientOptionsDialog::ButtonWidth() const
{
    return GetTextButtonWidth(L"Remove Marker");
}

void GradientOptionsDialog::Layout(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = DialogUnitsToPixelsX(7);
    const int top = y + DialogUnitsToPixelsY(7);
    const int gapY = DialogUnitsToPixelsY(4);
    int boxWidth = 0, boxHeight = 0;
    if (m_embedded) {
        boxWidth = CharWidthsToPixels(23.67f);
        boxHeight = CharHeightsToPixels(10.167f);
    } else {
        boxWidth = boxHeight = static_cast<int>(std::lround(0.6 * width));
    }
    MoveItem(kGradientPreviewId, x + margin, top, boxWidth, boxHeight);
    const int stripWidth = CharWidthsToPixels(8.34f);
    const int stripHeight = CharHeightsToPixels(10.167f) + DialogUnitsToPixelsY(4) + DialogUnitsToPixelsY(10);
    MoveItem(kGradientMarkerStripId, x + width - margin - stripWidth, top, stripWidth, stripHeight);

    const int rowHeight = DialogUnitsToPixelsY(14);
    const int checkHeight = DialogUnitsToPixelsY(10);
    const int checkWidth = GetItemTextWidth(kGradientRadialCheck) + DialogUnitsToPixelsX(13);
    MoveItem(kGradientRadialCheck, x + margin, top + boxHeight + gapY + (rowHeight - checkHeight) / 2, checkWidth,
             checkHeight);

    const int buttonWidth = ButtonWidth();
    const int buttonsTop = top + std::max(boxHeight, stripHeight) + gapY;
    const int buttonX = width - DialogUnitsToPixelsX(14) - buttonWidth;
    MoveItem(kGradientRemoveMarker, buttonX, buttonsTop, buttonWidth, rowHeight);
    MoveItem(kGradientFlipMarkers, buttonX, buttonsTop + rowHeight + gapY, buttonWidth, rowHeight);
}

int GradientOptionsDialog::GetPanelHeight() const
{
    return DialogUnitsToPixelsY(7) + DialogUnitsToPixelsY(10) + 3 * DialogUnitsToPixelsY(4) +
           2 * DialogUnitsToPixelsY(14) + CharHeightsToPixels(10.167f);
}

int GradientOptionsDialog::GetHeightForWidth(int width) const
{
    if (m_embedded)
        return GetPanelHeight();
    const int box = std::max(static_cast<int>(std::lround(0.6 * width)),
                             CharHeightsToPixels(10.167f) + DialogUnitsToPixelsY(4) + DialogUnitsToPixelsY(10));
    return box + 2 * (DialogUnitsToPixelsY(14) + DialogUnitsToPixelsY(4)) + DialogUnitsToPixelsY(7) +
           DialogUnitsToPixelsY(4);
}
