// Dark list views: report lists and icon lists get dark colours and dark scroll bar controls over the
// place of their native bars.
#pragma once

#include <windows.h>

// Positions, shows or hides the report list's bars and copies its scroll state into them; nothing
// while the list's redraw is off.
void UpdateReportListViewScrollBars(HWND list, bool vertical, bool horizontal);
// The same for an icon list's vertical bar.
void UpdateIconListViewScrollBar(HWND list, bool force);
