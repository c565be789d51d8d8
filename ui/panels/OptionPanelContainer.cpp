#include "ui/panels/OptionPanelContainer.h"

#include "ui/dialogs/DialogTemplate.h"
#include "ui/panels/OptionPanel.h"

namespace {

constexpr int kGripId = 1001;
constexpr int kRelayoutCommand = 1001;
constexpr int kResizeEndCommand = 1002;
constexpr int kForwardedNotifications[] = {kPanelDragState, kPanelDrop, kPanelDragFloating,
                                           kPanelDelete,    kPanelDock, kPanelUndock};

} // namespace

OptionPanelContainer::OptionPanelContainer(OptionPanel* panel)
        : m_panel(panel), m_sink(this), m_grip(this, kPanelMinimumSize, kPanelMinimumSize)
{}

OptionPanelContainer::~OptionPanelContainer()
{
    Close();
}

bool OptionPanelContainer::Open(HWND host, int x, int y, int width, int height)
{
    if (m_window)
        return true;
    m_host = host;
    DialogTemplateRequest request;
    request.style = WS_POPUP | WS_CLIPCHILDREN | WS_BORDER;
    LDialogTemplate block;
    if (!block.Build(request))
        return false;
    HWND window = block.CreateModeless(host, StaticDialogProc, reinterpret_cast<LPARAM>(this));
    if (!window)
        return false;
    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SendCommand(kRelayoutCommand);
    ShowWindow(window, SW_SHOWNA);
    return true;
}

void OptionPanelContainer::Close()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    m_window = nullptr;
}

void OptionPanelContainer::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kGripId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_grip.AttachToDialogItem(this, kGripId);
    if (m_panel && m_panel->Create(m_window))
        m_panel->EnsureContent();
    for (int code : kForwardedNotifications)
        AddAppMessageHandler(code, OnPanelNotification, reinterpret_cast<uintptr_t>(this));
}

void OptionPanelContainer::OnDestroy()
{
    ClearMessageHandlers();
}

INT_PTR OptionPanelContainer::OnPanelNotification(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* container = reinterpret_cast<OptionPanelContainer*>(data->context);
    container->m_sink.Notify(static_cast<int>(data->key), params->wparam, params->lparam);
    return 1;
}

void OptionPanelContainer::Sink::Notify(int code, uintptr_t wparam, intptr_t lparam)
{
    if (m_owner->m_host)
        SendMessageW(m_owner->m_host, WM_APP_NOTIFY_BASE + static_cast<UINT>(code), wparam, lparam);
    if (code == kPanelDragState && m_owner->m_window)
        SetWindowPos(m_owner->m_window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void OptionPanelContainer::Layout(int x, int y, int width, int height)
{
    if (!m_window)
        return;
    if (m_panel && m_panel->Handle())
        MoveWindow(m_panel->Handle(), x, y, width, height - kPanelGripStrip > 0 ? height - kPanelGripStrip : 0, TRUE);
    MoveItem(kGripId, 0, height - kPanelGripStrip, width, kPanelGripStrip);
}

void OptionPanelContainer::OnCommand(WPARAM wparam, int)
{
    switch (LOWORD(wparam)) {
    case kRelayoutCommand: {
        const SIZE size = GetClientSize();
        Layout(0, 0, size.cx, size.cy);
        break;
    }
    case kResizeEndCommand: {
        RECT rect = {};
        GetWindowRect(m_window, &rect);
        if (m_host)
            SendMessageW(m_host, WM_APP_PANEL_RESIZED, 0, reinterpret_cast<LPARAM>(&rect));
        break;
    }
    default:
        break;
    }
}
