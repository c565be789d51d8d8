// Menus built from tables, and the dark look of the main window's menu bar.
#pragma once

#include "ui/window/ShortcutKeyName.h"

#include <windows.h>

#include <cstdint>

// One entry of a menu table (stored without padding):
// - no text, negative id: end of the current submenu;
// - no text, id 0 or more: a separator;
// - id -1 with a text: a submenu of the entries that follow, up to its end entry;
// - id below -1: a command whose id is the absolute value;
// - otherwise a command.
#pragma pack(push, 1)
struct LMenuTableEntry {
    int16_t id;
    const wchar_t* text; // must outlive the menu: owner-drawn items keep the pointer
    int32_t bitmap;      // bitmap resource id shown beside the command; -1 for none
};
#pragma pack(pop)

// Appends the table's entries from the cursor (advanced past them) to the menu, up to the count or
// the end entry of the level. Submenus of the top level are owner-drawn (their title in the item's
// data) when topLevel is set; deeper ones are plain.
void BuildMenuFromTable(HMENU menu, const LMenuTableEntry* table, int& cursor, int count, const LShortcut* shortcuts,
                        int shortcutCount, bool topLevel = false);
// A menu bar (owned by the caller) whose top-level submenus are owner-drawn.
HMENU BuildMenuBarFromTable(const LMenuTableEntry* table, int count, const LShortcut* shortcuts, int shortcutCount);

// The dark menu bar colours.
constexpr COLORREF kMenuBarColour = RGB(0x40, 0x40, 0x40);
constexpr COLORREF kMenuBarHotColour = RGB(0x5C, 0x5C, 0x5C);
constexpr COLORREF kMenuBarFrameColour = RGB(0x7D, 0x7D, 0x7D);
constexpr COLORREF kMenuBarGradientTop = RGB(0x4B, 0x4B, 0x4B);
constexpr COLORREF kMenuBarGradientBottom = RGB(0x30, 0x30, 0x30);
constexpr COLORREF kMenuBarLineColour = RGB(0x64, 0x64, 0x64);

// Installs the dark menu bar's procedure in front of the window's own; false when it cannot.
bool InstallDarkMenuBar(HWND window);
void RemoveDarkMenuBar(HWND window);
