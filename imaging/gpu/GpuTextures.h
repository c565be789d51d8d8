// GPU-held images: the texture storage of LImage (kind 8), the mapped staging storage of a
// read-back (kind 2), texture creation, transfers between CPU memory and textures, textures
// moving between the two devices, and the idle wait.
#pragma once

#include <cstdint>

#include "imaging/gpu/GpuDevice.h"
#include "imaging/LImageStorage.h"

class LImage;

// An optional object attached by a texture's consumer: while it exists and is not finished the
// texture is still being read, and a pass that writes the storage works on a clone instead.
class GpuInUseToken {
public:
    virtual ~GpuInUseToken() = default;
    virtual bool IsFinished() = 0;
    virtual void Destroy() = 0;
};

class GpuTextureStorage : public LImageStorage {
public:
    GpuDeviceSlot deviceSlot = nullptr;
    ID3D11Texture2D* texture = nullptr;
    DXGI_FORMAT textureFormat = DXGI_FORMAT_UNKNOWN;
    uint32_t width = 0; // as created: NV12 sizes are rounded up to even
    uint32_t height = 0;
    GpuInUseToken* inUseToken = nullptr;

    GpuTextureStorage(LGpuDevice* gpu, ID3D11Texture2D* ownedTexture);
    ~GpuTextureStorage() override;
    bool Matches(int32_t queryKind, uint64_t key) const override;
};

// Mapped staging memory of a read-back: data points into the mapping; destroying it unmaps and
// releases the staging texture.
class GpuMappedStorage : public LImageStorage {
public:
    GpuDeviceSlot deviceSlot = nullptr;
    ID3D11Texture2D* staging = nullptr;

    GpuMappedStorage(LGpuDevice* gpu, ID3D11Texture2D* ownedStaging, uint8_t* mapped);
    ~GpuMappedStorage() override;
    bool Matches(int32_t queryKind, uint64_t key) const override;
};

GpuTextureStorage* CreateGpuTexture(LGpuDevice* gpu, DXGI_FORMAT format, uint32_t width, uint32_t height,
                                    const D3D11_SUBRESOURCE_DATA* initial);
// A texture storage of a CPU image of format 0 or 10 on the device; null when that cannot be.
GpuTextureStorage* UploadImageTexture(LGpuDevice* gpu, LImage& source);
// Destination becomes a GPU-held copy of the source (a CPU image, or a GPU-held one cloned) on the
// given device, or the calling thread's when null.
bool UploadImageToGpu(LImage& destination, LImage& source, LGpuDevice* gpu = nullptr);
// Destination becomes a CPU image over mapped memory holding the pixels of a GPU-held source.
bool ReadImageFromGpu(LImage& destination, LImage& source);
// Copies a GPU-held source into a GPU-held destination of the same format and size.
bool CopyGpuImage(LImage& destination, LImage& source);

GpuDeviceSlot GetImageDevice(LImage& image);
GpuDeviceSlot GetImagesDevice(LImage& image, LImage& other);
bool OpenOnDevice(GpuTextureStorage& storage, LGpuDevice* gpu);
GpuTextureStorage* CloneTextureToDevice(LGpuDevice* gpu, GpuTextureStorage& source);
// Before a pass writes the storage: a texture still read through an unfinished token is swapped
// for a clone; a finished token is dropped.
bool PrepareTextureForWriting(GpuTextureStorage& storage);
void WaitForGpu(LGpuDevice* gpu);
