// Device choice and creation of the GPU engine. Each once-only step (adapter choice, the two
// devices, detection, float-pass set-up) runs under its own lock and tests its done flag before
// and after taking it.
#include "imaging/gpu/GpuDevice.h"

#include <dxgi.h>

#include <atomic>

#include "foundation/memory/ComRelease.h"
#include "imaging/gpu/GpuAdapterChoice.h"
#include "imaging/gpu/GpuShaders.h"

namespace {

// Pass vertex shader resources (level 11 and higher / below).
constexpr int kVertexShaderLevel11 = 473;
constexpr int kVertexShaderBelow11 = 472;

constexpr UINT kFormatTexture2D = 0x20;
constexpr UINT kFormatRenderTarget = 0x4000;
constexpr UINT kFormatShareable = 0x400;

struct OnceLock {
    SRWLOCK lock = SRWLOCK_INIT;
    std::atomic<bool> done{false};
};

template <typename Step>
void RunOnce(OnceLock& once, Step step)
{
    if (once.done.load(std::memory_order_acquire))
        return;
    AcquireSRWLockExclusive(&once.lock);
    if (!once.done.load(std::memory_order_relaxed)) {
        step();
        once.done.store(true, std::memory_order_release);
    }
    ReleaseSRWLockExclusive(&once.lock);
}

// --- DXGI and the adapter choice ---

OnceLock adapterOnce;
IDXGIAdapter* chosenAdapter = nullptr;

using CreateFactoryFunction = HRESULT(WINAPI*)(REFIID, void**);

class DxgiAdapterSource : public GpuAdapterSource {
public:
    IDXGIFactory* m_factory = nullptr;
    IDXGIFactory1* m_factory1 = nullptr;

    bool Describe(uint32_t index, DXGI_ADAPTER_DESC& description) override
    {
        IDXGIAdapter* adapter = nullptr;
        if (FAILED(m_factory->EnumAdapters(index, &adapter)) || !adapter)
            return false;
        bool described = SUCCEEDED(adapter->GetDesc(&description));
        adapter->Release();
        return described;
    }

    IDXGIAdapter* Take(uint32_t index)
    {
        IDXGIAdapter* adapter = nullptr;
        if (m_factory1) {
            IDXGIAdapter1* adapter1 = nullptr;
            if (SUCCEEDED(m_factory1->EnumAdapters1(index, &adapter1)) && adapter1) {
                adapter1->QueryInterface(__uuidof(IDXGIAdapter), reinterpret_cast<void**>(&adapter));
                adapter1->Release();
            }
            return adapter;
        }
        if (FAILED(m_factory->EnumAdapters(index, &adapter)))
            return nullptr;
        return adapter;
    }
};

bool MakeFactory(DxgiAdapterSource& source)
{
    static HMODULE dxgi = LoadLibraryW(L"dxgi.dll");
    if (!dxgi)
        return false;
    auto create1 = reinterpret_cast<CreateFactoryFunction>(
            reinterpret_cast<void*>(GetProcAddress(dxgi, "CreateDXGIFactory1")));
    if (create1 && SUCCEEDED(create1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&source.m_factory1))) &&
        source.m_factory1) {
        if (SUCCEEDED(source.m_factory1->QueryInterface(__uuidof(IDXGIFactory),
                                                        reinterpret_cast<void**>(&source.m_factory))))
            return true;
        ReleaseCom(source.m_factory1);
    }
    auto create =
            reinterpret_cast<CreateFactoryFunction>(reinterpret_cast<void*>(GetProcAddress(dxgi, "CreateDXGIFactory")));
    return create && SUCCEEDED(create(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&source.m_factory))) &&
           source.m_factory;
}

void ChooseAdapter()
{
    if (IsGpuDriverRefused())
        return;
    DxgiAdapterSource source;
    if (!MakeFactory(source))
        return;
    int index = ChooseGpuAdapterIndex(source);
    if (index >= 0)
        chosenAdapter = source.Take(uint32_t(index));
    ReleaseCom(source.m_factory1);
    ReleaseCom(source.m_factory);
}

// --- Direct3D 11 device creation ---

