// The frame's parts: layout, status bar, message bar and the menus it sets up.
#include "shell/AppMainWindow.h"

#include "foundation/settings/LSettings.h"
#include "setup/InstallModes.h"
#include "shell/ProgramEntry.h"
#include "shell/ShellStubs.h"
#include "shell/share/ShareBar.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"
#include "ui/skin/LFrameCaptionHandler.h"

#include <commctrl.h>

#include <cwchar>
#include <new>

namespace {

constexpr float kMessageBarLines = 2.375f;
constexpr int kProgressBarId = 9598;
constexpr const wchar_t* kProductText = L"Quorvel 12.00 - \u00A9 Qib Software";

// Rows of the Help menu: command, text, picture resource (-1 none). A row -1 with a text opens a
// popup, a row -1 without text closes it, a row 0 without text is a separator.
const LMenuTableEntry kHelpMenu[] = {
        {9, L"&Help Contents", -1},
        {0, nullptr, -1},
        {kCmdHomePage, L"Quorvel Home Page", -1},
        {-1, L"Share Quorvel", -1},
        {kCmdShareFacebook, L"Share on Facebook", 396},
        {kCmdShareTwitter, L"Share on Twitter", 398},
        {kCmdShareLinkedIn, L"Share on LinkedIn", 399},
        {-1, nullptr, -1},
        {kCmdSupportPage, L"Technical Support Page", -1},
        {kCmdCommunityForum, L"Quorvel Community Forum", -1},
        {kCmdSendImprovementSuggestion, L"Send Improvement Suggestion or Feedback", -1},
        {kCmdSendBugReport, L"Send Bug Report", -1},
        {kCmdOptionalPrograms, L"&Install Optional Tools and Extras...", -1},
        {kCmdCheckForUpdatedVersion, L"&Check for Updated Version...", -1},
        {kCmdSignUpToNewsletter, L"Sign Up to Newsletter", -1},
        {0, nullptr, -1},
        {kCmdLikeOnFacebook, L"Like Qib Software on Facebook", 397},
        {kCmdFollowOnTwitter, L"Follow Qib Software on Twitter", 398},
        {0, nullptr, -1},
        {kCmdGraphicsSoftwareCatalog, L"Graphics Software Download Catalog", -1},
        {kCmdMakerHomePage, L"Qib Software Home Page", -1},
        {kCmdAbout, L"&About Quorvel...", -1},
};
const LShortcut kHelpShortcuts[] = {{VK_F1, kCmdHelp}};
const LShortcut kFileTailShortcuts[] = {{kShortcutAlt | VK_F4, kCmdExit}};

// The "%s Home Page" title of the distributor's item (the menu keeps the text).
wchar_t g_distributorTitle[260];

} // namespace

// Layout.

void AppMainWindow::LayoutFrame()
{
    RECT client = {};
    if (Handle() && GetClientRect(Handle(), &client))
        LayoutFrame(client.right, client.bottom);
}

void AppMainWindow::LayoutFrame(int width, int height)
{
    if (!Handle())
        return;
    int top = GetCaptionHeight(Handle());
    int bottom = height;
    if (m_statusBar.Handle())
        bottom -= m_statusBar.Layout(width, height);
    if (m_toolBar && m_toolBar->Handle() && IsWindowVisible(m_toolBar->Handle()))
        m_toolBar->PlaceInWindow(top, width);
    if (m_messageBar && m_messageBar->IsShown()) {
        const int barHeight = CharHeightsToPixels(kMessageBarLines);
        MoveItem(kInfoBarItemId, 0, bottom - barHeight, width, barHeight);
    }
}

SIZE AppMainWindow::GetMinimumSize() const
{
    SIZE size = {m_minTrackWidth, m_minTrackHeight};
    if (m_messageBar && m_messageBar->IsShown())
        size.cy += CharHeightsToPixels(kMessageBarLines);
    return size;
}

// Message bar and status bar.

bool AppMainWindow::CreateMessageBar()
{
    return m_messageBar && m_messageBar->Create(this);
}

