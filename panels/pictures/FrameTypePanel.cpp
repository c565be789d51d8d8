#include "panels/pictures/FrameTypePanel.h"

#include "foundation/settings/ProductFeatures.h"
#include "panels/selection/SelectionPanels.h"

namespace {

constexpr int kFramePanelWidthUnits = 172;
constexpr int kFrameMarginUnits = 7;
constexpr int kFrameGapUnits = 4;
constexpr int kFrameRadioUnits = 10;

} // namespace

FrameTypePanel::FrameTypePanel(HWND host)
        : OptionPanel(kFrameTypePanelId, L"Frame Type", IsFeatureMpifOn() ? 1 : 0), m_host(host)
{}

int FrameTypePanel::TextHeight() const
{
    return m_window ? MeasureTextHeight(500, L"Ly") : DialogUnitsToPixelsY(8);
}

void FrameTypePanel::PrepareContent()
{
    CreateGroupBox(L"Frame Type", kGroup);
    CreateRadioGroupStart(L"Wooden", kWooden);
    CreateRadioButton(L"Decorative", kDecorative);
    CheckStoredType();
    SetCollapsible(true);
    const int height = DialogUnitsToPixelsY(kFrameRadioUnits + 3 * kFrameGapUnits) + TextHeight();
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kFramePanelWidthUnits), height);
}

void FrameTypePanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int text = TextHeight();
    const int gap = DialogUnitsToPixelsY(kFrameGapUnits);
    const int radio = DialogUnitsToPixelsY(kFrameRadioUnits);
    MoveItem(kGroup, x, y + gap, width, text + 2 * gap + radio);
    const int row = y + gap + text + gap;
    const int margin = DialogUnitsToPixelsX(kFrameMarginUnits);
    const int between = DialogUnitsToPixelsX(kFrameGapUnits);
    const int each = (width - 2 * margin - between) / 2;
    MoveItem(kWooden, x + margin, row, each, radio);
    MoveItem(kDecorative, x + margin + each + between, row, each, radio);
}

void FrameTypePanel::CheckStoredType()
{
    if (!m_window)
        return;
    SetItemCheck(kWooden, m_frameType == 0);
    SetItemCheck(kDecorative, m_frameType == 1);
}

void FrameTypePanel::SetFrameType(int32_t type)
{
    if (type != 0 && type != 1)
        return;
    m_frameType = type;
    CheckStoredType();
}

void FrameTypePanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    if (id != kWooden && id != kDecorative) {
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
    const int32_t type = id == kWooden ? 0 : 1;
    if (type == m_frameType)
        return;
    m_frameType = type;
    SendPanelNotification(m_host, 2);
}
