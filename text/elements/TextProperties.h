#pragma once
// The property record of the plain text element ("text"): one format for the whole text in a box,
// with the drop shadow, the bevel size and (never used by this kind) erase strokes as bases.
#include "document/records/EffectStyles.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LOptionalValue.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"
#include "text/elements/TextRun.h"

#include <cstdint>

class TextProperties : public ShadowHolder, public LOptionalValue, public EraseMaskList {
public:
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    int32_t horizontalAlign = 0; // 0 left, 1 centre, 2 right
    int32_t verticalAlign = 0;   // 0 top, 1 middle, 2 bottom
    uint32_t fontSize = 12;
    float rotation = 0.0f; // degrees about the box centre
    float lineSpacing = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    LRectF box = {0, 0, 0, 0}; // unscaled
    LColor colour = {0, 255};
    wchar_t faceName[kFaceNameSize] = {};
    LString text;

    // The defaults; the face by the default-face rule (GetDefaultTextFace).
    TextProperties();
    // Every field but the erase strokes, which a plain text never has.
    TextProperties(const TextProperties& other);
    TextProperties& operator=(const TextProperties& other);
    ~TextProperties() override = default;
    void CopyFrom(const TextProperties& other);
    void SetFace(const wchar_t* face);
};
