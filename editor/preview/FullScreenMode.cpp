#include "editor/preview/FullScreenMode.h"

void FullScreenMode::Enter(const RECT& monitor)
{
    if (m_active || !m_window || !IsWindow(m_window))
        return;
    GetWindowRect(m_window, &m_savedRect);
    m_savedMenu = GetMenu(m_window);
    if (m_savedMenu)
        SetMenu(m_window, nullptr);
    m_savedStyle = GetWindowLongPtrW(m_window, GWL_STYLE);
    m_savedExStyle = GetWindowLongPtrW(m_window, GWL_EXSTYLE);
    SetWindowLongPtrW(m_window, GWL_STYLE,
                      (m_savedStyle & ~(WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME)) | WS_MAXIMIZE);
    SetWindowLongPtrW(m_window, GWL_EXSTYLE, m_savedExStyle & ~WS_EX_DLGMODALFRAME);
    SetWindowPos(m_window, HWND_TOPMOST, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_NOOWNERZORDER | SWP_NOSENDCHANGING | SWP_FRAMECHANGED);
    SetForegroundWindow(m_window);
    m_active = true;
}

void FullScreenMode::Leave()
{
    if (!m_active)
        return;
    m_active = false;
    if (!IsWindow(m_window))
        return;
    SetWindowLongPtrW(m_window, GWL_STYLE, m_savedStyle);
    SetWindowLongPtrW(m_window, GWL_EXSTYLE, m_savedExStyle);
    ShowWindow(m_window, SW_SHOWNORMAL);
    SetWindowPos(m_window, HWND_NOTOPMOST, m_savedRect.left, m_savedRect.top, m_savedRect.right - m_savedRect.left,
                 m_savedRect.bottom - m_savedRect.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    if (m_savedMenu)
        SetMenu(m_window, m_savedMenu);
    m_savedMenu = nullptr;
}
