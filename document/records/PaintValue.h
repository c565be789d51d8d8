#pragma once
// Paint values of element property records: colour, gradient and pattern paints, and the gradient
// style a gradient paint owns. Copies are deep except for pattern images, which are shared references
// into the pattern library (PatternLibrary.h).
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"
#include "graphics/LColorArray.h"

#include <cstdint>

class LImage;

constexpr uint32_t kGradientInitialStops = 10;
constexpr int kGradientNameLength = 260; // 259 characters and the terminator

class GradientStyle {
public:
    wchar_t name[kGradientNameLength] = {}; // copied with the record; not part of the file records
    uint8_t radial = 0;                     // 0 linear, 1 radial
    uint8_t alpha = 255;                    // overall opacity, multiplied into every stop when drawing
    LPointF start = {0, 0};                 // box units: linear start point or radial centre
    LPointF end = {0, 0};                   // box units: linear end point
    float radialWidthFactor = 0.5f;
    float radialHeightFactor = 0.5f;
    uint32_t stopCount = 2;      // stops in use; the arrays may hold more entries
    LColorArray stopColours;     // kept in array order, never sorted
    LArray<float> stopPositions; // 0..1 along the gradient

    // Init((0, 0), (0, 0), black, black).
    GradientStyle();
    GradientStyle(const GradientStyle& other);
    GradientStyle& operator=(const GradientStyle& other);
    ~GradientStyle() = default;

    // Empty name, linear, alpha 255, the points given, factors 0.5, two stops in use; ten stop
    // entries, all black alpha 255 at position 0, then the first two set to the colours at 0 and 1.
    void Init(LPointF startPoint, LPointF endPoint, LColor first, LColor second);
    // One stop's colour and alpha; an index at or beyond the stop count changes nothing.
    void SetStopColour(uint32_t index, LColor colour);
    // Both arrays hold exactly n entries (new colours black alpha 255, new positions 0). When either
    // block cannot be had both arrays end empty and the result is false.
    bool ResizeStops(uint32_t n);
    void FreeStops();
    // True when the overall alpha or one of the first stop-count stops is below 255.
    bool HasTransparency() const;

    // Stop editing (GradientStyleStops.cpp). Positions at or below 0 become 0.01 and at or above 1
    // become 0.99, so the first stop at 0 and the last at 1 stay the ends.
    // Inserts a stop after the last one whose position is not greater, growing both arrays when they
    // are full; the new index, or -1 when the arrays cannot grow (the gradient is then unchanged).
    int32_t AddStop(float position, LColor colour);
    // Removes the stop; later stops move down. Nothing when the index is not below the count.
    void RemoveStop(uint32_t index);
    // Arrays of exactly the stop count: stop i takes the colour of stop count-1-i at 1 minus its position.
    void Reverse();
    // The colour at a (clamped) position: a stop's own colour there, else colour and alpha interpolated
    // between its neighbours, per channel round(difference x fraction) added to the lower stop's value.
    LColor ColourAt(float position) const;

private:
    void CopyFrom(const GradientStyle& other);
};

class PaintValue {
public:
    uint32_t colour = 0;               // COLORREF of a colour paint
    uint8_t alpha = 255;               // opacity of a colour paint
    LImage* pattern = nullptr;         // not owned: a library image or this paint's scaled copy
    LImage* scaledPattern = nullptr;   // owned, set only by FromScaledPattern
    LImage* tintedPattern = nullptr;   // owned cache of GetTintedPattern
    GradientStyle* gradient = nullptr; // owned
    int32_t tintAlpha = 255;           // the alpha the tinted pattern was made for

    // Black, alpha 255, no pattern, no gradient.
    PaintValue() = default;
    // A deep copy: the colour and alpha of every kind of paint, then Assign (Copy keeps the default
    // colour of pattern and gradient sources instead).
    PaintValue(const PaintValue& other);
    PaintValue& operator=(const PaintValue& other);
    ~PaintValue();

    static PaintValue FromRgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    static PaintValue FromColour(LColor colour);
    // Black, alpha 255, pattern = the library's image equal to the given one (the caller keeps its image).
    static PaintValue FromPattern(LImage& image);
    // Black, alpha 255, with its own copy of the source's pattern resampled by factor; a source
    // without a valid pattern gives a colour paint.
    static PaintValue FromScaledPattern(const PaintValue& source, float factor);
    // A default paint owning a copy of the gradient.
    static PaintValue FromGradient(const GradientStyle& gradient);
    static PaintValue Copy(const PaintValue& source);

    bool IsPattern() const { return pattern != nullptr; }
    bool IsGradient() const { return gradient != nullptr && pattern == nullptr; }
    LColor GetColour() const { return LColor{colour, alpha}; }

    // Pattern source: gradient deleted; the source's own scaled copy gives no pattern, any other
    // image is shared (tint reset). Gradient source: a new copy of its gradient, pattern cleared.
    // Colour source: pattern cleared, gradient deleted, colour and alpha copied. Only the colour case
    // changes the destination's colour and alpha.
    void Assign(const PaintValue& source);
    bool HasTransparency() const;
    // The pattern to draw at an opacity: the cached tint for that alpha, the pattern itself at 255,
    // null without a pattern, else a new tinted copy that replaces the cache.
    LImage* GetTintedPattern(int32_t alphaWanted);

private:
    void DeleteGradient();
    void DeleteTinted();
};

// Destroys a heap paint and frees it; null is ignored.
void DeletePaintValue(PaintValue* paint);
