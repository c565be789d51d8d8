// The frame: its window procedure, command dispatch, hand-off payload, keys, layout, menus and wheel hook.
#include "shell/tests/ShellFrameFixture.h"

#include "foundation/system/WindowsVersion.h"
#include "shell/ApplicationRun.h"
#include "shell/CopyDataSender.h"
#include "shell/commands/CommandTables.h"
#include "testsupport/DibCanvas.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/mainwindow/InfoBarControl.h"

#include <commctrl.h>

#include <cstring>
#include <memory>

using shelltest::FrameTest;
using shelltest::Pump;
using shelltest::RecordingEditor;

namespace {

// The first key code of the program's shortcut table for the command.
uint32_t KeyOf(int command)
{
    const LShortcut* table = GetShortcutTable();
    for (int i = 0; i < kShortcutTableRows; ++i)
        if (table[i].command == command)
            return table[i].code;
    return 0;
}

void SetCtrlDown(bool down)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    keys[VK_LCONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST_F(FrameTest, KeysReachTheCommandsOfTheirShortcutRows)
{
    // Alt+Z and Z are looked up with the virtual keys the table holds for them, so a layout that
    // moves "z" to another key moves the table's key with it.
    const uint32_t altZ = KeyOf(kCmdResizeImage);
    const uint32_t plainZ = KeyOf(kCmdBezierCurve);
    ASSERT_EQ(altZ & kShortcutAlt, kShortcutAlt);
    ASSERT_EQ(plainZ >> 16, 0u);
    struct Case {
        const char* name;
        UINT message;
        WPARAM key;
        LPARAM lparam;
        bool ctrl;
        int expected; // -1: not a shortcut
    };
    const Case cases[] = {
            {"Esc, the first of its five rows", WM_KEYDOWN, VK_ESCAPE, 1, false, kCmdSelectTool},
            {"Alt+Z as a system key", WM_SYSKEYDOWN, altZ & 0xFFFF, 1 | (1 << 29), false, kCmdResizeImage},
            {"Z", WM_KEYDOWN, plainZ, 1, false, kCmdBezierCurve},
            {"Ctrl+Z keeps its fixed row", WM_KEYDOWN, 'Z', 1, true, kCmdUndo},
            {"a key release is no shortcut", WM_KEYUP, VK_ESCAPE, 1, false, -1},
            {"F2 has no row", WM_KEYDOWN, VK_F2, 1, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.commands.clear();
        SetCtrlDown(c.ctrl);
        const bool handled = editor.TranslateKey(window, c.message, c.key, c.lparam);
        SetCtrlDown(false);
        EXPECT_EQ(handled, c.expected >= 0);
        EXPECT_EQ(editor.commands, c.expected >= 0 ? std::vector<int>{c.expected} : std::vector<int>{});
    }
}

TEST_F(FrameTest, CommandsGoToTheFrameRecentFilesActivationOrEditor)
{
    struct Case {
        int command;
        std::vector<int> editorCommands;
        std::vector<int> recentEntries;
        int activations;
    };
    const Case cases[] = {
            {9055, {}, {5}, 0}, // entry id - 9050 of the recent files
            {9050, {}, {0}, 0},
            {kCmdApplicationActivated, {}, {}, 1}, // application activated
            {9500, {9500}, {}, 0},                 // another 9000s command: share entries first, then the editor
            {10000, {10000}, {}, 0},               // notifications first, then the editor
            {kCmdSelectTool, {kCmdSelectTool}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        editor.commands.clear();
        editor.recentEntries.clear();
        editor.activations = 0;
        SetApplicationState(kAppStateRunning);
        SetLastApplicationCommand(5);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
        EXPECT_EQ(editor.commands, c.editorCommands);
        EXPECT_EQ(editor.recentEntries, c.recentEntries);
        EXPECT_EQ(editor.activations, c.activations);
        // While the command runs the state is its identifier; afterwards the loop's state again.
        if (!c.editorCommands.empty()) {
            EXPECT_EQ(editor.stateDuringCommand, c.command);
        }
        EXPECT_EQ(ApplicationState(), kAppStateRunning);
        EXPECT_EQ(LastApplicationCommand(), c.command);
    }
    // Outside the loop the last command stays.
    SetApplicationState(kAppStateInitialised);
    SendMessageW(window, WM_COMMAND, kCmdRectangular, 0);
    EXPECT_EQ(LastApplicationCommand(), kCmdSelectTool);
    // The program becoming active reaches the editor as command 9115.
    editor.activations = 0;
    SendMessageW(window, WM_ACTIVATEAPP, 1, 0);
    SendMessageW(window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(editor.activations, 1);
}

// A hand-off payload: count, then 128 slots of 260 characters.
std::vector<uint8_t> Payload(uint32_t count, const std::vector<std::wstring>& slots)
{
    std::vector<uint8_t> bytes(kHandOffPayloadSize, 0);
    memcpy(bytes.data(), &count, 4);
    for (size_t i = 0; i < slots.size() && i < 128; ++i)
        memcpy(bytes.data() + 4 + i * 520, slots[i].c_str(), std::min<size_t>(slots[i].size(), 260) * 2);
    return bytes;
}

bool g_trusted = true;
bool FakeSenderCheck(HWND)
{
    return g_trusted;
}

std::vector<std::wstring> g_signIns;
void RecordSignIn(const wchar_t* address)
{
    g_signIns.push_back(address);
}

TEST_F(FrameTest, HandOffPayloadsOpenOnlyWhenWellFormedFromTheSameUser)
{
    const std::wstring unterminated(260, L'x');
    std::vector<std::wstring> many(128, L"C:\\many.qvl");
    many[0] = L"quorvel.exe";
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
        DWORD size;
        bool trusted;
        LRESULT result;
        std::vector<std::wstring> paths;
        size_t signIns;
    };
    const Case cases[] = {
            {"one file", Payload(2, {L"quorvel.exe", L"C:\\a.qvl"}), kHandOffPayloadSize, true, 1, {L"C:\\a.qvl"}, 0},
            {"one byte short", Payload(2, {L"quorvel.exe", L"C:\\a.qvl"}), kHandOffPayloadSize - 1, true, 0, {}, 0},
            {"count 0", Payload(0, {}), kHandOffPayloadSize, true, 0, {}, 0},
            {"another user's window", Payload(2, {L"quorvel.exe", L"C:\\a.qvl"}), kHandOffPayloadSize, false, 0, {}, 0},
            {"a count above 128 reads 128 slots", Payload(300, many), kHandOffPayloadSize, true, 1,
             std::vector<std::wstring>(127, L"C:\\many.qvl"), 0},
            {"an unterminated slot gives 259 characters",
             Payload(2, {L"quorvel.exe", unterminated}),
             kHandOffPayloadSize,
             true,
             1,
             {std::wstring(259, L'x')},
             0},
            {"a sign-in callback",
             Payload(2, {L"quorvel.exe", L"qib.quorvel:dropboxauth?code=1"}),
             kHandOffPayloadSize,
             true,
             1,
             {},
             1},
    };
    ApplicationRunHooks hooks;
    hooks.handleSignInCallback = RecordSignIn;
    const ApplicationRunHooks* previous = SetApplicationRunHooks(&hooks);
    SetCopyDataSenderCheckForTesting(FakeSenderCheck);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEditor receiver;
        HWND frame = CreateMainDialog(GetModuleHandleW(nullptr), &receiver);
        ASSERT_NE(frame, nullptr);
        g_trusted = c.trusted;
        g_signIns.clear();
        COPYDATASTRUCT copy = {0, c.size, const_cast<uint8_t*>(c.payload.data())};
        EXPECT_EQ(SendMessageW(frame, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&copy)),
                  c.result);
        Pump();
        EXPECT_EQ(receiver.ReceivedPaths(), c.paths);
        EXPECT_EQ(receiver.OpenedByHandOff(), c.result == 1);
        EXPECT_EQ(g_signIns.size(), c.signIns);
        DestroyWindow(frame);
        Pump();
    }
    SetCopyDataSenderCheckForTesting(nullptr);
    SetApplicationRunHooks(previous);
}

TEST_F(FrameTest, SendersOfThisProcessAreTrustedAndNoWindowIsNot)
{
    EXPECT_TRUE(IsCopyDataSenderTrusted(window));
    EXPECT_FALSE(IsCopyDataSenderTrusted(nullptr));
}

TEST_F(FrameTest, EnablingTheFrameTakesTheLibrarysModelessWindowsAlong)
{
    HWND modeless = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND modal = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MarkModelessWindow(modeless);
    SendMessageW(window, WM_ENABLE, FALSE, 0);
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_FALSE(IsWindowEnabled(modeless));
    // A dialog that disables its owner while it runs stays usable.
    EXPECT_TRUE(IsWindowEnabled(modal));
    SendMessageW(window, WM_ENABLE, TRUE, 0);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_TRUE(IsWindowEnabled(modeless));
    DestroyWindow(modeless);
    DestroyWindow(modal);
}

TEST_F(FrameTest, CloseAsksTheEditorUnlessForced)
{
    editor.mayClose = false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    Pump();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(editor.AskOnClose());

    editor.mayClose = true;
    SendMessageW(window, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(editor.AskOnClose());
    EXPECT_FALSE(editor.IsForced());
    EXPECT_EQ(ApplicationState(), kAppStateDestroyed);
    // The placement was saved on the way out.
    EXPECT_TRUE(SettingExists(L"MainWindow", L"Width"));
    EXPECT_TRUE(SettingExists(L"MainWindow", L"Maximized"));
}

TEST_F(FrameTest, ForcedClosesSkipTheEditorsQuestion)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
    };
    const Case cases[] = {{"close now, forced", kMsgCloseNow, 0, 0}, {"end of the logon", WM_ENDSESSION, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEditor closing;
        closing.mayClose = false;
        HWND frame = CreateMainDialog(GetModuleHandleW(nullptr), &closing);
        ASSERT_NE(frame, nullptr);
        SendMessageW(frame, c.message, c.wparam, c.lparam);
        Pump();
        EXPECT_FALSE(IsWindow(frame));
        EXPECT_TRUE(closing.IsClosing());
        EXPECT_TRUE(closing.IsForced());
        EXPECT_TRUE(closing.AskOnClose());
    }
}

TEST_F(FrameTest, CommandBarStatusBarAndMessageBarAreLaidOutTopAndBottom)
{
    ShowWindow(window, SW_SHOWNORMAL);
    SetWindowPos(window, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE);
    editor.SetMinimumTrackSize(600, 400);
    editor.ShowFrameMessage(L"A message", 0);
    Pump();
    ASSERT_NE(editor.ToolBar(), nullptr);
    ASSERT_TRUE(editor.MessageBar()->IsShown());
    RECT client = {};
    GetClientRect(window, &client);
    const LItemRect bar = editor.GetItemRect(kToolBarControlId);
    EXPECT_EQ(bar.y, 0);
    EXPECT_EQ(bar.width, client.right);
    EXPECT_EQ(bar.height, editor.ToolBar()->TabRowHeight() + editor.ToolBar()->ItemRowHeight());

    RECT status = {};
    GetWindowRect(editor.StatusBar().Handle(), &status);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&status), 2);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.right - status.left, client.right);

    const int messageHeight = editor.CharHeightsToPixels(2.375f);
    const LItemRect message = editor.GetItemRect(kInfoBarItemId);
    EXPECT_EQ(message.x, 0);
    EXPECT_EQ(message.width, client.right);
    EXPECT_EQ(message.height, messageHeight);
    EXPECT_EQ(message.y + message.height, status.top);

    // The minimum grows by the message bar while it shows, and WM_GETMINMAXINFO reports it.
    MINMAXINFO info = {};
    info.ptMaxTrackSize = {500, 2000}; // the width below the minimum is raised, the height kept
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 600);
    EXPECT_EQ(info.ptMinTrackSize.y, 400 + messageHeight);
    EXPECT_EQ(info.ptMaxTrackSize.x, 600);
    EXPECT_EQ(info.ptMaxTrackSize.y, 2000);
    editor.MessageBar()->Hide();
    EXPECT_EQ(editor.GetMinimumSize().cy, 400);
}

