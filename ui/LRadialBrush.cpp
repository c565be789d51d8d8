#include "ui/LRadialBrush.h"

#include "ui/GdipFlat.h"

#include "foundation/LMemory.h"

LRadialBrush::LRadialBrush(LPointF centre, LPointF focusOffset, float rx, float ry, const LColor& centreColour,
                           const LColor& surroundColour)
{
    GpPath* ellipse = nullptr;
    GpStatus status = GdipCreatePath(FillModeAlternate, &ellipse);
    if (status == Ok)
        status = GdipAddPathEllipse(ellipse, centre.x - rx, centre.y - ry, 2.0f * rx, 2.0f * ry);
    GpPathGradient* gradient = nullptr;
    if (status == Ok)
        status = GdipCreatePathGradientFromPath(ellipse, &gradient);
    if (ellipse)
        GdipDeletePath(ellipse);
    if (status != Ok) {
        lastStatus = status;
        return;
    }
    gdipBrush = gradient;
    auto note = [this](GpStatus result) {
        if (result != Ok)
            lastStatus = result;
    };
    const PointF point(centre.x - focusOffset.x, centre.y - focusOffset.y);
    note(GdipSetPathGradientCenterPoint(gradient, &point));
    note(GdipSetPathGradientCenterColor(gradient, centreColour.ToArgb()));
    ARGB surround = surroundColour.ToArgb();
    INT count = 1;
    note(GdipSetPathGradientSurroundColorsWithCount(gradient, &surround, &count));
    note(GdipSetPathGradientWrapMode(gradient, WrapModeClamp));
}

LRadialBrush::~LRadialBrush()
{
    if (gdipBrush)
        GdipDeleteBrush(gdipBrush);
    gdipBrush = nullptr;
}

void LRadialBrush::SetGradientColours(int count, const LColor* colours, const float* positions)
{
    if (count <= 0 || !colours || !positions) {
        lastStatus = InvalidParameter;
        return;
    }
    auto* argb = static_cast<ARGB*>(LMalloc(static_cast<size_t>(count) * sizeof(ARGB)));
    if (!argb) {
        lastStatus = OutOfMemory;
        return;
    }
    for (int i = 0; i < count; ++i)
        argb[i] = colours[i].ToArgb();
    const GpStatus status =
        gdipBrush ? GdipSetPathGradientPresetBlend(static_cast<GpPathGradient*>(gdipBrush), argb, positions, count)
                  : InvalidParameter;
    if (status != Ok)
        lastStatus = status;
    LFree(argb);
}

void LRadialBrush::SetTransform(const LMatrix4& matrix)
{
    if (!gdipBrush)
        return;
    const float* m = matrix.m;
    GpMatrix* native = nullptr;
    if (GdipCreateMatrix2(m[0], m[1], m[4], m[5], m[12], m[13], &native) != Ok)
        return;
    const GpStatus status = GdipSetPathGradientTransform(static_cast<GpPathGradient*>(gdipBrush), native);
    if (status != Ok)
        lastStatus = status;
    GdipDeleteMatrix(native);
}
