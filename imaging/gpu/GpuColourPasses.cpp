#include "imaging/gpu/GpuColourPasses.h"

#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuImagePass.h"
#include "imaging/gpu/GpuShaders.h"

namespace {

// Runs the pass into a new image and hands it to the destination, so that the source may be the
// destination and a failed pass leaves both as they were.
bool RunColourPass(LImage& destination, LImage& source, GpuShaderRef& pass, const GpuConstants& constants)
{
    if (!source.IsValid() || source.format.format != kPixelFormatBGRA32 || !LGpuDevice::IsAvailable())
        return false;
    LImage result;
    if (!RunImagePassWithConstants(result, pass, &constants, source, source))
        return false;
    destination.TakeFrom(result);
    return true;
}

} // namespace

bool TransformColoursOnGpu(LImage& destination, LImage& source, const float matrix[16])
{
    GpuConstants constants;
    if (constants.AppendBlock(64, matrix) < 0)
        return false;
    return RunColourPass(destination, source, GpuPass::colourTransform, constants);
}

bool SaturateOnGpu(LImage& destination, LImage& source, float saturation)
{
    GpuConstants constants;
    constants.AppendFloat(saturation);
    return RunColourPass(destination, source, GpuPass::saturation, constants);
}

bool ClampColoursOnGpu(LImage& destination, LImage& source, const float lower[3], const float upper[3])
{
    GpuConstants constants;
    constants.AppendFloats(lower[0], lower[1], lower[2], 0.0f);
    constants.AppendFloats(upper[0], upper[1], upper[2], 1.0f);
    return RunColourPass(destination, source, GpuPass::bounds, constants);
}

bool GreyImageOnGpu(LImage& image)
{
    const float r = 76.0f / 256.0f, g = 155.0f / 256.0f, b = 25.0f / 256.0f;
    const float matrix[16] = {r, g, b, 0, r, g, b, 0, r, g, b, 0, 0, 0, 0, 1};
    return TransformColoursOnGpu(image, image, matrix);
}
