// The run: the main window's placement, the message loop from start to end, and new project names.
#include "shell/tests/ShellFrameFixture.h"

#include "editor/canvas/CanvasView.h"
#include "shell/ApplicationRun.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"

#include <lmcons.h>

using shelltest::FrameTest;
using shelltest::Pump;
using shelltest::RecordingEditor;

namespace {

class PlacementTest : public SettingsTestRoot {};

TEST_F(PlacementTest, StoredAndDefaultPlacements)
{
    struct Setting {
        const wchar_t* name;
        const wchar_t* value;
    };
    struct Case {
        const char* name;
        std::vector<Setting> stored;
        RECT desktop;
        RECT normal;
        int show;
    };
    // Minimum 800 x 500 pixels, default 900 x 650.
    const Case cases[] = {
            {"first run: centred, maximised", {}, {0, 0, 1600, 1000}, {350, 175, 1250, 825}, SW_SHOWMAXIMIZED},
            {"first run on a small desktop: cut to it and inside it",
             {},
             {0, 0, 850, 600},
             {0, 0, 850, 600},
             SW_SHOWMAXIMIZED},
            {"first run: a stored X off the desktop is pulled inside",
             {{L"X", L"-300"}, {L"Width", L"1000"}},
             {0, 0, 1600, 1000},
             {0, 175, 1000, 825},
             SW_SHOWMAXIMIZED},
            {"a stored width of 100 rises to the minimum",
             {{L"Width", L"100"}, {L"Height", L"600"}, {L"X", L"10"}, {L"Y", L"20"}, {L"Maximized", L"0"}},
             {0, 0, 1600, 1000},
             {10, 20, 810, 620},
             SW_SHOWNORMAL},
            {"a stored placement off the screen is applied as stored",
             {{L"Width", L"900"}, {L"Height", L"700"}, {L"X", L"-5000"}, {L"Y", L"3000"}},
             {0, 0, 1600, 1000},
             {-5000, 3000, -4100, 3700},
             SW_SHOWMAXIMIZED},
            {"height 0 stored: the default height, as stored otherwise",
             {{L"Height", L"0"}, {L"Maximized", L"0"}},
             {0, 0, 640, 480},
             {-130, -85, 770, 565},
             SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteSettingsSection(L"MainWindow");
        for (const Setting& s : c.stored)
            WriteSettingString(L"MainWindow", s.name, s.value);
        const MainWindowPlacement placement = ComputeMainWindowPlacement(c.desktop, 800, 500, 900, 650);
        EXPECT_EQ(placement.normal.left, c.normal.left);
        EXPECT_EQ(placement.normal.top, c.normal.top);
        EXPECT_EQ(placement.normal.right, c.normal.right);
        EXPECT_EQ(placement.normal.bottom, c.normal.bottom);
        EXPECT_EQ(placement.showCommand, c.show);
        EXPECT_EQ(placement.minWidth, 800);
        EXPECT_EQ(placement.minHeight, 500);
    }
}

TEST(MaximisedFrame, OnlyTheFrameLiesOutsideTheScreen)
{
    // The caption and the menu bar never count: every side is the sizing (or dialog) frame.
    const DWORD styles[] = {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, WS_OVERLAPPEDWINDOW,
                            WS_POPUP | WS_CAPTION | WS_SYSMENU};
    for (DWORD style : styles) {
        SCOPED_TRACE(style);
        const RECT borders = MaximisedFrameBorders(style, 0);
        EXPECT_GT(borders.left, 0);
        EXPECT_EQ(borders.top, borders.left);
        EXPECT_EQ(borders.right, borders.left);
        EXPECT_EQ(borders.bottom, borders.left);
    }
    EXPECT_GT(MaximisedFrameBorders(WS_OVERLAPPEDWINDOW, 0).left, MaximisedFrameBorders(WS_POPUP | WS_CAPTION, 0).left);

    struct Case {
        RECT borders;
        POINT position, size;
    };
    // A 1600 x 1000 screen; what Wine gave a popup with a menu bar was (-4, -23) and 1608 x 1027.
    const Case cases[] = {
            {{4, 4, 4, 4}, {-4, -4}, {1608, 1008}},
            {{3, 3, 3, 3}, {-3, -3}, {1606, 1006}},
            {{0, 0, 0, 0}, {0, 0}, {1600, 1000}},
    };
    for (const Case& c : cases) {
        MINMAXINFO info = {};
        info.ptMaxPosition = {-4, -23};
        info.ptMaxSize = {1608, 1027};
        info.ptMaxTrackSize = {1612, 1012};
        SetMaximisedFrame(info, 1600, 1000, c.borders);
        EXPECT_EQ(info.ptMaxPosition.x, c.position.x);
        EXPECT_EQ(info.ptMaxPosition.y, c.position.y);
        EXPECT_EQ(info.ptMaxSize.x, c.size.x);
        EXPECT_EQ(info.ptMaxSize.y, c.size.y);
        EXPECT_EQ(info.ptMaxTrackSize.x, 1612);
        EXPECT_EQ(info.ptMaxTrackSize.y, 1012);
    }
}

TEST_F(FrameTest, TheMaximisedWindowShowsItsCaptionAndCoversTheScreen)
{
    // The main window is a popup with a menu bar until the loop takes the bar away.
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_STRING, 40001, L"&File");
    HMENU kept = GetMenu(window);
    SetMenu(window, bar);
    RestoreMainWindowPlacement(editor);
    ASSERT_TRUE(IsZoomed(window));
    const RECT borders = MaximisedFrameBorders(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)),
                                               static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, -borders.left);
    EXPECT_EQ(rect.top, -borders.top);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN) + borders.right);
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN) + borders.bottom);
    // Restored and maximised again: the same rectangle.
    ShowWindow(window, SW_RESTORE);
    ShowWindow(window, SW_MAXIMIZE);
    RECT again = {};
    GetWindowRect(window, &again);
    EXPECT_TRUE(EqualRect(&rect, &again));
    SetMenu(window, kept);
    DestroyMenu(bar);
}

