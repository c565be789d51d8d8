#pragma once
// LPaint: the paint of the vector drawing layer (none, solid colour, linear or radial gradient, image),
// a plain record that owns its two stop arrays and its picture. Gradients keep their stops in two
// arrays of equal capacity; the stop count may be below that capacity.
#include "foundation/geometry/LMatrix4.h"
#include "foundation/memory/LFixedArray.h"
#include "imaging/LImage.h"
#include "graphics/LColor.h"
#include "graphics/LColorArray.h"

#include <cstdint>

class LPaint {
public:
    enum : int32_t { KindNone = 0, KindSolid = 1, KindLinear = 2, KindRadial = 3, KindImage = 4 };

    int32_t kind = KindNone;
    LColor colour{0, 255};
    // Linear: x1, y1, x2, y2. Radial: centre x, centre y, radius along x, radius along y.
    float geometry[4] = {0, 0, 0, 0};
    LFixedArray<float> stopPositions; // count is the capacity; offsets 0..1, rising
    LColorArray stopColours;          // capacity equals stopPositions.count
    uint32_t stopCount = 0;
    uint8_t mirror = 1; // a stretched linear gradient alternates direction in every second repetition
    LMatrix4 matrix;
    LImage image;
    uint8_t extendBefore = 0;
    uint8_t extendAfter = 0;

    // Kind none with the defaults of InitEmpty.
    LPaint() { InitEmpty(); }
    LPaint(const LPaint&) = delete;
    LPaint& operator=(const LPaint&) = delete;
    ~LPaint();

    // Kind none, colour 0 alpha 255, 20-entry stop arrays (colours 0 alpha 255), no stops, mirror on,
    // identity matrix, no picture. A stop array that cannot be had keeps capacity 0.
    LPaint& InitEmpty();
    // As InitEmpty, kind solid with that colour.
    LPaint& InitSolid(LColor solid);
    // Kind image with a copy of the picture's pixels; no stop arrays at all.
    LPaint& InitImage(LImage& picture);
    // Makes n stops. Above the capacity both arrays are replaced by n fresh entries (the old stops are
    // gone; colours 0 alpha 255) and a capacity is recorded only for an array that was allocated; the
    // count becomes n only when both arrays hold it, else 0. Callers set the count, then every stop.
    void SetStopCount(uint32_t n);
    // Colour and alpha of one stop; nothing for an index not below the stop count.
    void SetStopColor(uint32_t index, LColor stopColour);
    uint32_t StopCapacity() const { return stopPositions.items ? stopPositions.count : 0; }
    // Kind, colour, stops, mirror, geometry, matrix, extend flags and, for kind image, the picture.
    void Assign(const LPaint& other);
    // The picture becomes a copy of the given one's pixels in its format; the picture is freed when that
    // format cannot be made or the pixels cannot be copied. Kind and the other fields stay.
    void SetPatternImage(LImage& picture);

private:
    void ReleaseAll();
    bool MakeStopArrays(uint32_t n);
};
