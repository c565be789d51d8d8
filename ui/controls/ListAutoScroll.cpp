#include "ui/controls/ListAutoScroll.h"

void StartListAutoScroll(HWND list)
{
    if (list)
        SetTimer(list, kListDragTimerId, kListDragTimerMs, AutoScrollTimerProc);
}

void CALLBACK AutoScrollTimerProc(HWND list, UINT, UINT_PTR, DWORD)
{
    if (!IsWindow(list))
        return;
    POINT pointer = {};
    GetCursorPos(&pointer);
    RECT rect = {};
    GetWindowRect(list, &rect);
    if (pointer.y < rect.top)
        SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    else if (pointer.y >= rect.bottom)
        SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    StartListAutoScroll(list);
}