TEST_F(FrameTest, TheMainWindowOpensMaximisedInsideTheDesktopOrAtItsMinimumWidth)
{
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    RestoreMainWindowPlacement(editor);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_MAXIMIZE);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    const RECT& normal = placement.rcNormalPosition;
    EXPECT_GE(normal.left, desktop.left);
    EXPECT_GE(normal.top, desktop.top);
    EXPECT_LE(normal.right, desktop.right);
    EXPECT_LE(normal.bottom, desktop.bottom);
    EXPECT_EQ(editor.GetMinimumSize().cx, editor.DialogUnitsToPixelsX(568));

    // A stored width of 100 pixels rises to 568 dialog units.
    RecordingEditor stored;
    WriteSettingInt(L"MainWindow", L"Width", 100);
    WriteSettingInt(L"MainWindow", L"Height", 500);
    WriteSettingBool(L"MainWindow", L"Maximized", false);
    HWND other = CreateMainDialog(GetModuleHandleW(nullptr), &stored);
    ASSERT_NE(other, nullptr);
    RestoreMainWindowPlacement(stored);
    EXPECT_FALSE(IsZoomed(other));
    RECT rect = {};
    GetWindowRect(other, &rect);
    EXPECT_EQ(rect.right - rect.left, stored.DialogUnitsToPixelsX(568));
    EXPECT_GE(rect.bottom - rect.top, stored.DialogUnitsToPixelsY(360));
    DestroyWindow(other);
    Pump();
}

// What a run sees while its loop is running, taken by a thread timer.
struct RunObservation {
    EditorWindow* editor = nullptr;
    int32_t state = 0;
    bool commandBarShown = false;
    int tabCount = 0;
    bool statusBarShown = false;
    bool canvasShown = false;
    bool menuHasHelp = false;
    bool instanceWindowFound = false;
    bool zoomed = false;
    bool thanksTimer = false;
};
RunObservation g_seen;
int g_unlocks = 0;
std::vector<std::wstring> g_signInsApplicationRun;

void CALLBACK ObserveRun(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    EditorWindow& editor = *g_seen.editor;
    HWND window = editor.Handle();
    g_seen.state = ApplicationState();
    LTabbedToolBar* bar = editor.ToolBar();
    g_seen.commandBarShown = bar && bar->Handle() && IsWindowVisible(bar->Handle());
    g_seen.tabCount = bar ? bar->TabCount() : 0;
    g_seen.statusBarShown = IsWindowVisible(editor.StatusBar().Handle()) != FALSE;
    g_seen.canvasShown = editor.Canvas() && IsWindowVisible(editor.Canvas()->Handle());
    HMENU menu = editor.GetMenu();
    g_seen.menuHasHelp = menu && GetMenuItemCount(menu) > 1;
    g_seen.instanceWindowFound = FindWindowW(kInstanceWindowClass, L"Quorvel") != nullptr;
    g_seen.zoomed = IsZoomed(window) != FALSE;
    g_seen.thanksTimer = KillTimer(window, kThanksTimerId) != FALSE;
    // A forced close, and a hand-off list queued behind it that the ended loop drops unopened.
    PostMessageW(window, kMsgCloseNow, 0, 0);
    auto** late = new wchar_t*[1];
    late[0] = new wchar_t[16];
    wcscpy(late[0], L"late.qvl");
    PostMessageW(window, kMsgOpenArguments, 1, reinterpret_cast<LPARAM>(late));
}

