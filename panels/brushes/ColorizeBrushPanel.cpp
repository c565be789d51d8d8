#include "panels/brushes/ColorizeBrushPanel.h"

#include "editor/canvas/CanvasBrushRecord.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

const wchar_t* const kLabels[] = {L"Size:", L"Hardness:", L"Strength:"};

// The strength percent an alpha shows.
int StrengthPercent(uint8_t alpha)
{
    return static_cast<int>(std::lround(alpha * 0.003921569 * 100.0));
}

} // namespace

ColorizeBrushPanel::ColorizeBrushPanel(HWND notify)
        : BrushOptionPanel(kColorizePanelId, L"Colorize Brush Panel", notify)
{}

bool ColorizeBrushPanel::BuildBrushRecord(CanvasBrushRecord& out) const
{
    out.useAlternateImage = m_mode == 1;
    out.size = static_cast<float>(m_size);
    out.sharpness = m_hardness;
    out.opacity = m_strength;
    return true;
}

void ColorizeBrushPanel::PrepareContent()
{
    const struct {
        int label, slider, value, moved, ended, maximum;
    } rows[] = {
            {kColorizeSizeLabel, kColorizeSizeSlider, kColorizeSizeValue, kColorizeSizeMoved, kColorizeSizeEnded, 200},
            {kColorizeHardnessLabel, kColorizeHardnessSlider, kColorizeHardnessValue, kColorizeHardnessMoved,
             kColorizeHardnessEnded, 100},
            {kColorizeStrengthLabel, kColorizeStrengthSlider, kColorizeStrengthValue, kColorizeStrengthMoved,
             kColorizeStrengthEnded, 100},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CreateLabel(kLabels[i], rows[i].label);
        CreateSlider(rows[i].slider);
        SetSliderRange(rows[i].slider, 0, rows[i].maximum);
        MapSliderScroll(rows[i].slider, rows[i].moved, 0);
        MapSliderScroll(rows[i].slider, rows[i].ended, TB_ENDTRACK);
        CreateLabel(L"", rows[i].value);
    }
    CreatePushButton(L"Colorize", kColorizeModeButton);
    CreatePushButton(L"Erase", kColorizeEraseButton);
    m_updating = 1;
    SetSliderPos(kColorizeSizeSlider, m_size);
    SetSliderPos(kColorizeHardnessSlider, m_hardness);
    SetSliderPos(kColorizeStrengthSlider, StrengthPercent(m_strength));
    m_updating = 0;
    ShowValues();
    EnableItem(kColorizeModeButton, m_mode != 0);
    EnableItem(kColorizeEraseButton, m_mode == 0);
    const int rowsHeight = 4 * RowPixels() + 3 * GapPixels();
    SetContentPixels(2 * DialogUnitsToPixelsY(kMarginUnits) + rowsHeight);
}

void ColorizeBrushPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = MarginPixels();
    const int gap = DialogUnitsToPixelsX(kGapUnits);
    const int label = WidestText(kLabels, 3);
    const int value = GetTextWidthInWindowFont(m_window, L"888");
    const int row = RowPixels();
    int top = y + DialogUnitsToPixelsY(kMarginUnits);
    const int sliderX = x + margin + label + gap;
    const int sliderWidth = width - 2 * margin - label - value - 2 * gap;
    const int ids[][3] = {{kColorizeSizeLabel, kColorizeSizeSlider, kColorizeSizeValue},
                          {kColorizeHardnessLabel, kColorizeHardnessSlider, kColorizeHardnessValue},
                          {kColorizeStrengthLabel, kColorizeStrengthSlider, kColorizeStrengthValue}};
    for (const auto& ids3 : ids) {
        MoveItem(ids3[0], x + margin, top, label, row);
        MoveItem(ids3[1], sliderX, top, sliderWidth > 0 ? sliderWidth : 1, row);
        MoveItem(ids3[2], sliderX + sliderWidth + gap, top, value, row);
        top += row + GapPixels();
    }
    const int half = (width - 2 * margin - gap) / 2;
    MoveItem(kColorizeModeButton, x + margin, top, half, row);
    MoveItem(kColorizeEraseButton, x + margin + half + gap, top, half, row);
}

void ColorizeBrushPanel::ShowValues()
{
    if (!m_window)
        return;
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", m_size);
    SetItemText(kColorizeSizeValue, text);
    std::swprintf(text, 16, L"%d", m_hardness);
    SetItemText(kColorizeHardnessValue, text);
    std::swprintf(text, 16, L"%d", StrengthPercent(m_strength));
    SetItemText(kColorizeStrengthValue, text);
}

bool ColorizeBrushPanel::TakeSlider(int sliderId)
{
    if (!m_window)
        return false;
    const int position = GetSliderPos(sliderId);
    switch (sliderId) {
    case kColorizeSizeSlider:
        m_size = position;
        break;
    case kColorizeHardnessSlider:
        m_hardness = position;
        break;
    case kColorizeStrengthSlider:
        // The strength's alpha is cut toward zero: 50 % keeps 127.
        m_strength = static_cast<uint8_t>(position * 0.01 * 255.0);
        break;
    default:
        return false;
    }
    ShowValues();
    return true;
}

void ColorizeBrushPanel::SetMode(uint8_t mode)
{
    m_mode = mode;
    if (m_window) {
        EnableItem(kColorizeModeButton, mode != 0);
        EnableItem(kColorizeEraseButton, mode == 0);
    }
    Send(kNotifyColorizeSettings);
}

void ColorizeBrushPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kColorizeSizeMoved:
    case kColorizeHardnessMoved:
    case kColorizeStrengthMoved:
        if (!m_updating)
            TakeSlider(kColorizeSizeSlider + (id - kColorizeSizeMoved));
        return;
    case kColorizeSizeEnded:
    case kColorizeHardnessEnded:
    case kColorizeStrengthEnded:
        if (!m_updating && TakeSlider(kColorizeSizeSlider + (id - kColorizeSizeEnded)))
            Send(kNotifyColorizeSettings);
        return;
    case kColorizeModeButton:
        SetMode(0);
        return;
    case kColorizeEraseButton:
        SetMode(1);
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
