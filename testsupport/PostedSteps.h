// Runs test steps one after another from the thread's message queue: each step's posted input is handled
// before the next step runs, because the next step is posted after it. For wizards and dialogs whose
// pages come and go between steps.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>

class PostedSteps {
public:
    explicit PostedSteps(std::deque<std::function<void()>> steps) : m_steps(std::move(steps))
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &PostedSteps::Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"PostedSteps";
        RegisterClassW(&windowClass);
        m_window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~PostedSteps() { DestroyWindow(m_window); }
    void Start() { PostMessageW(m_window, WM_APP, 0, 0); }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* self = reinterpret_cast<PostedSteps*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_APP && self && !self->m_steps.empty()) {
            auto step = std::move(self->m_steps.front());
            self->m_steps.pop_front();
            step();
            PostMessageW(window, WM_APP, 0, 0);
            return 0;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    std::deque<std::function<void()>> m_steps;
    HWND m_window = nullptr;
};
