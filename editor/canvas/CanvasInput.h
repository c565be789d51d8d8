// What pointer input on the canvas reads and computes apart from the window: the buttons and modifiers
// (one reader: a mouse message's flags while it is handled, else the asynchronous key state, so posted
// input drags as the user's does), the constraints Shift puts on a dragged box or line, the drag
// direction, and the clock the canvas's timers run on.
#pragma once

#include "foundation/geometry/LGeometry.h"

#include <windows.h>

#include <cstdint>
#include <vector>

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

// The moving corner of a drag snapped to the rulers' guides (all canvas units): each axis moves to the
// nearest guide within the distance. A square box keeps equal sides: when both axes snapped by more than
// 0.5 the smaller change is taken for both, else the larger (the axis that snapped).
LPointF SnapDragPoint(LPointF start, LPointF corner, bool square, const float* verticalGuides, int verticalCount,
                      const float* horizontalGuides, int horizontalCount, float distance);

// Holding a freehand stroke to an axis while Shift is down (page pixels). The lock's anchor is the last
// point when Shift went down; within 5 pixels of it the point stays there; with fewer than two anchors the
// point is free; four diagonal steps before it lock diagonally (state 2 rising, 3 falling), else the axis
// of the larger movement (1 horizontal, 0 vertical). Releasing Shift drops the lock.
class AxisLock {
public:
    // points: the stroke's anchors so far (count of them); answers the point the stroke takes.
    LPointF Constrain(LPointF point, bool shift, const LPointF* points, int count);
    int State() const { return m_state; }
    void Reset();

private:
    LPointF m_anchor = {0, 0};
    bool m_shiftDown = false;
    int m_state = -1; // -1 none, 0 vertical, 1 horizontal, 2 rising diagonal, 3 falling diagonal
};

// Mouse messages from a pen or touch device carry the pen signature in the upper 24 bits of their extra
// information.
bool IsPenMessageInfo(LPARAM extraInfo);

// One packet of a pen tablet: the point in window pixels and the raw pressure.
struct PenPacket {
    float x = 0.0f;
    float y = 0.0f;
    int32_t rawPressure = 0;
};

// A tablet's pen input as the canvas reads it during a stroke (the tablet's pen input implements it).
class PenInput {
public:
    virtual ~PenInput() = default;
    virtual bool TabletAttached() const = 0;
    // The tablet's real-time pen input is on (pen presses are then the canvas's).
    virtual bool RealTimeEnabled() const = 0;
    // A stroke begins: the packets collected so far are dropped.
    virtual void BeginStroke() = 0;
    // Appends the packets that came since the last read.
    virtual void ReadPending(std::vector<PenPacket>& out) = 0;
    // Every packet of the current stroke.
    virtual const std::vector<PenPacket>& StrokePackets() const = 0;
    // The pen's pressure now, 0 to 1.
    virtual float CurrentPressure() const = 0;
    // Switches the real-time pen input on or off (nothing where the tablet offers no switch).
    virtual void EnableRealTime(bool) {}
    // The window area (client pixels) the real-time pen input covers.
    virtual void SetInputRectangle(const RECT&) {}
    // The ink the tablet collects: its width (pixels) and colour (nothing where the tablet has none).
    virtual void SetInkWidth(float) {}
    virtual void SetInkColour(COLORREF) {}
};

// A raw pressure within a range: (value - minimum) / (maximum - minimum); 1.0 when the range is empty or
// reversed (a device that reports no range, or a stroke whose packets all carry one pressure).
float NormalisePressure(int32_t value, int32_t minimum, int32_t maximum);
// The lowest and highest raw pressure of the packets; both 0 without packets.
void PressureRange(const std::vector<PenPacket>& packets, int32_t& minimum, int32_t& maximum);
// The last packet's pressure within the stroke's range: (p - min) / (max - min); 1 when every packet
// carries the same pressure, 1 without packets.
float NormalisedLastPressure(const std::vector<PenPacket>& packets);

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
