#include "ui/window/LDialog.h"

INT_PTR LDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    const INT_PTR result = LWindow::HandleMessage(message, wparam, lparam);
    if (message == WM_INITDIALOG && m_window)
        SendMessageW(m_window, WM_APP_DEFERRED_INIT, 0, 0);
    return result;
}

void LDialog::End(INT_PTR result)
{
    HWND handle = m_window;
    OnDestroy();
    m_window = nullptr;
    if (handle)
        EndDialog(handle, result);
}

void LDialog::Layout(int, int, int, int)
{}

int LDialog::PlaceStandardButtons(int x, int y, int width, int height)
{
    const int gap = DialogUnitsToPixelsX(4);
    const int buttonHeight = DialogUnitsToPixelsY(14);
    const int top = y + height - DialogUnitsToPixelsY(7) - buttonHeight;
    int right = x + width - DialogUnitsToPixelsX(7);
    if (Item(IDC_DIALOG_HELP)) {
        const int helpWidth = DialogUnitsToPixelsX(50);
        MoveItem(IDC_DIALOG_HELP, right - helpWidth, top, helpWidth, buttonHeight);
        right -= helpWidth + gap;
    }
    if (Item(IDCANCEL)) {
        const int cancelWidth = GetCancelButtonWidth();
        MoveItem(IDCANCEL, right - cancelWidth, top, cancelWidth, buttonHeight);
        right -= cancelWidth + gap;
    }
    if (Item(IDOK)) {
        const int okWidth = GetOkButtonWidth();
        MoveItem(IDOK, right - okWidth, top, okWidth, buttonHeight);
    }
    return gap;
}
