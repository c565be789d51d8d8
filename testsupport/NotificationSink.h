#pragma once
// A message-only window that records the notifications (WM_APP + 200 + code) sent to it, for tests of
// the objects that notify a parent or owner window.
#include <windows.h>

#include <vector>

class NotificationSink {
public:
    struct Notice {
        int code;
        WPARAM wparam;
        LPARAM lparam;
    };

    NotificationSink()
    {
        WNDCLASSW type = {};
        type.lpfnWndProc = Record;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"QuorvelTestNotificationSink";
        RegisterClassW(&type);
        m_window =
                CreateWindowW(type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
        if (m_window)
            SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~NotificationSink()
    {
        if (m_window)
            DestroyWindow(m_window);
    }
    NotificationSink(const NotificationSink&) = delete;
    NotificationSink& operator=(const NotificationSink&) = delete;

    HWND Window() const { return m_window; }
    std::vector<Notice> notices;

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* sink = reinterpret_cast<NotificationSink*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (sink && message >= WM_APP + 200 && message < WM_APP + 1200) {
            sink->notices.push_back(Notice{static_cast<int>(message - (WM_APP + 200)), wparam, lparam});
            return 0;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    HWND m_window = nullptr;
};
