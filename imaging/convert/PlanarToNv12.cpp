#include "imaging/convert/PlanarToNv12.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/LMemory.h"
#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/ChromaInterleaver.h"
#include "imaging/convert/YuvRowPath.h"

namespace {

bool MarkMissing(LImage& destination)
{
    if (destination.IsValid())
        destination.Fill(kMissingPixelColour);
    return false;
}

} // namespace

bool ConvertPlanarToNV12(LImage& destination, LImage& source)
{
    if (!source.IsValid() || source.format.format != kPixelFormatI420)
        return false;
    int32_t width = source.format.width, height = source.format.height;
    destination.Create(kPixelFormatI420, width + (width & 1), height + (height & 1));
    if (!destination.IsValid())
        return false;
    LImageFormat layout;
    layout.Init(kPixelFormatNv12, width, height);
    destination.AdoptLayout(layout);
    if (!destination.IsValid())
        return false;

    ImageRowCursor from, to;
    from.Init(source, 0);
    to.InitForWrite(destination, 0);
    if (!from.IsInRange() || !to.IsInRange())
        return MarkMissing(destination);
    const int64_t lastRow = int64_t(height - 1) * width;
    if (from.stride == width && to.stride == width && from.last - from.current >= lastRow &&
        to.last - to.current >= lastRow) {
        // Rows without padding: one copy, which FastCopy streams past the cache when it is large.
        FastCopy(to.current, from.current, size_t(width) * size_t(height));
    } else {
        for (int32_t y = 0; y < height && from.IsInRange() && to.IsInRange(); ++y) {
            FastCopy(to.current, from.current, size_t(width));
            from.current += from.stride;
            to.current += to.stride;
        }
    }

    ImageRowCursor cb, cr, pairs;
    cb.InitPlane1(source);
    cr.InitPlane2(source);
    pairs.InitPlane1(destination);
    if (!cb.IsInRange() || !cr.IsInRange() || !pairs.IsInRange())
        return MarkMissing(destination);
    int32_t columns = source.format.GetPlane1Width();
    // The plain loop below serves processors without SSE2 and a forced plain path.
    const bool vector = GetYuvRowPath() != YuvRowPath::Plain;
    if (vector && cb.stride > 0 && cr.stride > 0 && pairs.stride > 0) {
        // The rows all three planes hold, interleaved in one call.
        int64_t rows = INT32_MAX;
        for (const ImageRowCursor* c : {&cb, &cr, &pairs})
            rows = std::min<int64_t>(rows, (c->last - c->current) / c->stride + 1);
        const bool stream = int64_t(pairs.stride) * rows >= int64_t(FastCopyStreamingThreshold());
        InterleavePlanes(cb.current, cb.stride, cr.current, cr.stride, pairs.current, pairs.stride, columns,
                         int32_t(rows), stream);
        return true;
    }
    while (pairs.IsInRange() && cb.IsInRange() && cr.IsInRange()) {
        uint8_t* out = pairs.current;
        for (int32_t x = 0; x < columns; ++x) {
            out[2 * x] = cb.current[x];
            out[2 * x + 1] = cr.current[x];
        }
        pairs.current += pairs.stride;
        cb.current += cb.stride;
        cr.current += cr.stride;
    }
    return true;
}
