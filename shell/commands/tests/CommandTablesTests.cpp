// The shortcut table, its dispatch to the frame and the main menu built from the menu table.
#include "shell/commands/CommandTables.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

SHORT PlainLayout(wchar_t character)
{
    return static_cast<SHORT>(0x100 | (character - L'a' + 'A')); // shift state 1 for capitals does not matter
}

// A layout on which the key that types "z" is the one whose virtual key is 'Y' and the reverse, and
// nothing types "f".
SHORT SwappedLayout(wchar_t character)
{
    if (character == L'z')
        return 'Y';
    if (character == L'y')
        return 'Z';
    if (character == L'f')
        return -1;
    return static_cast<SHORT>(character - L'a' + 'A');
}

// A message-only window that records the WM_COMMAND messages it is sent.
struct CommandRecorder {
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (message == WM_COMMAND) {
            auto* self = reinterpret_cast<CommandRecorder*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            self->commands.push_back(wparam);
            self->controls.push_back(lparam);
            return 0;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    CommandRecorder()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QuorvelCommandRecorder";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CommandRecorder() { DestroyWindow(window); }

    HWND window = nullptr;
    std::vector<WPARAM> commands;
    std::vector<LPARAM> controls;
};

std::wstring ItemText(HMENU menu, UINT command)
{
    wchar_t buffer[260] = {};
    GetMenuStringW(menu, command, buffer, 260, MF_BYCOMMAND);
    return buffer;
}

} // namespace

