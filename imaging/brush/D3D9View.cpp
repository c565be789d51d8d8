#include "imaging/brush/D3D9View.h"

#include "foundation/memory/ComRelease.h"
#include "foundation/system/FaultHooks.h"
#include "imaging/brush/D3D9Runtime.h"

#include <cstring>

namespace {

// Maps depth -1..1 onto 1..0.
void SetDepthMap(LMatrix4& m)
{
    m.SetIdentity();
    m.m[10] = -0.5f;
    m.m[14] = 0.5f;
}

// How long a frame waits for a lost device to come back before it is given up.
constexpr int kLostDevicePolls = 25;
constexpr DWORD kLostDevicePollMs = 20;

} // namespace

D3D9View::D3D9View()
{
    projection.SetIdentity();
    view.SetIdentity();
}

D3D9View::~D3D9View()
{
    Release();
}

bool D3D9View::CreateDeviceWindow(int32_t width, int32_t height)
{
    if (window) {
        DestroyWindow(window);
        window = nullptr;
    }
    window = CreateWindowExW(WS_EX_APPWINDOW, kD3D9WindowClass, L"DXPaint", WS_POPUP, 0, 0, width, height, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return false;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

bool D3D9View::QueryAdapter()
{
    D3D9LockGuard guard;
    D3DDISPLAYMODE mode = {};
    if (FAILED(direct3d->GetAdapterDisplayMode(0, &mode)))
        return false;
    if (FAILED(direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps)))
        return false;
    DWORD levels = 0;
    multisampling = SUCCEEDED(direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, TRUE,
                                                                   D3DMULTISAMPLE_NONMASKABLE, &levels));
    multisampleLevels = multisampling ? levels : 0;
    if (multisampleLevels == 0)
        multisampling = false;
    depthFormat = SUCCEEDED(direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_DEPTHSTENCIL,
                                                        D3DRTYPE_SURFACE, D3DFMT_D24S8))
                          ? D3DFMT_D24S8
                          : D3DFMT_D16;
    return true;
}

bool D3D9View::MakeOrResetDevice(int32_t width, int32_t height)
{
    D3DPRESENT_PARAMETERS params = {};
    params.BackBufferWidth = 0;
    params.BackBufferHeight = 0;
    params.BackBufferFormat = D3DFMT_A8R8G8B8;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = depthFormat;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    if (device) {
        ReleaseSurfaces();
        HRESULT hr =
                extended ? static_cast<IDirect3DDevice9Ex*>(device)->ResetEx(&params, nullptr) : device->Reset(&params);
        if (SUCCEEDED(hr))
            return true;
        // A device that refuses the reset is of no further use: make a new one.
        ReleaseDevice();
    }
    const DWORD behaviour = caps.VertexProcessingCaps != 0 ? 0x46 : 0x26;
    HRESULT hr = E_FAIL;
    if (extended) {
        IDirect3DDevice9Ex* deviceEx = nullptr;
        D3D9LockGuard guard;
        hr = static_cast<IDirect3D9Ex*>(direct3d)->CreateDeviceEx(0, D3DDEVTYPE_HAL, window, behaviour, &params,
                                                                  nullptr, &deviceEx);
        device = deviceEx;
    }
    if (!device) {
        D3D9LockGuard guard;
        hr = direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, behaviour, &params, &device);
        if (FAILED(hr))
            device = nullptr;
    }
    if (!device) {
        if (hr == D3DERR_OUTOFVIDEOMEMORY)
            RecordFault(L"VRAM");
        return false;
    }
    (void)width;
    (void)height;
    return true;
}

void D3D9View::SetInitialStates(int32_t width, int32_t height)
{
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATEREQUAL);
    SetBlending(true);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    D3DVIEWPORT9 viewport = {0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
    device->SetViewport(&viewport);
}

bool D3D9View::CreateDevice(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || !LoadD3D9Runtime())
        return false;
    const DWORD thread = GetCurrentThreadId();
    if (deviceThread == thread) {
        if (deviceWidth == width && deviceHeight == height && window && direct3d && device) {
            Clear(0);
            return true;
        }
    } else if (deviceThread != 0) {
        Release();
    }
    deviceWidth = width;
    deviceHeight = height;
    if (!CreateDeviceWindow(width, height))
        return false;
    {
        D3D9LockGuard guard;
        if (!direct3d) {
            ReleaseDevice();
            direct3d = CreateD3D9Object(extended);
        }
        if (!direct3d)
            return false;
    }
    if (!QueryAdapter() || !MakeOrResetDevice(width, height))
        return false;
    SetInitialStates(width, height);
    deviceThread = thread;
    return true;
}

