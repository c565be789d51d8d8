// The blink of a text editor's caret: a one-shot timer that, while the editor's window exists,
// toggles the caret, tells the editor and starts itself again.
#pragma once

#include <windows.h>

class CaretBlinkOwner {
public:
    virtual ~CaretBlinkOwner() = default;
    // The editor's owning window; the blinking stops when it no longer exists.
    virtual HWND CaretWindow() const = 0;
    virtual void ToggleCaretShown() = 0;
    // The editor's change notification.
    virtual void NotifyCaretChange() = 0;
};

// Starts (or restarts) the owner's one-shot blink timer; the timer's id, 0 when none could be made.
UINT_PTR StartCaretBlinkTimer(CaretBlinkOwner* owner, UINT interval);
// Stops the owner's blink timer (nothing when none runs).
void StopCaretBlinkTimer(CaretBlinkOwner* owner);
// Whether the owner has a blink timer running.
bool IsCaretBlinkTimerRunning(const CaretBlinkOwner* owner);
// The timer procedure.
void CALLBACK CaretBlinkTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
