#include "panels/pictures/SketchEffectPanel.h"

#include "panels/selection/SelectionPanels.h"

#include <commctrl.h>
#include <cwchar>

namespace {

constexpr int kSketchPanelWidthUnits = 172;
constexpr int kSketchMarginUnits = 7;
constexpr int kSketchGapUnits = 4;
constexpr int kSketchRowUnits = 15;

} // namespace

SketchEffectPanel::SketchEffectPanel(HWND host) : OptionPanel(kSketchEffectPanelId, L"Sketch Effect", 0), m_host(host)
{}

SketchEffectPanel::~SketchEffectPanel()
{
    if (m_tooltips)
        DestroyWindow(m_tooltips);
}

void SketchEffectPanel::PrepareContent()
{
    CreateLabel(L"Brightness :", kLabel);
    CreateSliderEx(TBS_HORZ | TBS_NOTICKS | TBS_FIXEDLENGTH | TBS_TOOLTIPS, kSlider);
    SetSliderRange(kSlider, kMinimum, kMaximum);
    SetSliderPos(kSlider, m_settings.strength);
    CreateLabel(L"", kValueLabel);
    UpdateBrightnessLabel(m_settings.strength);
    CreateItemTooltip(m_tooltips, kSlider, L"The higher the value the lighter the shading of sketch strokes");
    const int height = DialogUnitsToPixelsY(kSketchRowUnits + 2 * kSketchMarginUnits);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kSketchPanelWidthUnits), height);
    MapSliderScroll(kSlider, kDragEnded, TB_ENDTRACK);
    MapSliderScroll(kSlider, kThumbMoved, 0);
}

void SketchEffectPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int label = GetItemTextWidth(kLabel);
    const int value = GetTextWidthInWindowFont(m_window, L"-888");
    const int margin = DialogUnitsToPixelsX(kSketchMarginUnits);
    const int gap = DialogUnitsToPixelsX(kSketchGapUnits);
    const int top = y + DialogUnitsToPixelsY(kSketchMarginUnits);
    const int row = DialogUnitsToPixelsY(kSketchRowUnits);
    const int slider = width - (2 * gap + 2 * margin + label + value);
    MoveItem(kLabel, x + margin, top, label, row);
    MoveItem(kSlider, x + margin + label + gap, top, slider, row);
    MoveItem(kValueLabel, x + margin + label + gap + slider + gap, top, value, row);
}

void SketchEffectPanel::UpdateBrightnessLabel(int value)
{
    if (!m_window)
        return;
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", value);
    SetItemText(kValueLabel, text);
}

void SketchEffectPanel::SetBrightness(int32_t value)
{
    m_settings.strength = value;
    if (m_window)
        SetSliderPos(kSlider, value);
    UpdateBrightnessLabel(value);
}

void SketchEffectPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kThumbMoved:
        UpdateBrightnessLabel(GetSliderPos(kSlider));
        return;
    case kDragEnded: {
        const int position = GetSliderPos(kSlider);
        UpdateBrightnessLabel(position);
        m_settings.strength = position;
        SendPanelNotification(m_host, 2, kSketchEffectPanelId);
        return;
    }
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
