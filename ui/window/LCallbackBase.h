// A one-operation callback object with a hidden timer window. Starting a timer creates (once) a hidden
// window of class "button" whose user data points to the object; when the timer fires it is killed and
// the object's operation runs with the timer id. Destroying the object destroys the window.
#pragma once

#include "ui/window/LTimer.h"

#include <windows.h>

class LCallbackBase : public LTimer {
public:
    LCallbackBase() = default;
    ~LCallbackBase() override;
    LCallbackBase(const LCallbackBase&) = delete;
    LCallbackBase& operator=(const LCallbackBase&) = delete;

    // The one operation: a timer of this object fired (one-shot) with its id.
    virtual void OnCallback(UINT_PTR id) = 0;

    // Starts (or restarts) the one-shot timer with the id; false when the hidden window cannot be made.
    bool StartTimer(UINT_PTR id, UINT delayMs);
    void StopTimer(UINT_PTR id);
    HWND HiddenWindow() const { return window; }

private:
    void OnTimer(UINT_PTR timerId) override { OnCallback(timerId); }
};
