#include "imaging/gpu/GpuTextures.h"

#include <dxgi.h>

#include <cstring>

#include "foundation/system/FaultHooks.h"
#include "foundation/text/LFormat.h"
#include "foundation/memory/LMemory.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

namespace {

constexpr UINT kCpuReadWrite = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;

bool DeviceSupports(const LGpuDevice& gpu, DXGI_FORMAT format)
{
    switch (format) {
    case DXGI_FORMAT_R8_UNORM:
        return gpu.supportsR8;
    case DXGI_FORMAT_B8G8R8A8_UNORM:
        return gpu.supportsBgra;
    case DXGI_FORMAT_NV12:
        return gpu.supportsNv12;
    case DXGI_FORMAT_R8G8_UNORM:
        return gpu.supportsR8G8;
    default:
        return false;
    }
}

uint32_t EvenUp(uint32_t v)
{
    return v + (v & 1);
}

// A staging copy of a texture, filled inside the device lock; null on failure.
ID3D11Texture2D* MakeStagingCopy(LGpuDevice& gpu, ID3D11Texture2D* texture)
{
    D3D11_TEXTURE2D_DESC description;
    texture->GetDesc(&description);
    description.Usage = D3D11_USAGE_STAGING;
    description.BindFlags = 0;
    description.CPUAccessFlags = kCpuReadWrite;
    description.MiscFlags = 0;
    ID3D11Texture2D* staging = nullptr;
    if (FAILED(gpu.device->CreateTexture2D(&description, nullptr, &staging)) || !staging)
        return nullptr;
    gpu.Enter();
    gpu.context->CopySubresourceRegion(staging, 0, 0, 0, 0, texture, 0, nullptr);
    gpu.Leave();
    return staging;
}

} // namespace

GpuTextureStorage::GpuTextureStorage(LGpuDevice* gpu, ID3D11Texture2D* ownedTexture)
        : deviceSlot(gpu), texture(ownedTexture)
{
    kind = kImageStorageTexture;
    movable = 1;
    if (texture) {
        D3D11_TEXTURE2D_DESC description;
        texture->GetDesc(&description);
        textureFormat = description.Format;
        width = description.Width;
        height = description.Height;
    }
}

GpuTextureStorage::~GpuTextureStorage()
{
    if (inUseToken)
        inUseToken->Destroy();
    if (texture)
        texture->Release();
    deviceSlot = nullptr;
}

bool GpuTextureStorage::Matches(int32_t queryKind, uint64_t) const
{
    return queryKind == kImageStorageTexture;
}

GpuMappedStorage::GpuMappedStorage(LGpuDevice* gpu, ID3D11Texture2D* ownedStaging, uint8_t* mapped)
        : deviceSlot(gpu), staging(ownedStaging)
{
    kind = kImageStorageGpuInterface;
    movable = 1;
    data = mapped;
}

GpuMappedStorage::~GpuMappedStorage()
{
    if (staging) {
        if (deviceSlot && deviceSlot->context) {
            deviceSlot->Enter();
            deviceSlot->context->Unmap(staging, 0);
            deviceSlot->Leave();
        }
        staging->Release();
    }
}

bool GpuMappedStorage::Matches(int32_t queryKind, uint64_t key) const
{
    return queryKind == kImageStorageGpuInterface && key == uint64_t(reinterpret_cast<uintptr_t>(staging));
}

GpuTextureStorage* CreateGpuTexture(LGpuDevice* gpu, DXGI_FORMAT format, uint32_t width, uint32_t height,
                                    const D3D11_SUBRESOURCE_DATA* initial)
{
    if (!gpu || !gpu->device || !DeviceSupports(*gpu, format) || width == 0 || height == 0)
        return nullptr;
    D3D11_TEXTURE2D_DESC description = {};
    description.Width = format == DXGI_FORMAT_NV12 ? EvenUp(width) : width;
    description.Height = format == DXGI_FORMAT_NV12 ? EvenUp(height) : height;
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Format = format;
    description.SampleDesc.Count = 1;
    description.Usage = D3D11_USAGE_DEFAULT;
    description.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
    description.MiscFlags = D3D11_RESOURCE_MISC_SHARED;
    // No validation run with a null output first: Wine's runtime writes through that null pointer,
    // and the creation itself refuses a description that cannot be made.
    ID3D11Texture2D* texture = nullptr;
    if (FAILED(gpu->device->CreateTexture2D(&description, initial, &texture)) || !texture)
        return nullptr;
    auto* storage = new GpuTextureStorage(gpu, texture);
    if (!storage)
        texture->Release();
    return storage;
}

