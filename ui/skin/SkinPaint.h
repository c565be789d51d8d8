// Drawing and subclassing helpers shared by the skinned standard controls (the primitives of
// SkinDrawing.h and the subclassing of SkinSubclass.h come with it).
#pragma once

#include "ui/skin/SkinDrawing.h"
#include "ui/skin/SkinSubclass.h"

#include <windows.h>

// The disabled look: 0x4B4B4B at alpha 150 over the area.
void SkinDisabledOverlay(HDC dc, const RECT& area);
// Draws the skin's icon with the resource id at size x size; when the program has no such icon the
// mark it stands for (arrow, check mark, dot) is drawn instead. Icons are loaded once per process.
void DrawSkinIcon(HDC dc, int id, int x, int y, int size);

// Icon resource ids of the skin.
enum : int {
    kIconSpinDown = 300,
    kIconSpinUp = 301,
    kIconCheckMark = 302,
    kIconRadioDot = 304,
    kIconComboArrow = 305,
    kIconArrowDown = 306,
    kIconArrowUp = 307,
    kIconArrowLeft = 308,
    kIconArrowRight = 309,
    kIconTreeCollapsedOld = 312,
    kIconTreeExpandedOld = 313,
};

// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);
// Invalidates the whole control without erasing; it repaints at its next WM_PAINT.
inline void RepaintControl(HWND control)
{
    InvalidateRect(control, nullptr, FALSE);
}
// Asks for WM_MOUSELEAVE.
void TrackSkinnedLeave(HWND window);
// The bar widths of the system.
inline int SkinBarWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}
inline int SkinBarHeight()
{
    return GetSystemMetrics(SM_CYHSCROLL);
}

class LWindow;
// Answers a notification sent to a window of the library (a dialog): the result goes into the
// dialog's message result and the message counts as handled; a result of 0 leaves it unhandled.
INT_PTR AnswerNotify(LWindow* window, LRESULT result);
// A message of the skin posted to a skinned list or tree when it becomes visible: its bars are
// updated once the window shows.
UINT SkinUpdateBarsMessage();
// The window's own visible style, whatever its parent's state: a dialog's controls count as shown
// while the dialog is still hidden.
inline bool HasVisibleStyle(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}
