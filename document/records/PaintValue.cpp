#include "document/records/PaintValue.h"

#include "document/records/PatternLibrary.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cmath>
#include <cwchar>
#include <new>

GradientStyle::GradientStyle()
{
    Init({0, 0}, {0, 0}, LColor{0, 255}, LColor{0, 255});
}

GradientStyle::GradientStyle(const GradientStyle& other)
{
    CopyFrom(other);
}

GradientStyle& GradientStyle::operator=(const GradientStyle& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

void GradientStyle::CopyFrom(const GradientStyle& other)
{
    name[0] = 0;
    FreeStops();
    radial = other.radial;
    alpha = other.alpha;
    start = other.start;
    end = other.end;
    radialWidthFactor = other.radialWidthFactor;
    radialHeightFactor = other.radialHeightFactor;
    stopCount = other.stopCount;
    // Both arrays take the source's entry counts; only the stops in use are copied.
    if (stopColours.Resize(other.stopColours.count)) {
        const uint32_t used = stopCount < stopColours.count ? stopCount : stopColours.count;
        for (uint32_t i = 0; i < used; ++i)
            stopColours[i] = other.stopColours[i];
    }
    if (stopPositions.SetCapacity(other.stopPositions.count) && stopPositions.SetCount(other.stopPositions.count)) {
        const uint32_t used = stopCount < stopPositions.count ? stopCount : stopPositions.count;
        for (uint32_t i = 0; i < used; ++i)
            stopPositions[i] = other.stopPositions[i];
    }
    std::wcsncpy(name, other.name, kGradientNameLength - 1);
    name[kGradientNameLength - 1] = 0;
}

void GradientStyle::Init(LPointF startPoint, LPointF endPoint, LColor first, LColor second)
{
    name[0] = 0;
    radial = 0;
    alpha = 255;
    start = startPoint;
    end = endPoint;
    radialWidthFactor = 0.5f;
    radialHeightFactor = 0.5f;
    stopCount = 2;
    FreeStops();
    if (!ResizeStops(kGradientInitialStops))
        return;
    stopColours[0] = first;
    stopColours[1] = second;
    stopPositions[0] = 0.0f;
    stopPositions[1] = 1.0f;
}

void GradientStyle::SetStopColour(uint32_t index, LColor colour)
{
    if (index >= stopCount || index >= stopColours.count)
        return;
    stopColours[index] = colour;
}

bool GradientStyle::ResizeStops(uint32_t n)
{
    const bool coloursOk = stopColours.Resize(n);
    bool positionsOk = stopPositions.SetCapacity(n) && stopPositions.SetCount(n);
    if (!coloursOk || !positionsOk) {
        FreeStops();
        return false;
    }
    return true;
}

void GradientStyle::FreeStops()
{
    stopColours.Free();
    stopPositions.SetCapacity(0);
}

bool GradientStyle::HasTransparency() const
{
    if (alpha < 255)
        return true;
    const uint32_t used = stopCount < stopColours.count ? stopCount : stopColours.count;
    for (uint32_t i = 0; i < used; ++i)
        if (stopColours[i].alpha < 255)
            return true;
    return false;
}

PaintValue::PaintValue(const PaintValue& other) : colour(other.colour), alpha(other.alpha)
{
    Assign(other);
}

PaintValue& PaintValue::operator=(const PaintValue& other)
{
    if (&other != this) {
        // A plain copy takes the colour of every kind of paint; Assign keeps it for patterns and gradients.
        colour = other.colour;
        alpha = other.alpha;
        Assign(other);
    }
    return *this;
}

PaintValue::~PaintValue()
{
    DeleteGradient();
    DeleteTinted();
    delete scaledPattern;
}

void PaintValue::DeleteGradient()
{
    delete gradient;
    gradient = nullptr;
}

void PaintValue::DeleteTinted()
{
    delete tintedPattern;
    tintedPattern = nullptr;
}

PaintValue PaintValue::FromRgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alphaValue)
{
    PaintValue paint;
    paint.colour = static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
    paint.alpha = alphaValue;
    paint.tintAlpha = alphaValue;
    return paint;
}