TEST_F(FrameTest, TheStatusBarIsDarkWithLightTextAndNoGripLeftBehind)
{
    ShowWindow(window, SW_SHOWNORMAL);
    SetWindowPos(window, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE);
    Pump();
    HWND bar = editor.StatusBar().Handle();
    RECT client = {};
    GetClientRect(bar, &client);
    ASSERT_GT(client.bottom, 4);
    DibCanvas canvas(client.right, client.bottom, 0xFF00FF);
    SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT | PRF_ERASEBKGND);
    // Dark grey rows (the older systems' gradient starts with a darker line), nothing light at the
    // right end where the common bar draws its size grip, light text at the left.
    const int right = client.right - 1;
    int lightText = 0;
    for (int y = 0; y < client.bottom; ++y) {
        const uint32_t row = canvas.Pixel(right - client.bottom, y);
        EXPECT_EQ(GetRValue(row), GetGValue(row));
        EXPECT_LE(GetRValue(row), 0x40) << y;
        for (int x = right - client.bottom; x <= right; ++x)
            EXPECT_EQ(canvas.Pixel(x, y), row) << x << "," << y;
        for (int x = 0; x < client.right / 2; ++x)
            lightText += GetRValue(canvas.Pixel(x, y)) >= 0xA0 ? 1 : 0;
    }
    EXPECT_GT(lightText, 20);

    // When the window grows (maximised again), the bar is repainted whole, not only where it grew.
    ValidateRect(bar, nullptr);
    SetWindowPos(window, nullptr, 0, 0, 1100, 700, SWP_NOZORDER | SWP_NOMOVE);
    RECT wider = {};
    GetClientRect(bar, &wider);
    ASSERT_GT(wider.right, client.right);
    RECT update = {};
    ASSERT_TRUE(GetUpdateRect(bar, &update, FALSE));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, wider.right);
}

