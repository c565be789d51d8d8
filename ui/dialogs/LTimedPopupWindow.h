// A modeless window that owns a second popup window, a timer and a list of records, with an
// embedded custom control of the kind Control: tear-down order matters, so the destructor undoes
// them in a fixed order (timer, popup, window, list) before the control and the modeless part go.
#pragma once

#include "foundation/memory/LList.h"
#include "ui/dialogs/LModelessWindow.h"

#include <cstdint>

// The id offset of the timer: the object's address plus this value, unique while the object lives.
constexpr UINT_PTR kTimedPopupTimerOffset = 0x10;

template <class Control>
class LTimedPopupWindow : public LModelessWindow {
public:
    LTimedPopupWindow() = default;
    ~LTimedPopupWindow() override
    {
        StopTimer();
        if (m_popup && IsWindow(m_popup))
            DestroyWindow(m_popup);
        m_popup = nullptr;
        if (Handle() && IsWindow(Handle()))
            DestroyWindow(Handle());
        m_records.FreeAll();
    }

    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this) + kTimedPopupTimerOffset; }
    // Starts (or restarts) the timer on this window; false when the window does not exist.
    bool StartTimer(UINT milliseconds)
    {
        if (!Handle() || !IsWindow(Handle()))
            return false;
        m_timerRunning = SetTimer(Handle(), TimerId(), milliseconds, nullptr) != 0;
        return m_timerRunning;
    }
    void StopTimer()
    {
        if (m_timerRunning && Handle())
            KillTimer(Handle(), TimerId());
        m_timerRunning = false;
    }
    bool TimerRunning() const { return m_timerRunning; }

    // The popup window this object owns (destroyed with it).
    void AdoptPopup(HWND popup) { m_popup = popup; }
    HWND Popup() const { return m_popup; }

    LList& Records() { return m_records; }
    Control& EmbeddedControl() { return m_control; }

private:
    Control m_control;
    HWND m_popup = nullptr;
    LList m_records;
    bool m_timerRunning = false;
};
