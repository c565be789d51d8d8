#pragma once
// The effect attributes of the program's own SVG files read back: bevel, drop shadow and the inner
// and outer glow. Callers start from the effect defaults (ShadowStyle's and GlowStyle's own).
#include "document/records/EffectStyles.h"
#include "foundation/memory/LOptionalValue.h"

class LXmlNode;

// "qib:bevelemboss" as a decimal; true when present.
bool ReadBevel(const LXmlNode& element, float& value);
// "qib:shadow-size" (required), "qib:shadow-ofsx", "qib:shadow-ofsy" (default 0) and
// "qib:shadow-color" (default opaque black) into the shadow; its blur stays the caller's.
bool ReadShadowAttributes(const LXmlNode& element, ShadowStyle& shadow);
// "qib:innerglow" or "qib:outerglow": the size before the first ",", then the rgb colour; true only
// when the colour reads.
bool ReadGlow(const LXmlNode& element, GlowStyle& glow, bool inner);
// Any of the bevel, shadow-size or glow attributes exists, even empty.
bool HasEffectAttributes(const LXmlNode& element);
// The inner glow into the first glow and the outer glow into the second, each only when it reads;
// the others stay.
void ReadShapeGlows(const LXmlNode& element, GlowHolder& glows);
void ReadStrokeGlows(const LXmlNode& element, GlowHolder& glows);
// Bevel, drop shadow and glows of a shape into its record.
template <typename Record>
void ReadShapeEffects(const LXmlNode& element, Record& record)
{
    float bevel = 0.0f;
    if (ReadBevel(element, bevel))
        static_cast<LOptionalValue&>(record).Set(bevel);
    ShadowStyle shadow;
    if (ReadShadowAttributes(element, shadow))
        static_cast<ShadowHolder&>(record).Set(&shadow);
    ReadShapeGlows(element, static_cast<GlowHolder&>(record));
}
