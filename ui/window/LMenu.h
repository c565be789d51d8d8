// A popup menu holder: owns its menu (destroyed with the holder) and shows each command's keyboard
// shortcut after a tab when it has a shortcut table.
#pragma once

#include "ui/window/ShortcutKeyName.h"

#include <windows.h>

class LMenu {
public:
    // An empty popup menu without shortcuts.
    LMenu();
    // An empty popup menu whose items show the shortcuts of the table (not owned).
    LMenu(const LShortcut* shortcuts, int count);
    ~LMenu();
    LMenu(const LMenu&) = delete;
    LMenu& operator=(const LMenu&) = delete;

    HMENU Handle() const { return m_target; }

    // A command item; "text\tshortcut" when the table has a shortcut for the command.
    bool AppendItem(int id, const wchar_t* text);
    bool AppendItemEnabled(int id, const wchar_t* text, bool enabled);
    // A command item with its own check-mark bitmaps (Windows Vista or later).
    bool AppendItemWithBitmaps(int id, const wchar_t* text, HBITMAP checked, HBITMAP unchecked);
    bool AppendSeparator();
    void EnableItem(int id, bool enabled);
    void CheckItem(int id, bool checked);
    // Appends this menu to the parent as a popup item with the text. Under Wine the parent takes the
    // menu over and destroys it with its own.
    bool AttachAsSubmenu(LMenu& parent, const wchar_t* text);
    // Replaces the held menu by a popup copy of the window's menu bar (sent WM_INITMENU first): every
    // item with text, owner-drawn ones as plain strings of their item data, without the bar's
    // "Beta" marker (command 9011). The submenus are the bar's own: the copy never destroys them.
    bool CopyFromMenuBar(HWND window, HMENU bar);

private:
    // A menu handle taken over from an attached holder.
    struct OwnedSubmenu {
        OwnedSubmenu* next;
        HMENU menu;
    };

    HMENU m_owned = nullptr;  // destroyed with the holder
    HMENU m_target = nullptr; // the menu items are appended to
    const LShortcut* m_shortcuts = nullptr;
    int m_shortcutCount = 0;
    OwnedSubmenu* m_submenus = nullptr;
    bool m_sharesSubmenus = false; // the held menu's submenus belong to a menu bar
};
