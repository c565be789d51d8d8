// What pointer input on the canvas reads and computes apart from the window: the buttons and modifiers
// (one reader: a mouse message's flags while it is handled, else the asynchronous key state, so posted
// input drags as the user's does), the constraints Shift puts on a dragged box or line, the drag
// direction, and the clock the canvas's timers run on.
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <windows.h>

struct PointerKeys {
    bool leftButton = false;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// From a mouse message's wParam (MK_LBUTTON, MK_SHIFT, MK_CONTROL; the left button is the logical
// one). Mouse messages carry no Alt: it is read from the asynchronous state.
PointerKeys PointerKeysFromFlags(WPARAM flags);
// From the asynchronous key state; the left button is the right one when the system swaps them.
PointerKeys PointerKeysFromAsyncState();

// The moving corner of a box held square: with r = |dx / dy| from the start, r < 1 makes |dx| = |dy|
// and r > 1 makes |dy| = |dx|, each on the pointer's side of the start.
LPointF SquareBoxCorner(LPointF start, LPointF pointer);
// The end of a line with its angle held: between 29.88 and 59.94 degrees (or 119.88 and 149.94) from
// the horizontal, on the 45- or 135-degree diagonal at the pointer's distance; otherwise horizontal
// when |dx| >= |dy| and vertical else.
LPointF ConstrainLineEnd(LPointF start, LPointF pointer);
// 0 to 3 from the start and end of a two-anchor drag (y grows downward): right and down 1, right and
// up 3, right and level 2, left (or no move) and up or level 2, left and down 0.
int DragDirection(LPointF start, LPointF end);

// The timers of the canvas; tests put in a clock of their own and fire the timers themselves.
class CanvasClock {
public:
    virtual ~CanvasClock() = default;
    // Starts or restarts the window's timer with the id (WM_TIMER after the milliseconds).
    virtual void Start(HWND window, UINT_PTR id, UINT milliseconds);
    virtual void Stop(HWND window, UINT_PTR id);
    // The process's clock of window timers.
    static CanvasClock& System();
};