void AppMainWindow::ShowFrameMessage(const wchar_t* text, uint32_t)
{
    if (m_messageBar && m_messageBar->Handle())
        m_messageBar->Show(text, nullptr, 0, nullptr, 0, -1);
}

bool AppMainWindow::CreateStatusBar()
{
    return m_statusBar.Create(this);
}

void AppMainWindow::SetProgress(double fraction)
{
    m_statusBar.SetProgress(fraction);
}

void AppMainWindow::SetZoomSlider(int percent)
{
    m_statusBar.Zoom().SetZoom(percent, false);
}

FrameStatusBar::~FrameStatusBar()
{
    delete[] m_text;
}

bool FrameStatusBar::Create(LWindow* owner)
{
    if (!MainStatusBar::Create(owner))
        return false;
    m_progress = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 0, 0, m_window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProgressBarId)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (m_progress)
        SendMessageW(m_progress, PBM_SETRANGE32, 0, 100);
    m_progressMaxWidth = owner->DialogUnitsToPixelsX(100);
    if (!m_text)
        m_text = new (std::nothrow) wchar_t[260];
    if (m_text) {
        wcsncpy(m_text, kProductText, 259);
        m_text[259] = 0;
        SendMessageW(m_window, SB_SETTEXTW, SBT_OWNERDRAW, reinterpret_cast<LPARAM>(m_text));
    }
    m_zoom.Create(*this, kEditorZoomLevels, static_cast<int>(sizeof(kEditorZoomLevels) / sizeof(kEditorZoomLevels[0])));
    return true;
}

int FrameStatusBar::Layout(int width, int bottom)
{
    if (!m_window)
        return 0;
    RECT bar = {};
    GetWindowRect(m_window, &bar);
    int height = bar.bottom - bar.top;
    if (height <= 0) {
        // Not placed yet: the bar's own height from its font.
        SendMessageW(m_window, WM_SIZE, 0, 0);
        GetWindowRect(m_window, &bar);
        height = bar.bottom - bar.top;
    }
    MoveWindow(m_window, 0, bottom - height, width, height, TRUE);
    // The zoom control ends left of the size grip; the progress bar stands left of it.
    int right = width;
    if (m_zoom.IsCreated())
        right = m_zoom.Layout(width - GetSystemMetrics(SM_CXVSCROLL), height);
    if (!m_progress)
        return height;
    if (m_flag) {
        int progressWidth = right - (m_owner ? m_owner->DialogUnitsToPixelsX(4) : 0) - PartsWidth() - 20;
        if (progressWidth < 0)
            progressWidth = 0;
        if (progressWidth > m_progressMaxWidth)
            progressWidth = m_progressMaxWidth;
        const int progressHeight = height - 10 < 15 ? height : height - 10;
        MoveWindow(m_progress, right - progressWidth - 20, (height - progressHeight) / 2, progressWidth, progressHeight,
                   TRUE);
    } else {
        RECT part = {};
        SendMessageW(m_window, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        int progressHeight = part.bottom - part.top;
        if (SendMessageW(m_window, WM_GETFONT, 0, 0))
            progressHeight = progressHeight * 3 / 4;
        MoveWindow(m_progress, part.left, part.top + (part.bottom - part.top - progressHeight) / 2,
                   part.right - part.left, progressHeight, TRUE);
    }
    return height;
}

int FrameStatusBar::PartsWidth() const
{
    if (!m_window)
        return 0;
    const int parts = static_cast<int>(SendMessageW(m_window, SB_GETPARTS, 0, 0));
    if (parts <= 1) {
        if (!m_text)
            return 0;
        HDC dc = GetDC(m_window);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0)));
        SIZE size = {};
        GetTextExtentPoint32W(dc, m_text, static_cast<int>(wcslen(m_text)), &size);
        SelectObject(dc, old);
        ReleaseDC(m_window, dc);
        return size.cx;
    }
    int right = 0;
    for (int i = 0; i < parts; ++i) {
        RECT part = {};
        SendMessageW(m_window, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&part));
        if (part.right > right)
            right = part.right;
    }
    return right;
}

