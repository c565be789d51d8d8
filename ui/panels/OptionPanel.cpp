#include "ui/panels/OptionPanel.h"

#include "foundation/system/SystemInfo.h"

#include <windowsx.h>

#include <cstdlib>

namespace {

constexpr int kRegisteredNotifications[] = {kPanelCollapse,  kPanelDelete, kPanelDragDocked, kPanelDragFloating,
                                            kPanelDragState, kPanelDrop,   kPanelDock,       kPanelUndock};

} // namespace

OptionPanel::OptionPanel(int panelId, const wchar_t* title, int headerStyle)
        : LChildDialog(false, false), m_sink(this), m_headerStyle(headerStyle), m_header(this), m_panelId(panelId),
          m_container(this)
{
    m_title.Assign(title ? title : L"");
}

OptionPanel::~OptionPanel()
{
    m_container.Close();
}

void OptionPanel::OnInitDialog()
{
    if (!m_headerHeight)
        m_headerHeight = DialogUnitsToPixelsY(16);
    LCustomControl::RegisterWindowClass();
    const int separatorIds[2] = {kPanelSeparatorTop, kPanelSeparatorBottom};
    for (int i = 0; i < 2; ++i) {
        CreateChildControl(L"", separatorIds[i], L"LPC", WS_CHILD | WS_VISIBLE, 0);
        m_separators[i].AttachToDialogItem(this, separatorIds[i]);
    }
    CreateChildControl(L"", m_panelId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    AddTooltip(m_collapseTooltip, m_panelId, m_collapseTip);
    m_header.AttachToDialogItem(this, m_panelId);
    HWND parent = GetParent(m_window);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(parent ? parent : m_window, WM_GETFONT, 0, 0));
    m_header.SetFontFrom(font, (m_headerStyle & 1) != 0);
    // Under Wine the controls are made once the panel's window exists, by whoever adds the panel.
    if (!IsRunningOnWine())
        EnsureContent();
    m_container.SetDefaultSize(DialogUnitsToPixelsX(200), GetHeight());
    if (!m_handlersRegistered) {
        for (int code : kRegisteredNotifications)
            AddAppMessageHandler(code, OnLibraryNotification, reinterpret_cast<uintptr_t>(this));
        m_handlersRegistered = true;
    }
}

void OptionPanel::OnDestroy()
{
    if (m_contentPrepared)
        DestroyContent();
    m_contentPrepared = false;
    // The handlers go with the window; a new window registers them again.
    ClearMessageHandlers();
    m_handlersRegistered = false;
}

void OptionPanel::EnsureContent()
{
    if (m_contentPrepared || !m_window)
        return;
    m_contentPrepared = true;
    PrepareContent();
}

INT_PTR OptionPanel::OnLibraryNotification(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* panel = reinterpret_cast<OptionPanel*>(data->context);
    panel->m_sink.Notify(static_cast<int>(data->key), params->wparam, params->lparam);
    return 1;
}

void OptionPanel::Layout(int x, int y, int width, int height)
{
    if (!m_window)
        return;
    MoveItem(m_panelId, x, y, width, m_headerHeight);
    LayoutContent(x, y + m_headerHeight, width, height - m_headerHeight);
}

void OptionPanel::SetTitle(const wchar_t* text)
{
    m_title.Assign(text ? text : L"");
    m_header.Invalidate();
}

const wchar_t* OptionPanel::TooltipText(OptionPanelHeader::Button button) const
{
    switch (button) {
    case OptionPanelHeader::kCollapseButton:
        return m_collapseTip;
    case OptionPanelHeader::kDeleteButton:
        return m_deleteTip;
    case OptionPanelHeader::kDockButton:
        return m_floating ? m_dockTip : m_undockTip;
    default:
        return nullptr;
    }
}

void OptionPanel::UpdateHeaderTooltip(OptionPanelHeader::Button button)
{
    const wchar_t* text = TooltipText(button);
    if (text && m_collapseTooltip && m_header.Handle())
        UpdateTooltipText(m_collapseTooltip, m_header.Handle(), text);
}

void OptionPanel::Show(bool show)
{
    m_visible = show;
    if (m_window)
        ShowWindow(m_window, show ? SW_SHOWNA : SW_HIDE);
    if (m_floating && m_container.Handle())
        ShowWindow(m_container.Handle(), show ? SW_SHOWNA : SW_HIDE);
}