GpuTextureStorage* UploadImageTexture(LGpuDevice* gpu, LImage& source)
{
    DXGI_FORMAT format = GpuFormatOf(source.format.format);
    if (!gpu || !gpu->device || format == DXGI_FORMAT_UNKNOWN || !source.IsValid() || source.IsGpuHeld())
        return nullptr;
    uint32_t width = uint32_t(source.format.width);
    uint32_t height = uint32_t(source.format.height);
    uint8_t* pixels = source.GetPixels();
    if (!pixels)
        return nullptr;
    D3D11_SUBRESOURCE_DATA initial = {pixels, source.rowStride0, source.rowStride0 * height};
    if (format != DXGI_FORMAT_NV12)
        return CreateGpuTexture(gpu, format, width, height, &initial);

    // NV12 wants both planes in one block with one pitch, at even sizes. The image's own layout
    // serves when it is that already; otherwise the planes are packed into a block of their own.
    uint32_t evenWidth = EvenUp(width), evenHeight = EvenUp(height);
    uint8_t* chroma = source.GetPlane1();
    if (!chroma)
        return nullptr;
    bool direct = source.format.indirectPlanes == 0 && source.rowStride0 >= evenWidth &&
                  source.rowStride1 == source.rowStride0 && chroma == pixels + size_t(source.rowStride0) * evenHeight;
    if (direct) {
        initial.SysMemSlicePitch = source.rowStride0 * (evenHeight + evenHeight / 2);
        return CreateGpuTexture(gpu, format, width, height, &initial);
    }
    size_t pitch = evenWidth;
    auto* block = static_cast<uint8_t*>(LMalloc(pitch * (evenHeight + evenHeight / 2)));
    if (!block)
        return nullptr;
    for (uint32_t y = 0; y < evenHeight; ++y) {
        const uint8_t* row = pixels + size_t(source.rowStride0) * (y < height ? y : height - 1);
        memcpy(block + pitch * y, row, width);
        if (evenWidth != width)
            block[pitch * y + width] = row[width - 1];
    }
    uint32_t chromaRows = uint32_t(source.format.GetPlaneHeight());
    uint32_t chromaBytes = uint32_t(source.format.GetPlane1Width()) * 2;
    if (chromaBytes > pitch)
        chromaBytes = uint32_t(pitch);
    for (uint32_t y = 0; y < evenHeight / 2; ++y) {
        uint8_t* target = block + pitch * (evenHeight + y);
        memset(target, 128, pitch);
        if (chromaRows)
            memcpy(target, chroma + size_t(source.rowStride1) * (y < chromaRows ? y : chromaRows - 1), chromaBytes);
    }
    initial = {block, UINT(pitch), UINT(pitch * (evenHeight + evenHeight / 2))};
    GpuTextureStorage* storage = CreateGpuTexture(gpu, format, width, height, &initial);
    LFree(block);
    return storage;
}

bool UploadImageToGpu(LImage& destination, LImage& source, LGpuDevice* gpu)
{
    if (!LGpuDevice::IsAvailable() || !source.IsValid())
        return false;
    if (!gpu) {
        GpuDeviceSlot slot = nullptr;
        gpu = GetGpuDevice(slot);
    }
    if (!gpu || !gpu->device)
        return false;
    GpuTextureStorage* storage = nullptr;
    if (source.IsGpuHeld())
        storage = CloneTextureToDevice(gpu, *static_cast<GpuTextureStorage*>(source.storage));
    else
        storage = UploadImageTexture(gpu, source);
    if (!storage)
        return false;
    LImageFormat descriptor = source.format;
    descriptor.indirectPlanes = 0;
    destination.AttachStorageWithStrides(descriptor, storage, 0, 0, 0);
    destination.rowStride0 = destination.rowStride1 = destination.rowStride2 = 0;
    return destination.IsGpuHeld();
}

