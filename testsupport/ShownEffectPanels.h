// The effect panels of a tool panel host as a test sets them: shown or hidden, without styles.
#pragma once

#include "editor/effects/EffectExchange.h"

class ShownEffectPanels : public EffectPanelHost {
public:
    bool shown[4] = {};
    bool IsEffectPanelCurrent() const override { return false; }
    bool IsPanelShown(Panel panel) const override { return shown[panel]; }
    const ShadowStyle* GetShadowPanelStyle() const override { return nullptr; }
    const GlowStyle* GetGlowPanelStyle(Panel) const override { return nullptr; }
    bool GetBevelPanelSize(float&) const override { return false; }
    void ShowShadowPanel(const ShadowStyle&) override {}
    void ShowGlowPanel(Panel, const GlowStyle&) override {}
    void ShowBevelPanel(float) override {}
    void HidePanel(Panel) override {}
};
