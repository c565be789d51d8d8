#include "ui/dialogs/LMainFrameWindow.h"

#include "foundation/settings/LSettings.h"
#include "ui/window/WindowHelpers.h"

bool LMainFrameWindow::Create(HWND owner, const wchar_t* section)
{
    if (m_window && IsWindow(m_window)) {
        SetActiveWindow(m_window);
        return true;
    }
    m_modelessFrame = true;
    m_owner = owner;
    HWND window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), owner, StaticDialogProc,
                                     reinterpret_cast<LPARAM>(static_cast<LWindow*>(this)));
    if (!window)
        return false;
    SetWindowIcons(window, 1);
    m_section = section;
    const int lines = CharHeightsToPixels(10.0f);
    RECT rect = {};
    GetWindowRect(window, &rect);
    RestorePlacement(window, section, rect.right - rect.left, lines);
    GetWindowRect(window, &rect);
    if (rect.bottom - rect.top < lines)
        SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, lines, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MarkModelessWindow(window);
    return true;
}

void LMainFrameWindow::End(INT_PTR)
{
    if (!m_modelessFrame && m_owner)
        EnableWindow(m_owner, TRUE);
    if (m_window)
        DestroyWindow(m_window);
}

void LMainFrameWindow::SavePlacement(const wchar_t* section)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!section || !m_window || !IsWindow(m_window) || !GetWindowPlacement(m_window, &placement))
        return;
    const RECT& normal = placement.rcNormalPosition;
    WriteSettingInt(section, L"X", normal.left);
    WriteSettingInt(section, L"Y", normal.top);
    WriteSettingInt(section, L"Width", normal.right - normal.left);
    WriteSettingInt(section, L"Height", normal.bottom - normal.top);
    WriteSettingBool(section, L"Maximized", placement.showCmd == SW_SHOWMAXIMIZED);
}