bool ReadImageFromGpu(LImage& destination, LImage& source)
{
    if (!LGpuDevice::IsAvailable() || !source.IsGpuHeld())
        return false;
    auto& held = *static_cast<GpuTextureStorage*>(source.storage);
    LGpuDevice* gpu = held.deviceSlot;
    if (!gpu || !gpu->device || !held.texture)
        return false;
    ID3D11Texture2D* staging = MakeStagingCopy(*gpu, held.texture);
    if (!staging)
        return false;
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    gpu->Enter();
    HRESULT hr = gpu->context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped);
    gpu->Leave();
    if (FAILED(hr) || !mapped.pData) {
        staging->Release();
        return false;
    }
    auto* storage = new GpuMappedStorage(gpu, staging, static_cast<uint8_t*>(mapped.pData));
    if (!storage) {
        gpu->Enter();
        gpu->context->Unmap(staging, 0);
        gpu->Leave();
        staging->Release();
        return false;
    }
    // The image keeps its own size; an NV12 texture may be one larger in each direction, and its
    // chroma rows follow the luma rows of the even height, as in the image layout of format 10.
    LImageFormat descriptor;
    int32_t pitch = int32_t(mapped.RowPitch);
    if (held.textureFormat == DXGI_FORMAT_NV12)
        descriptor.InitPlanar(kPixelFormatNv12, source.format.width, source.format.height, pitch, pitch, 0, 0);
    else
        descriptor.InitWithStride(source.format.format, source.format.width, source.format.height, pitch);
    descriptor.xResolution = source.format.xResolution;
    descriptor.yResolution = source.format.yResolution;
    destination.AttachStorageWithStrides(descriptor, storage, pitch, held.textureFormat == DXGI_FORMAT_NV12 ? pitch : 0,
                                         0);
    return destination.IsValid() && destination.storage == storage;
}

bool CopyGpuImage(LImage& destination, LImage& source)
{
    if (!destination.IsGpuHeld() || !source.IsGpuHeld())
        return false;
    auto& target = *static_cast<GpuTextureStorage*>(destination.storage);
    auto& from = *static_cast<GpuTextureStorage*>(source.storage);
    if (target.textureFormat != from.textureFormat || target.width != from.width || target.height != from.height)
        return false;
    LGpuDevice* gpu = target.deviceSlot;
    if (!gpu || !gpu->device || !PrepareTextureForWriting(target) || !OpenOnDevice(from, gpu))
        return false;
    gpu->Enter();
    gpu->context->CopySubresourceRegion(target.texture, 0, 0, 0, 0, from.texture, 0, nullptr);
    gpu->context->Flush();
    gpu->Leave();
    return true;
}

GpuDeviceSlot GetImageDevice(LImage& image)
{
    if (image.IsGpuHeld())
        return static_cast<GpuTextureStorage*>(image.storage)->deviceSlot;
    return nullptr;
}

GpuDeviceSlot GetImagesDevice(LImage& image, LImage& other)
{
    GpuDeviceSlot slot = GetImageDevice(image);
    return slot ? slot : GetImageDevice(other);
}

