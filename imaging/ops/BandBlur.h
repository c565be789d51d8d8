// The CPU box blur of 32-bit images: a separable box blur repeated a number of times, first along rows
// and then along columns. Each pass is cut into bands of lines that run on worker threads made for the
// pass, and every band of a pass ends before the next pass starts. Running sums make the cost per
// pixel the same for any radius; three passes each way approximate a Gaussian blur.
#pragma once

#include "foundation/threads/LThread.h"
#include "foundation/threads/TaskResult.h"

#include <cstdint>

class LImage;

struct BandBlurParams {
    LImage* image = nullptr;  // 32-bit pixels, blurred in place
    uint32_t radius = 0;      // pixels
    uint32_t workerCount = 0; // callers pass the processor count; 0 counts as 1
    uint32_t passes = 0;      // per direction; callers pass 3
};

// A worker of one pass: blurs its band and sets its done event.
class LBandWorker : public LThread {
public:
    LBandWorker(LImage& image, bool alongRows, int32_t firstLine, int32_t lineCount, uint32_t radius);
    ~LBandWorker() override;
    void Run() override;

    uint8_t m_direction; // non-zero: along rows
    int32_t m_firstLine;
    int32_t m_lineCount;
    uint32_t m_radius;
    HANDLE m_doneEvent;
    LImage* m_image;
    int m_result = kTaskDone;
};

// 0 done, 1 stopped (the image is then partly blurred), 2 when the image is not a valid 32-bit image.
// Progress goes to (step + 1) / (2 x passes) after each of the 2 x passes steps.
int RunBandWorkers(LTaskContext& context, const BandBlurParams& params);

// Blurs lineCount lines from firstLine (rows when alongRows, else columns), each output pixel the mean
// of the pixels from i - radius to i + radius that lie inside its line. The radius is cut to
// (length - 1) / 2. Asks the context for a stop before the first line and then about every 0.1 s (the
// first line is timed). 0 done, 1 stopped, 2 when the image has no 32-bit pixels to blur.
int BoxBlurBand(LImage& image, LTaskContext& context, bool alongRows, int32_t firstLine, int32_t lineCount,
                uint32_t radius);

// Band i of extent lines shared by workerCount workers: extent / workerCount lines each, the last
// band extent - (workerCount - 1) x that.
void GetBand(int32_t extent, uint32_t workerCount, uint32_t index, int32_t& firstLine, int32_t& lineCount);
