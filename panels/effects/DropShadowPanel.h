// DropShadowPanel ("Drop Shadow", panel 4027): the drop shadow of the selected element or of the next
// one. Five sliders (edge softness, size, horizontal and vertical offset, opacity) report the end of a
// drag; the colour button opens the colour picker without opacity. Every applied change sends the host
// notification 2 with the panel's identifier; the host's registry then writes the style into the element.
#pragma once

#include "document/records/EffectStyles.h"
#include "panels/ColourSwatch.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

constexpr int kDropShadowPanelIdentifier = 4027;
// Items: each slider follows its label.
constexpr int kShadowSoftnessLabel = 3000;
constexpr int kShadowSoftnessSlider = 3001;
constexpr int kShadowSizeLabel = 3002;
constexpr int kShadowSizeSlider = 3003;
constexpr int kShadowOffsetXLabel = 3004;
constexpr int kShadowOffsetXSlider = 3005;
constexpr int kShadowOffsetYLabel = 3006;
constexpr int kShadowOffsetYSlider = 3007;
constexpr int kShadowOpacityLabel = 3008;
constexpr int kShadowOpacitySlider = 3009;
constexpr int kShadowColourButton = 3010;
constexpr int kShadowColourLabel = 3011;
// Commands: the end of a drag of each slider.
constexpr int kShadowSoftnessChanged = 2000;
constexpr int kShadowSizeChanged = 2001;
constexpr int kShadowOffsetXChanged = 2002;
constexpr int kShadowOffsetYChanged = 2003;
constexpr int kShadowOpacityChanged = 2004;

// The shadow's alpha as a whole percent: alpha / 255 x 100, rounded half away from zero (191 gives 75).
int ShadowOpacityPercent(const ShadowStyle& style);

class DropShadowPanel : public OptionPanel, public ToolPanelAccess {
public:
    // notify: the window that receives the panel's notifications (the tool panel host).
    explicit DropShadowPanel(HWND notify);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // A copy of the style (the default without one) goes into the panel; the sliders and the colour
    // button (at full opacity) show it.
    void LoadStyle(const ShadowStyle* style);
    const ShadowStyle& Style() const { return m_style; }
    const ColourSwatch& Swatch() const { return m_swatch; }

    // ToolPanelAccess: the host loads and reads the panel through these.
    void LoadShadow(const ShadowStyle* style) override { LoadStyle(style); }
    const ShadowStyle* ShownShadow() const override { return &m_style; }

private:
    void ShowStyle();
    void Applied();

    ColourSwatch m_swatch;
    HWND m_notify;
    ShadowStyle m_style;
    HWND m_tooltips = nullptr;
};