HRESULT CreateDeviceWithLevels(IDXGIAdapter* adapter, UINT flags, const D3D_FEATURE_LEVEL* levels, UINT count,
                               ID3D11Device** device, ID3D11DeviceContext** context)
{
    static HMODULE d3d11 = LoadLibraryW(L"d3d11.dll");
    static auto create = d3d11 ? reinterpret_cast<PFN_D3D11_CREATE_DEVICE>(
                                         reinterpret_cast<void*>(GetProcAddress(d3d11, "D3D11CreateDevice")))
                               : nullptr;
    if (!create)
        return E_FAIL;
    return create(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, flags, levels, count, D3D11_SDK_VERSION, device, nullptr,
                  context);
}

bool CreateDevice(IDXGIAdapter* adapter, ID3D11Device** device, ID3D11DeviceContext** context)
{
    static const D3D_FEATURE_LEVEL allLevels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0,
                                                  D3D_FEATURE_LEVEL_9_1};
    const D3D_FEATURE_LEVEL* levels = allLevels;
    UINT count = 3;
    UINT flags = D3D11_CREATE_DEVICE_BGRA_SUPPORT | D3D11_CREATE_DEVICE_VIDEO_SUPPORT;
    for (;;) {
        *device = nullptr;
        *context = nullptr;
        HRESULT hr = CreateDeviceWithLevels(adapter, flags, levels, count, device, context);
        if (SUCCEEDED(hr) && *device && *context)
            return true;
        ReleaseCom(*context);
        ReleaseCom(*device);
        if (hr == E_INVALIDARG && levels == allLevels) {
            flags &= ~UINT(D3D11_CREATE_DEVICE_VIDEO_SUPPORT);
            levels = allLevels + 1;
            count = 2;
        } else if (flags & D3D11_CREATE_DEVICE_VIDEO_SUPPORT) {
            flags &= ~UINT(D3D11_CREATE_DEVICE_VIDEO_SUPPORT);
        } else {
            return false;
        }
    }
}

bool SupportsTargetFormat(ID3D11Device* device, DXGI_FORMAT format)
{
    UINT support = 0;
    if (FAILED(device->CheckFormatSupport(format, &support)))
        return false;
    return (support & kFormatTexture2D) && (support & kFormatRenderTarget);
}

// --- The two devices ---

OnceLock devicesOnce;
LGpuDevice* foregroundDevice = nullptr;
LGpuDevice* backgroundDevice = nullptr;

void MakeDevices()
{
    if (!GetGpuShaderModule())
        return;
    LGpuDevice* foreground = new LGpuDevice;
    LGpuDevice* background = new LGpuDevice;
    if (!foreground || !background) {
        delete foreground;
        delete background;
        return;
    }
    foregroundDevice = foreground;
    backgroundDevice = background;
}

// --- Detection ---

OnceLock detectOnce;
bool gpuAvailable = false;
bool gpuLevel11 = false;
bool gpuSharedNv12 = false;
uint32_t gpuMaxTextureSize = 0;

void Detect()
{
    GpuDeviceSlot slot = nullptr;
    LGpuDevice* gpu = GetGpuDevice(slot);
    gpuAvailable = gpu && gpu->device;
    if (!gpuAvailable)
        return;
    D3D_FEATURE_LEVEL level = gpu->device->GetFeatureLevel();
    gpuLevel11 = level >= D3D_FEATURE_LEVEL_11_0;
    gpuMaxTextureSize = level >= D3D_FEATURE_LEVEL_11_0   ? 16384
                        : level >= D3D_FEATURE_LEVEL_10_0 ? 8192
                        : level >= D3D_FEATURE_LEVEL_9_3  ? 4096
                                                          : 2048;
    if (SupportsTargetFormat(gpu->device, DXGI_FORMAT_NV12)) {
        D3D11_FEATURE_DATA_FORMAT_SUPPORT2 support2 = {};
        support2.InFormat = DXGI_FORMAT_NV12;
        if (SUCCEEDED(gpu->device->CheckFeatureSupport(D3D11_FEATURE_FORMAT_SUPPORT2, &support2, sizeof(support2))))
            gpuSharedNv12 = (support2.OutFormatSupport2 & kFormatShareable) != 0;
    }
}

