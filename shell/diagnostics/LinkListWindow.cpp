#include "shell/diagnostics/LinkListWindow.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

constexpr wchar_t kLinkListClassName[] = L"LLinkList";

bool Contains(const LinkArea& area, int x, int y)
{
    return x >= area.x && x - area.x < area.width && y >= area.y && y - area.y < area.height;
}

bool RegisterLinkListClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, kLinkListClassName, &existing))
        return true;
    WNDCLASSEXW type = {};
    type.cbSize = sizeof(type);
    type.lpfnWndProc = procedure;
    type.hInstance = instance;
    type.lpszClassName = kLinkListClassName;
    // No class cursor: the pointer's moves choose between the hand and the arrow.
    return RegisterClassExW(&type) != 0;
}

} // namespace

LLinkListWindow::~LLinkListWindow()
{
    CloseTip();
    if (m_tooltip)
        DestroyWindow(m_tooltip);
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    if (m_font)
        DeleteObject(m_font);
    if (m_hoverFont)
        DeleteObject(m_hoverFont);
    if (m_background)
        DeleteObject(m_background);
}

bool LLinkListWindow::Create(HWND parent, const RECT& bounds, int controlId)
{
    if (m_window)
        return true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterLinkListClass(instance, WindowProcedure))
        return false;
    m_window = CreateWindowExW(0, kLinkListClassName, L"", WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
                               bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance, this);
    if (!m_window)
        return false;
    LOGFONTW font = {};
    HFONT parentFont = parent ? reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
    GetObjectW(parentFont ? parentFont : GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    m_font = CreateFontIndirectW(&font);
    font.lfUnderline = TRUE;
    m_hoverFont = CreateFontIndirectW(&font);
    m_background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    m_helpCursor = LoadCursorW(nullptr, IDC_HELP);
    m_handCursor = LoadCursorW(nullptr, IDC_HAND);
    m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr, instance,
                                nullptr);
    if (m_tooltip) {
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
        tool.hwnd = m_window;
        tool.uId = reinterpret_cast<UINT_PTR>(m_window);
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return true;
}

void LLinkListWindow::AddArea(const LinkArea& area)
{
    m_areas.push_back(area);
    if (m_window) {
        RECT rect = {area.x, area.y, area.x + area.width, area.y + area.height};
        InvalidateRect(m_window, &rect, TRUE);
    }
}

bool LLinkListWindow::Click(int x, int y)
{
    for (const LinkArea& area : m_areas) {
        if (!Contains(area, x, y))
            continue;
        if (!m_commandWindow)
            return false;
        CloseTip();
        Send(area.clickCommand);
        return true;
    }
    return false;
}

void LLinkListWindow::MouseMove(int x, int y)
{
    if (GetCursor() == m_helpCursor && m_helpCursor)
        return;
    const int before = m_hoverId;
    bool over = false;
    for (const LinkArea& area : m_areas) {
        if (!Contains(area, x, y))
            continue;
        over = true;
        SetCursor(m_handCursor ? m_handCursor : LoadCursorW(nullptr, IDC_HAND));
        if (area.id != m_hoverId) {
            if (area.hoverCommand)
                Send(area.hoverCommand);
            ShowTip(area);
        }
        m_hoverId = area.id;
    }
    if (!over) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        m_hoverId = -1;
        CloseTip();
    }
    if (m_window && before != m_hoverId)
        InvalidateRect(m_window, nullptr, TRUE);
}

void LLinkListWindow::Send(int command)
{
    if (m_commandWindow)
        SendMessageW(m_commandWindow, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(m_window));
}

void LLinkListWindow::ShowTip(const LinkArea& area)
{
    if (!m_tooltip || area.tip.empty()) {
        CloseTip();
        return;
    }
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_window;
    tool.uId = reinterpret_cast<UINT_PTR>(m_window);
    tool.lpszText = const_cast<wchar_t*>(area.tip.c_str());
    SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    POINT below = {area.x, area.y + area.height};
    ClientToScreen(m_window, &below);
    SendMessageW(m_tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(below.x, below.y));
    SendMessageW(m_tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    m_tipShown = true;
}

void LLinkListWindow::CloseTip()
{
    if (!m_tipShown)
        return;
    m_tipShown = false;
    if (!m_tooltip)
        return;
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_window;
    tool.uId = reinterpret_cast<UINT_PTR>(m_window);
    SendMessageW(m_tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

void LLinkListWindow::Paint(HDC dc)
{
    RECT client = {};
    GetClientRect(m_window, &client);
    FillRect(dc, &client, m_background ? m_background : GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ before = SelectObject(dc, m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT));
    for (const LinkArea& area : m_areas) {
        const bool hovered = area.id == m_hoverId;
        if (m_hoverFont && m_font)
            SelectObject(dc, hovered ? m_hoverFont : m_font);
        SetTextColor(dc, hovered ? kHoveredLinkColour : kLinkColour);
        RECT rect = {area.x, area.y, area.x + area.width, area.y + area.height};
        DrawTextW(dc, area.text.c_str(), static_cast<int>(area.text.size()), &rect,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, before);
}

LRESULT LLinkListWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_window, &paint);
        Paint(dc);
        EndPaint(m_window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wparam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        if (LOWORD(lparam) == HTCLIENT)
            return TRUE; // the pointer's moves set it
        break;
    case WM_MOUSEMOVE:
        if (!m_trackingLeave) {
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_window, 0};
            m_trackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        MouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return 0;
    case WM_MOUSELEAVE:
        m_trackingLeave = false;
        MouseMove(-1, -1);
        return 0;
    case WM_LBUTTONUP:
        Click(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
        return 0;
    case WM_NCDESTROY:
        // Destroyed with its parent: the tip went with it.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        m_window = nullptr;
        m_tooltip = nullptr;
        m_tipShown = false;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wparam, lparam);
}

LRESULT CALLBACK LLinkListWindow::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<LLinkListWindow*>(create->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<LLinkListWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    return self->HandleMessage(message, wparam, lparam);
}
