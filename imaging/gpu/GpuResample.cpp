#include "imaging/gpu/GpuResample.h"

#include <cmath>
#include <cstring>

#include "foundation/geometry/LNumeric.h"
#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuImagePass.h"
#include "imaging/gpu/GpuShaders.h"
#include "imaging/gpu/GpuTextures.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

namespace {

constexpr int kMaxPairs = 27;
constexpr int kMaxTaps = 55;

bool RunBilinear(LImage& destination, LImage& source, LImage& sizeReference)
{
    GpuConstants constants;
    constants.AppendFloats(float(source.format.width), float(source.format.height), 0.0f, 0.0f);
    return RunImagePassWithConstants(destination, GpuPass::resampleBilinear, &constants, source, sizeReference);
}

// One filtered direction from the source into the destination (already described by sizeReference).
bool RunFilter(LImage& destination, LImage& source, LImage& sizeReference, uint32_t from, uint32_t to, bool horizontal)
{
    ResampleConstants block;
    float sum = BuildResampleTaps(block, from, to, horizontal);
    if (sum == 0.0f)
        return false;
    block.sourceWidth = float(source.format.width);
    block.sourceHeight = float(source.format.height);
    block.inverseWeightSum = 1.0f / sum;
    block.inverseSourceWidth = 1.0f / block.sourceWidth;
    block.inverseSourceHeight = 1.0f / block.sourceHeight;
    if (source.format.format == kPixelFormatNv12) {
        int32_t chromaWidth = source.format.GetPlane1Width();
        int32_t chromaHeight = source.format.GetPlaneHeight();
        if (chromaWidth <= 0 || chromaHeight <= 0)
            return false;
        block.chromaWidth = float(chromaWidth);
        block.chromaHeight = float(chromaHeight);
        block.inverseChromaWidth = 1.0f / block.chromaWidth;
        block.inverseChromaHeight = 1.0f / block.chromaHeight;
    }
    GpuConstants constants;
    if (constants.AppendBlock(sizeof(block), &block) < 0)
        return false;
    return RunImagePassWithConstants(destination, GpuPass::resampleFilter, &constants, source, sizeReference);
}

} // namespace

double CubicWeight(double x)
{
    if (x < 0.0 || x >= 1.0)
        return 0.0;
    return 1.5 * x * x * x - 2.5 * x * x + 1.0;
}

float BuildResampleTaps(ResampleConstants& constants, uint32_t sourceSize, uint32_t destinationSize, bool horizontal)
{
    memset(constants.taps, 0, sizeof(constants.taps));
    if (sourceSize == 0 || destinationSize == 0) {
        constants.taps[0][2] = 1.0f;
        return 1.0f;
    }
    double a = double(sourceSize);
    double e = a / double(destinationSize);
    if (e < 1.0)
        e = 1.0;
    int taps = int(std::floor(2.0 * e));
    int pairs = taps / 2;
    if (pairs > kMaxPairs)
        pairs = kMaxPairs;
    if (taps > kMaxTaps)
        taps = kMaxTaps;
    float sum = 0.0f;
    for (int i = 0; i < pairs; ++i) {
        double m0 = 2.0 * i + 0.5 - taps / 2.0;
        double m1 = m0 + 1.0;
        double w0 = CubicWeight(std::fabs(m0) / e);
        double w1 = CubicWeight(std::fabs(m1) / e);
        float weight = float(w0 + w1);
        sum += weight;
        constants.taps[i][2] = weight;
        if (!FloatsEqual(weight, 0.0f))
            constants.taps[i][horizontal ? 0 : 1] = float(m0 / a + (w1 / (w0 + w1)) / a);
    }
    return sum;
}

bool ResizeOnGpu(LImage& destination, LImage& source, int32_t width, int32_t height)
{
    if (!LGpuDevice::IsAvailable() || !source.IsValid() || width < 1 || height < 1)
        return false;
    int32_t format = source.format.format;
    if (format != kPixelFormatBGRA32 && format != kPixelFormatNv12)
        return false;
    if (&destination == &source)
        return false;
    LImage reference;
    reference.format.Init(format, width, height);
    if (!destination.CreateOnGpuLike(reference, GetImageDevice(source)))
        return false;
    if (width == source.format.width && height == source.format.height) {
        if (source.IsGpuHeld())
            return CopyGpuImage(destination, source);
        return destination.UploadFrom(source, GetImageDevice(destination));
    }
    bool downscaleX = width < source.format.width;
    bool downscaleY = height < source.format.height;
    if (!downscaleX && !downscaleY)
        return RunBilinear(destination, source, reference);

    LImage intermediate, middle;
    middle.format.Init(format, width, source.format.height);
    bool first = downscaleX
                         ? RunFilter(intermediate, source, middle, uint32_t(source.format.width), uint32_t(width), true)
                         : RunBilinear(intermediate, source, middle);
    if (!first)
        return false;
    return downscaleY ? RunFilter(destination, intermediate, reference, uint32_t(source.format.height),
                                  uint32_t(height), false)
                      : RunBilinear(destination, intermediate, reference);
}

GpuShaderRef& SelectCopyShader(int32_t pixelFormat)
{
    if (pixelFormat == kPixelFormatI420)
        return GpuPass::copyPlanar;
    if (pixelFormat == kPixelFormatNv12)
        return GpuPass::copyNv12;
    return GpuPass::copy;
}

void FitQuadToAspect(int32_t sourceHeight, int32_t sourceWidth, double out[4], int32_t targetWidth,
                     int32_t targetHeight)
{
    out[0] = -1.0;
    out[1] = 1.0;
    out[2] = 1.0;
    out[3] = -1.0;
    // The products are 32-bit, as the callers' sizes allow.
    int32_t heightByWidth = int32_t(uint32_t(sourceHeight) * uint32_t(targetWidth));
    int32_t widthByHeight = int32_t(uint32_t(sourceWidth) * uint32_t(targetHeight));
    if (heightByWidth < widthByHeight) {
        double f = double(heightByWidth) / double(widthByHeight);
        out[1] = f;
        out[3] = -f;
    } else if (heightByWidth != 0) {
        double e = double(widthByHeight) / double(heightByWidth);
        out[0] = -e;
        out[2] = e;
    }
}
