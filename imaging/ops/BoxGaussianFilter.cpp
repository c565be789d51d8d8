#include "imaging/ops/BoxGaussianFilter.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <cmath>
#include <cstring>

namespace {

// Radii from this one up filter fully; below it the result is faded into the unfiltered pixels.
constexpr double kFullFilterRadius = 6.0;
constexpr int32_t kLinesPerStopCheck = 64;

} // namespace

void BoxGaussianFilter::SetRadius(double newRadius)
{
    radius = newRadius;
    boxCount = 0;
    std::memset(left, 0, sizeof(left));
    std::memset(right, 0, sizeof(right));
    std::memset(sums, 0, sizeof(sums));
    const double magnitude = std::fabs(newRadius);
    if (!(magnitude > 0.0)) // also NaN
        return;
    const double reach = std::ceil(magnitude > 65535.0 ? 65535.0 : magnitude);
    // Half-widths 0, then geometric steps from 1 up to the reach; equal ones merge.
    const int32_t steps = reach < kMaxBoxes - 1 ? int32_t(reach) : kMaxBoxes - 1;
    halfWidth[boxCount++] = 0;
    for (int32_t k = 0; k < steps; ++k) {
        const double t = steps > 1 ? double(k) / (steps - 1) : 1.0;
        const int32_t width = int32_t(std::floor(std::pow(reach, t) + 0.5));
        if (width > halfWidth[boxCount - 1])
            halfWidth[boxCount++] = width;
    }
    // The kernel is a staircase: box k adds the height g(r(k)) - g(r(k + 1)) over its 2 r(k) + 1
    // pixels, so that the sum of the boxes follows the Gaussian g of sigma |radius| / 3.
    const double sigma = magnitude / 3.0;
    auto gauss = [sigma](double d) { return std::exp(-d * d / (2.0 * sigma * sigma)); };
    double mass[kMaxBoxes];
    double total = 0;
    for (int32_t k = 0; k < boxCount; ++k) {
        const double next = k + 1 < boxCount ? gauss(halfWidth[k + 1]) : gauss(halfWidth[k] + 1.0);
        mass[k] = (gauss(halfWidth[k]) - next) * (2.0 * halfWidth[k] + 1.0);
        total += mass[k];
    }
    uint32_t given = 0;
    int32_t largest = 0;
    for (int32_t k = 0; k < boxCount; ++k) {
        weight[k] = total > 0 ? uint32_t(std::floor(mass[k] / total * 65535.0)) : 0;
        given += weight[k];
        if (weight[k] > weight[largest])
            largest = k;
    }
    if (total <= 0) {
        largest = 0;
        given = 0;
        weight[0] = 0;
    }
    weight[largest] += 0xFFFFu - given; // the largest box absorbs the rounding remainder
    // Whole per-pixel weights lose what the division drops; the centre box (half-width 0) takes it
    // back, so that the kernel sums to 0xFFFF and a flat area stays flat.
    uint32_t kernelSum = 0;
    for (int32_t k = 0; k < boxCount; ++k) {
        pixelWeight[k] = weight[k] / uint32_t(2 * halfWidth[k] + 1);
        kernelSum += pixelWeight[k] * uint32_t(2 * halfWidth[k] + 1);
    }
    weight[0] += 0xFFFFu - kernelSum;
    pixelWeight[0] = weight[0];
    for (int32_t k = 1; k < boxCount; ++k)
        weight[k] = pixelWeight[k] * uint32_t(2 * halfWidth[k] + 1);
}

template <int kBytes, bool kSharpen>
void BoxGaussianFilter::FilterLine(const uint8_t* source, uint8_t* target, int32_t count)
{
    if (count <= 0)
        return;
    // Start every box at pixel 0: it covers 0 .. min(r, count - 1).
    for (int32_t k = 0; k < boxCount; ++k) {
        left[k] = 0;
        right[k] = halfWidth[k] < count - 1 ? halfWidth[k] : count - 1;
        uint32_t* s = sums[k];
        s[0] = s[1] = s[2] = s[3] = 0;
        for (int32_t j = 0; j <= right[k]; ++j)
            for (int c = 0; c < kBytes && c < 4; ++c)
                s[c] += source[j * kBytes + c];
    }
    for (int32_t i = 0; i < count; ++i) {
        uint32_t blurred[4] = {0x8000, 0x8000, 0x8000, 0x8000}; // rounds the 16.16 sums
        for (int32_t k = 0; k < boxCount; ++k) {
            const int32_t r = halfWidth[k];
            const int32_t covered = right[k] - left[k] + 1;
            // Near the ends a box averages only the pixels that exist.
            const uint32_t w =
                    covered == 2 * r + 1 ? pixelWeight[k] : pixelWeight[k] * uint32_t(2 * r + 1) / uint32_t(covered);
            for (int c = 0; c < kBytes; ++c)
                blurred[c] += w * sums[k][c];
        }
        const uint8_t* p = source + i * kBytes;
        uint8_t* out = target + i * kBytes;
        for (int c = 0; c < kBytes; ++c) {
            const uint32_t value = blurred[c] >> 16;
            if (kSharpen) {
                const int32_t sharp = 2 * int32_t(p[c]) - int32_t(value);
                out[c] = uint8_t(sharp < 0 ? 0 : sharp > 255 ? 255 : sharp);
            } else {
                out[c] = uint8_t(value > 255 ? 255 : value);
            }
        }
        // Slide every box one pixel on.
        for (int32_t k = 0; k < boxCount; ++k) {
            uint32_t* s = sums[k];
            if (i - halfWidth[k] >= 0) {
                const uint8_t* leaving = source + (i - halfWidth[k]) * kBytes;
                for (int c = 0; c < kBytes; ++c)
                    s[c] -= leaving[c];
                left[k] = i - halfWidth[k] + 1;
            }
            if (i + 1 + halfWidth[k] <= count - 1) {
                const uint8_t* entering = source + (i + 1 + halfWidth[k]) * kBytes;
                for (int c = 0; c < kBytes; ++c)
                    s[c] += entering[c];
                right[k] = i + 1 + halfWidth[k];
            }
        }
    }
}