TEST(MessageBarRegion, StartsEmptyZeroEnabledWithAnEmptyRectangle)
{
    const MessageBarRegion region;
    EXPECT_STREQ(L"", region.text);
    EXPECT_EQ(0, region.value);
    EXPECT_TRUE(region.enabled);
    EXPECT_TRUE(IsRectEmpty(&region.rect));
    EXPECT_EQ(0, region.rect.left | region.rect.top | region.rect.right | region.rect.bottom);
}

std::wstring MenuText(HMENU menu, UINT item, UINT flags)
{
    wchar_t text[260] = {};
    GetMenuStringW(menu, item, text, 260, flags);
    return text;
}

TEST_F(FrameTest, MenusHoldTheTableTheHelpMenuAndTheFileTail)
{
    HMENU menu = editor.GetMenu();
    ASSERT_NE(menu, nullptr);
    // The placeholder went; the table's "&File" comes first and "&Help" last, owner-drawn.
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(MenuText(file, kCmdNewProject, MF_BYCOMMAND).rfind(L"New Project", 0), 0u);
    const int count = GetMenuItemCount(menu);
    MENUITEMINFOW help = {};
    help.cbSize = sizeof(help);
    help.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_SUBMENU;
    ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(count - 1), TRUE, &help));
    EXPECT_TRUE(help.fType & MFT_OWNERDRAW);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(help.dwItemData), L"&Help");
    EXPECT_EQ(MenuText(help.hSubMenu, 9, MF_BYCOMMAND), L"&Help Contents\tF1");
    EXPECT_EQ(MenuText(help.hSubMenu, kCmdAbout, MF_BYCOMMAND), L"&About Quorvel...");
    // None of the related programs is installed here: the optional-programs item offers them.
    EXPECT_EQ(MenuText(help.hSubMenu, kCmdOptionalPrograms, MF_BYCOMMAND), L"&Install Optional Tools and Extras...");
    // The File tail: separator, "Recent Files" (9049, a popup), separator, Exit with Alt+F4.
    const int fileCount = GetMenuItemCount(file);
    EXPECT_EQ(GetMenuItemID(file, fileCount - 1), static_cast<UINT>(kCmdExit));
    wchar_t altF4[260];
    ShortcutKeyName(kShortcutAlt | VK_F4, altF4);
    EXPECT_EQ(MenuText(file, kCmdExit, MF_BYCOMMAND), std::wstring(L"E&xit\t") + altF4);
    EXPECT_EQ(MenuText(file, static_cast<UINT>(fileCount - 3), MF_BYPOSITION), L"Recent Files");
    EXPECT_NE(GetSubMenu(file, fileCount - 3), nullptr);
    // The recent files rebuild that submenu: with an empty list it shows the greyed "No Recent Files".
    editor.RebuildRecentFilesMenu();
    HMENU recent = GetSubMenu(file, fileCount - 3);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(MenuText(recent, 0, MF_BYPOSITION), L"No Recent Files");
}

