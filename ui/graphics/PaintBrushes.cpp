#include "ui/graphics/PaintBrushes.h"

#include "ui/graphics/LLinearBrush.h"
#include "ui/graphics/LRadialBrush.h"
#include "ui/graphics/LSolidBrush.h"
#include "ui/graphics/LTextureBrush.h"

#include <cmath>
#include <new>

namespace {

constexpr uint32_t kMaxBrushStops = 64;

} // namespace

void MakeBrushFromPaint(const LPaint& paint, LBrushHolder*& out, int spreadMethod)
{
    delete out;
    out = nullptr;
    const uint32_t stops = paint.stopCount < paint.StopCapacity() ? paint.stopCount : paint.StopCapacity();
    if (paint.kind == LPaint::KindSolid) {
        LSolidBrush* brush = new (std::nothrow) LSolidBrush;
        if (brush)
            brush->FromColor(paint.colour);
        out = brush;
    } else if (paint.kind == LPaint::KindLinear && stops > 0 && stops + 2 <= kMaxBrushStops) {
        LColor colours[kMaxBrushStops];
        float positions[kMaxBrushStops];
        colours[0] = paint.stopColours[0];
        positions[0] = 0.0f;
        for (uint32_t i = 0; i < stops; ++i) {
            colours[i + 1] = paint.stopColours[i];
            positions[i + 1] = paint.stopPositions.items[i];
        }
        colours[stops + 1] = paint.stopColours[stops - 1];
        positions[stops + 1] = 1.0f;
        LLinearBrush* brush = new (std::nothrow) LLinearBrush(LPointF{paint.geometry[0], paint.geometry[1]},
                                                              LPointF{paint.geometry[2], paint.geometry[3]}, colours[0],
                                                              colours[stops + 1], spreadMethod == 2);
        if (brush) {
            brush->SetGradientColours(static_cast<int>(stops + 2), colours, positions);
            brush->SetTransform(paint.matrix);
        }
        out = brush;
    } else if (paint.kind == LPaint::KindRadial && stops > 0 && stops <= kMaxBrushStops) {
        LColor colours[kMaxBrushStops];
        float positions[kMaxBrushStops];
        for (uint32_t i = 0; i < stops; ++i) {
            colours[i] = paint.stopColours[stops - 1 - i];
            positions[i] = 1.0f - paint.stopPositions.items[stops - 1 - i];
        }
        LRadialBrush* brush =
                new (std::nothrow) LRadialBrush(LPointF{paint.geometry[0], paint.geometry[1]}, LPointF{0, 0},
                                                paint.geometry[2], paint.geometry[3], colours[stops - 1], colours[0]);
        if (brush) {
            brush->SetGradientColours(static_cast<int>(stops), colours, positions);
            brush->SetTransform(paint.matrix);
        }
        out = brush;
    } else if (paint.kind == LPaint::KindImage && paint.image.IsValid()) {
        LTextureBrush* brush = new (std::nothrow) LTextureBrush;
        if (brush) {
            brush->InitWithOpacity(paint.image, 1.0f);
            const float angle = std::atan2(paint.matrix.m[1], paint.matrix.m[0]) * 57.29578f;
            LMatrix4 rotation;
            rotation.SetIdentity();
            rotation.Rotate(angle / 57.29578f);
            brush->SetTransform(rotation);
        }
        out = brush;
    }
    if (out && !out->GdipBrush()) {
        delete out;
        out = nullptr;
    }
}
