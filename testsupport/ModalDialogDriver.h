// Drives modal dialogs from a test: a CBT hook of the thread notices each dialog window that becomes
// active for the first time and posts a message to a hidden window of its own; the modal loop hands
// that message over, and the test's step runs inside the loop with the dialog's handle. Nothing sleeps:
// the steps run when the dialog's own loop dispatches them.
#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>

class ModalDialogDriver {
public:
    // step(dialog, index): index counts the dialogs seen, from 0.
    explicit ModalDialogDriver(std::function<void(HWND, int)> step) : m_step(std::move(step))
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &ModalDialogDriver::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ModalDialogDriver";
        RegisterClassW(&wc);
        m_window =
                CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        s_current = this;
        // Windows that exist already (an owner, a main frame) are not dialogs to drive when they become
        // active again.
        EnumThreadWindows(GetCurrentThreadId(), &ModalDialogDriver::Remember, reinterpret_cast<LPARAM>(this));
        m_hook = SetWindowsHookExW(WH_CBT, &ModalDialogDriver::Hook, nullptr, GetCurrentThreadId());
    }
    ~ModalDialogDriver()
    {
        UnhookWindowsHookEx(m_hook);
        DestroyWindow(m_window);
        if (s_current == this)
            s_current = nullptr;
    }
    ModalDialogDriver(const ModalDialogDriver&) = delete;
    ModalDialogDriver& operator=(const ModalDialogDriver&) = delete;

    int Seen() const { return m_count; }

    // The text of a window (a dialog's title, an item's text).
    static std::wstring Text(HWND window)
    {
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        return text;
    }
    static std::wstring ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }
    // Sets an item's text as typing does: the edit sends its change notification.
    static void Type(HWND dialog, int id, const wchar_t* text) { SetWindowTextW(GetDlgItem(dialog, id), text); }
    static void Press(HWND dialog, int id)
    {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static void PostPress(HWND dialog, int id)
    {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    // Chooses a list entry as the user does: the selection and CBN_SELCHANGE.
    static void Choose(HWND dialog, int id, int index)
    {
        HWND list = GetDlgItem(dialog, id);
        SendMessageW(list, CB_SETCURSEL, index, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }

private:
    static constexpr UINT kStepMessage = WM_APP + 71;
    static constexpr UINT_PTR kWaitTimer = 1;
    static constexpr int kMaxWaits = 500;

    static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam)
    {
        ModalDialogDriver* self = s_current;
        if (self && code == HCBT_ACTIVATE) {
            HWND window = reinterpret_cast<HWND>(wparam);
            if (self->m_seen.insert(window).second)
                PostMessageW(self->m_window, kStepMessage, reinterpret_cast<WPARAM>(window), 0);
        }
        return CallNextHookEx(self ? self->m_hook : nullptr, code, wparam, lparam);
    }
    static BOOL CALLBACK Remember(HWND window, LPARAM self)
    {
        reinterpret_cast<ModalDialogDriver*>(self)->m_seen.insert(window);
        return TRUE;
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* self = reinterpret_cast<ModalDialogDriver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && (message == kStepMessage || message == WM_TIMER)) {
            HWND dialog = message == kStepMessage ? reinterpret_cast<HWND>(wparam) : self->m_waiting;
            if (message == WM_TIMER)
                KillTimer(window, kWaitTimer);
            if (!IsWindow(dialog))
                return 0;
            // A dialog activated before it is shown (its focus was set while hidden) is shown once its
            // loop finds the queue empty: the step waits on a short timer, a bounded number of times.
            if (!IsWindowVisible(dialog) && self->m_waits < kMaxWaits) {
                ++self->m_waits;
                self->m_waiting = dialog;
                SetTimer(window, kWaitTimer, 10, nullptr);
                return 0;
            }
            self->m_waits = 0;
            if (self->m_step)
                self->m_step(dialog, self->m_count++);
            return 0;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    std::function<void(HWND, int)> m_step;
    HWND m_window = nullptr;
    HHOOK m_hook = nullptr;
    int m_count = 0;
    int m_waits = 0;
    HWND m_waiting = nullptr;
    std::set<HWND> m_seen;
    static inline ModalDialogDriver* s_current = nullptr;
};
