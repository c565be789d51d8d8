// Monitors, work areas, the tablet-mode question and off-screen DIB painting.
#pragma once

#include <windows.h>

#include <cstdint>

// Index 0: the virtual screen; 1 to the monitor count: that monitor in enumeration order; any other
// index leaves the rectangle empty. False for an empty answer.
bool GetMonitorRect(int index, RECT& rectangle);
// The bounding rectangle of all monitors (SM_CMONITORS of them, their rectangles united); false, the
// rectangle empty, when no monitor answers.
bool GetAllMonitorsBounds(RECT& rectangle);
// The work area, respectively the whole rectangle, of the monitor nearest to the window.
bool GetWorkAreaOfWindow(HWND window, RECT& rectangle);
bool GetMonitorRectOfWindow(HWND window, RECT& rectangle);
// The work area of the monitor nearest to a screen point.
bool GetWorkAreaAtPoint(POINT point, RECT& rectangle);

// Where the system says whether it is in tablet mode. The default source asks the window's view
// settings through the Windows Runtime (QueryViewInteractionMode) and says no when that fails, as under
// Wine. Tests install their own (null restores the default).
class LTabletModeSource {
public:
    virtual ~LTabletModeSource() = default;
    virtual bool IsTabletMode(HWND window) = 0;
};
void SetTabletModeSourceForTesting(LTabletModeSource* source);
// Only on Windows 10 and later; any failure answers false.
bool IsTabletMode(HWND window);
// The user-interaction mode of the window's view on Windows 10 and later (1 touch, 0 mouse); -1 on
// older systems and when the system cannot say.
int QueryUserInteractionMode(HWND window);

// The background of panels in the dark look.
COLORREF GetPanelBackgroundColour();

// Painting into a top-down 32-bit DIB that is copied to the target at the end.
struct LDibPaint {
    HDC target;
    HDC memory;
    HBITMAP dib;
    HGDIOBJ previous;
    uint32_t* bits; // width x height pixels, top row first
    int x, y, width, height;
};
// A memory DC compatible with the target with the DIB selected; false when either fails.
bool BeginDibPaint(HDC target, LDibPaint& holder, int x, int y, int width, int height);
// Copies the DIB to the target at (x, y) and frees both.
void EndDibPaint(LDibPaint& holder);
// Every pixel's alpha becomes 255.
void MakeDibOpaque(LDibPaint& holder);

// GradientFill of the rectangle from one colour to the other, top to bottom when vertical.
bool GradientFillRect(const RECT& rectangle, HDC context, bool vertical, COLORREF from, COLORREF to);
