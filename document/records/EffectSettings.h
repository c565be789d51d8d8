#pragma once
// EffectSettings: a record that receives an element's four effect settings (drop shadow, bevel size,
// inner and outer glow), all empty until an element fills it.
#include "document/records/EffectStyles.h"
#include "foundation/memory/LOptionalValue.h"

class Element;

class EffectSettings {
public:
    ShadowHolder shadow;
    LOptionalValue bevel;
    GlowHolder glows; // inner glow first, outer glow second
    // Members go in reverse: the glows, the bevel, then the shadow.

    EffectSettings() = default;
    ~EffectSettings() = default;
    EffectSettings(const EffectSettings&) = default;
    EffectSettings& operator=(const EffectSettings&) = default;

    // Replaces the settings by the element's (its get-effects operation).
    void FillFrom(const Element& element);
};
