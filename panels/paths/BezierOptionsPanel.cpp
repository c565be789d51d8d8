#include "panels/paths/BezierOptionsPanel.h"

#include "document/pathtools/BezierTool.h"
#include "tools/paths/PathToolKinds.h"

namespace {

// The list's texts; the keys are the path tools' kind texts in the same order.
constexpr const wchar_t* kBezierKindTexts[] = {L"Pencil", L"Pen", L"Marker", L"Brush", L"Crayon", L"Spray Paint"};
constexpr int kBezierKindCount = static_cast<int>(sizeof(kBezierKindTexts) / sizeof(kBezierKindTexts[0]));

// Dialog units of the layout.
constexpr int kBezierPanelMargin = 7;
constexpr int kBezierComboHeight = 12;
constexpr int kBezierButtonHeight = 14;
constexpr int kBezierPanelGap = 4;
constexpr int kBezierPanelWidth = 172;

} // namespace

BezierOptionsPanel::BezierOptionsPanel(HWND notify) : OptionPanel(kBezierPanelId, L"Bezier Tool", 0), m_notify(notify)
{}

void BezierOptionsPanel::Send(int code, WPARAM wparam, LPARAM lparam)
{
    if (m_notify)
        SendMessageW(m_notify, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

const wchar_t* BezierOptionsPanel::GetChosenKey() const
{
    return kPathToolKinds[m_index >= 0 && m_index < kBezierKindCount ? m_index : 0];
}

void BezierOptionsPanel::ChooseKind(int index)
{
    if (index >= 0 && index < kBezierKindCount)
        m_index = index;
}

void BezierOptionsPanel::PrepareContent()
{
    CreateComboBox(kBezierKindCombo);
    for (int i = 0; i < kBezierKindCount; ++i)
        AddComboStringWithData(kBezierKindCombo, kBezierKindTexts[i], reinterpret_cast<LPARAM>(kPathToolKinds[i]));
    SetComboSel(kBezierKindCombo, m_index);
    CreatePushButton(L"Create Element", kBezierCreateButton);
    CreatePushButton(L"Remove Points", kBezierRemoveButton);
    ApplyButtonStates();
    CreateItemTooltip(m_tooltips, kBezierKindCombo, L"Select which type of drawing element you want to create");
    CreateItemTooltip(m_tooltips, kBezierCreateButton,
                      L"This creates an element, of the selected type, using the points that you have drawn");
    CreateItemTooltip(m_tooltips, kBezierRemoveButton, L"This removes all the points that you have drawn");
    MapItemNotification(kBezierKindCombo, kBezierKindChanged, CBN_SELCHANGE);
    const int height = DialogUnitsToPixelsY(2 * kBezierPanelMargin + kBezierComboHeight + kBezierButtonHeight);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kBezierPanelWidth), height);
}

void BezierOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = DialogUnitsToPixelsX(kBezierPanelMargin);
    const int top = y + DialogUnitsToPixelsY(kBezierPanelMargin);
    MoveComboItem(kBezierKindCombo, x + margin, top, width - 2 * margin, DialogUnitsToPixelsY(kBezierComboHeight));
    const int gap = DialogUnitsToPixelsX(kBezierPanelGap);
    const int buttonWidth = (width - 2 * margin - gap) / 2;
    const int buttonTop = top + DialogUnitsToPixelsY(kBezierComboHeight + kBezierPanelGap);
    const int buttonHeight = DialogUnitsToPixelsY(kBezierButtonHeight);
    MoveItem(kBezierCreateButton, x + margin, buttonTop, buttonWidth, buttonHeight);
    MoveItem(kBezierRemoveButton, x + margin + buttonWidth + gap, buttonTop, buttonWidth, buttonHeight);
}

void BezierOptionsPanel::ApplyButtonStates()
{
    if (!m_window)
        return;
    EnableItem(kBezierCreateButton, m_buttons.createEnabled);
    EnableItem(kBezierRemoveButton, m_buttons.removeEnabled);
}

void BezierOptionsPanel::LoadFromTool(Tool* tool)
{
    if (m_buttons.Load(tool))
        ApplyButtonStates();
}

void BezierOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kBezierCreateButton:
        Send(kNotifyFinishPath, 0, reinterpret_cast<LPARAM>(GetChosenKey()));
        return;
    case kBezierRemoveButton:
        m_buttons.pendingRemove = true;
        Send(kNotifyReloadToolPanel, 0);
        return;
    case kBezierKindChanged: {
        if (m_window)
            ChooseKind(GetComboSel(kBezierKindCombo));
        Send(kNotifyFillSwatchFollows, GetChosenKey() == kPathToolKinds[kPathKindPen] ? 1 : 0);
        return;
    }
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
