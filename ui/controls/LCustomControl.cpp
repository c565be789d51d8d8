#include "ui/controls/LCustomControl.h"

#include "ui/controls/ScrollBarGeometry.h"
#include "graphics/LGraphics.h"
#include "ui/window/LWindow.h"

#include <windowsx.h>

namespace {

constexpr const wchar_t* kClassName = L"LPC";

POINT PointOf(LPARAM lparam)
{
    return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

void TrackHoverAndLeave(HWND window)
{
    TRACKMOUSEEVENT track = {sizeof(track), TME_HOVER | TME_LEAVE, window, HOVER_DEFAULT};
    TrackMouseEvent(&track);
}

} // namespace

void LCustomControl::RegisterWindowClass()
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = ClassWindowProc;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    // Registered by every object; the class existing already is the usual case.
    RegisterClassExW(&windowClass);
}

LRESULT CALLBACK LCustomControl::ClassWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto* object = reinterpret_cast<LCustomControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!object)
        return DefWindowProcW(window, message, wparam, lparam);
    return object->WindowProc(window, message, wparam, lparam);
}

void LCustomControl::Bind(HWND window, LCustomControl* object)
{
    if (!window)
        return;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    if (object) {
        object->m_window = window;
        object->ReadClientSize();
    }
}

LCustomControl::LCustomControl()
{
    m_cursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterWindowClass();
}

