#include "editor/effects/EffectExchange.h"

#include "document/bases/Tool.h"

void CopyShadowAndBevelFromPanels(ShadowHolder& shadow, LOptionalValue& bevel, const EffectPanelHost& host)
{
    if (!host.IsEffectPanelCurrent())
        return;
    const ShadowStyle* style = host.IsPanelShown(EffectPanelHost::DropShadow) ? host.GetShadowPanelStyle() : nullptr;
    shadow.Set(style);
    float size = 0.0f;
    if (host.IsPanelShown(EffectPanelHost::BevelEmboss) && host.GetBevelPanelSize(size))
        bevel.Set(size);
    else if (bevel.HasValue())
        bevel.Clear();
}

void CopyShadowAndBevelFromPanels(ElementEffects& effects, const EffectPanelHost& host)
{
    CopyShadowAndBevelFromPanels(effects.shadow, effects.bevel, host);
}

void CopyGlowsFromPanels(GlowHolder& glows, const EffectPanelHost& host)
{
    if (!host.IsEffectPanelCurrent())
        return;
    glows.SetFirst(host.IsPanelShown(EffectPanelHost::FirstGlow) ? host.GetGlowPanelStyle(EffectPanelHost::FirstGlow)
                                                                 : nullptr);
    glows.SetSecond(host.IsPanelShown(EffectPanelHost::SecondGlow) ? host.GetGlowPanelStyle(EffectPanelHost::SecondGlow)
                                                                   : nullptr);
}

void CopyGlowsFromPanels(ElementEffects& effects, const EffectPanelHost& host)
{
    CopyGlowsFromPanels(effects.glows, host);
}

void LoadEffectsIntoPanels(EffectPanelHost& host, const ShadowHolder& shadow, const GlowHolder& glows,
                           const LOptionalValue& bevel)
{
    if (shadow.shadow)
        host.ShowShadowPanel(*shadow.shadow);
    else
        host.HidePanel(EffectPanelHost::DropShadow);
    if (glows.first)
        host.ShowGlowPanel(EffectPanelHost::FirstGlow, *glows.first);
    else
        host.HidePanel(EffectPanelHost::FirstGlow);
    if (glows.second)
        host.ShowGlowPanel(EffectPanelHost::SecondGlow, *glows.second);
    else
        host.HidePanel(EffectPanelHost::SecondGlow);
    if (bevel.HasValue())
        host.ShowBevelPanel(bevel.Get());
    else
        host.HidePanel(EffectPanelHost::BevelEmboss);
}

void LoadEffectsIntoPanels(EffectPanelHost& host, const ElementEffects& effects)
{
    LoadEffectsIntoPanels(host, effects.shadow, effects.glows, effects.bevel);
}

bool CanUseEffect(const Tool* tool, const EffectPanelHost* host, EffectPanelHost::Panel panel)
{
    if (!tool || (host && host->IsPanelShown(panel)))
        return false;
    switch (panel) {
    case EffectPanelHost::DropShadow:
        return tool->SupportsDropShadow();
    case EffectPanelHost::BevelEmboss:
        return tool->SupportsBevelEmboss();
    case EffectPanelHost::FirstGlow:
    case EffectPanelHost::SecondGlow:
        return tool->SupportsGlow();
    }
    return false;
}