// --- Float passes ---

OnceLock floatOnce;
GpuDeviceSlot floatDeviceSlot = nullptr;
ID3D11SamplerState* floatSampler = nullptr;
bool floatPassesReady = false;

void SetUpFloatPasses()
{
    if (!LGpuDevice::IsAvailable())
        return;
    LGpuDevice* gpu = GetGpuDevice(floatDeviceSlot);
    if (gpu && gpu->device && SupportsTargetFormat(gpu->device, DXGI_FORMAT_R32_FLOAT)) {
        D3D11_SAMPLER_DESC sampler = {};
        sampler.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
        sampler.AddressU = sampler.AddressV = sampler.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
        sampler.MaxAnisotropy = 1;
        sampler.ComparisonFunc = D3D11_COMPARISON_NEVER;
        sampler.MaxLOD = 3.4028235e38f;
        if (SUCCEEDED(gpu->device->CreateSamplerState(&sampler, &floatSampler)) && floatSampler) {
            floatPassesReady = true;
            return;
        }
    }
    ReleaseCom(floatSampler);
    floatDeviceSlot = nullptr;
}

} // namespace

LGpuDevice::LGpuDevice()
{
    Construct();
}

LGpuDevice::~LGpuDevice()
{
    ReleaseAll();
}

void LGpuDevice::ReleaseAll()
{
    for (ID3D11PixelShader*& shader : shaders)
        ReleaseCom(shader);
    ReleaseCom(passConstantBuffer);
    ReleaseCom(rasterizerState);
    ReleaseCom(transformBuffer);
    ReleaseCom(quadVertexBuffer);
    ReleaseCom(inputLayout);
    ReleaseCom(vertexShader);
    ReleaseCom(multithread);
    ReleaseCom(context);
    ReleaseCom(device);
}

void LGpuDevice::Construct()
{
    RunOnce(adapterOnce, ChooseAdapter);
    if (!chosenAdapter || !CreateDevice(chosenAdapter, &device, &context))
        return;
    featureLevel = device->GetFeatureLevel();
    if (FAILED(context->QueryInterface(__uuidof(ID3D10Multithread), reinterpret_cast<void**>(&multithread))) ||
        !multithread) {
        multithread = nullptr;
        ReleaseAll();
        return;
    }
    if (!CreateCommonObjects()) {
        ReleaseAll();
        return;
    }
    supportsBgra = SupportsTargetFormat(device, DXGI_FORMAT_B8G8R8A8_UNORM);
    supportsNv12 = SupportsTargetFormat(device, DXGI_FORMAT_NV12);
    supportsR8 = SupportsTargetFormat(device, DXGI_FORMAT_R8_UNORM);
    supportsR8G8 = SupportsTargetFormat(device, DXGI_FORMAT_R8G8_UNORM);
    if (!supportsBgra) {
        ReleaseAll();
        return;
    }
    multithread->SetMultithreadProtected(TRUE);
    if (multithread->GetMultithreadProtected() != TRUE)
        ReleaseAll();
}