TEST_F(FrameTest, ADistributorsNameAddsItsHomePageBeforeTheProductsOne)
{
    WriteRaw(HKEY_LOCAL_MACHINE, L"Distributor", L"Name", REG_SZ, L"Acme", 10);
    RecordingEditor other;
    HWND frame = CreateMainDialog(GetModuleHandleW(nullptr), &other);
    ASSERT_NE(frame, nullptr);
    HMENU menu = other.GetMenu();
    HMENU help = GetSubMenu(menu, GetMenuItemCount(menu) - 1);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(MenuText(help, kCmdDistributorHomePage, MF_BYCOMMAND), L"Acme Home Page");
    EXPECT_EQ(GetMenuItemID(help, 2), static_cast<UINT>(kCmdDistributorHomePage));
    EXPECT_EQ(GetMenuItemID(help, 3), static_cast<UINT>(kCmdHomePage));
    DestroyWindow(frame);
    Pump();
}

// Windows 10 for the wheel routing.
bool Windows10Version(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = 10;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = 19045;
    return true;
}
bool Windows10Verify(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    return 0x0A00 >= (major << 8 | minor);
}
bool NoText(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}
bool NotWine()
{
    return false;
}
const OsVersionSource kWindows10 = {Windows10Version, Windows10Verify, NoText, NotWine};
int g_routing = 0;
int FakeRouting()
{
    return g_routing;
}

