#include "panels/effects/BevelEmbossPanel.h"

#include "foundation/geometry/LNumeric.h"
#include "panels/effects/EffectPanelRows.h"

#include <commctrl.h>

namespace {

constexpr EffectSliderRow kBevelRow = {kBevelSizeLabel,
                                       L"Size:",
                                       kBevelSizeSlider,
                                       0,
                                       100,
                                       L"Larger values give a more pronounced bevel/embossed look"};

} // namespace

BevelEmbossPanel::~BevelEmbossPanel()
{
    if (m_held && IsWindow(m_held))
        DestroyWindow(m_held);
    m_held = nullptr;
}

void BevelEmbossPanel::LoadSize(const float* value)
{
    m_size = value ? *value : 2.0f;
    if (m_window)
        SetSliderPos(kBevelSizeSlider, static_cast<int>(RoundFloat(m_size * 10.0f)));
}

void BevelEmbossPanel::PrepareContent()
{
    CreateEffectSliderRow(*this, m_tooltips, kBevelRow);
    MapSliderScroll(kBevelSizeSlider, kBevelSizeMoving, 0);
    MapSliderScroll(kBevelSizeSlider, kBevelSizeReleased, TB_ENDTRACK);
    SetSliderPos(kBevelSizeSlider, static_cast<int>(RoundFloat(m_size * 10.0f)));
    const int height = EffectPanelContentHeight(*this, 1, false);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kEffectPanelWidthUnits), height);
}

void BevelEmbossPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = DialogUnitsToPixelsX(kEffectMarginUnits);
    int top = y + DialogUnitsToPixelsY(kEffectMarginUnits);
    LayoutEffectSliderRow(*this, kBevelRow, x + margin, top, width - 2 * margin);
}

void BevelEmbossPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kBevelSizeMoving:
        m_size = static_cast<float>(GetSliderPos(kBevelSizeSlider)) * 0.1f;
        SendEffectNotice(m_notify, kEffectNotifyBevelDragging, 0, 0);
        return;
    case kBevelSizeReleased:
        m_size = static_cast<float>(GetSliderPos(kBevelSizeSlider)) * 0.1f;
        SendEffectNotice(m_notify, kEffectNotifyApplied, static_cast<WPARAM>(PanelId()), 0);
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
