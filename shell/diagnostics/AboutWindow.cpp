#include "shell/diagnostics/AboutWindow.h"

#include "foundation/text/LFormat.h"
#include "shell/diagnostics/Credits.h"

#include <commctrl.h>

namespace {

void AddTab(HWND tabs, int index, const wchar_t* text)
{
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(tabs, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
}

} // namespace

const wchar_t* LicenceAgreementText()
{
    return L"Quorvel Graphic Design Software - Licence Agreement\r\n\r\n"
           L"Qib Software grants you the right to install and use this copy of Quorvel on your computers for "
           L"personal and business work. You may not sell, rent or lend the program, nor remove or change its "
           L"notices. The program is provided as it is, without any warranty; Qib Software is not liable for any "
           L"damage that comes from its use, as far as the law allows.\r\n\r\n"
           L"Parts of the program are open-source components under their own licences, listed below.";
}

LAbout::LAbout() : m_splash(SplashWindow::kAboutMode)
{}

void LAbout::OnInitDialog()
{
    HWND window = Handle();
    wchar_t title[260];
    FormatToBuffer(title, L"About %s", L"Quorvel");
    SetWindowTextW(window, title);
    m_white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

    HWND tabs = GetDlgItem(window, kAboutTabs);
    AddTab(tabs, 0, L"About");
    AddTab(tabs, 1, L"License Terms");
    AddTab(tabs, 2, L"Credits");

    m_terms.Assign(LicenceAgreementText());
    m_credits.Assign(L"");
    JoinCredits(CreditList(), m_terms, m_credits);
    if (m_credits.IsEmpty())
        SendMessageW(tabs, TCM_DELETEITEM, 2, 0);

    // The picture's area below the tabs, at the window's DPI.
    const SIZE picture = m_splash.PictureSize();
    const int dpi = GetDpiX() > 0 ? GetDpiX() : 96;
    const int width = MulDiv(picture.cx, dpi, 96);
    const int height = MulDiv(picture.cy, dpi, 96);
    const int margin = DialogUnitsToPixelsX(7);
    RECT area = {0, 0, width, height};
    SendMessageW(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
    const int tabsWidth = area.right - area.left;
    const int tabsHeight = area.bottom - area.top;
    MoveWindow(tabs, margin, margin, tabsWidth, tabsHeight, FALSE);
    RECT inner = {0, 0, tabsWidth, tabsHeight};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inner));
    const int innerX = margin + inner.left;
    const int innerY = margin + inner.top;
    MoveWindow(GetDlgItem(window, kAboutPicture), innerX, innerY, width, height, FALSE);
    MoveWindow(GetDlgItem(window, kAboutText), innerX, innerY, width, height, FALSE);
    // Above the tab control, so that it paints over the tab's page.
    SetWindowPos(GetDlgItem(window, kAboutPicture), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(GetDlgItem(window, kAboutText), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    const int buttonWidth = DialogUnitsToPixelsX(50);
    const int buttonHeight = DialogUnitsToPixelsY(14);
    const int buttonY = margin + tabsHeight + DialogUnitsToPixelsY(4);
    const int clientWidth = margin + tabsWidth + margin;
    MoveWindow(GetDlgItem(window, IDOK), clientWidth - margin - buttonWidth, buttonY, buttonWidth, buttonHeight, FALSE);
    RECT client = {0, 0, clientWidth, buttonY + buttonHeight + margin};
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    // Centred over the owner, or the screen.
    RECT owner = {};
    HWND parent = GetWindow(window, GW_OWNER);
    if (!parent || !GetWindowRect(parent, &owner))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
    RECT self = {};
    GetWindowRect(window, &self);
    SetWindowPos(window, nullptr, owner.left + ((owner.right - owner.left) - (self.right - self.left)) / 2,
                 owner.top + ((owner.bottom - owner.top) - (self.bottom - self.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    ShowTab(0);
}

void LAbout::ShowTab(int tab)
{
    HWND window = Handle();
    HWND picture = GetDlgItem(window, kAboutPicture);
    HWND text = GetDlgItem(window, kAboutText);
    if (tab == 0) {
        ShowWindow(text, SW_HIDE);
        ShowWindow(picture, SW_SHOW);
        return;
    }
    SetWindowTextW(text, tab == 1 ? m_terms.Text() : m_credits.Text());
    ShowWindow(picture, SW_HIDE);
    ShowWindow(text, SW_SHOW);
}

void LAbout::OnCommand(WPARAM wparam, int notificationCode)
{
    if (LOWORD(wparam) == kAboutTabChanged) {
        ShowTab(static_cast<int>(SendDlgItemMessageW(Handle(), kAboutTabs, TCM_GETCURSEL, 0, 0)));
        return;
    }
    LDialog::OnCommand(wparam, notificationCode);
}

INT_PTR LAbout::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header && header->idFrom == kAboutTabs && header->code == TCN_SELCHANGE) {
            SendMessageW(Handle(), WM_COMMAND, kAboutTabChanged, 0);
            return 1;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item && item->CtlID == kAboutPicture) {
            m_splash.Paint(item->hDC, item->rcItem);
            return 1;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        // The read-only text on white.
        if (reinterpret_cast<HWND>(lparam) == GetDlgItem(Handle(), kAboutText)) {
            SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
            return reinterpret_cast<INT_PTR>(m_white);
        }
        break;
    default:
        break;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}

void ShowAboutWindow(HWND parent)
{
    LAbout about;
    about.RunModalTemplate(parent, L"LAbout");
}
