#include "panels/effects/GlowPanel.h"

#include "panels/effects/EffectPanelRows.h"

#include <commctrl.h>

namespace {

constexpr EffectSliderRow kStrengthRow = {kGlowStrengthLabel,
                                          L"Strength:",
                                          kGlowStrengthSlider,
                                          0,
                                          100,
                                          L"Higher values extend the glow further from the edge"};

} // namespace

GlowPanel::GlowPanel(int panelId, const wchar_t* title, HWND notify)
        : OptionPanel(panelId, title, 0), m_swatch(EffectSwatchWidth(notify), EffectSwatchHeight(notify)),
          m_notify(notify)
{}

void GlowPanel::PrepareContent()
{
    CreateEffectSliderRow(*this, m_tooltips, kStrengthRow);
    // Every position change is a change of the size.
    MapSliderScroll(kGlowStrengthSlider, kGlowStrengthChanged, 0);
    CreateLabel(L"Glow Color", kGlowColourLabel);
    CreateButton(L"Glow Color", BS_OWNERDRAW | WS_TABSTOP, false, kGlowColourButton);
    if (m_swatch.IndexOf(kGlowColourButton) < 0) {
        m_swatch.AddToWindow(this, kGlowColourButton, nullptr, m_style.GetColour());
    } else {
        m_swatch.SetOwner(this);
        m_swatch.SetColour(kGlowColourButton, m_style.GetColour());
    }
    CreateItemTooltip(m_tooltips, kGlowColourButton, L"Click to change the glow color");
    ShowStyle();
    const int height = EffectPanelContentHeight(*this, 1, true);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kEffectPanelWidthUnits), height);
}

void GlowPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int left = x + DialogUnitsToPixelsX(kEffectMarginUnits);
    int top = y + DialogUnitsToPixelsY(kEffectMarginUnits);
    LayoutEffectSliderRow(*this, kStrengthRow, left, top, width - 2 * DialogUnitsToPixelsX(kEffectMarginUnits));
    const int button = DialogUnitsToPixelsY(kEffectSwatchUnits);
    MoveItem(kGlowColourLabel, left, top + (button - DialogUnitsToPixelsY(8)) / 2,
             DialogUnitsToPixelsX(kEffectLabelUnits), DialogUnitsToPixelsY(8));
    MoveItem(kGlowColourButton, left + DialogUnitsToPixelsX(kEffectLabelUnits + kEffectGapUnits), top,
             static_cast<int>(m_swatch.Width()), static_cast<int>(m_swatch.Height()));
}

void GlowPanel::LoadStyle(const GlowStyle* style)
{
    m_style = style ? *style : GlowStyle();
    ShowStyle();
}

void GlowPanel::ShowStyle()
{
    if (m_swatch.IndexOf(kGlowColourButton) >= 0)
        m_swatch.SetColour(kGlowColourButton, m_style.GetColour());
    if (m_window)
        SetSliderPos(kGlowStrengthSlider, static_cast<int>(m_style.size));
}

void GlowPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kGlowStrengthChanged:
        m_style.size = static_cast<float>(GetSliderPos(kGlowStrengthSlider));
        break;
    case kGlowColourButton: {
        if (!m_swatch.EditColour(kGlowColourButton, this))
            return;
        const LColor chosen = m_swatch.GetColour(kGlowColourButton);
        m_style.colour = chosen.colour;
        m_style.alpha = chosen.alpha;
        break;
    }
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
    SendEffectNotice(m_notify, kEffectNotifyApplied, static_cast<WPARAM>(PanelId()), 0);
}
