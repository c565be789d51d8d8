#include "ui/panels/OptionPanelParts.h"

#include "graphics/LGraphics.h"
#include "ui/panels/OptionPanel.h"
#include "ui/skin/SkinColours.h"
#include "ui/window/LWindow.h"

#include <windowsx.h>

namespace {

constexpr COLORREF kHighlightedHeader = 0xB07456;
constexpr COLORREF kSeparatorColour = 0xC8C8C8;
constexpr COLORREF kGripColour = 0x4B4B4B;

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush)
        return;
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

LPARAM PackPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

} // namespace

OptionPanelHeader::~OptionPanelHeader()
{
    if (m_font)
        DeleteObject(m_font);
}

void OptionPanelHeader::AttachToDialogItem(LWindow* owner, int id)
{
    LCustomControl::AttachToDialogItem(owner, id);
    m_savedCursor = ::GetCursor();
}

void OptionPanelHeader::SetFontFrom(HFONT base, bool bold)
{
    LOGFONTW description = {};
    if (!base || !GetObjectW(base, sizeof(description), &description))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
    description.lfHeight += description.lfHeight < 0 ? -1 : 1;
    if (bold)
        description.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&description);
    if (!font)
        return;
    if (m_font)
        DeleteObject(m_font);
    m_font = font;
    if (m_window)
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
}

RECT OptionPanelHeader::ButtonRect(Button button) const
{
    const int size = CharWidthsToPixels(1.75f);
    int left;
    switch (button) {
    case kCollapseButton:
        left = CharWidthsToPixels(1.0f);
        break;
    case kDeleteButton:
        left = width - CharWidthsToPixels(2.75f);
        break;
    case kDockButton:
        left = width - CharWidthsToPixels(m_panel && m_panel->IsDeletable() ? 5.5f : 2.75f);
        break;
    default:
        return RECT{};
    }
    const int top = (height - size) / 2;
    return RECT{left, top, left + size, top + size};
}

OptionPanelHeader::Button OptionPanelHeader::HitButton(int x, int y) const
{
    const POINT point = {x, y};
    const Button order[3] = {kDeleteButton, kDockButton, kCollapseButton};
    for (Button button : order) {
        if (button == kDeleteButton && !(m_panel && m_panel->IsDeletable()))
            continue;
        if (button == kDockButton && !(m_panel && m_panel->IsDockable()))
            continue;
        if (button == kCollapseButton && !(m_panel && m_panel->IsCollapsible()))
            continue;
        const RECT rect = ButtonRect(button);
        // The buttons take the header's whole height.
        const RECT area = {rect.left, 0, rect.right, height};
        if (PtInRect(&area, point))
            return button;
    }
    return kNoButton;
}

void OptionPanelHeader::Paint(LGraphics& graphics)
{
    Draw(graphics.dc);
}

void OptionPanelHeader::Draw(HDC dc)
{
    if (!dc)
        return;
    const RECT all = {0, 0, width, height};
    const bool highlighted = m_panel && m_panel->IsHighlighted();
    Fill(dc, all, highlighted ? kHighlightedHeader : GetSkinControlColour());
    if (m_collapseHot || m_deleteHot || m_dockHot) {
        const RECT hot = ButtonRect(m_collapseHot ? kCollapseButton : (m_deleteHot ? kDeleteButton : kDockButton));
        Fill(dc, hot, GetSkinHotColour());
    }
    if (!m_panel)
        return;
    const int left = CharWidthsToPixels(1.75f + 2 * 1.0f);
    RECT text = {left, 0, width - CharWidthsToPixels(5.5f), height};
    HGDIOBJ old = m_font ? SelectObject(dc, m_font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, m_textColour);
    DrawTextW(dc, m_panel->Title(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (old)
        SelectObject(dc, old);
}

LRESULT OptionPanelHeader::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PRINTCLIENT) {
        Draw(reinterpret_cast<HDC>(wparam));
        return 0;
    }
    return LCustomControl::WindowProc(window, message, wparam, lparam);
}

void OptionPanelHeader::Notify(int code, uintptr_t wparam, intptr_t lparam)
{
    if (m_panel)
        m_panel->OnHeaderNotification(code, wparam, lparam);
}

