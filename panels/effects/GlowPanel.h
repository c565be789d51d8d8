// GlowPanel: one class for the "Inner Glow" (panel 4029) and "Outer Glow" (panel 4030) effect panels.
// The strength slider sets the glow's size at every move; the colour button opens the colour picker with
// opacity. Every applied change sends the host notification 2 with the panel's identifier.
#pragma once

#include "document/records/EffectStyles.h"
#include "panels/ColourSwatch.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

constexpr int kInnerGlowPanelIdentifier = 4029;
constexpr int kOuterGlowPanelIdentifier = 4030;
constexpr int kGlowStrengthLabel = 3000;
constexpr int kGlowStrengthSlider = 3001;
constexpr int kGlowColourButton = 3003;
constexpr int kGlowColourLabel = 3004;
// Command: the strength slider moved.
constexpr int kGlowStrengthChanged = 3002;

class GlowPanel : public OptionPanel, public ToolPanelAccess {
public:
    // panelId: 4029 or 4030, with its title; notify: the window that receives the notifications.
    GlowPanel(int panelId, const wchar_t* title, HWND notify);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // A copy of the style (the default without one); the slider shows the size truncated towards zero,
    // the colour button the colour with its alpha.
    void LoadStyle(const GlowStyle* style);
    const GlowStyle& Style() const { return m_style; }
    const ColourSwatch& Swatch() const { return m_swatch; }

    void LoadGlow(const GlowStyle* style) override { LoadStyle(style); }
    const GlowStyle* ShownGlow() const override { return &m_style; }

private:
    void ShowStyle();

    ColourSwatch m_swatch;
    HWND m_notify;
    GlowStyle m_style;
    HWND m_tooltips = nullptr;
};
