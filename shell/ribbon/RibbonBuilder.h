// The editor's command bar as the feature switches of the installation shape it: the Home tab's
// added records, the switched items of Create, and the items each of five tabs gets the first time it
// is shown. Every function works on a bar handed in, so that tests can build one without an editor.
#pragma once

#include "shell/commands/CommandIds.h"
#include "ui/window/ShortcutKeyName.h"

#include <windows.h>

class LTabbedToolBar;

// Tab positions of the bar (0 is its menu tab).
constexpr int kHomeTab = 1;
constexpr int kDrawingTab = 2;
constexpr int kSelectTab = 3;
constexpr int kBannerTab = 4;
constexpr int kEditTab = 5;
constexpr int kEffectsTab = 6;
constexpr int kHelpTab = 7;
constexpr int kSuiteTab = 8;

// The stroke command the Home tab's pen starts with.
constexpr int kInitialStrokeCommand = kCmdDrawingToolsPen;

// Which tabs were completed, and whether the Hand button was added with the Select tab.
struct RibbonCompletion {
    bool drawing = false;
    bool select = false;
    bool banner = false;
    bool edit = false;
    bool effects = false;
    bool hand = false;
};

// Writes the Home tab's pen record (its hint with the pen's shortcut as "%s (%s)", flags 10), the
// marks 2275 and 2262 and the Options button into the declarations, and makes the tab list with the
// Suite tab of the maker's programs; once per process, later calls change nothing.
void CompleteRibbonDeclarations(const LShortcut* shortcuts, int count);
// The tabs the editor's bar is built from (after CompleteRibbonDeclarations; ends with a null label).
struct ToolBarTabDecl;
const ToolBarTabDecl* RibbonTabs();

// Create's switched items on a built bar: the Help tab, Undo and Redo, Save and Save As, Add Image and
// Clipart, Text and Curved Text, Print, Custom Shapes, Select Area, and the drop-down commands of
// 2002, 2006 and 2212.
void ApplyRibbonSwitches(LTabbedToolBar& bar, const LShortcut* shortcuts, int count);

// The items of a tab shown for the first time (tab commands 7102 to 7106). The Edit tab's menu entries
// ("Path Combination", "Add Frame") go into the "Edit" popup of the menu given (may be null). True
// when the tab was completed now; false when it was before or the command is no such tab.
bool CompleteRibbonTab(LTabbedToolBar& bar, int tabCommand, RibbonCompletion& done, HMENU mainMenu,
                       const LShortcut* shortcuts, int count);

// "hint (shortcut name)" when the table has a key for the command, else the hint; 260 characters.
const wchar_t* HintWithShortcut(const wchar_t* hint, int command, const LShortcut* shortcuts, int count,
                                wchar_t (&out)[260]);
