#include "panels/shapes/RectangleOptionsPanel.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace {

// label, field per size row; stroke slider; blend row; commands: size, stroke left, slider moved / ended.
constexpr ShapePanelItems kRectangleItems = {3005, 3006, 3008, 3009, 3011, 3014, 3015, 1004, 1004, 1002, 1005, 1006};
constexpr int kRectangleMaximumRadius = 500;

} // namespace

RectangleOptionsPanel::RectangleOptionsPanel(int panelId, ColourPanelAccess* colour, HWND host)
        : ShapePanel(panelId, panelId == kRoundedRectanglePanelId ? L"Rounded Rectangle Options" : L"Rectangle Options",
                     kRectangleItems, colour, host),
          m_minimumRadius(panelId == kRoundedRectanglePanelId ? 5 : 0),
          m_cornerRadius(panelId == kRoundedRectanglePanelId ? 5.0f : RectangleProperties().cornerRadius)
{}

RectangleProperties& RectangleOptionsPanel::GetProperties(RectangleProperties& out,
                                                          const RectangleProperties* base) const
{
    if (base) {
        out = *base;
        CopyChangedValue(out);
        return out;
    }
    out = RectangleProperties();
    FillNewRecord(out);
    out.cornerRadius = m_cornerRadius;
    return out;
}

void RectangleOptionsPanel::CopyChangedValue(RectangleProperties& out) const
{
    const int command = m_lastCommand;
    if (command == kCornerSliderEnded || command == kCornerSliderMoved || command == kCornerSpinTyped)
        out.cornerRadius = m_cornerRadius;
    else
        CopySharedChange(out);
}

void RectangleOptionsPanel::LoadProperties(const RectangleProperties& record)
{
    LoadShared(record.strokeWidth, record.blendMode, record.bounds);
    m_cornerRadius = std::max(static_cast<float>(m_minimumRadius), record.cornerRadius);
    ShowRadius();
}

void RectangleOptionsPanel::ShowRadius()
{
    const int radius = static_cast<int>(m_cornerRadius);
    SetSliderGuarded(kCornerSlider, radius);
    if (Handle() && Item(kCornerSpin))
        SetSpinGuarded(kCornerSpin, radius);
}

void RectangleOptionsPanel::CreateExtraRow()
{
    CreateLabel(L"Rounded Corners:", kCornerLabel);
    CreateSlider(kCornerSlider);
    SetSliderRange(kCornerSlider, m_minimumRadius, kRectangleMaximumRadius);
    MapSliderScroll(kCornerSlider, kCornerSliderMoved, 0);
    MapSliderScroll(kCornerSlider, kCornerSliderEnded, TB_ENDTRACK);
    ShowRadius();
}

void RectangleOptionsPanel::CreateExtraSliders()
{
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, kCornerSpin);
    SetupSpinControl(kCornerSpin, m_minimumRadius, kRectangleMaximumRadius);
    MapEditChange(kCornerSpin + 1, kCornerSpinTyped);
    ShowRadius();
}

void RectangleOptionsPanel::LayoutExtraRow(int x, int& y, int width)
{
    const int labelWidth = LabelColumnWidth();
    const int spinWidth = DialogUnitsToPixelsX(32);
    const int row = DialogY(15);
    MoveItem(kCornerLabel, x, y, labelWidth, DialogY(12) + 2);
    const int sliderWidth = std::max(0, width - labelWidth - (m_sliderLayout ? spinWidth : 0));
    MoveItem(kCornerSlider, x + labelWidth, y, sliderWidth, row);
    if (m_sliderLayout)
        MoveSpinEdit(kCornerSpin, x + width - spinWidth, y, spinWidth);
    y += row + DialogY(4);
}

int RectangleOptionsPanel::ExtraRowsHeight() const
{
    return DialogY(15) + DialogY(4);
}

int RectangleOptionsPanel::BaseContentHeight() const
{
    int height = 2 * DialogY(7) + DialogY(15) + 3 * (DialogY(12) + DialogY(4));
    if (m_sliderLayout)
        height += 2 * DialogY(15);
    return height;
}

bool RectangleOptionsPanel::OnExtraCommand(int command)
{
    switch (command) {
    case kCornerSliderEnded:
    case kCornerSliderMoved:
        if (m_updating)
            return true;
        m_cornerRadius = static_cast<float>(GetSliderPos(kCornerSlider));
        if (m_sliderLayout)
            SetSpinGuarded(kCornerSpin, static_cast<int>(m_cornerRadius));
        m_lastCommand = command;
        Send(kShapeNotifyApplied);
        Send(kShapeNotifySettingsChanged);
        return true;
    case kCornerSpinTyped: {
        if (m_updating)
            return true;
        const int typed = GetSpinEditValue(kCornerSpin);
        if (typed < m_minimumRadius || typed > kRectangleMaximumRadius) {
            SetSpinGuarded(kCornerSpin, static_cast<int>(m_cornerRadius));
            return true;
        }
        m_cornerRadius = static_cast<float>(typed);
        SetSliderGuarded(kCornerSlider, typed);
        m_lastCommand = command;
        Send(kShapeNotifyApplied);
        Send(kShapeNotifySettingsChanged);
        return true;
    }
    default:
        return false;
    }
}
