// What the command bar uses of the menu, tooltip and balloon code, gathered in one place.
#pragma once

#include <windows.h>

class LMenu;
class LWindow;

// Removes the holder's entries by position so that it never destroys the shared submenus.
void DetachMenuEntries(LMenu& holder);
// Appends a command entry, with the shortcut text after a tab when there is one.
void AppendMenuCommand(LMenu& holder, int command, const wchar_t* text, const wchar_t* shortcut, bool enabled,
                       bool checked);
// Shows the picture, scaled to the menu's row, beside the holder's entry of the command, as the bar's
// drop-down menus show theirs. Answers the picture made (the caller deletes it once the menu is
// closed: a menu never frees its items' pictures), or null when the picture is missing.
HBITMAP SetMenuCommandPicture(LMenu& holder, int command, HBITMAP picture);
// Binds an empty tooltip to the parent's item, with a margin of this many pixels left and right of
// its text.
constexpr int kBarTooltipMargin = 3;
void BindItemTooltip(LWindow* parent, HWND& tooltip, int id);
// Replaces the text of the item's tooltip (empty hides it).
void SetItemTooltipText(HWND tooltip, LWindow* parent, int id, const wchar_t* text);
// Shows the parent's balloon for the bar's window at the screen point; while the parent moves it
// keeps pointing at the button (client coordinates of the bar).
void ShowBalloonAtButton(LWindow* parent, HWND bar, POINT screenPoint, const RECT& button, const wchar_t* title,
                         const wchar_t* text);
