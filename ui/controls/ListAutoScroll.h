// Scrolling a list while something is dragged past its top or bottom edge: a window timer on the list
// whose procedure scrolls one line towards the pointer and arms itself again.
#pragma once

#include <windows.h>

// The drag timer of a list window: its id and interval.
constexpr UINT_PTR kListDragTimerId = 0x4C44;
constexpr UINT kListDragTimerMs = 60;

// Starts the drag timer on the list.
void StartListAutoScroll(HWND list);
// The timer procedure: WM_VSCROLL SB_LINEUP to the list when the pointer lies above it, SB_LINEDOWN when
// it lies below, then the timer again.
void CALLBACK AutoScrollTimerProc(HWND list, UINT message, UINT_PTR id, DWORD time);
