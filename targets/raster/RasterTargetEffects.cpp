// The raster target's drop shadows and bevels are not built yet: each answers status 2, which tells
// the element that this target did not draw it.
#include "targets/raster/RasterTarget.h"

int RasterTarget::CastPolygonShadow(int* status, LTaskContext*, LPointF*, uint32_t, LRectF*, float, bool, ShadowStyle*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelPolygon(int* status, LTaskContext*, float, PaintValue*, LPointF*, uint32_t, LRectF*, float*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelFilledPolygon(int* status, LTaskContext*, float, PaintValue*, PaintValue*, LPointF*, uint32_t,
                                     LRectF*, float*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::CastEllipseShadow(int* status, LTaskContext*, LRectF*, float, bool, ShadowStyle*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelEllipse(int* status, LTaskContext*, float, PaintValue*, LRectF*, float*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelFilledEllipse(int* status, LTaskContext*, float, PaintValue*, PaintValue*, LRectF*, float*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::CastRectShadow(int* status, LTaskContext*, RectRecord*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelRect(int* status, LTaskContext*, RectRecord*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelFilledRect(int* status, LTaskContext*, RectRecord*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::CastPathShadow(int* status, LTaskContext*, LGdipPath*, float, bool, ShadowStyle*, LRectF*, LRectF*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::CastFreehandShadow(int* status, LTaskContext*, int, CustomBrushStyle*, PathPoint*, float, bool,
                                     LPenStyle, ShadowStyle*, LRectF*, PressureSamples*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelFreehandStroke(int* status, LTaskContext*, int, CustomBrushStyle*, PathPoint*, float, PaintValue,
                                      float*, LRectF*, PressureSamples*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelFreehandFill(int* status, LTaskContext*, int, PathPoint*, float, PaintValue, PaintValue*,
                                    LRectF*, float*, PressureSamples*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::CastTextShadow(int* status, LTaskContext*, const wchar_t*, int, bool, bool, bool, const wchar_t*, int,
                                 LRectF, ShadowStyle*)
{
    return *status = kDrawNotDrawn;
}

int RasterTarget::BevelText(int* status, LTaskContext*, const wchar_t*, int, bool, bool, bool, const wchar_t*, int,
                            LRectF, float*)
{
    return *status = kDrawNotDrawn;
}
