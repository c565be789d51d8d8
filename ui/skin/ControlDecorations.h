// Small decorations the program's dialogs put on standard controls: cue texts in empty edits, combo
// list separators, entries of the extended combo box, and fills of a device context.
#pragma once

#include <windows.h>

class LWindow;

// Grey text shown in an empty edit; with keepWhileFocused it stays while the edit has the focus,
// until something is typed.
void SetEditPrompt(HWND edit, const wchar_t* text, bool keepWhileFocused);
// A new cue text for an edit that has one; shown at once while the cue is showing.
void SetPromptEditText(HWND edit, const wchar_t* text);
// Whether the user types into the edit or only sees its cue text.
bool IsEditPromptActive(HWND edit);

// comctl32's major version is 6 or more (asked once).
bool CommonControls6OrLater();

// Item 108 of the dialogs that use it: an extended combo box when its "Extended" property is 1.
constexpr int kExtendedComboId = 108;
void AddExtendedComboText(LWindow* window, const wchar_t* text);
void AddExtendedComboRule(LWindow* window);

// Fills of a device context.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);
// The window's client rectangle from one colour to the other; a solid first colour when the
// gradient fails; nothing for an empty client rectangle.
void FillGradientHorizontal(HDC dc, HWND window, COLORREF from, COLORREF to);
void FillGradientVertical(HDC dc, HWND window, COLORREF from, COLORREF to);
void StretchBitmap(HDC dc, HBITMAP bitmap, const RECT& rect);

// The cue colours.
constexpr COLORREF kPromptTextColour = 0xA0A0A0;
constexpr COLORREF kPromptLightTextColour = 0x555555;
// Combo-box separators: at most this many per combo.
constexpr int kMaxComboSeparators = 10;
