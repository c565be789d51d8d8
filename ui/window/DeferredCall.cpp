#include "ui/window/DeferredCall.h"

void DeferredCall::SetWindow(HWND handle)
{
    Cancel();
    window = handle;
}

bool DeferredCall::Arm(void* target, UINT delayMs)
{
    // Restarting kills the pending timer of this id first.
    m_target = target;
    m_pending = RestartWithCallback(delayMs);
    return m_pending;
}

void DeferredCall::Cancel()
{
    Stop();
    m_pending = false;
}

void DeferredCall::OnTimer(UINT_PTR)
{
    // Idle before the call, so that the method can arm the record again.
    m_pending = false;
    if (m_method)
        m_method(m_target);
}
