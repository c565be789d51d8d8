#include "editor/layers/LayerOpacityPopup.h"

#include "editor/layers/LayersPanel.h"

#include <commctrl.h>

#include <algorithm>

bool LayerOpacityPopup::Open(HWND owner, POINT screen, int percent)
{
    Close();
    m_startPercent = percent;
    if (!CreateModelessBordered(owner) || !m_window)
        return false;
    const int width = DialogUnitsToPixelsX(110);
    const int height = DialogUnitsToPixelsY(34);
    // Beside the point, moved back onto the work area where the panel sits at a screen edge.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST), &monitor)) {
        screen.x = std::max(std::min<LONG>(screen.x, monitor.rcWork.right - width), monitor.rcWork.left);
        screen.y = std::max(std::min<LONG>(screen.y, monitor.rcWork.bottom - height), monitor.rcWork.top);
    }
    SetWindowPos(m_window, HWND_TOP, screen.x, screen.y, width, height, SWP_SHOWWINDOW);
    MoveItem(kOpacityLabelId, DialogUnitsToPixelsX(4), DialogUnitsToPixelsY(3), width - DialogUnitsToPixelsX(8),
             DialogUnitsToPixelsY(9));
    MoveItem(kOpacitySliderId, DialogUnitsToPixelsX(2), DialogUnitsToPixelsY(13), width - DialogUnitsToPixelsX(4),
             DialogUnitsToPixelsY(17));
    // The slider takes the keys, so that a click anywhere else closes the popup.
    SetActiveWindow(m_window);
    SetFocus(Item(kOpacitySliderId));
    return true;
}

void LayerOpacityPopup::OnInitDialog()
{
    CreateLabel(L"Layer Opacity:", kOpacityLabelId);
    CreateSliderEx(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_AUTOTICKS, kOpacitySliderId);
    SetSliderRange(kOpacitySliderId, 0, 100);
    SendMessageW(Item(kOpacitySliderId), TBM_SETTICFREQ, 50, 0);
    SetSliderPos(kOpacitySliderId, m_startPercent);
    CloseOnDeactivate();
}

void LayerOpacityPopup::OnDestroy()
{
    LModelessWindow::OnDestroy();
}

void LayerOpacityPopup::Close()
{
    if (m_window)
        DestroyWindow(m_window);
    m_window = nullptr;
}

void LayerOpacityPopup::Cancel()
{
    if (!m_window)
        return;
    m_panel.OpacityPopupDismissed();
    Close();
}

void LayerOpacityPopup::SetPercent(int percent)
{
    m_startPercent = percent;
    if (m_window)
        SetSliderPos(kOpacitySliderId, percent);
}

int LayerOpacityPopup::Percent() const
{
    return m_window ? GetSliderPos(kOpacitySliderId) : m_startPercent;
}

void LayerOpacityPopup::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kOpacityTrackedCommand:
        m_panel.OpacityTracked(Percent());
        return;
    case kOpacityChosenCommand:
        m_panel.OpacityChosen(Percent());
        return;
    default:
        LModelessWindow::OnCommand(wparam, notificationCode);
    }
}

INT_PTR LayerOpacityPopup::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_HSCROLL && m_window && reinterpret_cast<HWND>(lparam) == Item(kOpacitySliderId)) {
        // The end of a drag (or of a key or click step) chooses; every other step only shows the percent.
        const int code = LOWORD(wparam);
        OnCommand(code == TB_ENDTRACK ? kOpacityChosenCommand : kOpacityTrackedCommand, 0);
        return TRUE;
    }
    return LModelessWindow::HandleMessage(message, wparam, lparam);
}
