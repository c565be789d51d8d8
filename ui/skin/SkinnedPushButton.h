// Owner-drawn push buttons: flat gradient buttons in skinned windows (the OK button blue), a
// gradient face with a raised edge in windows without the skin; buttons with a drop-down part and
// buttons framed while hovered.
#pragma once

#include <windows.h>

class LWindow;

// Makes the window's button an owner-drawn button painted by its LWindow (see LWindow::SkinPushButton).
void SkinPushButtonItem(LWindow* window, int id);
// Registers the owner drawing of the window's button item with the id (once per id).
void AddButtonDrawing(LWindow* window, int id);
// A button whose rightmost part (11 dialog units) sends the parent WM_COMMAND with the command and
// the button's window; the rest of the button works as before.
void AddDropCommand(LWindow* window, int id, int command);
// A button framed while the mouse is over it instead of a raised edge.
void SetBorderFrameButton(LWindow* window, int id);
// The width of the drop-down part: 11 dialog units of the button's dialog, measured once.
int DropPartWidth(HWND button);
// The button the mouse is over (one for the process), or null.
HWND HotButton();

// Faces of skinned buttons.
constexpr COLORREF kSkinOkButtonColour = 0xCB7043;
constexpr COLORREF kSkinOkButtonHotColour = 0xEE8A56;
constexpr COLORREF kSkinOkButtonPressedColour = 0xC26334;
constexpr COLORREF kSkinButtonColour = 0x646464;
constexpr COLORREF kSkinButtonHotTopColour = 0x6E6E6E;
constexpr COLORREF kSkinButtonBorderColour = 0x202020;
