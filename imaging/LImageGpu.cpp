// The GPU side of LImage: placing images on the GPU engine's devices as textures (storage kind 8)
// and bringing them back. Every call answers false when the engine has no device; callers then
// keep to their CPU paths.
#include "imaging/LImage.h"

#include "imaging/gpu/GpuDevice.h"
#include "imaging/gpu/GpuTextures.h"

namespace {

LGpuDevice* DeviceOrThreads(LGpuDevice* device)
{
    if (device)
        return device;
    GpuDeviceSlot slot = nullptr;
    return GetGpuDevice(slot);
}

void AttachTexture(LImage& image, const LImageFormat& like, GpuTextureStorage* storage)
{
    LImageFormat descriptor;
    descriptor.Init(like.format, like.width, like.height);
    descriptor.xResolution = like.xResolution;
    descriptor.yResolution = like.yResolution;
    image.AttachStorageWithStrides(descriptor, storage, 0, 0, 0);
    image.rowStride0 = image.rowStride1 = image.rowStride2 = 0;
}

} // namespace

bool LImage::MoveToGpu(LGpuDevice* device)
{
    if (!IsValid() || !LGpuDevice::IsAvailable())
        return false;
    LGpuDevice* gpu = DeviceOrThreads(device);
    if (!gpu || !gpu->device)
        return false;
    if (IsGpuHeld()) {
        auto* held = static_cast<GpuTextureStorage*>(storage);
        if (OpenOnDevice(*held, gpu))
            return true;
        GpuTextureStorage* clone = CloneTextureToDevice(gpu, *held);
        if (!clone)
            return false;
        LImageFormat own = format;
        AttachTexture(*this, own, clone);
        return true;
    }
    GpuTextureStorage* texture = UploadImageTexture(gpu, *this);
    if (!texture)
        return false;
    LImageFormat own = format;
    AttachTexture(*this, own, texture);
    return IsGpuHeld();
}

bool LImage::CreateOnGpuLike(LImage& source, LGpuDevice* device)
{
    const LImageFormat& like = source.format;
    DXGI_FORMAT textureFormat = GpuFormatOf(like.format);
    if (!like.IsValid() || textureFormat == DXGI_FORMAT_UNKNOWN || !LGpuDevice::IsAvailable())
        return false;
    LGpuDevice* gpu = DeviceOrThreads(device);
    if (!gpu || !gpu->device)
        return false;
    if (IsGpuHeld() && format.format == like.format && format.width == like.width && format.height == like.height &&
        HasMatchingGpuTexture() && static_cast<GpuTextureStorage*>(storage)->deviceSlot == gpu)
        return true;
    GpuTextureStorage* texture =
            CreateGpuTexture(gpu, textureFormat, uint32_t(like.width), uint32_t(like.height), nullptr);
    if (!texture)
        return false;
    LImageFormat copy = like;
    AttachTexture(*this, copy, texture);
    return IsGpuHeld();
}

bool LImage::UploadFrom(LImage& source, LGpuDevice* device)
{
    if (&source == this)
        return MoveToGpu(device);
    return UploadImageToGpu(*this, source, device);
}

bool LImage::DownloadFromGpu()
{
    if (!IsGpuHeld())
        return false;
    LImage cpu;
    if (!ReadImageFromGpu(cpu, *this))
        return false;
    TakeFrom(cpu);
    return IsValid() && !IsGpuHeld();
}

bool LImage::HasMatchingGpuTexture() const
{
    if (!IsGpuHeld())
        return false;
    auto* held = static_cast<const GpuTextureStorage*>(storage);
    if (!held->texture || held->textureFormat != GpuFormatOf(format.format))
        return false;
    uint32_t width = uint32_t(format.width), height = uint32_t(format.height);
    if (held->textureFormat == DXGI_FORMAT_NV12) {
        width += width & 1;
        height += height & 1;
    }
    return held->width == width && held->height == height;
}