TEST(ShortcutTable, KeysOfTheTableFindTheirFirstRowsCommand)
{
    LShortcut rows[kShortcutTableRows];
    BuildShortcutTable(rows, PlainLayout);
    struct Case {
        uint32_t code;
        int command;
    };
    const Case cases[] = {
            {kShortcutCtrl | 'N', kCmdNewProject},
            {kShortcutCtrl | kShortcutShift | 'S', kCmdSaveAs},
            {kShortcutCtrl | 'S', kCmdSave},
            {kShortcutCtrl | VK_ADD, kCmdZoomIn},
            {kShortcutCtrl | VK_OEM_MINUS, kCmdZoomOut},
            {VK_DELETE, kCmdDelete},
            {VK_F11, kCmdViewFullscreen},
            {kShortcutCtrl | 'D', kCmdSelectNone},
            {VK_ESCAPE, kCmdSelectTool},              // the first of five Esc rows
            {'Q', kCmdPenTool},                       // the first of three Q rows
            {'U', kCmdCreatePath},                    // the first of three U rows
            {kShortcutAlt | 'P', kCmdChangePathType}, // Alt+P, not P
            {'P', kCmdPencil},
            {'E', kCmdEraser},          // the last row
            {kShortcutShift | 'E', -1}, // modifiers must match exactly
            {kShortcutCtrl | 'E', -1},
            {VK_F2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.command, FindShortcutCommand(rows, kShortcutTableRows, c.code)) << std::hex << c.code;
    EXPECT_EQ(-1, FindShortcutCommand(nullptr, kShortcutTableRows, VK_ESCAPE));
}

TEST(ShortcutTable, LettersFollowTheLayoutWhileFixedRowsKeepTheirKeys)
{
    LShortcut rows[kShortcutTableRows];
    BuildShortcutTable(rows, SwappedLayout);
    // The key that types "z" is the virtual key 'Y' here: Alt+Z and Z are reached on it.
    EXPECT_EQ(kCmdResizeImage, FindShortcutCommand(rows, kShortcutTableRows, kShortcutAlt | 'Y'));
    EXPECT_EQ(kCmdBezierCurve, FindShortcutCommand(rows, kShortcutTableRows, 'Y'));
    EXPECT_EQ(kCmdEyedropper, FindShortcutCommand(rows, kShortcutTableRows, 'Z'));
    // Ctrl+Z and Ctrl+Y are fixed rows.
    EXPECT_EQ(kCmdUndo, FindShortcutCommand(rows, kShortcutTableRows, kShortcutCtrl | 'Z'));
    EXPECT_EQ(kCmdRedo, FindShortcutCommand(rows, kShortcutTableRows, kShortcutCtrl | 'Y'));
    // A letter no key types keeps its own key.
    EXPECT_EQ(kCmdFill, FindShortcutCommand(rows, kShortcutTableRows, 'F'));
}

TEST(ShortcutTable, TheProgramsTableIsBuiltOnceFromFirstToLastRow)
{
    const LShortcut* table = GetShortcutTable();
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(table, GetShortcutTable());
    // Every command of the table is found and every row's key is a real key.
    int escapes = 0;
    for (int i = 0; i < kShortcutTableRows; ++i) {
        EXPECT_NE(0u, table[i].code & 0xFF) << i;
        EXPECT_NE(0, table[i].command) << i;
        if (table[i].code == VK_ESCAPE)
            ++escapes;
    }
    EXPECT_EQ(5, escapes);
    EXPECT_EQ(kCmdNewProject, table[0].command);
    EXPECT_EQ(kCmdEraser, table[kShortcutTableRows - 1].command);
}

TEST(DispatchShortcutKey, SendsTheFirstMatchingRowsCommandToTheFrame)
{
    CommandRecorder frame;
    ASSERT_NE(nullptr, frame.window);
    EXPECT_TRUE(DispatchShortcutKey(frame.window, VK_ESCAPE));
    EXPECT_TRUE(DispatchShortcutKey(frame.window, kShortcutCtrl | 'O'));
    EXPECT_FALSE(DispatchShortcutKey(frame.window, VK_F2));
    EXPECT_FALSE(DispatchShortcutKey(frame.window, kShortcutCtrl | kShortcutAlt | 'O'));
    ASSERT_EQ(2u, frame.commands.size());
    EXPECT_EQ(static_cast<WPARAM>(kCmdSelectTool), frame.commands[0]); // notification code 0
    EXPECT_EQ(static_cast<WPARAM>(kCmdOpen), frame.commands[1]);
    EXPECT_EQ(0, frame.controls[0]);
}

TEST(MainMenuTable, BuildsTheMenuBarWithShortcutTexts)
{
    const LShortcut* shortcuts = GetShortcutTable();
    HMENU bar = BuildMenuBarFromTable(GetMainMenuTable(), kMainMenuTableRows, shortcuts, kShortcutTableRows);
    ASSERT_NE(nullptr, bar);
    // Eight popups; every popup of the table is closed inside it.
    EXPECT_EQ(8, GetMenuItemCount(bar));
    const wchar_t* titles[] = {L"&File", L"Edit", L"View", L"Select", L"&Tools", L"Banner", L"Effects", L"Suite"};
    for (int i = 0; i < 8; ++i) {
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_DATA | MIIM_SUBMENU;
        ASSERT_TRUE(GetMenuItemInfoW(bar, static_cast<UINT>(i), TRUE, &item));
        ASSERT_NE(nullptr, item.hSubMenu);
        EXPECT_STREQ(titles[i], reinterpret_cast<const wchar_t*>(item.dwItemData));
    }
    wchar_t name[260];
    struct Case {
        UINT command;
        std::wstring text;
    };
    const Case cases[] = {
            {kCmdSelectTool, std::wstring(L"Select\t") + ShortcutKeyName(VK_ESCAPE, name)},
            {kCmdSaveAs, std::wstring(L"Save As...\t") + ShortcutKeyName(kShortcutCtrl | kShortcutShift | 'S', name)},
            {kCmdBezierCurve,
             std::wstring(L"Bezier Curve\t") +
                     ShortcutKeyName(FindShortcut(shortcuts, kShortcutTableRows, kCmdBezierCurve)->code, name)},
            {kCmdResizeImage,
             std::wstring(L"Resize Image...\t") +
                     ShortcutKeyName(FindShortcut(shortcuts, kShortcutTableRows, kCmdResizeImage)->code, name)},
            {kCmdZoomIn, L"Zoom In\tCtrl+Num +"},
            {kCmdZoomOut, L"Zoom Out\tCtrl+Num -"},
            {kCmdPrint, L"Print..."},
            {kCmdSaveToGoogleDrive, L"Save to Google Drive..."},
            {kCmdDisplayInfoPanel, L"Display Info Panel"},
            {kCmdLaunchInkwell, L"Inkwell Sketch Pad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, ItemText(bar, c.command)) << c.command;
    // No item of the View menu shows a host's key name.
    HMENU view = GetSubMenu(bar, 2);
    ASSERT_NE(nullptr, view);
    for (int i = 0; i < GetMenuItemCount(view); ++i) {
        wchar_t text[260] = {};
        GetMenuStringW(view, static_cast<UINT>(i), text, 260, MF_BYPOSITION);
        EXPECT_EQ(nullptr, wcsstr(text, L"KP_")) << i;
    }
    // The maker's programs: "Launch" in the File menu, the seven of the Suite tab in "Suite".
    HMENU file = GetSubMenu(bar, 0);
    HMENU launch = nullptr;
    for (int i = 0; file && i < GetMenuItemCount(file); ++i) {
        wchar_t text[260] = {};
        GetMenuStringW(file, static_cast<UINT>(i), text, 260, MF_BYPOSITION);
        if (wcscmp(text, L"Launch") == 0)
            launch = GetSubMenu(file, i);
    }
    ASSERT_NE(nullptr, launch);
    EXPECT_EQ(11, GetMenuItemCount(launch));
    HMENU suite = GetSubMenu(bar, 7);
    const UINT suiteCommands[] = {kCmdLaunchLumora,   kCmdLaunchVelmora, kCmdLaunchParcelio, kCmdLaunchTessella,
                                  kCmdLaunchGlyphary, kCmdLaunchInkwell, kCmdLaunchWeblume};
    ASSERT_EQ(7, GetMenuItemCount(suite));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(suiteCommands[i], GetMenuItemID(suite, i));
    DestroyMenu(bar);
}
