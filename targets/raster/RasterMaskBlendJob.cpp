#include "targets/raster/RasterMaskBlendJob.h"

#include "imaging/LImage.h"
#include "imaging/ops/BlendModes.h"

RasterMaskBlendJob::RasterMaskBlendJob(LImage& backdrop, LImage& source, LImage& result, int32_t mode, uint8_t opacity)
        : m_backdrop(backdrop.GetPixels()), m_source(source.GetPixels()), m_result(result.GetPixels()),
          m_backdropStride(int32_t(backdrop.rowStride0)), m_sourceStride(int32_t(source.rowStride0)),
          m_resultStride(int32_t(result.rowStride0)), m_width(result.format.width), m_mode(mode), m_opacity(opacity)
{}

LWaitResult RasterMaskBlendJob::Process(LTaskContext& context, int32_t first, int32_t end)
{
    for (int32_t y = first; y < end; ++y) {
        if (context.IsStopRequested())
            return LWaitStopped;
        const uint8_t* base = m_backdrop + intptr_t(y) * m_backdropStride;
        const uint8_t* top = m_source + intptr_t(y) * m_sourceStride;
        uint8_t* out = m_result + intptr_t(y) * m_resultStride;
        BlendRow(m_opacity, base, top, m_mode, out, m_width);
    }
    return LWaitDone;
}
