// The "Install-on-Demand Component" question as a user meets it: its texts and links, the window-coloured
// content above the button band, Enter runs and Escape cancels.
#include "setup/ComponentInstallDialog.h"

#include "testsupport/ModalDialogDriver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

struct ComponentDialogLook {
    std::wstring title;
    std::wstring text;
    std::wstring whyLink;
    std::wstring aboutLink;
    std::wstring run;
    std::wstring cancel;
    bool runIsDefault = false;
    COLORREF content = CLR_INVALID;
    COLORREF band = CLR_INVALID;
    COLORREF line = CLR_INVALID;
};

// Reads the dialog, then presses the key.
void ReadComponentDialogAndPress(HWND dialog, ComponentDialogLook& look, WPARAM key)
{
    look.title = ModalDialogDriver::Text(dialog);
    look.text = ModalDialogDriver::ItemText(dialog, kComponentDialogText);
    look.whyLink = ModalDialogDriver::ItemText(dialog, kComponentDialogWhyLink);
    look.aboutLink = ModalDialogDriver::ItemText(dialog, kComponentDialogAboutLink);
    look.run = ModalDialogDriver::ItemText(dialog, IDOK);
    look.cancel = ModalDialogDriver::ItemText(dialog, IDCANCEL);
    look.runIsDefault = LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)) == IDOK;
    RedrawWindow(dialog, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client = {};
    GetClientRect(dialog, &client);
    RECT okRect = {};
    GetWindowRect(GetDlgItem(dialog, IDOK), &okRect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&okRect), 2);
    HDC dc = GetDC(dialog);
    look.content = GetPixel(dc, client.right - 3, 3);
    look.band = GetPixel(dc, 3, client.bottom - 3);
    // The grey line is the band's first row, above the buttons.
    for (int y = okRect.top - 1; y > client.bottom / 2; --y)
        if (GetPixel(dc, 3, y) != look.band) {
            look.line = GetPixel(dc, 3, y);
            break;
        }
    ReleaseDC(dialog, dc);
    HWND focus = GetFocus();
    PostMessageW(focus && IsChild(dialog, focus) ? focus : dialog, WM_KEYDOWN, key, 0);
}

TEST(ComponentInstallDialog, ShowsTheProgramAndItsLinksEnterRunsEscapeCancels)
{
    ComponentDialogLook look;
    bool answer = false;
    {
        ModalDialogDriver driver([&](HWND dialog, int) { ReadComponentDialogAndPress(dialog, look, VK_RETURN); });
        answer = ComponentInstallDialog(nullptr, L"Parcelio File Archiver", L"https://www.example.com/");
        EXPECT_EQ(1, driver.Seen());
    }
    EXPECT_TRUE(answer);
    EXPECT_EQ(L"Install-on-Demand Component", look.title);
    EXPECT_EQ(0u, look.text.find(L"An install-on-demand tool (Parcelio File Archiver) is required for this "
                                 L"operation.\r\n\r\nThe component, when unpacked, will use an additional 0.003GB"));
    EXPECT_NE(std::wstring::npos, look.text.find(L"Add Remove Programs item from the control panel."));
    EXPECT_EQ(L"<a>Why am I seeing this?</a>", look.whyLink);
    EXPECT_EQ(L"<a>About Parcelio File Archiver</a>", look.aboutLink);
    EXPECT_EQ(L"Run Parcelio File Archiver", look.run);
    EXPECT_EQ(L"Cancel", look.cancel);
    EXPECT_TRUE(look.runIsDefault);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), look.content);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), look.band);
    EXPECT_EQ(RGB(200, 200, 200), look.line);

    ModalDialogDriver escape([&](HWND dialog, int) { ReadComponentDialogAndPress(dialog, look, VK_ESCAPE); });
    EXPECT_FALSE(ComponentInstallDialog(nullptr, L"Parcelio File Archiver", L"https://www.example.com/"));
}

} // namespace
