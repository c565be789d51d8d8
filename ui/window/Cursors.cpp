#include "ui/window/Cursors.h"

void SetCursorIfChanged(HCURSOR cursor)
{
    if (cursor != GetCursor())
        SetCursor(cursor);
}

void SetArrowCursor()
{
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void SetHandCursor()
{
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
}

void SetResourceCursor(int id)
{
    SetCursor(LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
}
