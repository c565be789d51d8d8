#include "targets/raster/CanvasComposeDispatcher.h"

#include "imaging/LImage.h"
#include "imaging/ops/BlendModes.h"

#include <algorithm>
#include <cstring>

namespace {

// x * y / 255 as the canvas rounds it.
inline uint32_t Mul255(uint32_t x, uint32_t y)
{
    return ((x * y + 1) * 257) >> 16;
}

inline void ColorBlend(uint8_t* r, const uint8_t* top)
{
    BlendPixel(255, r, top, kBlendColor, r);
}

bool SameSize(const LImage& a, const LImage& b)
{
    return a.format.width == b.format.width && a.format.height == b.format.height;
}

bool ImagesUsable(LImage* mask, LImage& paint, LImage& source, LImage& result)
{
    if (!paint.IsValid() || !source.IsValid() || !result.IsValid())
        return false;
    if (!SameSize(paint, source) || !SameSize(paint, result))
        return false;
    return !mask || (mask->IsValid() && SameSize(*mask, paint));
}

} // namespace

void ComposeCanvasPixel(const uint8_t* p, uint8_t* s, uint8_t* r, int32_t m, uint8_t o)
{
    const uint8_t aP = p[3];
    const uint8_t aS = s[3];
    if (r[3] == 0 || (aP == 0 && aS == 0))
        return;
    if (m >= 0) {
        if (m > 0) {
            const uint32_t t = o != 255 ? Mul255(uint32_t(m), o) : uint32_t(m);
            std::memcpy(s, p, 3);
            s[3] = static_cast<uint8_t>(aP > t ? aP - t : 0);
            ColorBlend(r, s);
        } else if (aS == 0) {
            ColorBlend(r, p);
            std::memcpy(s, p, 4);
        } else {
            ColorBlend(r, s);
        }
        return;
    }
    uint8_t x[4] = {p[0], p[1], p[2], aP};
    if (o != 255)
        x[3] = static_cast<uint8_t>(Mul255(aP, o));
    if (aS > 0 && aP > 0) {
        if (std::memcmp(s, p, 3) != 0) {
            std::memcpy(s, p, 4);
        } else if (aS != aP) {
            const uint8_t alpha = aP >= aS ? aP : std::min(o, aS);
            s[3] = alpha;
            x[3] = alpha;
        }
    } else if (aS > 0) {
        std::memcpy(x, s, 4);
    } else {
        std::memcpy(s, p, 4);
    }
    ColorBlend(r, x);
}

namespace {

// Rows first..last (inside every image) composed as the workers do, testing stops once a row.
void ComposeCanvasRows(LImage* mask, LImage& paint, LImage& source, LImage& result, uint8_t opacity, int32_t first,
                       int32_t last, LTaskContext& context)
{
    const int32_t width = paint.format.width;
    const uint8_t* maskRows = mask ? mask->GetPixels() : nullptr;
    const uint8_t* paintRows = paint.GetPixels();
    uint8_t* sourceRows = source.GetPixels();
    uint8_t* resultRows = result.GetPixels();
    if (!paintRows || !sourceRows || !resultRows || (mask && !maskRows))
        return;
    for (int32_t y = first; y <= last; ++y) {
        if (context.IsStopRequested())
            return;
        const uint8_t* m = maskRows ? maskRows + intptr_t(y) * mask->rowStride0 : nullptr;
        const uint8_t* p = paintRows + intptr_t(y) * paint.rowStride0;
        uint8_t* s = sourceRows + intptr_t(y) * source.rowStride0;
        uint8_t* r = resultRows + intptr_t(y) * result.rowStride0;
        for (int32_t x = 0; x < width; ++x, p += 4, s += 4, r += 4)
            ComposeCanvasPixel(p, s, r, m ? m[x * 4 + 3] : -1, opacity);
    }
}

} // namespace

CanvasComposeWorker::CanvasComposeWorker(LImage* mask, LImage& paint, LImage& source, LImage& result, uint8_t opacity,
                                         int32_t first, int32_t last)
        : RasterPassThread("Canvas compose worker"), m_mask(mask), m_paint(paint), m_source(source), m_result(result),
          m_opacity(opacity), m_first(first), m_last(last),
          m_valid(ImagesUsable(mask, paint, source, result) && first >= 0 && last >= first &&
                  last < paint.format.height)
{}

CanvasComposeWorker::~CanvasComposeWorker()
{
    StopPass();
}

void CanvasComposeWorker::Run()
{
    if (m_valid)
        ComposeCanvasRows(m_mask, m_paint, m_source, m_result, m_opacity, m_first, m_last, *this);
}

CanvasComposeDispatcher::CanvasComposeDispatcher(LImage* mask, LImage& paint, LImage& source, LImage& result,
                                                 uint8_t opacity)
        : RasterPassThread("Canvas compose dispatcher"), m_mask(mask), m_paint(paint), m_source(source),
          m_result(result), m_opacity(opacity), m_valid(ImagesUsable(mask, paint, source, result))
{}

CanvasComposeDispatcher::~CanvasComposeDispatcher()
{
    StopPass();
}

void CanvasComposeDispatcher::Run()
{
    if (!m_valid)
        return;
    // One band for each processor.
    RunRowBands(*this, m_paint.format.height, std::max<uint32_t>(1, GetParallelThreadCount()),
                [this](int32_t first, int32_t last, LTaskContext& context) {
                    ComposeCanvasRows(m_mask, m_paint, m_source, m_result, m_opacity, first, last, context);
                });
}
