#include "document/records/EffectSettings.h"

#include "document/bases/Element.h"

void EffectSettings::FillFrom(const Element& element)
{
    shadow.Set(nullptr);
    bevel.Clear();
    glows.SetFirst(nullptr);
    glows.SetSecond(nullptr);
    element.GetEffects(shadow, bevel, glows);
}
