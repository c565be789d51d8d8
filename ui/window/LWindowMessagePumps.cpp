#include "ui/window/LWindow.h"

bool LWindow::PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!m_window)
            return true; // the window is gone: the message just taken is dropped
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return false;
}

bool LWindow::PumpMessagesForOneSecond()
{
    constexpr DWORD kSpan = 1000;
    const DWORD start = GetTickCount();
    DWORD remaining = kSpan;
    for (;;) {
        const DWORD wait = MsgWaitForMultipleObjects(0, nullptr, FALSE, remaining, QS_ALLINPUT);
        if (wait != WAIT_OBJECT_0)
            return true; // the time is over (or the wait failed)
        if (PumpMessages() || !m_window)
            return false;
        const DWORD spent = GetTickCount() - start;
        if (spent >= kSpan)
            return true;
        remaining = kSpan - spent;
    }
}
