// Balloon tips that point at an item: they close after 15 seconds or at the user's next move.
#include "ui/window/LWindow.h"

#include <commctrl.h>

namespace {

constexpr UINT kBalloonLifetime = 15000; // ms
constexpr int kBalloonWidth = 300;

// Messages of the thread after which a balloon is no longer wanted.
bool EndsBalloon(UINT message)
{
    switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_NCLBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

const wchar_t kLoopProperty[] = L"BalloonLoop";

} // namespace

void LWindow::ShowItemBalloon(int id, int icon, const wchar_t* title, const wchar_t* text)
{
    HWND item = Item(id);
    if (!item)
        return;
    SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    CloseBalloon();
    HWND tip = CreateWindowExW(
            0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | WS_SYSMENU | TTS_CLOSE | TTS_BALLOON | TTS_NOPREFIX, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip)
        return;
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kBalloonWidth);
    balloon.tip = tip;
    balloon.item = item;
    balloon.target = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_PARSELINKS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(item);
    tool.lpszText = const_cast<wchar_t*>(text ? text : L"");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (title && *title)
        SendMessageW(tip, TTM_SETTITLEW, static_cast<WPARAM>(icon), reinterpret_cast<LPARAM>(title));
    RepositionBalloonTip();
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    // The first firing starts the balloon's own loop from the message loop; the second ends it.
    SetTimer(tip, reinterpret_cast<UINT_PTR>(this), 0, BalloonTimerProc);
}

void LWindow::CloseBalloon()
{
    HWND tip = balloon.tip;
    balloon = {};
    if (tip) {
        KillTimer(tip, reinterpret_cast<UINT_PTR>(this));
        DestroyWindow(tip);
    }
}

void CALLBACK LWindow::BalloonTimerProc(HWND tip, UINT, UINT_PTR id, DWORD)
{
    // The timer lives on the balloon, which its window destroys with itself: the object is alive.
    auto* owner = reinterpret_cast<LWindow*>(id);
    if (GetPropW(tip, kLoopProperty)) {
        owner->CloseBalloon(); // 15 seconds have passed
        return;
    }
    SetPropW(tip, kLoopProperty, reinterpret_cast<HANDLE>(1));
    SetTimer(tip, id, kBalloonLifetime, BalloonTimerProc);
    HWND dialog = owner->window;
    MSG message;
    while (IsWindow(tip) && owner->balloon.tip == tip) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            owner->CloseBalloon();
            if (got == 0)
                PostQuitMessage(static_cast<int>(message.wParam)); // the outer loop must end too
            break;
        }
        if (EndsBalloon(message.message))
            owner->CloseBalloon();
        if (IsWindow(dialog) && IsDialogMessageW(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(tip))
        RemovePropW(tip, kLoopProperty);
}
