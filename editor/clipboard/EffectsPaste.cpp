#include "editor/clipboard/EffectsPaste.h"

#include "elements/EllipseProperties.h"
#include "elements/PolygonProperties.h"
#include "elements/RectangleProperties.h"
#include "elements/TriangleElement.h"
#include "elements/brushes/CustomBrushProperties.h"
#include "elements/freehand/PaintedStrokeProperties.h"
#include "elements/freehand/PenProperties.h"
#include "document/bases/PropertyElement.h"
#include "text/elements/CurvedTextProperties.h"
#include "text/elements/RichTextProperties.h"

#include <type_traits>

namespace {

template <typename P>
bool PasteInto(Element& element, const ElementEffects& effects, uint32_t mask)
{
    auto* typed = dynamic_cast<PropertyElement<P>*>(&element);
    if (!typed)
        return false;
    P record = typed->GetProperties();
    bool changed = false;
    if constexpr (std::is_base_of_v<ShadowHolder, P>) {
        if ((mask & kEffectShadow) && effects.shadow.shadow) {
            static_cast<ShadowHolder&>(record).Set(effects.shadow.shadow);
            changed = true;
        }
    }
    if constexpr (std::is_base_of_v<LOptionalValue, P>) {
        if ((mask & kEffectBevel) && effects.bevel.HasValue()) {
            static_cast<LOptionalValue&>(record).Set(effects.bevel.Get());
            changed = true;
        }
    }
    if constexpr (std::is_base_of_v<GlowHolder, P>) {
        if ((mask & kEffectGlows) && effects.glows.first) {
            static_cast<GlowHolder&>(record).SetFirst(effects.glows.first);
            changed = true;
        }
        if ((mask & kEffectGlows) && effects.glows.second) {
            static_cast<GlowHolder&>(record).SetSecond(effects.glows.second);
            changed = true;
        }
    }
    if (changed)
        typed->SetProperties(record, true, nullptr);
    return changed;
}

template <typename... Records>
bool PasteIntoAny(Element& element, const ElementEffects& effects, uint32_t mask)
{
    bool changed = false;
    // The first record type the element is made of takes the settings.
    ((!changed && dynamic_cast<PropertyElement<Records>*>(&element) &&
      ((changed = PasteInto<Records>(element, effects, mask)), true)) ||
     ...);
    return changed;
}

} // namespace

uint32_t EffectsTakenByKind(int32_t typeId)
{
    switch (typeId) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 15:
    case 30:
        return kEffectBevel | kEffectShadow | kEffectGlows;
    case 9:
    case 10:
    case 12:
    case 14:
    case 18:
        return kEffectGlows;
    case 13:
        return kEffectShadow;
    case 16:
        return kEffectBevel | kEffectShadow;
    default:
        return 0;
    }
}

bool PasteEffectsOnto(Element& element, const ElementEffects& effects, uint32_t mask)
{
    if (!mask)
        return false;
    return PasteIntoAny<RectangleProperties, EllipseProperties, PolygonProperties, TriangleProperties, PenProperties,
                        BrushProperties, CrayonProperties, PencilProperties, MarkerProperties, SprayProperties,
                        CustomBrushProperties, CurvedTextProperties, RichTextProperties>(element, effects, mask);
}