void OptionPanel::SetContentSize(int width, int height)
{
    int minWidth = m_container.MinWidth();
    int minHeight = m_container.MinHeight();
    if (width > 55)
        minWidth = width;
    if (height + kPanelMinimumSize > 55)
        minHeight = height + kPanelMinimumSize;
    m_container.SetMinimum(minWidth, minHeight);
}

int OptionPanel::GetHeight() const
{
    return m_collapsed ? m_headerHeight : m_headerHeight + m_contentHeight;
}

void OptionPanel::ShowContent(bool show)
{
    if (!m_window)
        return;
    HWND header = Item(m_panelId);
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == header)
            continue;
        const int id = GetDlgCtrlID(child);
        if (IsSkinned() && id)
            HideItem(id, !show);
        else
            ShowWindow(child, show ? SW_SHOWNA : SW_HIDE);
    }
}

void OptionPanel::EnableContent(bool enable)
{
    if (!m_window)
        return;
    HWND header = Item(m_panelId);
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (child != header)
            EnableWindow(child, enable ? TRUE : FALSE);
}

void OptionPanel::SetCollapsible(bool collapsible)
{
    m_collapsible = collapsible;
    if (!collapsible && m_collapsed)
        SetCollapsed(false);
}

int OptionPanel::FloatingClientHeight() const
{
    if (!m_floating || !m_container.Handle())
        return 0;
    RECT client = {};
    GetClientRect(m_container.Handle(), &client);
    return client.bottom - client.top;
}

void OptionPanel::SetCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    if (collapsed) {
        m_savedHeight = FloatingClientHeight();
        m_currentHeight = m_headerHeight;
    } else {
        m_currentHeight = m_savedHeight;
    }
    // Expanding with no height saved (the panel floated while collapsed) keeps the window's height.
    if (m_floating && m_container.Handle() && m_currentHeight > 0) {
        RECT client = {};
        GetClientRect(m_container.Handle(), &client);
        m_container.SetClientSize(client.right - client.left, m_currentHeight);
        m_container.SendCommand(1001);
    }
    m_collapsed = collapsed;
    m_header.Invalidate();
}

void OptionPanel::SetHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    m_header.Invalidate();
}

bool OptionPanel::Float(HWND host, int x, int y, int width, int height)
{
    if (m_floating)
        return true;
    if (m_window)
        DestroyWindow(m_window);
    m_floating = true;
    if (!m_container.Open(host, x, y, width, height)) {
        m_floating = false;
        return false;
    }
    return true;
}

void OptionPanel::EndFloating()
{
    if (!m_floating)
        return;
    m_container.Close();
    m_floating = false;
}

void OptionPanel::OnHeaderNotification(int code, uintptr_t wparam, intptr_t lparam)
{
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    switch (code) {
    case kPanelCollapse:
        // lparam 1: the panel was expanded and collapses (its host may confirm the state).
        if (m_collapsible)
            SetCollapsed(!m_collapsed);
        NotifyParent(code, static_cast<WPARAM>(m_panelId), m_collapsed ? 1 : 0);
        break;
    case kPanelDelete:
        NotifyParent(code, static_cast<WPARAM>(m_panelId), self);
        break;
    case kPanelValue:
        NotifyParent(code, static_cast<WPARAM>(m_panelId), lparam);
        break;
    case kPanelDragDocked:
        m_floatingPosition = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        NotifyParent(code, static_cast<WPARAM>(lparam), self);
        break;
    case kPanelDragFloating: {
        if (!m_container.Handle())
            break;
        RECT rect = {};
        GetWindowRect(m_container.Handle(), &rect);
        const int x = rect.left + GET_X_LPARAM(lparam);
        const int y = rect.top + GET_Y_LPARAM(lparam);
        SetWindowPos(m_container.Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        NotifyParent(code, static_cast<WPARAM>(MAKELPARAM(x, y)), self);
        break;
    }
    case kPanelDragState:
        if (m_floating)
            NotifyParent(code, wparam, self);
        break;
    case kPanelDrop:
    case kPanelDock:
        NotifyParent(code, wparam, self);
        break;
    case kPanelUndock: {
        RECT rect = {};
        if (m_window)
            GetWindowRect(m_window, &rect);
        m_floatingPosition = {(std::rand() % 100 + (rect.right - rect.left)) * 2, -(std::rand() % 20)};
        NotifyParent(code, static_cast<WPARAM>(lparam), self);
        break;
    }
    default:
        break;
    }
}
