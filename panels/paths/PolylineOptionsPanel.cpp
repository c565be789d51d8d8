#include "panels/paths/PolylineOptionsPanel.h"

#include "panels/paths/BezierOptionsPanel.h"
#include "tools/paths/PathToolKinds.h"
#include "tools/paths/PolylineTool.h"

namespace {

constexpr int kPolylinePanelMargin = 7;
constexpr int kPolylineRowHeight = 14;
constexpr int kPolylinePanelGap = 4;
constexpr int kPolylinePanelWidth = 172;

} // namespace

PolylineOptionsPanel::PolylineOptionsPanel(HWND notify)
        : OptionPanel(kPolylinePanelId, L"Poly Line Tool", 0), m_notify(notify)
{}

void PolylineOptionsPanel::Send(int code, WPARAM wparam, LPARAM lparam)
{
    if (m_notify)
        SendMessageW(m_notify, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

void PolylineOptionsPanel::PrepareContent()
{
    CreateRadioGroupStart(L"Draw", kPolylineDrawMode);
    CreateRadioButton(L"Add/Delete Points", kPolylineEditMode);
    CreatePushButton(L"Create Element", kPolylineCreateButton);
    CreatePushButton(L"Remove Points", kPolylineRemoveButton);
    CreateItemTooltip(m_tooltips, kPolylineCreateButton,
                      L"This creates a poly line element from the points that you have drawn");
    CreateItemTooltip(m_tooltips, kPolylineRemoveButton, L"This removes all the points that you have drawn");
    CreateItemTooltip(m_tooltips, kPolylineEditMode, L"Click a line to add a point, click a point to delete it");
    ApplyStates();
    const int height = DialogUnitsToPixelsY(2 * kPolylinePanelMargin + 2 * kPolylineRowHeight + kPolylinePanelGap);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kPolylinePanelWidth), height);
}

void PolylineOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = DialogUnitsToPixelsX(kPolylinePanelMargin);
    const int gap = DialogUnitsToPixelsX(kPolylinePanelGap);
    const int half = (width - 2 * margin - gap) / 2;
    const int row = DialogUnitsToPixelsY(kPolylineRowHeight);
    const int top = y + DialogUnitsToPixelsY(kPolylinePanelMargin);
    MoveItem(kPolylineDrawMode, x + margin, top, half, row);
    MoveItem(kPolylineEditMode, x + margin + half + gap, top, half, row);
    const int buttons = top + row + DialogUnitsToPixelsY(kPolylinePanelGap);
    MoveItem(kPolylineCreateButton, x + margin, buttons, half, row);
    MoveItem(kPolylineRemoveButton, x + margin + half + gap, buttons, half, row);
}

void PolylineOptionsPanel::ApplyStates()
{
    if (!m_window)
        return;
    SetItemCheck(kPolylineDrawMode, !m_insertMode);
    SetItemCheck(kPolylineEditMode, m_insertMode);
    EnableItem(kPolylineCreateButton, m_buttons.createEnabled);
    EnableItem(kPolylineRemoveButton, m_buttons.removeEnabled);
}

void PolylineOptionsPanel::ClearInsertMode()
{
    m_insertMode = false;
    ApplyStates();
}

void PolylineOptionsPanel::LoadFromTool(Tool* tool)
{
    if (!m_buttons.Load(tool))
        return;
    if (auto* polyline = dynamic_cast<PolylineTool*>(tool))
        polyline->SetInsertMode(m_insertMode);
    ApplyStates();
}

void PolylineOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kPolylineCreateButton:
        Send(kNotifyFinishPath, 0, reinterpret_cast<LPARAM>(kPathToolKinds[kPathKindPolyline]));
        return;
    case kPolylineRemoveButton:
        m_buttons.pendingRemove = true;
        Send(kNotifyReloadToolPanel, 0);
        return;
    case kPolylineDrawMode:
    case kPolylineEditMode: {
        const bool insert = LOWORD(wparam) == kPolylineEditMode;
        if (insert == m_insertMode)
            return;
        m_insertMode = insert;
        ApplyStates();
        Send(kNotifyReloadToolPanel, 0);
        return;
    }
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