bool D3D9View::EnsureDevice()
{
    if (deviceWidth == requestedWidth && deviceHeight == requestedHeight && window && device &&
        deviceThread == GetCurrentThreadId())
        return true;
    CreateDevice(requestedWidth, requestedHeight);
    return deviceThread != 0 && device;
}

bool D3D9View::BeginFrame(int32_t width, int32_t height)
{
    CheckDeviceLost();
    multisampleQualityRequest = 0;
    if (!deviceThread || !device || deviceThread != GetCurrentThreadId() || width != deviceWidth ||
        height != deviceHeight) {
        requestedWidth = width;
        requestedHeight = height;
        if (!EnsureDevice())
            return false;
        OnDeviceRestored();
    }
    SetDepthMap(view);
    SetWorldTransform();
    if (FAILED(device->BeginScene()))
        return false;
    inScene = true;
    if (!BindFrameSurfaces())
        return false;
    Clear(0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    return true;
}

bool D3D9View::BindFrameSurfaces()
{
    if (!device)
        return false;
    if (!inScene) {
        if (FAILED(device->BeginScene()))
            return false;
        inScene = true;
    }
    const D3DMULTISAMPLE_TYPE sampleType = multisampling ? D3DMULTISAMPLE_NONMASKABLE : D3DMULTISAMPLE_NONE;
    DWORD quality = 0;
    if (multisampling && multisampleLevels > 0) {
        quality = static_cast<DWORD>(multisampleQualityRequest < 0 ? 0 : multisampleQualityRequest);
        if (quality > multisampleLevels - 1)
            quality = multisampleLevels - 1;
    }
    auto matches = [&](IDirect3DSurface9* surface) {
        D3DSURFACE_DESC desc = {};
        return surface && SUCCEEDED(surface->GetDesc(&desc)) && desc.Width == static_cast<UINT>(deviceWidth) &&
               desc.Height == static_cast<UINT>(deviceHeight) && desc.MultiSampleType == sampleType &&
               desc.MultiSampleQuality == quality;
    };
    if (!matches(renderTarget)) {
        ReleaseCom(renderTarget);
        if (FAILED(device->CreateRenderTarget(deviceWidth, deviceHeight, D3DFMT_A8R8G8B8, sampleType, quality, FALSE,
                                              &renderTarget, nullptr))) {
            renderTarget = nullptr;
            return false;
        }
    }
    if (FAILED(device->SetRenderTarget(0, renderTarget)))
        return false;
    if (!matches(depthSurface)) {
        ReleaseCom(depthSurface);
        D3DFORMAT format = D3DFMT_D24S8;
        if (FAILED(device->CreateDepthStencilSurface(deviceWidth, deviceHeight, format, sampleType, quality, FALSE,
                                                     &depthSurface, nullptr))) {
            depthSurface = nullptr;
            format = D3DFMT_D16;
            if (FAILED(device->CreateDepthStencilSurface(deviceWidth, deviceHeight, format, sampleType, quality, FALSE,
                                                         &depthSurface, nullptr))) {
                depthSurface = nullptr;
                return false;
            }
        }
        D3DDISPLAYMODE mode = {};
        D3D9LockGuard guard;
        if (FAILED(direct3d->GetAdapterDisplayMode(0, &mode)) ||
            FAILED(direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, mode.Format, D3DFMT_A8R8G8B8, format))) {
            ReleaseCom(depthSurface);
            return false;
        }
    }
    return SUCCEEDED(device->SetDepthStencilSurface(depthSurface));
}

void D3D9View::SetWorldTransform()
{
    if (!device || deviceWidth <= 0 || deviceHeight <= 0)
        return;
    const LMatrix4 saved = projection;
    projection.m[12] += -1.0f / static_cast<float>(deviceWidth);
    projection.m[13] += 1.0f / static_cast<float>(deviceHeight);
    D3DMATRIX world;
    MultiplyMatrix4x4F(projection.m, view.m, &world._11);
    device->SetTransform(D3DTS_WORLD, &world);
    projection = saved;
}

