// Handing an element's effect settings (drop shadow, bevel and emboss size, first and second glow) to
// the tool panel host's effect panels and back. The record side is either the stand-alone
// `ElementEffects` or the three holders a freehand property record keeps; both go through the same
// operations.
#pragma once

#include "document/records/EffectStyles.h"
#include "foundation/memory/LOptionalValue.h"

class Tool;

// The effect settings of an element, kept apart from its property record.
struct ElementEffects {
    ShadowHolder shadow;
    LOptionalValue bevel;
    GlowHolder glows;
};

// The tool panel host as the exchange sees it: each effect panel may exist or not, and is shown or
// hidden; a shown panel offers its current style.
class EffectPanelHost {
public:
    enum Panel { DropShadow = 0, BevelEmboss = 1, FirstGlow = 2, SecondGlow = 3 };

    virtual ~EffectPanelHost() = default;
    // True when the host's current panel is one of its effect panels.
    virtual bool IsEffectPanelCurrent() const = 0;
    virtual bool IsPanelShown(Panel panel) const = 0;
    // Null when the panel does not exist (or, for a glow, the panel's kind does not match).
    virtual const ShadowStyle* GetShadowPanelStyle() const = 0;
    virtual const GlowStyle* GetGlowPanelStyle(Panel panel) const = 0;
    // False when the bevel panel does not exist.
    virtual bool GetBevelPanelSize(float& size) const = 0;
    // Show the panel and load the value into it.
    virtual void ShowShadowPanel(const ShadowStyle& style) = 0;
    virtual void ShowGlowPanel(Panel panel, const GlowStyle& style) = 0;
    virtual void ShowBevelPanel(float size) = 0;
    virtual void HidePanel(Panel panel) = 0;
};

// With an effect panel current: a shown, existing drop-shadow panel gives the record a copy of its
// style, otherwise the record's shadow goes; likewise the bevel size. Nothing otherwise.
void CopyShadowAndBevelFromPanels(ShadowHolder& shadow, LOptionalValue& bevel, const EffectPanelHost& host);
void CopyShadowAndBevelFromPanels(ElementEffects& effects, const EffectPanelHost& host);
// The same for the first and second glow.
void CopyGlowsFromPanels(GlowHolder& glows, const EffectPanelHost& host);
void CopyGlowsFromPanels(ElementEffects& effects, const EffectPanelHost& host);
// For the drop shadow, first glow, second glow and bevel in turn: a setting the record holds shows its
// panel loaded with it; one it lacks hides its panel.
void LoadEffectsIntoPanels(EffectPanelHost& host, const ShadowHolder& shadow, const GlowHolder& glows,
                           const LOptionalValue& bevel);
void LoadEffectsIntoPanels(EffectPanelHost& host, const ElementEffects& effects);

// Whether the effect may be added to the tool's element: the tool takes it and the host (when there is
// one) does not show the effect's panel, which it shows for an element that has the effect already.
bool CanUseEffect(const Tool* tool, const EffectPanelHost* host, EffectPanelHost::Panel panel);
