// One-shot timers of a window. The timer object's address is the timer id; attaching adds a WM_TIMER
// record keyed by the object, which kills the timer and calls OnTimer when it fires.
#pragma once

#include <windows.h>

class LWindow;

class LTimer {
public:
    virtual ~LTimer() = default;
    virtual void OnTimer(UINT_PTR timerId) = 0;

    // Stores the window's handle and adds the WM_TIMER record keyed by this timer.
    void Attach(LWindow* window);
    // Removes the record and clears the handle.
    void Detach(LWindow* window);
    // (Re)starts the timer on its window: kills it, then sets it again with the delay.
    bool Restart(UINT delayMs);
    // The same for a window without handler records: the timer runs CallbackProc, which the message
    // loop calls directly and which finds the object through the id.
    bool RestartWithCallback(UINT delayMs);
    void Stop();

    // Timer procedure for windows whose user data (GWLP_USERDATA) holds the timer object.
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);
    // Timer procedure whose id is the timer object's address: kills the timer, then calls OnTimer.
    static void CALLBACK CallbackProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);

    UINT_PTR Id() const { return reinterpret_cast<UINT_PTR>(this); }
    HWND window = nullptr;
};
