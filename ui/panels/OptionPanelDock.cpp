#include "ui/panels/OptionPanelDock.h"

namespace {

constexpr int kDockNotifications[] = {kPanelCollapse,     kPanelDelete, kPanelDragDocked, kPanelDragState, kPanelDrop,
                                      kPanelDragFloating, 114,          kPanelDock,       kPanelUndock};

} // namespace

void OptionPanelDock::OnInitDialog()
{
    for (int code : kDockNotifications)
        AddAppMessageHandler(code, OnPanelNotification, reinterpret_cast<uintptr_t>(this));
    CreatePushButton(L"Restore", kDockRestoreButton);
}

void OptionPanelDock::OnDestroy()
{
    for (OptionPanel* panel = m_first; panel; panel = panel->NextPanel())
        if (panel->Handle() && GetParent(panel->Handle()) == m_window)
            DestroyWindow(panel->Handle());
}

INT_PTR OptionPanelDock::OnPanelNotification(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* dock = reinterpret_cast<OptionPanelDock*>(data->context);
    const int code = static_cast<int>(data->key);
    if (code == kPanelCollapse) {
        if (dock->m_singleExpansion && !params->lparam) // a panel that expanded
            dock->ExpandOnly(static_cast<int>(params->wparam), false);
        dock->Relayout();
    }
    // The host decides what deleting, dragging and docking mean.
    dock->NotifyParent(code, params->wparam, params->lparam);
    return 1;
}

void OptionPanelDock::AppendPanel(OptionPanel* panel)
{
    if (!panel)
        return;
    panel->SetNextPanel(nullptr);
    if (!m_first) {
        m_first = panel;
        return;
    }
    OptionPanel* last = m_first;
    while (last->NextPanel())
        last = last->NextPanel();
    last->SetNextPanel(panel);
}

OptionPanel* OptionPanelDock::FindPanel(int panelId) const
{
    for (OptionPanel* panel = m_first; panel; panel = panel->NextPanel())
        if (panel->PanelId() == panelId)
            return panel;
    return nullptr;
}

bool OptionPanelDock::IsEmpty() const
{
    for (const OptionPanel* panel = m_first; panel; panel = panel->NextPanel())
        if (IsDocked(panel))
            return false;
    return true;
}

void OptionPanelDock::UpdateContentSize()
{
    int height = 0;
    for (const OptionPanel* panel = m_first; panel; panel = panel->NextPanel())
        if (IsDocked(panel))
            height += panel->GetHeight();
    LChildDialog::SetContentSize(GetClientWidth(), height);
}

void OptionPanelDock::Layout(int x, int y, int width, int height)
{
    if (!m_window)
        return;
    int top = y;
    for (OptionPanel* panel = m_first; panel; panel = panel->NextPanel()) {
        if (!IsDocked(panel) || !panel->Handle())
            continue;
        MoveWindow(panel->Handle(), x, top, width, panel->GetHeight(), TRUE);
        top += panel->GetHeight();
    }
    const bool empty = IsEmpty();
    if (empty)
        MoveItem(kDockRestoreButton, x, height / 2 - DialogUnitsToPixelsY(7), width, DialogUnitsToPixelsY(14));
    HideItem(kDockRestoreButton, !empty);
}

void OptionPanelDock::Relayout()
{
    UpdateContentSize();
    ApplyScroll();
}

void OptionPanelDock::OnCommand(WPARAM wparam, int)
{
    if (LOWORD(wparam) != kDockRestoreButton)
        return;
    for (OptionPanel* panel = m_first; panel; panel = panel->NextPanel()) {
        if (!panel->IsFloating())
            continue;
        panel->EndFloating();
        if (panel->Create(m_window))
            panel->EnsureContent();
    }
    NotifyParent(kDockRestored, 0, 0);
    Relayout();
}

void OptionPanelDock::ExpandOnly(int panelId, bool)
{
    OptionPanel* chosen = FindPanel(panelId);
    if (!chosen)
        return;
    bool onlyOne = !chosen->IsCollapsed();
    for (OptionPanel* panel = m_first; panel && onlyOne; panel = panel->NextPanel())
        if (panel != chosen && !panel->IsCollapsed())
            onlyOne = false;
    if (onlyOne)
        return;
    for (OptionPanel* panel = m_first; panel; panel = panel->NextPanel()) {
        if (panel == chosen)
            continue;
        panel->SetCollapsed(true);
        panel->ShowContent(false);
        panel->Header().Invalidate();
    }
    chosen->SetCollapsed(false);
    chosen->ShowContent(true);
    chosen->Header().Invalidate();
    Relayout();
}

void OptionPanelDock::SetPanelExpanded(int panelId, bool expanded)
{
    OptionPanel* chosen = FindPanel(panelId);
    if (!chosen)
        return;
    for (OptionPanel* panel = m_first; panel; panel = panel->NextPanel()) {
        if (panel == chosen)
            continue;
        if (!m_noHighlight && panel->IsHighlighted())
            panel->SetHighlighted(false);
        if (m_singleExpansion && expanded && !panel->IsCollapsed()) {
            panel->SetCollapsed(true);
            panel->EnableContent(false);
        }
    }
    if (!m_noHighlight)
        chosen->SetHighlighted(true);
    chosen->SetCollapsed(!expanded);
    chosen->EnableContent(expanded);
    Relayout();
}
