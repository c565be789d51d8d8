// Whole-image work of the blend modes: compositing an element's pixels over a layer and inverting
// colours.
#include "imaging/ops/BlendModes.h"

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/gpu/GpuImagePass.h"
#include "imaging/gpu/GpuShaders.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

namespace {

// Below this many pixels starting the workers costs more than it saves.
constexpr int64_t kParallelComposePixels = 256 * 256;

class ComposeRowsJob : public LParallelJob {
public:
    const uint8_t* m_top;
    uint8_t* m_destination;
    intptr_t m_topStride;
    intptr_t m_destinationStride;
    int32_t m_width;
    int32_t m_mode;

    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        for (int32_t y = first; y < end; ++y)
            ComposeBlendRow(m_top + y * m_topStride, m_destination + y * m_destinationStride, m_width, m_mode);
        return LWaitDone;
    }
};

} // namespace

bool ComposeWithBlendMode(LImage& top, LImage& destination, int32_t mode)
{
    if (!top.IsValid() || !destination.IsValid() || !LImage::SameSize(top, destination))
        return false;
    if (top.format.format == kPixelFormatBGRA32 && destination.format.format == kPixelFormatBGRA32) {
        const uint8_t* topPixels = top.GetPixels();
        uint8_t* destinationPixels = destination.GetPixels();
        if (!topPixels || !destinationPixels)
            return false;
        ComposeRowsJob job;
        job.m_top = topPixels;
        job.m_destination = destinationPixels;
        job.m_topStride = intptr_t(top.rowStride0);
        job.m_destinationStride = intptr_t(destination.rowStride0);
        job.m_width = top.format.width;
        job.m_mode = mode;
        const int32_t rows = top.format.height;
        LNullTaskContext context;
        if (int64_t(rows) * job.m_width >= kParallelComposePixels)
            RunParallelFor(context, job, rows);
        else
            job.Process(context, 0, rows);
        return true;
    }
    // Other formats go through the pixel walkers, which read and write B,G,R,A in any format.
    ImagePixelIterator source, target;
    source.Init(top, 0);
    if (source.total == 0 || !destination.BeginPixelReadWrite(0, target))
        return false;
    uint8_t t[4], b[4];
    while (!source.AtEnd() && !target.AtEnd()) {
        source.Read(t);
        target.Read(b);
        if (b[3] == 0)
            target.Write(t);
        else {
            BlendPixel(t[3], b, t, mode, b);
            target.Write(b);
        }
        source.Next();
        target.Next();
    }
    return true;
}

int InvertColours32(LImage& destination, LImage& source)
{
    if (!destination.IsValid() || !source.IsValid() || !LImage::SameSize(destination, source))
        return kTaskFailed;
    // Format-0 images of which one is GPU-held run the inversion pass, on the device of the
    // destination when it is GPU-held, else on the source's.
    if ((source.IsGpuHeld() || destination.IsGpuHeld()) && source.format.format == kPixelFormatBGRA32 &&
        destination.format.format == kPixelFormatBGRA32) {
        if (&destination == &source ? FilterImageOnGpu(GpuPass::inversion, source)
                                    : RunImagePass(destination, GpuPass::inversion, source, destination))
            return kTaskDone;
    }
    // The CPU form inverts 32-bit pixels in place of their own layout only.
    if (!Is32BitFormat(source.format.format) || destination.format.format != source.format.format)
        return kTaskFailed;
    const uint8_t* from = source.GetPixels();
    uint8_t* to = destination.GetPixels();
    if (!from || !to)
        return kTaskFailed;
    const int32_t width = source.format.width;
    for (int32_t y = 0; y < source.format.height; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(from + intptr_t(y) * source.rowStride0);
        uint32_t* d = reinterpret_cast<uint32_t*>(to + intptr_t(y) * destination.rowStride0);
        for (int32_t x = 0; x < width; ++x)
            d[x] = s[x] ^ 0x00FFFFFFu; // 255 - v for the three colour bytes, alpha kept
    }
    return kTaskDone;
}

int InvertColours32(LImage& image)
{
    return InvertColours32(image, image);
}

int InvertColours24(LImage& image)
{
    const int32_t format = image.format.format;
    if (!image.IsValid() || (format != kPixelFormatBGR24 && format != kPixelFormatRGB24))
        return kTaskFailed;
    uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return kTaskFailed;
    const int32_t rowBytes = image.format.width * 3;
    for (int32_t y = 0; y < image.format.height; ++y) {
        uint8_t* p = pixels + intptr_t(y) * image.rowStride0;
        for (int32_t i = 0; i < rowBytes; ++i)
            p[i] = uint8_t(255 - p[i]);
    }
    return kTaskDone;
}