TEST_F(FrameTest, WheelHookFollowsTheSystemsWheelRouting)
{
    SetWheelRoutingQueryForTesting(FakeRouting);
    // Before Windows 10 the hook is installed whatever the routing says.
    g_routing = 2;
    editor.UpdateWheelHook();
    EXPECT_TRUE(editor.HasWheelHook());

    SetOsVersionSourceForTesting(&kWindows10);
    SendMessageW(window, WM_SETTINGCHANGE, 0, 0);
    EXPECT_FALSE(editor.HasWheelHook());
    g_routing = 0;
    SendMessageW(window, WM_SETTINGCHANGE, 0, 0);
    EXPECT_TRUE(editor.HasWheelHook());
    SetOsVersionSourceForTesting(nullptr);
    SetWheelRoutingQueryForTesting(nullptr);
}

TEST_F(FrameTest, WheelMessagesGoToThisProcesssWindowUnderThePointer)
{
    ShowWindow(window, SW_SHOWNORMAL);
    // Topmost: test programs running beside this one show windows on the same display.
    SetWindowPos(window, HWND_TOPMOST, 100, 100, 700, 500, 0);
    Pump();
    HWND status = editor.StatusBar().Handle();
    RECT bar = {};
    GetWindowRect(status, &bar);
    const POINT inside = {(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
    MSG message = {window, WM_MOUSEWHEEL, 0, MAKELPARAM(inside.x, inside.y)};
    HWND under = WindowFromPoint(inside);
    ASSERT_NE(under, nullptr);
    ASSERT_NE(under, window);
    EXPECT_TRUE(RetargetWheelMessage(message));
    EXPECT_EQ(message.hwnd, under);

    // Not while a window has the capture, and never other messages.
    MSG captured = {window, WM_MOUSEWHEEL, 0, MAKELPARAM(inside.x, inside.y)};
    SetCapture(window);
    EXPECT_FALSE(RetargetWheelMessage(captured));
    ReleaseCapture();
    EXPECT_EQ(captured.hwnd, window);
    MSG move = {window, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y)};
    EXPECT_FALSE(RetargetWheelMessage(move));
}

} // namespace
