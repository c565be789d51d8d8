// DeferredCall: work an owner postpones by a short delay and restarts when its cause repeats (the
// release check of a slider, a caret's blink, an auto-scroll step, the canvas's delayed actions). A
// record embedded in the owner: a one-shot timer on the owner's window whose id is the record's own
// address, so an owner may hold several records and each has at most one pending timer. When the
// delay runs out the timer is killed and the instance's method runs with the target stored at the
// last arming; the method may arm the record again, which turns the one-shot call into a repeat.
// User-interface thread only: the timer fires on the thread that owns the window.
#pragma once

#include "ui/window/LTimer.h"

#include <windows.h>

class DeferredCall : private LTimer {
public:
    // What runs when the delay has run out, given the target of the last arming.
    using Method = void (*)(void* target);

    // An instance: the owner's method and the delay it arms with.
    DeferredCall(Method method, UINT delayMs) : m_method(method), m_delay(delayMs) {}
    // Cancels a pending timer, so that a record never fires after its owner has gone.
    ~DeferredCall() override { Cancel(); }
    DeferredCall(const DeferredCall&) = delete;
    DeferredCall& operator=(const DeferredCall&) = delete;

    // The window whose thread receives the timer; owners set it once their window exists. A pending
    // timer of the old window is cancelled.
    void SetWindow(HWND handle);
    HWND Window() const { return window; }

    // Kills a pending timer of this record, stores the target and starts the instance's delay anew.
    // False, the record idle, when there is no window or no timer could be had.
    bool Arm(void* target) { return Arm(target, m_delay); }
    // The same with the delay of this arming (the instance whose arming call chooses it).
    bool Arm(void* target, UINT delayMs);
    // Kills a pending timer; nothing when the record is idle.
    void Cancel();
    bool IsPending() const { return m_pending; }
    void* Target() const { return m_target; }
    UINT Delay() const { return m_delay; }
    // The timer's id: the record's address.
    UINT_PTR TimerId() const { return Id(); }

private:
    // The timer procedure's call: the timer is already killed.
    void OnTimer(UINT_PTR timerId) override;

    Method m_method;
    UINT m_delay;
    void* m_target = nullptr;
    bool m_pending = false;
};

// The Method that calls an owner's member function, for records such as
// DeferredCall m_releaseCheck{CallOwnerMethod<SizePanel, &SizePanel::CheckRelease>, 300};
template <typename Owner, void (Owner::*Member)()>
void CallOwnerMethod(void* target)
{
    (static_cast<Owner*>(target)->*Member)();
}
