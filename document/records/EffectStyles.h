#pragma once
// Effect styles of elements (drop shadow, glows), the holders that own them inside property records,
// and the fill record an element hands to its drawing target.
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"

#include <cstdint>

struct ShadowStyle {
    int32_t size = 0; // growth or shrink against the element
    int32_t offsetX = 5;
    int32_t offsetY = 5;
    uint32_t colour = 0; // COLORREF
    uint8_t alpha = 191;
    uint32_t blur = 15; // edge softness

    void Assign(const ShadowStyle& other) { *this = other; }
    // Blur radius in pixels for a box: the smaller side times blur times 0.0025, rounded half away
    // from zero; 0 becomes 1.
    int32_t GetBlurPixels(float left, float top, float right, float bottom) const;
};

struct GlowStyle {
    uint32_t colour = 0x00EEFF; // red 255, green 238, blue 0
    uint8_t alpha = 255;
    float size = 10.0f; // reach from the edge

    LColor GetColour() const { return LColor{colour, alpha}; }
};

// Owns an element's drop shadow (null for none).
class ShadowHolder {
public:
    ShadowStyle* shadow = nullptr;

    ShadowHolder() = default;
    ShadowHolder(const ShadowHolder& other) { CopyFrom(other); }
    ShadowHolder& operator=(const ShadowHolder& other)
    {
        if (&other != this)
            CopyFrom(other);
        return *this;
    }
    virtual ~ShadowHolder();

    // A new copy of the style, or none for null. A failed allocation leaves no shadow.
    void Set(const ShadowStyle* style);
    void CopyFrom(const ShadowHolder& other) { Set(other.shadow); }
};

// Owns an element's inner glow (first) and outer glow (second), each null when absent.
class GlowHolder {
public:
    GlowStyle* first = nullptr;
    GlowStyle* second = nullptr;

    GlowHolder() = default;
    GlowHolder(const GlowHolder& other) { CopyFrom(other); }
    GlowHolder& operator=(const GlowHolder& other)
    {
        if (&other != this)
            CopyFrom(other);
        return *this;
    }
    virtual ~GlowHolder();

    // Replace a glow by a new copy of the style (null removes it).
    void SetFirst(const GlowStyle* style);
    void SetSecond(const GlowStyle* style);
    void CopyFrom(const GlowHolder& other);
};

// What an element hands to its drawing target's shape operations. The pointers borrow from the
// element's property record.
struct FillRecord {
    float strokeWidth = 1.0f;
    PaintValue* fill = nullptr;
    ShadowStyle* shadow = nullptr;
    float* bevel = nullptr; // bevel-and-emboss size
    GlowStyle* innerGlow = nullptr;
    GlowStyle* outerGlow = nullptr;
    LRectF bounds = {0, 0, 0, 0};
    PaintValue stroke;

    void Init();
};

// A FillRecord with a corner radius, as the rectangle operations take it.
struct RectRecord : FillRecord {
    float cornerRadius = 0.0f;
};

// A FillRecord that carries its own fill paint.
struct OwnFillRecord : FillRecord {
    PaintValue ownFill;
    int32_t ownFillFlag = 1;

    void InitWithOwnFill();
    // Points the record's fill at its own paint when that paint has a pattern or a non-zero alpha.
    void UseOwnFill();
};
