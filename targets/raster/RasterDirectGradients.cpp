// Linear gradients of two stops filling axis-aligned rectangles, written straight into the target's
// pixels. GDI+ takes several hundred microseconds for each such rectangle under Wine; what it draws is
// simple: no anti-aliasing for a gradient brush (a pixel is drawn when its square's top-left corner lies
// within the rectangle's bounds rounded half up), the colour at the pixel's corner, its position along the
// line from the start to the end point (mirrored beyond them) in 256 steps, the two stops mixed weighted
// by their alphas, and laid over the pixel with straight alpha rounded down.
#include "targets/raster/RasterTarget.h"

#include "document/records/PaintValue.h"
#include "imaging/LImage.h"
#include "graphics/GdipFlat.h"
#include "graphics/LImageGraphics.h"
#include "imaging/ops/CompositeRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The position along the gradient in 256 steps (0 at the start point, 255 at the end point), mirrored
// past either end.
inline uint32_t MirroredStep(float t)
{
    float u = std::fabs(t) * 255.0f;
    if (!(u < 1e9f))
        u = std::fmod(std::isfinite(u) ? u : 0.0f, 510.0f);
    uint32_t step = uint32_t(u + 0.5f) % 510;
    return step > 255 ? 510 - step : step;
}

// A pixel laid over another with straight alpha as GDI+ lays a brush's pixel: the backdrop's weight is
// its alpha times the source's complement, rounded down; a backdrop of no weight gives the source as it
// is, and each channel is the weighted mean, rounded down.
inline uint32_t OverAsGdiplus(uint32_t backdrop, uint32_t source)
{
    const uint32_t sourceAlpha = source >> 24;
    if (sourceAlpha == 255)
        return source;
    if (sourceAlpha == 0)
        return backdrop;
    const uint32_t backdropWeight = (backdrop >> 24) * (255 - sourceAlpha) / 255;
    if (backdropWeight == 0)
        return source;
    const uint32_t alpha = backdropWeight + sourceAlpha;
    // Each sum is at most 255 x alpha: the table's reciprocal divides it exactly.
    const uint64_t reciprocal = composite_rows::kReciprocals.values[alpha];
    uint32_t result = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sum = ((backdrop >> shift) & 0xFF) * backdropWeight + ((source >> shift) & 0xFF) * sourceAlpha;
        result |= uint32_t((sum * reciprocal) >> 24) << shift;
    }
    return result;
}

} // namespace

bool RasterTarget::FillGradientRectDirect(const LRectF& rect, const LRectF& paintBox, const GradientStyle& gradient)
{
    if (gradient.radial || gradient.stopCount != 2 || gradient.stopColours.count < 2)
        return false;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    if (!DirectDrawClip(clipLeft, clipTop, clipRight, clipBottom))
        return false;
    // The gradient line in device pixels, as CreateGradientBrush places it on the paint box.
    const float w = paintBox.Width();
    const float h = paintBox.Height();
    const float startX = paintBox.left + w * gradient.start.x + m_offsetX;
    const float startY = paintBox.top + h * gradient.start.y + m_offsetY;
    const float dx = w * (gradient.end.x - gradient.start.x);
    const float dy = h * (gradient.end.y - gradient.start.y);
    const float length2 = dx * dx + dy * dy;
    // A line of no length makes no brush: GDI+ then fills with the paint's colour.
    if (!(length2 > 0.0f) || !std::isfinite(length2) || !std::isfinite(startX) || !std::isfinite(startY))
        return false;
    const LRectF box{rect.left + m_offsetX, rect.top + m_offsetY, rect.right + m_offsetX, rect.bottom + m_offsetY};
    if (!std::isfinite(box.left) || !std::isfinite(box.top) || !std::isfinite(box.right) || !std::isfinite(box.bottom))
        return false;
    const float x0f = std::max(std::floor(box.left + 0.5f), float(clipLeft));
    const float x1f = std::min(std::floor(box.right + 0.5f), float(clipRight));
    const float y0f = std::max(std::floor(box.top + 0.5f), float(clipTop));
    const float y1f = std::min(std::floor(box.bottom + 0.5f), float(clipBottom));
    if (!(x0f < x1f) || !(y0f < y1f))
        return true;
    const int x0 = int(x0f), x1 = int(x1f), y0 = int(y0f), y1 = int(y1f);
    uint8_t* pixels = m_drawImage.GetBuffer();
    if (!pixels)
        return false;
    GdipFlush(m_graphics->graphics, FlushIntentionSync);
    const intptr_t stride = m_drawImage.rowStride0 ? intptr_t(m_drawImage.rowStride0) : m_drawImage.format.stride0;

    // The stops as the brush gets them (B, G, R, A): each alpha scaled by the overall alpha.
    const float factor = gradient.alpha / 255.0f;
    uint32_t from[4], to[4];
    for (int stop = 0; stop < 2; ++stop) {
        LColor colour = gradient.stopColours[uint32_t(stop)];
        if (factor != 1.0f)
            colour.alpha = static_cast<uint8_t>(colour.alpha * factor);
        uint32_t* channels = stop == 0 ? from : to;
        channels[0] = (colour.colour >> 16) & 0xFF;
        channels[1] = (colour.colour >> 8) & 0xFF;
        channels[2] = colour.colour & 0xFF;
        channels[3] = colour.alpha;
    }
    // The colour of each of the 256 steps: the stops weighted by their alphas, the alpha and each
    // channel rounded down, no colour where the weights are below one step.
    uint32_t colours[256];
    for (uint32_t step = 0; step < 256; ++step) {
        const uint32_t fromWeight = from[3] * (255 - step);
        const uint32_t toWeight = to[3] * step;
        const uint32_t total = fromWeight + toWeight;
        uint32_t pixel = 0;
        if (total >= 255) {
            pixel = (total / 255) << 24;
            for (int k = 0; k < 3; ++k)
                pixel |= ((from[k] * fromWeight + to[k] * toWeight) / total) << (8 * k);
        }
        colours[step] = pixel;
    }
    const float stepX = dx / length2;
    const float stepY = dy / length2;
    for (int y = y0; y < y1; ++y) {
        const float rowStart = (float(x0) - startX) * stepX + (float(y) - startY) * stepY;
        auto* line = reinterpret_cast<uint32_t*>(pixels + intptr_t(y) * stride) + x0;
        for (int x = x0; x < x1; ++x, ++line) {
            const uint32_t source = colours[MirroredStep(rowStart + float(x - x0) * stepX)];
            if ((source >> 24) == 255) {
                *line = source;
            } else {
                *line = OverAsGdiplus(*line, source);
            }
        }
    }
    return true;
}