bool LGpuDevice::CreateCommonObjects()
{
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    D3D11_BUFFER_DESC buffer = {};
    buffer.ByteWidth = sizeof(identity);
    buffer.Usage = D3D11_USAGE_IMMUTABLE;
    buffer.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    D3D11_SUBRESOURCE_DATA initial = {identity, 0, 0};
    if (FAILED(device->CreateBuffer(&buffer, &initial, &transformBuffer)))
        return false;

    bool level91 = featureLevel < D3D_FEATURE_LEVEL_9_2;
    static const float quad[4][6] = {
            {-1, 1, 0, 1, 0, 0}, {-1, -1, 0, 1, 0, 1}, {1, 1, 0, 1, 1, 0}, {1, -1, 0, 1, 1, 1}};
    float wide[4][8] = {};
    for (int v = 0; v < 4; ++v)
        for (int i = 0; i < 6; ++i)
            wide[v][i] = quad[v][i];
    buffer.ByteWidth = level91 ? sizeof(wide) : sizeof(quad);
    buffer.BindFlags = D3D11_BIND_VERTEX_BUFFER;
    initial.pSysMem = level91 ? static_cast<const void*>(wide) : static_cast<const void*>(quad);
    if (FAILED(device->CreateBuffer(&buffer, &initial, &quadVertexBuffer)))
        return false;

    buffer.ByteWidth = kGpuPassConstantBytes;
    buffer.Usage = D3D11_USAGE_DYNAMIC;
    buffer.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    buffer.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    if (FAILED(device->CreateBuffer(&buffer, nullptr, &passConstantBuffer)))
        return false;

    const void* code = nullptr;
    uint32_t size = 0;
    if (!FindShaderResource(IsLevel11() ? kVertexShaderLevel11 : kVertexShaderBelow11, code, size))
        return false;
    if (FAILED(device->CreateVertexShader(code, size, nullptr, &vertexShader)))
        return false;
    D3D11_INPUT_ELEMENT_DESC layout[2] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, level91 ? DXGI_FORMAT_R32G32B32A32_FLOAT : DXGI_FORMAT_R32G32_FLOAT, 0, 16,
             D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    if (FAILED(device->CreateInputLayout(layout, 2, code, size, &inputLayout)))
        return false;

    D3D11_RASTERIZER_DESC rasterizer = {};
    rasterizer.FillMode = D3D11_FILL_SOLID;
    rasterizer.CullMode = D3D11_CULL_NONE;
    rasterizer.AntialiasedLineEnable = TRUE;
    rasterizer.DepthClipEnable = IsLevel11() ? FALSE : TRUE;
    return SUCCEEDED(device->CreateRasterizerState(&rasterizer, &rasterizerState));
}

bool LGpuDevice::IsAvailable()
{
    RunOnce(detectOnce, Detect);
    return gpuAvailable;
}

LGpuDevice* GetGpuDevice(GpuDeviceSlot& slot)
{
    if (slot)
        return slot;
    RunOnce(devicesOnce, MakeDevices);
    // Allocation failure leaves the devices unmade; the next request tries again.
    if (!foregroundDevice)
        devicesOnce.done.store(false);
    slot = GetThreadPriority(GetCurrentThread()) < THREAD_PRIORITY_NORMAL ? backgroundDevice : foregroundDevice;
    return slot;
}

ID3D11Device* GetGpuDeviceInterface(GpuDeviceSlot& slot)
{
    LGpuDevice* gpu = GetGpuDevice(slot);
    return gpu ? gpu->device : nullptr;
}

void UseGpuDeviceOf(GpuDeviceSlot& source, GpuDeviceSlot& target)
{
    LGpuDevice* wanted = GetGpuDevice(source);
    if (target != wanted)
        target = wanted;
}

bool IsGpuLevel11()
{
    LGpuDevice::IsAvailable();
    return gpuLevel11;
}

bool HasSharedNv12()
{
    LGpuDevice::IsAvailable();
    return gpuSharedNv12;
}

uint32_t GetGpuMaxTextureSize()
{
    LGpuDevice::IsAvailable();
    return gpuMaxTextureSize;
}

bool FloatPassesAvailable()
{
    RunOnce(floatOnce, SetUpFloatPasses);
    return floatPassesReady;
}

GpuDeviceSlot& GetFloatPassDevice()
{
    FloatPassesAvailable();
    return floatDeviceSlot;
}

ID3D11SamplerState* GetFloatPassSampler()
{
    return FloatPassesAvailable() ? floatSampler : nullptr;
}

DXGI_FORMAT GpuFormatOf(int32_t pixelFormat)
{
    if (pixelFormat == 0)
        return DXGI_FORMAT_B8G8R8A8_UNORM;
    if (pixelFormat == 10)
        return DXGI_FORMAT_NV12;
    return DXGI_FORMAT_UNKNOWN;
}

IDXGIAdapter* GetChosenAdapter()
{
    RunOnce(adapterOnce, ChooseAdapter);
    return chosenAdapter;
}

HMODULE GetGpuShaderModule()
{
    return GetModuleHandleW(nullptr);
}
