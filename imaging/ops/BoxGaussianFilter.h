// A Gaussian-like blur or sharpen of whole images built from nested, centred running-sum boxes, so
// that the cost per pixel follows the number of boxes, not the radius.
#pragma once

#include <cstdint>

class LImage;
class LTaskContext;

class BoxGaussianFilter {
public:
    static constexpr int32_t kMaxBoxes = 50;

    double radius = 0;    // 0 no filter; below 0 blur with |radius|; above 0 sharpen with it
    int32_t boxCount = 0; // boxes in rising half-width
    int32_t halfWidth[kMaxBoxes] = {};
    uint32_t weight[kMaxBoxes] = {};      // 16.16 fixed point, summing to 0xFFFF
    uint32_t pixelWeight[kMaxBoxes] = {}; // weight / (2 halfWidth + 1), the centre box taking what
                                          // the divisions drop
    int32_t left[kMaxBoxes] = {};         // running state of one line: the box's first and last index
    int32_t right[kMaxBoxes] = {};
    uint32_t sums[kMaxBoxes][4] = {}; // and its four channel sums

    BoxGaussianFilter() { SetRadius(0); }
    // Sets the radius and computes the boxes: sigma = |radius| / 3, up to 50 boxes whose half-widths
    // grow geometrically up to ceil(|radius|), each weighted by the Gaussian mass it adds. Clears the
    // running state.
    void SetRadius(double newRadius);

    // One line of count contiguous pixels (4 or 3 bytes) from source into target (which may not overlap
    // it): the box sums as blur, or clamp(2 p - blur) as sharpen.
    void BlurRow32(const uint8_t* source, uint8_t* target, int32_t count);
    void BlurRow24(const uint8_t* source, uint8_t* target, int32_t count);
    void SharpenRow32(const uint8_t* source, uint8_t* target, int32_t count);
    void SharpenRow24(const uint8_t* source, uint8_t* target, int32_t count);
    // The blur or the sharpen, as the sign of the radius says.
    void FilterRow(const uint8_t* source, uint8_t* target, int32_t count, int32_t bytesPerPixel);

private:
    template <int kBytes, bool kSharpen>
    void FilterLine(const uint8_t* source, uint8_t* target, int32_t count);
};

// Filters the source into the destination (they may be one image): format 0 (BoxGaussianFilter32) or
// format 1 (BoxGaussianFilter24, the three colour bytes only) for both, of the same size; a destination
// that has its descriptor but no pixels is allocated. Radius 0 copies. A negative radius on 32-bit
// images of which one is GPU-held runs the GPU blur (LImage::BlurOnGpu) first; a result other than 2 is
// final.
// Below radius 6 the result is faded into the source by round(|radius| x 256 / 6) / 256. Asks for a
// stop every 64 rows and columns. 0 done, 1 stopped (the destination then partly filtered), 2 for
// wrong formats, sizes that differ or memory that runs out.
// 257 (no fade) from radius 6 up, else round(|radius| x 256 / 6): radius 3 gives 128.
int32_t BoxGaussianFadeFactor(double radius);
// pixels[i] += ((filtered[i] - pixels[i]) x fade) >> 8 over count bytes; a fade of 257 copies.
void FadeFilteredBytes(const uint8_t* filtered, uint8_t* pixels, int32_t count, int32_t fade);

int BoxGaussianFilter32(BoxGaussianFilter& filter, LTaskContext& task, LImage& destination, LImage& source);
int BoxGaussianFilter24(BoxGaussianFilter& filter, LTaskContext& task, LImage& destination, LImage& source);