void CountUnlock()
{
    ++g_unlocks;
}
void RecordSignInApplicationRun(const wchar_t* address)
{
    g_signInsApplicationRun.push_back(address);
}

class RunTest : public SettingsTestRoot {};

TEST_F(RunTest, TheLoopShowsTheFrameWithItsBarsAndEndsWhenTheWindowGoes)
{
    struct Case {
        const char* name;
        std::vector<const wchar_t*> arguments;
        std::vector<std::wstring> paths;
        size_t signIns;
        bool thanked; // "Settings" "Thanks": no thank-you timer
    };
    const Case cases[] = {
            {"files on the command line",
             {L"quorvel.exe", L"C:\\p.qvl", L"C:\\q.png"},
             {L"C:\\p.qvl", L"C:\\q.png"},
             0,
             false},
            {"a sign-in callback", {L"quorvel.exe", L"qib.quorvel:googleauth?code=1"}, {}, 1, true},
    };
    ApplicationRunHooks hooks;
    hooks.unlockStartup = CountUnlock;
    hooks.handleSignInCallback = RecordSignInApplicationRun;
    const ApplicationRunHooks* previous = SetApplicationRunHooks(&hooks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_unlocks = 0;
        g_signInsApplicationRun.clear();
        g_seen = RunObservation();
        WriteSettingBool(L"Settings", L"Thanks", c.thanked);
        shelltest::RecordingEditor editor;
        g_seen.editor = &editor;
        SetRunArgumentsForTesting(static_cast<int>(c.arguments.size()), c.arguments.data());
        SetTimer(nullptr, 0, 300, ObserveRun);
        RunMainWindow(editor);
        SetRunArgumentsForTesting(0, nullptr);

        EXPECT_EQ(g_seen.state, kAppStateRunning);
        EXPECT_TRUE(g_seen.commandBarShown);
        EXPECT_GT(g_seen.tabCount, 1);
        EXPECT_TRUE(g_seen.statusBarShown);
        EXPECT_TRUE(g_seen.canvasShown);
        EXPECT_TRUE(g_seen.menuHasHelp);
        EXPECT_TRUE(g_seen.instanceWindowFound);
        EXPECT_TRUE(g_seen.zoomed);
        EXPECT_EQ(g_seen.thanksTimer, !c.thanked);
        EXPECT_EQ(ApplicationState(), kAppStateEnded);
        EXPECT_EQ(editor.Handle(), nullptr);
        EXPECT_EQ(FindWindowW(kInstanceWindowClass, L"Quorvel"), nullptr);
        EXPECT_EQ(editor.ReceivedPaths(), c.paths);
        EXPECT_EQ(g_signInsApplicationRun.size(), c.signIns);
        EXPECT_EQ(g_unlocks, 1);
        EXPECT_TRUE(editor.IsForced());
    }
    SetApplicationRunHooks(previous);
    SetApplicationState(kAppStateStarting);
}

class ProjectNameTest : public SettingsTestRoot {};

TEST_F(ProjectNameTest, UntitledOrTheDateAndUserWhenTheFeatureIsOn)
{
    wchar_t name[260];
    WriteSettingString(L"Software", L"SVar", L"HAgn"); // the feature drawn off
    FormatNewProjectName(name);
    EXPECT_STREQ(name, L"Untitled");

    WriteSettingString(L"Software", L"SVar", L"HAgb");
    FormatNewProjectName(name);
    wchar_t user[UNLEN + 1] = {};
    DWORD length = UNLEN + 1;
    ASSERT_TRUE(GetUserNameW(user, &length));
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    wchar_t expected[260];
    _snwprintf(expected, 259, L"%.4d-%.2d-%.2d - %ls", now.wYear, now.wMonth, now.wDay, user);
    EXPECT_STREQ(name, expected);
}

} // namespace
