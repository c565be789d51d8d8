// Plain functions over widgets: sending requests and events, reading and writing rectangles,
// addressing children by id, finding the host window, and adding a child widget.
#pragma once

#include "ui/widgets/LContainerWidget.h"

#include <windows.h>

class LCustomControl;

// A request of size 0 and status 2: without a value, a boolean, or a value (integer or pointer).
int SendRequest(LWidget* widget, uint32_t code);
int SendRequest(LWidget* widget, uint32_t code, bool value);
int SendRequest(LWidget* widget, uint32_t code, uintptr_t value);
int SendRequest(LWidget* widget, uint32_t code, int32_t value);
// A structure request: data points to size bytes.
int SendRequest(LWidget* widget, uint32_t code, const void* data, uint32_t size);
int SendEvent(LWidget* widget, uint32_t code, uintptr_t data = 0, uint32_t size = 0);
// A float by value (type 8) carries the float's bits.
int SendFloatRequest(LWidget* widget, uint32_t code, float value);
// A boolean read; false when the widget does not answer.
bool ReadBool(LWidget* widget, uint32_t code);

// Rectangle reads (0x10000101, 0x10000102, 0x10000109) and the write (0x12000101), size 16.
int ReadRect(LWidget* widget, uint32_t code, LRectF& rect);
int WriteRect(LWidget* widget, const LRectF& rect);

// The first child in list order whose id matches gets the request; 0 when none matches.
int SendRequestToChild(LContainerWidget* container, int32_t childId, WidgetRequest request);
int SetChildInt(LContainerWidget* container, int32_t childId, int32_t value);
int SetChildFloat(LContainerWidget* container, int32_t childId, float value);
int ReadChildRect(LContainerWidget* container, int32_t childId, LRectF& rect);
int WriteChildRect(LContainerWidget* container, int32_t childId, const LRectF& rect);
// The accessible text of child 2001 into a 260-character buffer.
int ReadChildText(LContainerWidget* container, wchar_t* buffer);
int SetChildSecondColour(LContainerWidget* container, int32_t childId, COLORREF colour);

// The window handle of the first ancestor that answers 0x1000010C; (HWND)-1 when none does.
HWND FindOwnerWindow(LWidget* widget);
// The host control of the first ancestor that answers 0x1000010D; null when none does.
LCustomControl* FindHostControl(LWidget* widget);

// Appends the widget to the container's children, registers it, stores its handle and calls its
// OnCreated. A null widget (failed allocation) is ignored.
void AddChildWidget(LContainerWidget* container, LWidget* widget);

// The creation function of every concrete widget: allocate, construct with the container as parent,
// the id and an empty rectangle, then AddChildWidget; null when the allocation failed.
template <typename Widget>
Widget* CreateChildWidget(LContainerWidget* container, int32_t id)
{
    auto* widget = new Widget(container, id);
    if (!widget)
        return nullptr;
    AddChildWidget(container, widget);
    return widget;
}

// A coordinate rounded to whole pixels as the drawing and invalidation steps do: value + 0.5, truncated.
inline int RoundWidgetCoordinate(float value)
{
    return static_cast<int>(value + 0.5f);
}

// Events with points: form 0x0400 carries x and y in data and size, form 0x1C00 points to a record
// that begins with them.
WidgetEvent MakePointEvent(uint32_t code, int32_t x, int32_t y);
// x and y of a point event; false for other forms or a missing record.
bool ReadEventPoint(const WidgetEvent& event, int32_t& x, int32_t& y);
// Moves the event's point by dx, dy (rounded down); sets status 3 and returns false for a form without
// a point or a missing record.
bool MoveEventPoint(WidgetEvent& event, float dx, float dy);

// Tab order (depth-first in child-list order): the first (last) widget at or below the widget that may
// take the focus, and the next (previous) one after the focused widget inside the top container; with
// wrap the search starts again at the top's first (last) one. Null when none.
LWidget* FirstFocusableAt(LWidget* widget);
LWidget* LastFocusableAt(LWidget* widget);
LWidget* NextInTabOrder(LWidget* focused, LContainerWidget* top, bool wrap);
LWidget* PreviousInTabOrder(LWidget* focused, LContainerWidget* top, bool wrap);
