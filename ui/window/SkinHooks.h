// Where the window base meets the dark skin of the standard controls. The skinned controls keep their
// own records; until a control carries one, these answer that nothing is skinned and the window base
// uses the system's own state.
#pragma once

#include <windows.h>

class LWindow;

enum class LSkinKind {
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,
    Frame,
    Edit,
    MultiLineEdit,
    DropListCombo,
    Trackbar,
    SpinPair,
    ScrollBar, // scroll bars and size grips
};

// Skins every child control of a dialog by its class (at WM_INITDIALOG of a window whose dark-skin
// flag was clear).
void SkinChildControls(LWindow* window);
// Skins one child control of a dialog by its class and style (the step SkinChildControls runs for each).
void SkinChildControl(LWindow* window, HWND child);
// Skins one control the window created itself.
void SkinCreatedControl(LWindow* window, HWND control, LSkinKind kind);
// The checked state kept by a skinned button; false when the button keeps no skinned state.
bool GetSkinnedCheck(HWND button, bool includePushLike, bool& checked);
// Sets the checked state of a skinned button (clearing the other radio buttons of its group when
// checking) and repaints it; false when the button keeps no skinned state.
bool SetSkinnedCheck(HWND button, bool checked);
// Replaces the colours of a skinned static item (text colour, and the background when brush is not
// null); false when the item is not a skinned static.
bool SetSkinnedStaticColours(HWND item, COLORREF textColour, HBRUSH brush);
// Skins a list view of the window (headers, scroll bars, colours).
void SkinListControl(LWindow* window, HWND list);
// Hides or shows the skinned up-down or scroll bar attached to an item.
void ShowSkinnedCompanions(LWindow* window, HWND item, bool show);