IDirect3DSurface9* D3D9View::PrepareFrameCopy()
{
    if (!device)
        return nullptr;
    // Without a frame of its own the view reads what it drew into: the bound render target.
    IDirect3DSurface9* source = renderTarget;
    if (!source) {
        ReleaseCom(boundTarget);
        if (FAILED(device->GetRenderTarget(0, &boundTarget)) || !boundTarget) {
            boundTarget = nullptr;
            return nullptr;
        }
        source = boundTarget;
    }
    if (inScene) {
        device->EndScene();
        inScene = false;
    }
    projection.SetIdentity();
    view.SetIdentity();
    D3DSURFACE_DESC desc = {};
    if (!copySurface || FAILED(copySurface->GetDesc(&desc)) || desc.Width != static_cast<UINT>(deviceWidth) ||
        desc.Height != static_cast<UINT>(deviceHeight) || desc.Format != D3DFMT_A8R8G8B8) {
        ReleaseCom(copySurface);
        if (FAILED(device->CreateOffscreenPlainSurface(deviceWidth, deviceHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                       &copySurface, nullptr))) {
            copySurface = nullptr;
            return nullptr;
        }
    }
    if (!multisampling || source != renderTarget)
        return source;
    if (!resolveSurface || FAILED(resolveSurface->GetDesc(&desc)) || desc.Width != static_cast<UINT>(deviceWidth) ||
        desc.Height != static_cast<UINT>(deviceHeight)) {
        ReleaseCom(resolveSurface);
        if (FAILED(device->CreateRenderTarget(deviceWidth, deviceHeight, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE,
                                              &resolveSurface, nullptr))) {
            resolveSurface = nullptr;
            return nullptr;
        }
    }
    if (FAILED(device->StretchRect(renderTarget, nullptr, resolveSurface, nullptr, D3DTEXF_POINT)))
        return nullptr;
    return resolveSurface;
}

void D3D9View::RebindBackBuffer()
{
    if (!device)
        return;
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
        device->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
    }
}

bool D3D9View::EndFrameToWindow(const RECT& sourceRect, HDC dc, const RECT& destinationRect)
{
    IDirect3DSurface9* source = PrepareFrameCopy();
    bool drawn = false;
    if (source && SUCCEEDED(device->GetRenderTargetData(source, copySurface))) {
        HDC surfaceDc = nullptr;
        if (SUCCEEDED(copySurface->GetDC(&surfaceDc))) {
            drawn = StretchFrameToWindow(surfaceDc, sourceRect, dc, destinationRect);
            copySurface->ReleaseDC(surfaceDc);
        } else {
            // Some drivers give no device context for surfaces with alpha: go through an image.
            LImage frame;
            D3DLOCKED_RECT locked = {};
            if (SUCCEEDED(copySurface->LockRect(&locked, nullptr, D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK))) {
                frame.Create(0, deviceWidth, deviceHeight);
                uint8_t* pixels = frame.GetPixels();
                if (pixels) {
                    for (int32_t y = 0; y < deviceHeight; ++y)
                        memcpy(pixels + static_cast<size_t>(y) * frame.rowStride0,
                               static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                               static_cast<size_t>(deviceWidth) * 4);
                }
                copySurface->UnlockRect();
                drawn = pixels && DrawFrameImageToWindow(frame, sourceRect, dc, destinationRect);
            }
        }
    }
    RebindBackBuffer();
    const bool lost = CheckDeviceLost();
    return drawn && !lost;
}

bool D3D9View::BeginOwnScene()
{
    if (!device || inScene)
        return false;
    if (FAILED(device->BeginScene()))
        return false;
    inScene = true;
    return true;
}

void D3D9View::EndOwnScene(bool begun)
{
    if (begun && device && inScene) {
        device->EndScene();
        inScene = false;
    }
}

void D3D9View::EndFrame()
{
    if (!device)
        return;
    if (inScene) {
        device->EndScene();
        inScene = false;
    }
    projection.SetIdentity();
    view.SetIdentity();
    RebindBackBuffer();
}

bool D3D9View::ReadFrame(LImage& image)
{
    IDirect3DSurface9* source = PrepareFrameCopy();
    bool read = false;
    if (source && SUCCEEDED(device->GetRenderTargetData(source, copySurface))) {
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(copySurface->LockRect(&locked, nullptr, D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK))) {
            if (image.format.format != 0 || image.format.width != deviceWidth || image.format.height != deviceHeight ||
                !image.IsValid())
                image.Create(0, deviceWidth, deviceHeight);
            uint8_t* pixels = image.GetPixels();
            if (pixels) {
                const size_t rowBytes = static_cast<size_t>(deviceWidth) * 4;
                for (int32_t y = 0; y < deviceHeight; ++y)
                    memcpy(pixels + static_cast<size_t>(y) * image.rowStride0,
                           static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch, rowBytes);
                read = true;
            }
            copySurface->UnlockRect();
        }
    }
    RebindBackBuffer();
    return read;
}

