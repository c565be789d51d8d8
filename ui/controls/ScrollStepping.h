// The standard stepping of a scroll bar for one scroll request.
#pragma once

#include <windows.h>

// The position a request code asks for, from the bar's information: a line is a twentieth of the page
// (at least 1), a page the page; top and bottom the range's ends; thumb tracking and position the
// tracking position. False (position unchanged) for the end-of-scroll code and anything above it.
bool StepScrollPosition(const SCROLLINFO& info, int code, int& position);
// The position clamped to minimum .. maximum - page of the bar (the minimum when the range is smaller).
int ClampScrollPosition(const SCROLLINFO& info, int position);
