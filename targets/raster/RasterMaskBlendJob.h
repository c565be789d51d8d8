#pragma once
// RasterMaskBlendJob: the rows of a blend layer, for the parallel row loop. Each result pixel is the
// backdrop pixel blended with the source pixel in the blend mode at a fixed opacity. The three images
// are 32-bit (format 0) and of one size; rows of one band are written only by that band.
#include "foundation/threads/ParallelFor.h"

#include <cstdint>

class LImage;

class RasterMaskBlendJob : public LParallelJob {
public:
    RasterMaskBlendJob(LImage& backdrop, LImage& source, LImage& result, int32_t mode, uint8_t opacity);

    LWaitResult Process(LTaskContext& context, int32_t first, int32_t end) override;

private:
    const uint8_t* m_backdrop;
    const uint8_t* m_source;
    uint8_t* m_result;
    int32_t m_backdropStride;
    int32_t m_sourceStride;
    int32_t m_resultStride;
    int32_t m_width;
    int32_t m_mode;
    uint8_t m_opacity;
};
