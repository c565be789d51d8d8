#include "ui/window/LTimer.h"

#include "ui/window/LWindow.h"

namespace {

INT_PTR TimerFired(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    // Several timers may be attached to one window: each record answers only its own id.
    if (params->wparam != static_cast<WPARAM>(data->key))
        return 0;
    auto* timer = reinterpret_cast<LTimer*>(data->key);
    KillTimer(timer->window, params->wparam);
    timer->OnTimer(params->wparam);
    return 1;
}

} // namespace

void LTimer::Attach(LWindow* owner)
{
    window = owner->Handle();
    owner->Messages().AddForObject(WM_TIMER, TimerFired, this);
}

void LTimer::Detach(LWindow* owner)
{
    owner->Messages().Remove(WM_TIMER, TimerFired, reinterpret_cast<uintptr_t>(this));
    window = nullptr;
}

bool LTimer::Restart(UINT delayMs)
{
    if (!window)
        return false;
    KillTimer(window, Id());
    return SetTimer(window, Id(), delayMs, nullptr) != 0;
}

bool LTimer::RestartWithCallback(UINT delayMs)
{
    if (!window)
        return false;
    KillTimer(window, Id());
    return SetTimer(window, Id(), delayMs, CallbackProc) != 0;
}

void LTimer::Stop()
{
    if (window)
        KillTimer(window, Id());
}

void CALLBACK LTimer::TimerProc(HWND handle, UINT, UINT_PTR timerId, DWORD)
{
    auto* timer = reinterpret_cast<LTimer*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (!timer)
        return;
    if (timer->window)
        KillTimer(timer->window, timerId);
    timer->OnTimer(timerId);
}

void CALLBACK LTimer::CallbackProc(HWND handle, UINT, UINT_PTR timerId, DWORD)
{
    KillTimer(handle, timerId);
    reinterpret_cast<LTimer*>(timerId)->OnTimer(timerId);
}
