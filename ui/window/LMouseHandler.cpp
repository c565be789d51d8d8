// Mouse handlers attached to windows through their message maps.
#include "ui/window/LMouseHandler.h"

#include "ui/window/LWindow.h"

#include <windowsx.h>

namespace {

constexpr UINT kHandledMessages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE,  WM_MOUSELEAVE,
                                     WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MOUSEWHEEL,    WM_MOUSEHWHEEL};

} // namespace

LMouseHandler::~LMouseHandler()
{
    Detach();
}

bool LMouseHandler::OnLButtonDown(int, int)
{
    return false;
}

bool LMouseHandler::OnLButtonUp(int, int)
{
    return false;
}

bool LMouseHandler::OnLButtonDblClk(int, int)
{
    return false;
}

bool LMouseHandler::OnMouseMove(int, int)
{
    return false;
}

bool LMouseHandler::OnMouseEnter()
{
    return false;
}

bool LMouseHandler::OnMouseLeave()
{
    return false;
}

bool LMouseHandler::OnRButtonDown(int, int)
{
    return false;
}

bool LMouseHandler::OnRButtonUp(int, int)
{
    return false;
}

bool LMouseHandler::OnMouseWheel(int, int, int)
{
    return false;
}

bool LMouseHandler::OnMouseHWheel(int, int, int)
{
    return false;
}

bool LMouseHandler::Attach(LWindow* target)
{
    Detach();
    if (!target)
        return false;
    m_window = target;
    m_tracking = 0;
    for (UINT message : kHandledMessages) {
        // The record's context names its message: one handler serves all nine.
        if (!target->Messages().Add(message, Record, reinterpret_cast<uintptr_t>(this), message, 0)) {
            Detach();
            return false;
        }
    }
    target->SetMouseHandler(this);
    return true;
}

void LMouseHandler::Detach()
{
    if (!m_window)
        return;
    for (UINT message : kHandledMessages)
        m_window->Messages().Remove(message, Record, reinterpret_cast<uintptr_t>(this));
    if (m_window->MouseHandler() == this)
        m_window->SetMouseHandler(nullptr);
    m_window = nullptr;
    m_tracking = 0;
}

INT_PTR LMouseHandler::Record(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* handler = reinterpret_cast<LMouseHandler*>(data->key);
    if (!handler)
        return 1;
    return handler->Route(static_cast<UINT>(data->context), params->wparam, params->lparam) ? 1 : 0;
}

bool LMouseHandler::Route(UINT message, WPARAM wparam, LPARAM lparam)
{
    return RouteMouseMessage(message, wparam, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
}

bool LMouseHandler::RouteMouseMessage(UINT message, WPARAM wparam, int x, int y)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        return OnLButtonDown(x, y);
    case WM_LBUTTONUP:
        return OnLButtonUp(x, y);
    case WM_LBUTTONDBLCLK:
        return OnLButtonDblClk(x, y);
    case WM_MOUSEMOVE:
        if (!m_tracking) {
            // Ask for the leave (and hover) notice, then announce the entry.
            HWND handle = m_window ? m_window->Handle() : nullptr;
            if (handle) {
                TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_HOVER, handle, HOVER_DEFAULT};
                TrackMouseEvent(&track);
            }
            m_tracking = 1;
            OnMouseEnter();
        }
        return OnMouseMove(x, y);
    case WM_MOUSELEAVE: {
        if (!m_tracking)
            return false;
        m_tracking = 0;
        return OnMouseLeave();
    }
    case WM_RBUTTONDOWN:
        return OnRButtonDown(x, y);
    case WM_RBUTTONUP:
        return OnRButtonUp(x, y);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        POINT point = {x, y};
        if (!m_window || !ScreenToClient(m_window->Handle(), &point))
            return false;
        const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
        return message == WM_MOUSEWHEEL ? OnMouseWheel(point.x, point.y, delta)
                                        : OnMouseHWheel(point.x, point.y, delta);
    }
    default:
        return false;
    }
}

bool LNonClientMouseHandler::RouteNonClientMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCMOUSEMOVE: {
        RECT frame = {};
        GetWindowRect(window, &frame);
        const int hitTest = static_cast<int>(wparam);
        const int x = GET_X_LPARAM(lparam) - frame.left;
        const int y = GET_Y_LPARAM(lparam) - frame.top;
        if (message == WM_NCLBUTTONDOWN) {
            OnButtonDown(hitTest, x, y);
        } else if (message == WM_NCLBUTTONUP) {
            OnButtonUp(hitTest, x, y);
        } else {
            if (!m_tracking) {
                TRACKMOUSEEVENT track = {sizeof(track), TME_NONCLIENT | TME_LEAVE, window, HOVER_DEFAULT};
                TrackMouseEvent(&track);
                m_tracking = 1;
                OnEnter();
            }
            OnMove(hitTest, x, y);
        }
        return true;
    }
    case WM_NCMOUSELEAVE:
        if (m_tracking) {
            m_tracking = 0;
            OnLeave();
        }
        return true;
    default:
        return false;
    }
}
