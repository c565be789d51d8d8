#include "panels/effects/DropShadowPanel.h"

#include "foundation/geometry/LNumeric.h"
#include "panels/common/PanelValueChecks.h"
#include "panels/effects/EffectPanelRows.h"

#include <commctrl.h>

namespace {

constexpr EffectSliderRow kShadowRows[] = {
        {kShadowSoftnessLabel, L"Edge Softness:", kShadowSoftnessSlider, 0, 100,
         L"Higher values give a blurrier edges to the shadow"},
        {kShadowSizeLabel, L"Shadow Size:", kShadowSizeSlider, -25, 25,
         L"Make the shadow larger or smaller than the element itself"},
        {kShadowOffsetXLabel, L"Horizontal Offset:", kShadowOffsetXSlider, -50, 50,
         L"Move the shadow to the left or right of the element"},
        {kShadowOffsetYLabel, L"Vertical Offset:", kShadowOffsetYSlider, -50, 50,
         L"Move the shadow above or below the element"},
        {kShadowOpacityLabel, L"Opacity:", kShadowOpacitySlider, 0, 100, L"Change the shadow opacity"},
};
constexpr int kShadowRowCount = static_cast<int>(sizeof(kShadowRows) / sizeof(kShadowRows[0]));
constexpr int kShadowCommands[] = {kShadowSoftnessChanged, kShadowSizeChanged, kShadowOffsetXChanged,
                                   kShadowOffsetYChanged, kShadowOpacityChanged};

// The colour entry shows the shadow's colour at full opacity.
LColor OpaqueShadowColour(const ShadowStyle& style)
{
    return LColor{style.colour, 255};
}

} // namespace

int ShadowOpacityPercent(const ShadowStyle& style)
{
    return static_cast<int>(RoundFloat(static_cast<float>(style.alpha) / 255.0f * 100.0f));
}

DropShadowPanel::DropShadowPanel(HWND notify)
        : OptionPanel(kDropShadowPanelIdentifier, L"Drop Shadow", 0),
          m_swatch(EffectSwatchWidth(notify), EffectSwatchHeight(notify)), m_notify(notify)
{}

void DropShadowPanel::PrepareContent()
{
    for (int i = 0; i < kShadowRowCount; ++i) {
        CreateEffectSliderRow(*this, m_tooltips, kShadowRows[i]);
        // Only the end of a drag is a change.
        MapSliderScroll(kShadowRows[i].sliderId, kShadowCommands[i], TB_ENDTRACK);
    }
    CreateLabel(L"Shadow Color", kShadowColourLabel);
    CreateButton(L"Shadow Color", BS_OWNERDRAW | WS_TABSTOP, false, kShadowColourButton);
    if (m_swatch.IndexOf(kShadowColourButton) < 0) {
        m_swatch.AddToWindow(this, kShadowColourButton, nullptr, OpaqueShadowColour(m_style));
    } else {
        // A window made again: the entry is drawn on the new button.
        m_swatch.SetOwner(this);
        m_swatch.SetColour(kShadowColourButton, OpaqueShadowColour(m_style));
    }
    CreateItemTooltip(m_tooltips, kShadowColourButton, L"Change the shadow color");
    ShowStyle();
    const int height = EffectPanelContentHeight(*this, kShadowRowCount, true);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kEffectPanelWidthUnits), height);
}

void DropShadowPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int left = x + DialogUnitsToPixelsX(kEffectMarginUnits);
    const int inner = width - 2 * DialogUnitsToPixelsX(kEffectMarginUnits);
    int top = y + DialogUnitsToPixelsY(kEffectMarginUnits);
    for (const EffectSliderRow& row : kShadowRows)
        LayoutEffectSliderRow(*this, row, left, top, inner);
    const int button = DialogUnitsToPixelsY(kEffectSwatchUnits);
    MoveItem(kShadowColourLabel, left, top + (button - DialogUnitsToPixelsY(8)) / 2,
             DialogUnitsToPixelsX(kEffectLabelUnits), DialogUnitsToPixelsY(8));
    MoveItem(kShadowColourButton, left + DialogUnitsToPixelsX(kEffectLabelUnits + kEffectGapUnits), top,
             static_cast<int>(m_swatch.Width()), static_cast<int>(m_swatch.Height()));
}

void DropShadowPanel::LoadStyle(const ShadowStyle* style)
{
    m_style = style ? *style : ShadowStyle();
    ShowStyle();
}

void DropShadowPanel::ShowStyle()
{
    if (m_swatch.IndexOf(kShadowColourButton) >= 0)
        m_swatch.SetColour(kShadowColourButton, OpaqueShadowColour(m_style));
    if (!m_window)
        return;
    SetSliderPos(kShadowSoftnessSlider, static_cast<int>(m_style.blur));
    SetSliderPos(kShadowSizeSlider, m_style.size);
    SetSliderPos(kShadowOffsetXSlider, m_style.offsetX);
    SetSliderPos(kShadowOffsetYSlider, m_style.offsetY);
    SetSliderPos(kShadowOpacitySlider, ShadowOpacityPercent(m_style));
}

void DropShadowPanel::Applied()
{
    SendEffectNotice(m_notify, kEffectNotifyApplied, static_cast<WPARAM>(PanelId()), 0);
}

void DropShadowPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kShadowSoftnessChanged: {
        const int position = GetSliderPos(kShadowSoftnessSlider);
        m_style.blur = position > 0 ? static_cast<uint32_t>(position) : 0u;
        break;
    }
    case kShadowSizeChanged:
        m_style.size = GetSliderPos(kShadowSizeSlider);
        break;
    case kShadowOffsetXChanged:
        m_style.offsetX = GetSliderPos(kShadowOffsetXSlider);
        break;
    case kShadowOffsetYChanged:
        m_style.offsetY = GetSliderPos(kShadowOffsetYSlider);
        break;
    case kShadowOpacityChanged: {
        const int position = GetSliderPos(kShadowOpacitySlider);
        if (position < 0 || position > 100)
            return;
        m_style.alpha = PercentToAlpha(position);
        break;
    }
    case kShadowColourButton: {
        // The picker works on the colour at full opacity; the shadow keeps its own alpha.
        if (!m_swatch.EditOpaqueColour(this))
            return;
        m_style.colour = m_swatch.GetColour(kShadowColourButton).colour;
        break;
    }
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
    Applied();
}
