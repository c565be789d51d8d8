// The GPU side of LImage. The Direct3D engine is not part of the program yet, so the gate
// answers "no device": every placement fails and callers keep to their CPU paths. Textures
// (storage kind 8) are therefore never made.
#include "imaging/LImage.h"

namespace {

bool IsGpuEngineAvailable()
{
    return false;
}

} // namespace

bool LImage::MoveToGpu(LGpuDevice*)
{
    return IsValid() && IsGpuEngineAvailable();
}

bool LImage::CreateOnGpuLike(LImage& source, LGpuDevice*)
{
    return source.IsValid() && IsGpuEngineAvailable();
}

bool LImage::UploadFrom(LImage& source, LGpuDevice*)
{
    return source.IsValid() && IsGpuEngineAvailable();
}

bool LImage::DownloadFromGpu()
{
    return IsGpuHeld() && IsGpuEngineAvailable();
}

bool LImage::HasMatchingGpuTexture() const
{
    return IsGpuHeld() && IsGpuEngineAvailable();
}
