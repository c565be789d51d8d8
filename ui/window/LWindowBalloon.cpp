// Balloon tips that point at an item: they close after 15 seconds or at the user's next move.
#include "ui/window/LWindow.h"

#include "ui/window/ToolInfo.h"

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
const wchar_t kBoldFontProperty[] = L"HLFont";
constexpr DWORD kBalloonStyle = WS_POPUP | WS_SYSMENU | TTS_CLOSE | TTS_BALLOON | TTS_NOPREFIX;

TOOLINFOW Tool(HWND owner, HWND tool, UINT flags, const wchar_t* text)
{
    return WindowTool(owner, tool, flags, text ? text : L"");
}

// Frees the bold balloon's font with the tip.
LRESULT CALLBACK BoldTipProc(HWND tip, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR)
{
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(tip, BoldTipProc, id);
        if (HANDLE font = RemovePropW(tip, kBoldFontProperty))
            DeleteObject(font);
    }
    return DefSubclassProc(tip, message, wparam, lparam);
}

} // namespace

HWND LWindow::CreateTipWindow(DWORD exStyle, DWORD style) const
{
    return CreateWindowExW(exStyle, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, m_window, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void LWindow::ShowItemBalloon(int id, int icon, const wchar_t* title, const wchar_t* text)
{
    HWND item = Item(id);
    if (!item)
        return;
    SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    CloseBalloon();
    HWND tip = CreateTipWindow(0, kBalloonStyle);
    if (!tip)
        return;
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kBalloonWidth);
    m_balloon.tip = tip;
    m_balloon.item = item;
    m_balloon.target = {};
    TOOLINFOW tool = Tool(m_window, item, TTF_IDISHWND | TTF_TRACK | TTF_PARSELINKS, text);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (title && *title)
        SendMessageW(tip, TTM_SETTITLEW, static_cast<WPARAM>(icon), reinterpret_cast<LPARAM>(title));
    RepositionBalloonTip(); // places and shows it, or closes it when the window is out of sight
    if (m_balloon.tip != tip)
        return;
    // The first firing starts the balloon's own loop from the message loop; the second ends it.
    SetTimer(tip, reinterpret_cast<UINT_PTR>(this), 0, BalloonTimerProc);
}

void LWindow::ShowItemWarningBalloon(int id, const wchar_t* text, const wchar_t* title)
{
    ShowItemBalloon(id, TTI_WARNING, title, text);
}

void LWindow::ShowBalloonAt(HWND target, const wchar_t* text, int x, int y, const wchar_t* title,
                            const RECT* targetRect)
{
    CloseBalloon();
    HWND tip = CreateTipWindow(0, kBalloonStyle);
    if (!tip)
        return;
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kBalloonWidth);
    m_balloon.tip = tip;
    // Without a rectangle the balloon is placed at the point, not at an item.
    m_balloon.item = targetRect ? target : nullptr;
    m_balloon.target = targetRect ? *targetRect : RECT{};
    TOOLINFOW tool = Tool(m_window, target, TTF_IDISHWND | TTF_TRACK | TTF_PARSELINKS, text);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (title && *title)
        SendMessageW(tip, TTM_SETTITLEW, TTI_NONE, reinterpret_cast<LPARAM>(title));
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!IsInSight()) {
        CloseBalloon();
        return;
    }
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    SetTimer(tip, reinterpret_cast<UINT_PTR>(this), 0, BalloonTimerProc);
}

void LWindow::ShowBoldBalloonAt(LBalloonTip& record, HWND target, const wchar_t* text, int x, int y, float height)
{
    if (record.tip && IsWindow(record.tip))
        DestroyWindow(record.tip);
    record = {};
    HWND tip = CreateTipWindow(0, kBalloonStyle);
    if (!tip)
        return;
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kBalloonWidth);
    record.tip = tip;
    record.item = target;
    TOOLINFOW tool = Tool(m_window, target, TTF_IDISHWND | TTF_TRACK | TTF_TRANSPARENT | TTF_PARSELINKS, text);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_SETTITLEW, TTI_NONE, reinterpret_cast<LPARAM>(L""));
    // The tip's own font, bold and of the asked height; the tip frees it when it goes.
    LOGFONTW face = {};
    auto base = reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0));
    if (!base || !GetObjectW(base, sizeof(face), &face))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(face), &face);
    face.lfHeight = -CharHeightsToPixels(height);
    face.lfWeight = FW_BOLD;
    if (HFONT bold = CreateFontIndirectW(&face)) {
        SetPropW(tip, kBoldFontProperty, bold);
        SetWindowSubclass(tip, BoldTipProc, 1, 0);
        SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(bold), FALSE);
    }
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void LWindow::CloseBalloon()
{
    HWND tip = m_balloon.tip;
    m_balloon = {};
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
    HWND dialog = owner->m_window;
    MSG message;
    while (IsWindow(tip) && owner->m_balloon.tip == tip) {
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
