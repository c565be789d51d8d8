// The Direct3D 11 devices of the GPU engine: whether a graphics processor may be used, the two
// devices (foreground for threads of normal or higher priority, background for lower ones), what
// they support, and the objects every pass shares. Every GPU path asks LGpuDevice::IsAvailable
// first and runs its CPU path when it answers false.
#pragma once

#include <windows.h>
#include <d3d11.h>
#include <d3d10.h>

#include <cstdint>

struct IDXGIAdapter;

// Number of pass pixel shaders a device keeps by slot index.
constexpr int kGpuShaderSlots = 159;
// Byte size of the pass constant buffer.
constexpr uint32_t kGpuPassConstantBytes = 512;

class LGpuDevice {
public:
    ID3D11Device* device = nullptr;
    ID3D11DeviceContext* context = nullptr;
    ID3D10Multithread* multithread = nullptr;
    ID3D11VertexShader* vertexShader = nullptr;
    ID3D11InputLayout* inputLayout = nullptr;
    ID3D11Buffer* quadVertexBuffer = nullptr;
    ID3D11Buffer* transformBuffer = nullptr;
    ID3D11RasterizerState* rasterizerState = nullptr;
    ID3D11Buffer* passConstantBuffer = nullptr;
    ID3D11PixelShader* shaders[kGpuShaderSlots] = {};
    bool supportsBgra = false;
    bool supportsNv12 = false;
    bool supportsR8 = false;
    bool supportsR8G8 = false;
    D3D_FEATURE_LEVEL featureLevel = D3D_FEATURE_LEVEL_9_1;

    LGpuDevice();
    ~LGpuDevice();
    LGpuDevice(const LGpuDevice&) = delete;
    LGpuDevice& operator=(const LGpuDevice&) = delete;

    bool IsLevel11() const { return featureLevel >= D3D_FEATURE_LEVEL_11_0; }
    // Bytes per vertex of the pass quads: 24, or 32 at feature level 9_1.
    uint32_t VertexStride() const { return featureLevel >= D3D_FEATURE_LEVEL_9_2 ? 24u : 32u; }
    void Enter() { multithread->Enter(); }
    void Leave() { multithread->Leave(); }

    // Runs detection once and answers whether a device exists for image work.
    static bool IsAvailable();

private:
    void Construct();
    bool CreateCommonObjects();
    void ReleaseAll();
};

// The caller's cache slot of a device: empty (null) until GetGpuDevice fills it.
using GpuDeviceSlot = LGpuDevice*;

// The device of the calling thread (background below normal priority, else foreground); a slot
// that already holds a device keeps it. May give a device whose interface is null, or null when
// the devices could not be made.
LGpuDevice* GetGpuDevice(GpuDeviceSlot& slot);
ID3D11Device* GetGpuDeviceInterface(GpuDeviceSlot& slot);
void UseGpuDeviceOf(GpuDeviceSlot& source, GpuDeviceSlot& target);

bool IsGpuLevel11();
bool HasSharedNv12();
// Largest texture side of the detected device; 0 before detection or without a device.
uint32_t GetGpuMaxTextureSize();

// The float-array passes: device slot and point sampler, set up once.
bool FloatPassesAvailable();
GpuDeviceSlot& GetFloatPassDevice();
ID3D11SamplerState* GetFloatPassSampler();

// Texture format of an image pixel format: 0 -> B8G8R8A8_UNORM, 10 -> NV12, else 0 (no GPU form).
DXGI_FORMAT GpuFormatOf(int32_t pixelFormat);

// The chosen adapter (made once), or null.
IDXGIAdapter* GetChosenAdapter();

// The module whose RCDATA resources hold the compiled shaders; null until known.
HMODULE GetGpuShaderModule();