bool OpenOnDevice(GpuTextureStorage& storage, LGpuDevice* gpu)
{
    if (!gpu || !gpu->device || !storage.texture)
        return false;
    if (storage.deviceSlot == gpu)
        return true;
    WaitForGpu(storage.deviceSlot);
    IDXGIResource* resource = nullptr;
    HANDLE shared = nullptr;
    if (FAILED(storage.texture->QueryInterface(__uuidof(IDXGIResource), reinterpret_cast<void**>(&resource))) ||
        !resource)
        return false;
    HRESULT hr = resource->GetSharedHandle(&shared);
    resource->Release();
    if (FAILED(hr) || !shared)
        return false;
    ID3D11Texture2D* opened = nullptr;
    if (FAILED(gpu->device->OpenSharedResource(shared, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(&opened))) ||
        !opened)
        return false;
    storage.texture->Release();
    storage.texture = opened;
    storage.deviceSlot = gpu;
    return true;
}

// Where the shared handle fails (it may under emulation layers), the pixels travel through CPU memory.
static GpuTextureStorage* CloneThroughCpu(LGpuDevice* gpu, GpuTextureStorage& source)
{
    if (!source.deviceSlot || !source.deviceSlot->device)
        return nullptr;
    ID3D11Texture2D* staging = MakeStagingCopy(*source.deviceSlot, source.texture);
    if (!staging)
        return nullptr;
    GpuTextureStorage* clone = nullptr;
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    source.deviceSlot->Enter();
    if (SUCCEEDED(source.deviceSlot->context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped)) && mapped.pData) {
        UINT rows = source.textureFormat == DXGI_FORMAT_NV12 ? source.height + source.height / 2 : source.height;
        D3D11_SUBRESOURCE_DATA initial = {mapped.pData, mapped.RowPitch, mapped.RowPitch * rows};
        clone = CreateGpuTexture(gpu, source.textureFormat, source.width, source.height, &initial);
        source.deviceSlot->context->Unmap(staging, 0);
    }
    source.deviceSlot->Leave();
    staging->Release();
    return clone;
}

GpuTextureStorage* CloneTextureToDevice(LGpuDevice* gpu, GpuTextureStorage& source)
{
    if (!gpu || !gpu->device || !source.texture)
        return nullptr;
    if (source.textureFormat != DXGI_FORMAT_B8G8R8A8_UNORM && source.textureFormat != DXGI_FORMAT_NV12)
        return nullptr;
    if (!OpenOnDevice(source, gpu))
        return CloneThroughCpu(gpu, source);
    GpuTextureStorage* clone = CreateGpuTexture(gpu, source.textureFormat, source.width, source.height, nullptr);
    if (!clone)
        return nullptr;
    gpu->Enter();
    gpu->context->CopySubresourceRegion(clone->texture, 0, 0, 0, 0, source.texture, 0, nullptr);
    gpu->context->Flush();
    gpu->Leave();
    return clone;
}

bool PrepareTextureForWriting(GpuTextureStorage& storage)
{
    if (!storage.inUseToken)
        return true;
    if (storage.inUseToken->IsFinished()) {
        storage.inUseToken->Destroy();
        storage.inUseToken = nullptr;
        return true;
    }
    GpuTextureStorage* clone = CloneTextureToDevice(storage.deviceSlot, storage);
    if (!clone)
        return false;
    // The clone's storage takes the old texture and token and is destroyed with them.
    ID3D11Texture2D* old = storage.texture;
    storage.texture = clone->texture;
    clone->texture = old;
    clone->inUseToken = storage.inUseToken;
    storage.inUseToken = nullptr;
    delete clone;
    return true;
}

void WaitForGpu(LGpuDevice* gpu)
{
    if (!gpu || !gpu->device)
        return;
    D3D11_QUERY_DESC description = {D3D11_QUERY_EVENT, 0};
    ID3D11Query* query = nullptr;
    if (FAILED(gpu->device->CreateQuery(&description, &query)) || !query)
        return;
    BOOL done = FALSE;
    gpu->Enter();
    gpu->context->End(query);
    HRESULT hr;
    while ((hr = gpu->context->GetData(query, &done, sizeof(done), 0)) == S_FALSE)
        Sleep(0);
    gpu->Leave();
    query->Release();
    if (FAILED(hr) || done != TRUE) {
        wchar_t id[64];
        FormatToBufferW(id, 64, L"DXDCGetData%x", unsigned(hr));
        RecordFault(id);
    }
}