bool D3D9View::CheckDeviceLost()
{
    if (!device)
        return false;
    if (extended)
        return RecoverFromDeviceState(static_cast<IDirect3DDevice9Ex*>(device)->CheckDeviceState(nullptr));
    HRESULT state = device->TestCooperativeLevel();
    for (int poll = 0; state == D3DERR_DEVICELOST && poll < kLostDevicePolls; ++poll) {
        Sleep(kLostDevicePollMs);
        state = device->TestCooperativeLevel();
    }
    return RecoverFromDeviceState(state);
}

bool D3D9View::RecoverFromDeviceState(HRESULT state)
{
    if (!device)
        return false;
    // The size to come back at: the one asked for, else the one the device had.
    if (requestedWidth <= 0 || requestedHeight <= 0) {
        requestedWidth = deviceWidth;
        requestedHeight = deviceHeight;
    }
    if (extended) {
        if (SUCCEEDED(state))
            return false;
        OnDeviceLost();
        const int32_t quality = multisampleQualityRequest;
        Release();
        multisampleQualityRequest = quality;
        EnsureDevice();
        OnDeviceRestored();
        return true;
    }
    if (state == D3D_OK)
        return false;
    if (state == D3DERR_DEVICENOTRESET || state == D3DERR_DRIVERINTERNALERROR) {
        OnDeviceLost();
        ReleaseSurfaces();
        deviceWidth = -1;
        deviceHeight = -1;
        CreateDevice(requestedWidth, requestedHeight);
    }
    return true;
}

void D3D9View::ReleaseSurfaces()
{
    ReleaseCom(boundTarget);
    ReleaseCom(renderTarget);
    ReleaseCom(resolveSurface);
    ReleaseCom(copySurface);
    ReleaseCom(depthSurface);
}

void D3D9View::ReleaseDevice()
{
    ReleaseSurfaces();
    ReleaseCom(quadVertices);
    ReleaseCom(device);
    inScene = false;
}

void D3D9View::Release()
{
    ReleaseDevice();
    {
        D3D9LockGuard guard;
        ReleaseCom(direct3d);
    }
    if (window) {
        DestroyWindow(window);
        window = nullptr;
    }
    deviceThread = 0;
}

void D3D9View::Clear(uint32_t argb)
{
    if (device)
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, argb, 0.0f, 0);
}

void D3D9View::SetBlending(bool on)
{
    if (!device)
        return;
    if (on) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_ADD);
    } else {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
}

void D3D9View::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (device)
        device->SetRenderState(state, value);
}

void D3D9View::SetTextureSampling()
{
    if (!device)
        return;
    device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, caps.MaxAnisotropy);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetRenderState(D3DRS_WRAP0, 0);
}

IDirect3DVertexBuffer9* D3D9View::GetQuadVertexBuffer()
{
    if (!quadVertices && device) {
        if (FAILED(device->CreateVertexBuffer(80, D3DUSAGE_DYNAMIC, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_SYSTEMMEM,
                                              &quadVertices, nullptr)))
            quadVertices = nullptr;
    }
    return quadVertices;
}

bool StretchFrameToWindow(HDC source, const RECT& sourceRect, HDC dc, const RECT& destinationRect)
{
    if (!source || !dc)
        return false;
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    return StretchBlt(dc, destinationRect.left, destinationRect.top, destinationRect.right - destinationRect.left,
                      destinationRect.bottom - destinationRect.top, source, sourceRect.left, sourceRect.top,
                      sourceRect.right - sourceRect.left, sourceRect.bottom - sourceRect.top, SRCCOPY) != FALSE;
}

bool DrawFrameImageToWindow(LImage& frame, const RECT& sourceRect, HDC dc, const RECT& destinationRect)
{
    if (!frame.IsValid() || frame.format.format != 0)
        return false;
    const int32_t width = frame.format.width;
    const int32_t height = frame.format.height;
    const uint8_t* pixels = frame.GetPixels();
    if (!pixels)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return false;
    for (int32_t y = 0; y < height; ++y)
        memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * width * 4,
               pixels + static_cast<size_t>(y) * frame.rowStride0, static_cast<size_t>(width) * 4);
    HDC memory = CreateCompatibleDC(dc);
    bool drawn = false;
    if (memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        drawn = StretchFrameToWindow(memory, sourceRect, dc, destinationRect);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    DeleteObject(bitmap);
    return drawn;
}