void BoxGaussianFilter::BlurRow32(const uint8_t* source, uint8_t* target, int32_t count)
{
    FilterLine<4, false>(source, target, count);
}

void BoxGaussianFilter::BlurRow24(const uint8_t* source, uint8_t* target, int32_t count)
{
    FilterLine<3, false>(source, target, count);
}

void BoxGaussianFilter::SharpenRow32(const uint8_t* source, uint8_t* target, int32_t count)
{
    FilterLine<4, true>(source, target, count);
}

void BoxGaussianFilter::SharpenRow24(const uint8_t* source, uint8_t* target, int32_t count)
{
    FilterLine<3, true>(source, target, count);
}

void BoxGaussianFilter::FilterRow(const uint8_t* source, uint8_t* target, int32_t count, int32_t bytesPerPixel)
{
    const bool sharpen = radius > 0;
    if (bytesPerPixel == 4)
        sharpen ? SharpenRow32(source, target, count) : BlurRow32(source, target, count);
    else
        sharpen ? SharpenRow24(source, target, count) : BlurRow24(source, target, count);
}

int32_t BoxGaussianFadeFactor(double radius)
{
    const double magnitude = std::fabs(radius);
    return magnitude >= kFullFilterRadius ? 257 : int32_t(RoundDouble(magnitude * 256.0 / kFullFilterRadius));
}

void FadeFilteredBytes(const uint8_t* filtered, uint8_t* pixels, int32_t count, int32_t fade)
{
    if (fade > 256) {
        std::memcpy(pixels, filtered, size_t(count));
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t p = pixels[i];
        pixels[i] = uint8_t(p + (((int32_t(filtered[i]) - p) * fade) >> 8));
    }
}

namespace {

int FilterImage(BoxGaussianFilter& filter, LTaskContext& task, LImage& destination, LImage& source, int32_t format,
                int32_t bytesPerPixel)
{
    if (!source.IsValid() || source.format.format != format || destination.format.format != format ||
        !LImage::SameSize(destination, source))
        return kTaskFailed;
    if (format == kPixelFormatBGRA32 && filter.radius < 0 && (source.IsGpuHeld() || destination.IsGpuHeld())) {
        const int result = LImage::BlurOnGpu(source, &task, destination, float(-filter.radius));
        if (result != kTaskFailed)
            return result;
    }
    if (!destination.storage) {
        const LImageFormat descriptor = destination.format;
        destination.CreateWithFormat(descriptor);
    }
    const uint8_t* from = source.GetPixels();
    uint8_t* to = destination.GetPixels();
    if (!from || !to)
        return kTaskFailed;
    const int32_t width = source.format.width;
    const int32_t height = source.format.height;
    const int32_t fade = BoxGaussianFadeFactor(filter.radius);
    const int32_t longest = width > height ? width : height;
    uint8_t* line = static_cast<uint8_t*>(LMalloc(size_t(longest) * 2 * bytesPerPixel));
    if (!line)
        return kTaskFailed;
    uint8_t* filtered = line + size_t(longest) * bytesPerPixel;
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    int result = kTaskDone;
    for (int32_t y = 0; y < height && result == kTaskDone; ++y) {
        if (y % kLinesPerStopCheck == 0 && task.IsStopRequested()) {
            result = kTaskStopped;
            break;
        }
        const uint8_t* in = from + intptr_t(y) * source.rowStride0;
        uint8_t* out = to + intptr_t(y) * destination.rowStride0;
        if (filter.boxCount == 0) {
            std::memmove(out, in, rowBytes);
            continue;
        }
        std::memcpy(line, in, rowBytes); // the source may be the destination
        filter.FilterRow(line, filtered, width, bytesPerPixel);
        std::memcpy(out, line, rowBytes);
        FadeFilteredBytes(filtered, out, int32_t(rowBytes), fade);
    }
    if (result == kTaskDone && filter.boxCount > 0) {
        for (int32_t x = 0; x < width; ++x) {
            if (x % kLinesPerStopCheck == 0 && task.IsStopRequested()) {
                result = kTaskStopped;
                break;
            }
            uint8_t* column = to + size_t(x) * bytesPerPixel;
            for (int32_t y = 0; y < height; ++y)
                std::memcpy(line + size_t(y) * bytesPerPixel, column + intptr_t(y) * destination.rowStride0,
                            size_t(bytesPerPixel));
            filter.FilterRow(line, filtered, height, bytesPerPixel);
            FadeFilteredBytes(filtered, line, height * bytesPerPixel, fade);
            for (int32_t y = 0; y < height; ++y)
                std::memcpy(column + intptr_t(y) * destination.rowStride0, line + size_t(y) * bytesPerPixel,
                            size_t(bytesPerPixel));
        }
    }
    LFree(line);
    return result;
}

} // namespace

int BoxGaussianFilter32(BoxGaussianFilter& filter, LTaskContext& task, LImage& destination, LImage& source)
{
    return FilterImage(filter, task, destination, source, kPixelFormatBGRA32, 4);
}

int BoxGaussianFilter24(BoxGaussianFilter& filter, LTaskContext& task, LImage& destination, LImage& source)
{
    return FilterImage(filter, task, destination, source, kPixelFormatBGR24, 3);
}
