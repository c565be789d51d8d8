#include "panels/strokes/ApplyDeferTimer.h"

namespace {

constexpr const wchar_t* kApplyDeferProperty = L"QuorvelApplyDeferTimer";

} // namespace

ApplyDeferTimer::ApplyDeferTimer(Callback callback, void* owner) : m_callback(callback), m_owner(owner)
{
    m_window = CreateWindowExW(0, L"button", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    if (!m_window)
        return;
    SetPropW(m_window, kApplyDeferProperty, this);
    m_buttonProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ApplyDeferTimer::WindowProc)));
}

ApplyDeferTimer::~ApplyDeferTimer()
{
    Kill();
    if (m_window) {
        RemovePropW(m_window, kApplyDeferProperty);
        if (m_buttonProc)
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_buttonProc));
        DestroyWindow(m_window);
    }
}

bool ApplyDeferTimer::Arm()
{
    if (!m_window)
        return false;
    KillTimer(m_window, Id());
    m_armed = SetTimer(m_window, Id(), kApplyDeferDelayMs, nullptr) != 0;
    return m_armed;
}

void ApplyDeferTimer::Kill()
{
    if (m_window)
        KillTimer(m_window, Id());
    m_armed = false;
}

LRESULT CALLBACK ApplyDeferTimer::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* timer = static_cast<ApplyDeferTimer*>(GetPropW(window, kApplyDeferProperty));
    if (timer && message == WM_TIMER && wparam == timer->Id()) {
        // One-shot: killed before the owner runs, which may arm it again.
        timer->Kill();
        if (timer->m_callback)
            timer->m_callback(timer->m_owner);
        return 0;
    }
    if (timer && timer->m_buttonProc)
        return CallWindowProcW(timer->m_buttonProc, window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}
