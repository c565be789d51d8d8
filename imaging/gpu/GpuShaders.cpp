// Shader loading: a pass entry gets its slot index from one process-wide counter the first time
// it is needed; each device then keeps the created shader at that slot until it is released.
#include "imaging/gpu/GpuShaders.h"

#include <windows.h>

#include "imaging/gpu/GpuDevice.h"

namespace GpuPass {
GpuShaderRef inversion = {{573, 572, -1}, {0, 0, -1}};
GpuShaderRef copy = {{539, 538, -1}, {0, 0, -1}};
GpuShaderRef copyNv12 = {{539, 538, -1}, {541, 540, -1}};
GpuShaderRef copyPlanar = {{639, 638, -1}, {637, 636, -1}};
GpuShaderRef nv12ToRgb = {{583, 634, -1}, {0, 0, -1}};
GpuShaderRef rgbToNv12 = {{603, 602, -1}, {601, 600, -1}};
GpuShaderRef planarToRgb = {{635, 658, -1}, {0, 0, -1}};
GpuShaderRef resampleFilter = {{640, 641, -1}, {642, 643, -1}};
GpuShaderRef resampleBilinear = {{644, 645, -1}, {646, 647, -1}};
GpuShaderRef blurFirst = {{511, 510, -1}, {0, 0, -1}};
GpuShaderRef blurSecond = {{513, 512, -1}, {0, 0, -1}};
GpuShaderRef colourTransform = {{557, 556, -1}, {0, 0, -1}};
GpuShaderRef saturation = {{607, 606, -1}, {0, 0, -1}};
GpuShaderRef bounds = {{503, 502, -1}, {0, 0, -1}};
} // namespace GpuPass

namespace {

SRWLOCK loaderLock = SRWLOCK_INIT;
int32_t nextSlot = 0;

} // namespace

bool FindShaderResource(int32_t name, const void*& code, uint32_t& size)
{
    HMODULE module = GetGpuShaderModule();
    if (!module || name <= 0)
        return false;
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(name), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!resource)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    DWORD bytes = SizeofResource(module, resource);
    code = loaded ? LockResource(loaded) : nullptr;
    size = bytes;
    return code && bytes;
}

ID3D11PixelShader* GetPassShader(LGpuDevice& gpu, GpuShaderEntry& entry, bool& ownedByCaller)
{
    ownedByCaller = false;
    if (!gpu.device)
        return nullptr;
    int32_t slot = __atomic_load_n(&entry.slot, __ATOMIC_ACQUIRE);
    if (slot >= 0 && slot < kGpuShaderSlots && gpu.shaders[slot])
        return gpu.shaders[slot];
    AcquireSRWLockExclusive(&loaderLock);
    if (entry.slot < 0)
        __atomic_store_n(&entry.slot, nextSlot++, __ATOMIC_RELEASE);
    slot = entry.slot;
    ID3D11PixelShader* shader = slot < kGpuShaderSlots ? gpu.shaders[slot] : nullptr;
    if (!shader) {
        const void* code = nullptr;
        uint32_t size = 0;
        int32_t name = gpu.IsLevel11() ? entry.level11Name : entry.belowName;
        if (FindShaderResource(name, code, size) &&
            SUCCEEDED(gpu.device->CreatePixelShader(code, size, nullptr, &shader)) && shader) {
            if (slot < kGpuShaderSlots)
                gpu.shaders[slot] = shader;
            else
                ownedByCaller = true;
        } else {
            shader = nullptr;
        }
    }
    ReleaseSRWLockExclusive(&loaderLock);
    return shader;
}
