// Pasting copied effect settings onto an element: which of them an element kind takes (by its type
// id), and the change of its property record as one "%s Modification" step.
#pragma once

#include "editor/effects/EffectExchange.h"

#include <cstdint>

class Element;

// The settings a kind takes, as bits.
enum EffectsMask : uint32_t {
    kEffectBevel = 1,
    kEffectShadow = 2,
    kEffectGlows = 4,
};

// Shapes, pens and custom brushes take all four; the painted strokes the glows; curved text the drop
// shadow; rich text the bevel size and the drop shadow; other kinds nothing.
uint32_t EffectsTakenByKind(int32_t typeId);

// Copies the element's record, sets the settings the effects hold within the mask (a setting they do
// not hold leaves the element's own), and stores the record with its undo step. False, nothing
// changed, when the kind takes none of them or keeps its record otherwise.
bool PasteEffectsOnto(Element& element, const ElementEffects& effects, uint32_t mask);