void FrameStatusBar::SetProgress(double fraction)
{
    if (!m_progress)
        return;
    const int position = static_cast<int>(fraction * 100.0);
    SendMessageW(m_progress, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    const int top = static_cast<int>(SendMessageW(m_progress, PBM_GETRANGE, FALSE, 0));
    ShowWindow(m_progress, position >= top - 1 ? SW_HIDE : SW_SHOWNA);
}

// Menus.

void AppMainWindow::SetupMainMenu(const LMenuTableEntry* table, int count, const LShortcut* shortcuts,
                                  int shortcutCount)
{
    HWND window = Handle();
    if (!window)
        return;
    HMENU menu = ::GetMenu(window);
    if (!menu) {
        // A window made without a menu gets one with the placeholder that the table's items follow.
        menu = CreateMenu();
        if (!menu)
            return;
        AppendMenuW(menu, MF_STRING, 0, L"");
        SetMenu(window, menu);
    }
    int cursor = 0;
    if (table && count > 0)
        BuildMenuFromTable(menu, table, cursor, count, shortcuts, shortcutCount, true);
    DeleteMenu(menu, 0, MF_BYPOSITION);
    InstallDarkMenuBar(window);
    SetupHelpMenu(shortcuts, shortcutCount);
}

void AppMainWindow::SetupHelpMenu(const LShortcut*, int)
{
    HMENU menu = GetMenu();
    if (!menu)
        return;
    HMENU help = CreatePopupMenu();
    if (!help)
        return;
    int cursor = 0;
    BuildMenuFromTable(help, kHelpMenu, cursor, static_cast<int>(sizeof(kHelpMenu) / sizeof(kHelpMenu[0])),
                       kHelpShortcuts, 1);
    if (!AppendMenuW(menu, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(help), L"&Help")) {
        DestroyMenu(help);
        return;
    }
    if (ShareBar* shareBar = CurrentShareBar())
        shareBar->AttachOptionsMenu(help);
    wchar_t distributor[260] = {};
    ReadMachineSettingString(L"Distributor", L"Name", L"", distributor);
    if (distributor[0]) {
        _snwprintf(g_distributorTitle, 259, L"%s Home Page", distributor);
        g_distributorTitle[259] = 0;
        InsertMenuW(help, kCmdHomePage, MF_BYCOMMAND | MF_STRING, kCmdDistributorHomePage, g_distributorTitle);
    }
    // The File menu's tail: the recent files and Exit.
    if (HMENU file = GetSubMenu(menu, 0)) {
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        if (HMENU recent = CreatePopupMenu()) {
            if (AppendMenuW(file, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(recent), L"Recent Files")) {
                MENUITEMINFOW info = {};
                info.cbSize = sizeof(info);
                info.fMask = MIIM_ID;
                info.wID = kCmdRecentFilesMenu;
                SetMenuItemInfoW(file, GetMenuItemCount(file) - 1, TRUE, &info);
            } else {
                DestroyMenu(recent);
            }
        }
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        wchar_t buffer[260];
        AppendMenuW(file, MF_STRING, kCmdExit,
                    TextWithShortcut(L"E&xit", L"\t", L"", kFileTailShortcuts, 1, kCmdExit, buffer));
    }
    if (IsRecentRelease())
        AppendMenuW(menu, MF_OWNERDRAW | MF_RIGHTJUSTIFY, kCmdBetaNotice, L"Beta");
    if (CountOptionalProgramOffers() <= 0)
        DeleteMenu(menu, kCmdOptionalPrograms, MF_BYCOMMAND);
    if (Handle() && ::GetMenu(Handle()) == menu)
        DrawMenuBar(Handle());
}

bool AppMainWindow::ReplaceSubmenu(HMENU menu, UINT command, HMENU popup)
{
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_SUBMENU;
    if (!menu || !GetMenuItemInfoW(menu, command, FALSE, &info))
        return false;
    HMENU old = info.hSubMenu;
    info.hSubMenu = popup;
    if (!SetMenuItemInfoW(menu, command, FALSE, &info))
        return false;
    if (old && old != popup)
        DestroyMenu(old);
    return true;
}
