#include "graphics/PaintBrush.h"

#include "graphics/LPaint.h"
#include "graphics/LRadialBrush.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextureBrush.h"

#include "foundation/memory/LMemory.h"

#include <cmath>

namespace {

// The paint's stops with a stop at 0 in the first colour before them and one at 1 in the last colour
// after them; reversed (position 1 - p, last stop first) for path gradients.
class PaddedStops {
public:
    PaddedStops(const LPaint& paint, bool reversed)
    {
        const uint32_t n = paint.stopCount;
        if (n == 0 || n > paint.StopCapacity() || n > paint.stopColours.capacity || !paint.stopColours.items)
            return;
        const uint32_t total = n + 2;
        m_positions = static_cast<float*>(LMalloc(static_cast<size_t>(total) * sizeof(float)));
        m_colours = static_cast<LColor*>(LMalloc(static_cast<size_t>(total) * sizeof(LColor)));
        if (!m_positions || !m_colours)
            return;
        const float* positions = paint.stopPositions.items;
        const LColor* colours = paint.stopColours.items;
        for (uint32_t i = 0; i < total; ++i) {
            const uint32_t k = reversed ? total - 1 - i : i;
            float position;
            LColor colour;
            if (k == 0) {
                position = 0.0f;
                colour = colours[0];
            } else if (k == total - 1) {
                position = 1.0f;
                colour = colours[n - 1];
            } else {
                position = positions[k - 1];
                colour = colours[k - 1];
            }
            m_positions[i] = reversed ? 1.0f - position : position;
            m_colours[i] = colour;
        }
        m_count = static_cast<int>(total);
    }
    PaddedStops(const PaddedStops&) = delete;
    PaddedStops& operator=(const PaddedStops&) = delete;
    ~PaddedStops()
    {
        LFree(m_positions);
        LFree(m_colours);
    }

    int Count() const { return m_count; }
    const float* Positions() const { return m_positions; }
    const LColor* Colours() const { return m_colours; }

private:
    float* m_positions = nullptr;
    LColor* m_colours = nullptr;
    int m_count = 0;
};

LBrushHolder* MakeLinear(const LPaint& paint, int spread)
{
    PaddedStops stops(paint, false);
    if (stops.Count() == 0)
        return nullptr;
    auto* brush = new LSolidBrush;
    if (!brush)
        return nullptr;
    // FromLinearGradient mirrors for wrap 1 and repeats otherwise.
    brush->FromLinearGradient(LPointF{paint.geometry[0], paint.geometry[1]},
                              LPointF{paint.geometry[2], paint.geometry[3]}, stops.Colours()[0],
                              stops.Colours()[stops.Count() - 1], spread == kPaintSpreadRepeat ? 0 : 1);
    brush->SetGradientColours(stops.Count(), stops.Colours(), stops.Positions());
    brush->SetTransform(paint.matrix);
    return brush;
}

LBrushHolder* MakeRadial(const LPaint& paint)
{
    PaddedStops stops(paint, true);
    if (stops.Count() == 0)
        return nullptr;
    const LColor rim = stops.Colours()[0];
    const LColor centre = stops.Colours()[stops.Count() - 1];
    auto* brush = new LRadialBrush(LPointF{paint.geometry[0], paint.geometry[1]}, LPointF{0, 0}, paint.geometry[2],
                                   paint.geometry[3], centre, rim);
    if (!brush)
        return nullptr;
    brush->SetGradientColours(stops.Count(), stops.Colours(), stops.Positions());
    brush->SetTransform(paint.matrix);
    return brush;
}

LBrushHolder* MakeTexture(const LPaint& paint)
{
    if (!paint.image.IsValid())
        return nullptr;
    auto* brush = new LTextureBrush(paint.image);
    if (!brush)
        return nullptr;
    brush->Rotate(static_cast<float>(std::atan2(paint.matrix.m[1], paint.matrix.m[0]) * 57.29578));
    return brush;
}

} // namespace

void MakeBrushFromPaint(const LPaint& paint, LBrushHolder*& brush, int spread)
{
    delete brush;
    brush = nullptr;
    switch (paint.kind) {
    case LPaint::KindSolid: {
        auto* solid = new LSolidBrush;
        if (solid)
            solid->FromColor(paint.colour);
        brush = solid;
        break;
    }
    case LPaint::KindLinear:
        brush = MakeLinear(paint, spread);
        break;
    case LPaint::KindRadial:
        brush = MakeRadial(paint);
        break;
    case LPaint::KindImage:
        brush = MakeTexture(paint);
        break;
    default:
        break;
    }
}
