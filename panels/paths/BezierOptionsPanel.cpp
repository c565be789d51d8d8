#include "panels/paths/BezierOptionsPanel.h"

#include "document/pathtools/BezierTool.h"

#include <cwchar>

namespace {

struct KindEntry {
    const wchar_t* text;
    const wchar_t* key;
};
constexpr KindEntry kKinds[] = {{L"Pencil", L"pencil"}, {L"Pen", L"pen"},       {L"Marker", L"marker"},
                                {L"Brush", L"brush"},   {L"Crayon", L"crayon"}, {L"Spray Paint", L"spray"}};
constexpr int kKindCount = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));

// Dialog units of the layout.
constexpr int kMargin = 7;
constexpr int kComboHeight = 12;
constexpr int kButtonHeight = 14;
constexpr int kGap = 4;
constexpr int kContentWidth = 172;

} // namespace

BezierOptionsPanel::BezierOptionsPanel(HWND notify) : OptionPanel(kBezierPanelId, L"Bezier Tool", 0), m_notify(notify)
{}

void BezierOptionsPanel::Send(int code, WPARAM wparam)
{
    if (m_notify)
        SendMessageW(m_notify, WM_APP_NOTIFY_BASE + code, wparam, 0);
}

const wchar_t* BezierOptionsPanel::GetChosenKey() const
{
    return kKinds[m_index >= 0 && m_index < kKindCount ? m_index : 0].key;
}

void BezierOptionsPanel::ChooseKind(int index)
{
    if (index >= 0 && index < kKindCount)
        m_index = index;
}

void BezierOptionsPanel::PrepareContent()
{
    CreateComboBox(kBezierKindCombo);
    for (const KindEntry& kind : kKinds)
        AddComboStringWithData(kBezierKindCombo, kind.text, reinterpret_cast<LPARAM>(kind.key));
    SetComboSel(kBezierKindCombo, m_index);
    CreatePushButton(L"Create Element", kBezierCreateButton);
    CreatePushButton(L"Remove Points", kBezierRemoveButton);
    ApplyButtonStates();
    CreateItemTooltip(m_tooltips, kBezierKindCombo, L"Select which type of drawing element you want to create");
    CreateItemTooltip(m_tooltips, kBezierCreateButton,
                      L"This creates an element, of the selected type, using the points that you have drawn");
    CreateItemTooltip(m_tooltips, kBezierRemoveButton, L"This removes all the points that you have drawn");
    MapItemNotification(kBezierKindCombo, kBezierKindChanged, CBN_SELCHANGE);
    const int height = DialogUnitsToPixelsY(2 * kMargin + kComboHeight + kButtonHeight);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kContentWidth), height);
}

void BezierOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = DialogUnitsToPixelsX(kMargin);
    const int top = y + DialogUnitsToPixelsY(kMargin);
    MoveComboItem(kBezierKindCombo, x + margin, top, width - 2 * margin, DialogUnitsToPixelsY(kComboHeight));
    const int gap = DialogUnitsToPixelsX(kGap);
    const int buttonWidth = (width - 2 * margin - gap) / 2;
    const int buttonTop = top + DialogUnitsToPixelsY(kComboHeight + kGap);
    const int buttonHeight = DialogUnitsToPixelsY(kButtonHeight);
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
        Send(kNotifyFinishPath, reinterpret_cast<WPARAM>(GetChosenKey()));
        return;
    case kBezierRemoveButton:
        m_buttons.pendingRemove = true;
        Send(kNotifyReloadToolPanel, 0);
        return;
    case kBezierKindChanged: {
        if (m_window)
            ChooseKind(GetComboSel(kBezierKindCombo));
        Send(kNotifyFillSwatchFollows, std::wcscmp(GetChosenKey(), L"pen") == 0 ? 1 : 0);
        return;
    }
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
