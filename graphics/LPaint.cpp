#include "graphics/LPaint.h"

#include <cstring>

LPaint::~LPaint()
{
    ReleaseAll();
}

void LPaint::ReleaseAll()
{
    image.Free();
    stopColours.Free();
    stopPositions.Allocate(0);
    stopPositions.count = 0;
    stopCount = 0;
}

// Both arrays of n entries, or none: a failed block leaves capacity 0 so no stop is written through null.
bool LPaint::MakeStopArrays(uint32_t n)
{
    if (!stopPositions.Allocate(n) || !stopColours.Resize(n) || stopColours.count != n) {
        stopPositions.Allocate(0);
        stopPositions.count = 0;
        stopColours.Free();
        return false;
    }
    for (uint32_t i = 0; i < n; ++i) {
        stopPositions.items[i] = 0.0f;
        stopColours.items[i] = LColor{0, 255};
    }
    return true;
}

LPaint& LPaint::InitEmpty()
{
    image.Free();
    kind = KindNone;
    colour = LColor{0, 255};
    if (StopCapacity() == 20 && stopColours.capacity == 20) {
        // Arrays of the default size are kept and cleared.
        for (uint32_t i = 0; i < 20; ++i) {
            stopPositions.items[i] = 0.0f;
            stopColours.items[i] = LColor{0, 255};
        }
    } else {
        ReleaseAll();
        MakeStopArrays(20);
    }
    stopCount = 0;
    mirror = 1;
    matrix.SetIdentity();
    extendBefore = 0;
    extendAfter = 0;
    return *this;
}

LPaint& LPaint::InitSolid(LColor solid)
{
    InitEmpty();
    kind = KindSolid;
    colour = solid;
    return *this;
}

LPaint& LPaint::InitImage(LImage& picture)
{
    ReleaseAll();
    kind = KindImage;
    colour = LColor{0, 255};
    mirror = 1;
    matrix.SetIdentity();
    extendBefore = 0;
    extendAfter = 0;
    if (picture.IsValid()) {
        image.CreateWithFormat(picture.format);
        if (image.IsValid() && !image.CopyPixelsFrom(picture))
            image.Free();
    }
    return *this;
}

void LPaint::SetPatternImage(LImage& picture)
{
    if (&picture == &image)
        return;
    image.CreateWithFormat(picture.format);
    if (!image.IsValid() || !image.CopyPixelsFrom(picture))
        image.Free();
}

void LPaint::SetStopCount(uint32_t n)
{
    if (n > StopCapacity() && !MakeStopArrays(n)) {
        stopCount = 0;
        return;
    }
    stopCount = n;
}

void LPaint::SetStopColor(uint32_t index, LColor stopColour)
{
    if (index < stopCount && index < StopCapacity())
        stopColours.items[index] = stopColour;
}

void LPaint::Assign(const LPaint& other)
{
    if (&other == this)
        return;
    kind = other.kind;
    colour = other.colour;
    std::memcpy(geometry, other.geometry, sizeof(geometry));
    SetStopCount(other.stopCount);
    for (uint32_t i = 0; i < stopCount && i < other.StopCapacity(); ++i) {
        stopPositions.items[i] = other.stopPositions.items[i];
        stopColours.items[i] = other.stopColours.items[i];
    }
    mirror = other.mirror;
    matrix = other.matrix;
    extendBefore = other.extendBefore;
    extendAfter = other.extendAfter;
    image.Free();
    if (other.kind == KindImage && other.image.IsValid()) {
        image.CreateWithFormat(other.image.format);
        if (image.IsValid() && !image.CopyPixelsFrom(const_cast<LImage&>(other.image)))
            image.Free();
    }
}