LCustomControl::~LCustomControl()
{
    if (m_window && IsWindow(m_window) &&
        GetWindowLongPtrW(m_window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
}

void LCustomControl::ReadClientSize()
{
    RECT client = {};
    if (m_window)
        GetClientRect(m_window, &client);
    width = client.right;
    height = client.bottom;
}

void LCustomControl::AttachToDialogItem(LWindow* owner, int id)
{
    if (!owner)
        return;
    HWND item = owner->Item(id);
    if (!item)
        return;
    m_window = item;
    m_owner = owner;
    ReadClientSize();
    SetWindowLongPtrW(item, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The control sets its own cursor.
    SetClassLongPtrW(item, GCLP_HCURSOR, 0);
}

int LCustomControl::KeyWithModifiers(WPARAM key)
{
    int code = static_cast<int>(key);
    if (GetKeyState(VK_CONTROL) < 0)
        code |= kKeyCtrl;
    if (GetKeyState(VK_MENU) < 0)
        code |= kKeyAlt;
    if (GetKeyState(VK_SHIFT) < 0)
        code |= kKeyShift;
    return code;
}

LRESULT LCustomControl::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        m_mouseInside = false;
        break;
    case WM_SIZE:
        ReadClientSize();
        OnSize();
        break;
    case WM_SETFOCUS:
        OnSetFocus();
        break;
    case WM_KILLFOCUS:
        OnKillFocus();
        break;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_PAINT:
        PaintWindow();
        return 0;
    case WM_ERASEBKGND:
        return 1; // controls paint their whole area
    case WM_SETCURSOR:
        if (WantsCursor() && LOWORD(lparam) == HTCLIENT) {
            ::SetCursor(m_cursor);
            return 1;
        }
        break;
    case WM_GETDLGCODE:
        if (m_wantsAllKeys)
            return DefWindowProcW(window, message, wparam, lparam) | DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const int key = KeyWithModifiers(wparam);
        const bool firstPress = (lparam & (1 << 30)) == 0;
        if ((firstPress && OnKeyPress(key)) || OnKeyDown(key))
            return 1;
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        OnKeyUp(static_cast<int>(wparam));
        break;
    case WM_CHAR:
        OnChar(static_cast<int>(wparam));
        break;
    case WM_COMMAND:
        OnCommand(wparam, HIWORD(wparam));
        break;
    case WM_MOUSEMOVE: {
        if (!m_mouseInside) {
            TrackHoverAndLeave(window);
            OnMouseEnter();
            m_mouseInside = true;
            if (WantsCursor())
                ::SetCursor(m_cursor);
        }
        const POINT point = PointOf(lparam);
        OnMouseMove(point.x, point.y);
        break;
    }
    case WM_MOUSEHOVER:
        if (m_mouseInside) {
            const POINT point = PointOf(lparam);
            OnMouseHover(point.x, point.y);
            TrackHoverAndLeave(window);
        }
        break;
    case WM_MOUSELEAVE:
        if (m_mouseInside) {
            OnMouseLeave();
            m_mouseInside = false;
        }
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        break;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        break;
    case WM_RBUTTONDOWN:
        OnRButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        break;
    case WM_RBUTTONUP:
        OnRButtonUp(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        break;
    case WM_MBUTTONDOWN:
        OnMButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        break;
    case WM_MBUTTONUP:
        OnMButtonUp(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        POINT point = PointOf(lparam);
        ScreenToClient(window, &point);
        const int delta = GET_WHEEL_DELTA_WPARAM(wparam);
        if (message == WM_MOUSEWHEEL)
            OnMouseWheel(point.x, point.y, delta);
        else
            OnMouseHWheel(point.x, point.y, delta);
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

namespace {

// Limits the area to paint to the control's width.
void ClampPaintArea(LGraphics& graphics, int width)
{
    RECT& area = graphics.paint.rcPaint;
    if (area.right > width)
        area.right = width;
    if (area.left < 0)
        area.left = 0;
}

} // namespace

void LCustomControl::PaintWindow()
{
    LGraphics graphics;
    if (!graphics.BeginPaint(m_window))
        return;
    ClampPaintArea(graphics, width);
    Paint(graphics);
    graphics.EndPaint();
}

void LGdipCustomControl::PaintWindow()
{
    LGraphics graphics;
    if (!graphics.BeginPaint(m_window))
        return;
    ClampPaintArea(graphics, width);
    graphics.AttachGdip();
    Paint(graphics);
    graphics.ReleaseGdip();
    graphics.EndPaint();
}

void LGdipContentControl::Paint(LGraphics& graphics)
{
    LGraphics content;
    content.AttachDC(graphics.dc, graphics.paint.rcPaint);
    content.AttachGdip();
    SetBkMode(content.dc, TRANSPARENT);
    DrawContent(content);
    content.ReleaseGdip();
}

void LBufferedContentControl::Paint(LGraphics& graphics)
{
    LBufferedGraphics buffer(graphics);
    if (!buffer.dc) {
        LGdipContentControl::Paint(graphics);
        return;
    }
    buffer.AttachGdip();
    DrawContent(buffer);
    buffer.Flush();
}

void LCustomControl::Invalidate()
{
    if (m_window)
        InvalidateRect(m_window, nullptr, FALSE);
}

void LCustomControl::InvalidateArea(int x, int y, int areaWidth, int areaHeight)
{
    if (!m_window)
        return;
    const RECT area = {x, y, x + areaWidth, y + areaHeight};
    InvalidateRect(m_window, &area, FALSE);
}

void LCustomControl::Redraw()
{
    if (!m_window)
        return;
    InvalidateRect(m_window, nullptr, FALSE);
    UpdateWindow(m_window);
}

bool LCustomControl::HasCapture() const
{
    return m_window && GetCapture() == m_window;
}

POINT LCustomControl::GetWindowPos() const
{
    RECT rect = {};
    if (m_window)
        GetWindowRect(m_window, &rect);
    return POINT{rect.left, rect.top};
}

int LCustomControl::CharWidthsToPixels(float n) const
{
    if (m_owner)
        return m_owner->CharWidthsToPixels(n);
    return static_cast<int>(n * 6.0f);
}

int LCustomControl::LinesToPixels(float n) const
{
    if (m_owner)
        return m_owner->CharHeightsToPixels(n);
    return static_cast<int>(n * 13.0f);
}

void LCustomControl::CreateScaledFont(LFont& holder, float scale)
{
    if (m_owner)
        m_owner->CreateScaledFont(holder, scale, nullptr);
}

LRESULT LCustomControl::NotifyParent(int code, WPARAM wparam, LPARAM lparam)
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    return parent ? SendMessageW(parent, WM_APP_NOTIFY_BASE + code, wparam, lparam) : 0;
}

void LCustomControl::PostNotifyParent(int code, WPARAM wparam, LPARAM lparam)
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (parent)
        PostMessageW(parent, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

void LCustomControl::TrackPopupMenuAtCursor(HMENU menu)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_window, nullptr);
}

void LCustomControl::PlaceSkinnedScrollBars()
{
    if (!m_owner || !m_window || !m_owner->IsSkinned())
        return;
    // The control's own visibility: in a dialog not shown yet its bars still belong over it.
    const bool panelShown = (GetWindowLongPtrW(m_window, GWL_STYLE) & WS_VISIBLE) != 0;
    const struct {
        int id;
        LONG object;
    } bars[] = {{kPanelVerticalBarId, OBJID_VSCROLL}, {kPanelHorizontalBarId, OBJID_HSCROLL}};
    for (const auto& entry : bars) {
        HWND bar = m_owner->Item(entry.id);
        if (!bar)
            continue;
        if (!panelShown || !BarShown(m_window, entry.object)) {
            SetWindowPos(bar, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE);
            continue;
        }
        RECT rect = BarRect(m_window, entry.object);
        MapWindowPoints(nullptr, m_owner->Handle(), reinterpret_cast<POINT*>(&rect), 2);
        SetWindowPos(bar, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOACTIVATE);
    }
}

bool IsRightButtonDown()
{
    return GetAsyncKeyState(VK_RBUTTON) < 0;
}

void LImeCustomControl::AttachToDialogItem(LWindow* owner, int id)
{
    LGdipCustomControl::AttachToDialogItem(owner, id);
    if (m_window)
        m_imeOwner = owner;
}

LRESULT LImeCustomControl::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
        if (m_imeOwner && m_imeOwner->OnImeMessage(message, wparam, lparam))
            return 1;
        break;
    default:
        break;
    }
    return LGdipCustomControl::WindowProc(window, message, wparam, lparam);
}
