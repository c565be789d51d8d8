#pragma once
// The 300 ms one-shot timer through which a freehand option panel applies a held or typed change once
// the user pauses. It runs on an invisible window of class "button" of its own, made with the timer and
// destroyed with it, so that the timer fires whether or not the panel's window exists; the window
// answers WM_TIMER of the timer's id by calling the owner back.
#include <windows.h>

class ApplyDeferTimer {
public:
    using Callback = void (*)(void* owner);

    ApplyDeferTimer(Callback callback, void* owner);
    ~ApplyDeferTimer();
    ApplyDeferTimer(const ApplyDeferTimer&) = delete;
    ApplyDeferTimer& operator=(const ApplyDeferTimer&) = delete;

    // Kills a pending timer and sets it again for 300 ms; false when there is no timer window.
    bool Arm();
    void Kill();
    bool IsArmed() const { return m_armed; }

    // The window and id the timer runs on: a WM_TIMER sent there with the id fires it at once.
    HWND Window() const { return m_window; }
    UINT_PTR Id() const { return reinterpret_cast<UINT_PTR>(this); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    Callback m_callback;
    void* m_owner;
    HWND m_window = nullptr;
    WNDPROC m_buttonProc = nullptr;
    bool m_armed = false;
};

// How long the timer waits.
constexpr UINT kApplyDeferDelayMs = 300;
