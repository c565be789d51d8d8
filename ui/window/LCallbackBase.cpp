#include "ui/window/LCallbackBase.h"

LCallbackBase::~LCallbackBase()
{
    if (window)
        DestroyWindow(window);
    window = nullptr;
}

bool LCallbackBase::StartTimer(UINT_PTR id, UINT delayMs)
{
    if (!window) {
        window =
                CreateWindowExW(0, L"button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window)
            return false;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<LTimer*>(this)));
    }
    KillTimer(window, id);
    return SetTimer(window, id, delayMs, LTimer::TimerProc) != 0;
}

void LCallbackBase::StopTimer(UINT_PTR id)
{
    if (window)
        KillTimer(window, id);
}
