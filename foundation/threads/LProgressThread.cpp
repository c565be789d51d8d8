#include "foundation/threads/LProgressThread.h"

LProgressThread::LProgressThread(const char* name, HWND window, UINT message)
        : LThread(name), m_notifyWindow(window), m_notifyMessage(message)
{}

void LProgressThread::SetProgress(double fraction)
{
    double moved = fraction - m_lastProgress.load();
    if (moved > 0.04 || moved < -0.04 || fraction == 1.0) {
        m_lastProgress.store(fraction);
        if (m_notifyWindow)
            PostMessageW(m_notifyWindow, m_notifyMessage, 0, 0);
    }
}