bool OptionPanelHeader::PrimaryButtonDown() const
{
    const int key = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

void OptionPanelHeader::OnLButtonDown(int x, int y)
{
    if (m_window)
        SetCapture(m_window);
    m_pressed = true;
    const Button button = HitButton(x, y);
    if (button == kDockButton && m_panel && m_panel->IsFloating()) {
        Notify(kPanelDragState, 1, 0);
        Notify(kPanelDock, static_cast<uintptr_t>(PackPoint(x, y)), 0);
        return;
    }
    if (button != kNoButton)
        return;
    m_dragging = true;
    m_dragStart = {x, y};
    Notify(kPanelDragState, 1, 0);
}

void OptionPanelHeader::OnMouseMove(int x, int y)
{
    if (m_dragging) {
        if (PrimaryButtonDown()) {
            if (m_panel && m_panel->IsFloating())
                Notify(kPanelDragFloating, 0, PackPoint(x - m_dragStart.x, y - m_dragStart.y));
            else
                Notify(kPanelDragDocked, 0, PackPoint(x, y));
        } else {
            m_dragging = false;
        }
    }
    const Button button = HitButton(x, y);
    const bool collapseHot = button == kCollapseButton;
    const bool deleteHot = button == kDeleteButton;
    const bool dockHot = button == kDockButton;
    if (collapseHot != m_collapseHot || deleteHot != m_deleteHot || dockHot != m_dockHot) {
        m_collapseHot = collapseHot;
        m_deleteHot = deleteHot;
        m_dockHot = dockHot;
        Invalidate();
        if (m_panel && button != kNoButton)
            m_panel->UpdateHeaderTooltip(button);
    }
    ::SetCursor(LoadCursorW(nullptr, deleteHot ? IDC_HAND : IDC_ARROW));
}

void OptionPanelHeader::OnLButtonUp(int x, int y)
{
    const bool captured = HasCapture();
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        if (captured)
            ReleaseCapture();
        const POINT origin = GetWindowPos();
        Notify(kPanelDrop, static_cast<uintptr_t>(PackPoint(origin.x + x, origin.y + y)), 0);
        Notify(kPanelDragState, 0, 0);
        return;
    }
    if (captured)
        ReleaseCapture();
    const POINT point = {x, y};
    const RECT inside = {0, 0, width, height};
    if (!captured || !PtInRect(&inside, point) || !m_panel)
        return;
    switch (HitButton(x, y)) {
    case kDeleteButton:
        Notify(kPanelDelete, 0, 0);
        break;
    case kDockButton:
        if (m_panel->IsFloating())
            Notify(kPanelDock, static_cast<uintptr_t>(PackPoint(x, y)), 0);
        else
            Notify(kPanelUndock, 0, PackPoint(m_dragStart.x, m_dragStart.y));
        Invalidate();
        break;
    case kCollapseButton:
        Notify(kPanelCollapse, 0, 0);
        break;
    default:
        m_panel->Activate();
        break;
    }
}

void OptionPanelHeader::OnMouseLeave()
{
    m_collapseHot = m_deleteHot = m_dockHot = false;
    m_pressed = false;
    if (m_savedCursor)
        ::SetCursor(m_savedCursor);
    Invalidate();
}

void OptionPanelSizeGrip::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    if (!dc)
        return;
    const RECT all = {0, 0, width, height};
    Fill(dc, all, kGripColour);
    const int unit = m_owner ? m_owner->DialogUnitsToPixelsX(4) : 6;
    const int penWidth = static_cast<int>(unit * 0.2857143f + 0.5f);
    HPEN pen = CreatePen(PS_SOLID, penWidth > 0 ? penWidth : 1, RGB(255, 255, 255));
    if (pen) {
        HGDIOBJ old = SelectObject(dc, pen);
        for (int i = 1; i <= 3; ++i) {
            const int reach = i * height / 4;
            MoveToEx(dc, width - reach, height, nullptr);
            LineTo(dc, width, height - reach);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    const RECT top = {0, 0, width, 1};
    Fill(dc, top, GetSkinLightLineColour());
}

void OptionPanelSizeGrip::OnMouseMove(int x, int y)
{
    ::SetCursor(LoadCursorW(nullptr, x > width - height ? IDC_SIZENWSE : IDC_ARROW));
    if (!m_dragging || !m_container || !m_container->Handle() || !m_window)
        return;
    POINT point = {x, y};
    ClientToScreen(m_window, &point);
    RECT rect = {};
    HWND container = m_container->Handle();
    GetWindowRect(container, &rect);
    int newWidth = rect.right - rect.left + point.x - m_last.x;
    int newHeight = rect.bottom - rect.top + point.y - m_last.y;
    if (newWidth < m_minWidth)
        newWidth = m_minWidth;
    if (newHeight < m_minHeight)
        newHeight = m_minHeight;
    m_last = point;
    SetWindowPos(container, nullptr, 0, 0, newWidth, newHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(container, WM_COMMAND, 1001, 0);
}

void OptionPanelSizeGrip::OnLButtonDown(int x, int y)
{
    if (!m_window)
        return;
    m_dragging = true;
    m_last = {x, y};
    ClientToScreen(m_window, &m_last);
    SetCapture(m_window);
}

void OptionPanelSizeGrip::OnLButtonUp(int, int)
{
    if (HasCapture())
        ReleaseCapture();
    const bool wasDragging = m_dragging;
    m_dragging = false;
    if (wasDragging && m_container && m_container->Handle())
        SendMessageW(m_container->Handle(), WM_COMMAND, 1002, 0);
}

void OptionPanelSeparator::Paint(LGraphics& graphics)
{
    if (graphics.dc)
        Fill(graphics.dc, RECT{0, 0, width, height}, kSeparatorColour);
}

void SetItemToggled(LWindow* panel, int itemId, bool toggled)
{
    HWND item = panel ? panel->Item(itemId) : nullptr;
    if (!item)
        return;
    const LONG_PTR data = GetWindowLongPtrW(item, GWLP_USERDATA);
    const LONG_PTR changed = toggled ? (data | 1) : (data & ~static_cast<LONG_PTR>(1));
    if (changed == data)
        return;
    SetWindowLongPtrW(item, GWLP_USERDATA, changed);
    InvalidateRect(item, nullptr, FALSE);
}

bool IsItemToggled(LWindow* panel, int itemId)
{
    HWND item = panel ? panel->Item(itemId) : nullptr;
    return item && (GetWindowLongPtrW(item, GWLP_USERDATA) & 1) != 0;
}