PaintValue PaintValue::FromColour(LColor value)
{
    PaintValue paint;
    paint.colour = value.colour;
    paint.alpha = value.alpha;
    paint.tintAlpha = value.alpha;
    return paint;
}

PaintValue PaintValue::FromPattern(LImage& image)
{
    PaintValue paint;
    paint.pattern = GetPatternLibrary().FindOrAdd(image);
    return paint;
}

PaintValue PaintValue::FromScaledPattern(const PaintValue& source, float factor)
{
    PaintValue paint;
    if (!source.pattern || !source.pattern->IsValid())
        return paint;
    const int32_t width = static_cast<int32_t>(static_cast<float>(source.pattern->format.width) * factor);
    const int32_t height = static_cast<int32_t>(static_cast<float>(source.pattern->format.height) * factor);
    auto* copy = new (std::nothrow) LImage();
    if (!copy)
        return paint;
    if (width > 0 && height > 0) {
        copy->Create(kPixelFormatBGRA32, width, height);
        if (copy->IsValid() && !LImage::ScaleWithBestMethod(*copy, *source.pattern))
            copy->Free();
    }
    // A failed allocation leaves a pattern without pixels, as the caller asked for a pattern paint.
    paint.scaledPattern = copy;
    paint.pattern = copy;
    return paint;
}

PaintValue PaintValue::FromGradient(const GradientStyle& gradientStyle)
{
    PaintValue paint;
    paint.gradient = new (std::nothrow) GradientStyle(gradientStyle);
    return paint;
}

PaintValue PaintValue::Copy(const PaintValue& source)
{
    PaintValue paint;
    paint.Assign(source);
    return paint;
}

void PaintValue::Assign(const PaintValue& source)
{
    if (&source == this)
        return;
    if (source.pattern) {
        DeleteGradient();
        if (source.pattern == source.scaledPattern) {
            pattern = nullptr;
        } else {
            pattern = source.pattern;
            tintAlpha = 255;
            DeleteTinted();
        }
        return;
    }
    if (source.gradient) {
        DeleteGradient();
        gradient = new (std::nothrow) GradientStyle(*source.gradient);
        pattern = nullptr;
        return;
    }
    pattern = nullptr;
    DeleteGradient();
    colour = source.colour;
    alpha = source.alpha;
}

bool PaintValue::HasTransparency() const
{
    if (pattern)
        return false;
    if (gradient)
        return gradient->HasTransparency();
    return alpha < 255;
}

LImage* PaintValue::GetTintedPattern(int32_t alphaWanted)
{
    if (tintedPattern && tintAlpha == alphaWanted)
        return tintedPattern;
    if (alphaWanted == 255)
        return pattern;
    if (!pattern)
        return nullptr;

    auto* tinted = new (std::nothrow) LImage();
    if (!tinted)
        return pattern;
    const int32_t width = pattern->format.width;
    const int32_t height = pattern->format.height;
    // Formats 0 and 5 keep alpha in byte 3; other formats are read through a format-0 copy.
    LImage converted;
    LImage* source = pattern;
    if (pattern->format.format != kPixelFormatBGRA32 && pattern->format.format != kPixelFormatRGBA32) {
        converted.Create(kPixelFormatBGRA32, width, height);
        if (!converted.IsValid() || !LImage::CopyConvert(converted, *pattern)) {
            delete tinted;
            return pattern;
        }
        source = &converted;
    }
    tinted->Create(source->format.format, width, height);
    const uint8_t* in = source->GetPixels();
    uint8_t* out = tinted->GetPixels();
    if (!in || !out) {
        delete tinted;
        return pattern;
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = in + static_cast<size_t>(y) * source->rowStride0;
        uint8_t* d = out + static_cast<size_t>(y) * tinted->rowStride0;
        for (int32_t x = 0; x < width; ++x, s += 4, d += 4) {
            if (s[3] == 0) {
                d[0] = d[1] = d[2] = 255;
                d[3] = 0;
                continue;
            }
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            const long value = std::lround(static_cast<double>(s[3]) * alphaWanted * 0.003921569);
            d[3] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
        }
    }
    DeleteTinted();
    tintedPattern = tinted;
    tintAlpha = alphaWanted;
    return tinted;
}

void DeletePaintValue(PaintValue* paint)
{
    delete paint;
}
