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
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    m_window = CreateWindowExW(WS_EX_APPWINDOW, kD3D9WindowClass, L"DXPaint", WS_POPUP, 0, 0, width, height, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_window)
        return false;
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

bool D3D9View::QueryAdapter()
{
    D3D9LockGuard guard;
    D3DDISPLAYMODE mode = {};
    if (FAILED(m_direct3d->GetAdapterDisplayMode(0, &mode)))
        return false;
    if (FAILED(m_direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &m_caps)))
        return false;
    DWORD levels = 0;
    m_multisampling = SUCCEEDED(m_direct3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, TRUE,
                                                                       D3DMULTISAMPLE_NONMASKABLE, &levels));
    m_multisampleLevels = m_multisampling ? levels : 0;
    if (m_multisampleLevels == 0)
        m_multisampling = false;
    m_depthFormat = SUCCEEDED(m_direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_DEPTHSTENCIL,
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
    params.hDeviceWindow = m_window;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = m_depthFormat;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    if (m_device) {
        ReleaseSurfaces();
        HRESULT hr = m_extended ? static_cast<IDirect3DDevice9Ex*>(m_device)->ResetEx(&params, nullptr)
                                : m_device->Reset(&params);
        if (SUCCEEDED(hr))
            return true;
        // A device that refuses the reset is of no further use: make a new one.
        ReleaseDevice();
    }
    const DWORD behaviour = m_caps.VertexProcessingCaps != 0 ? 0x46 : 0x26;
    HRESULT hr = E_FAIL;
    if (m_extended) {
        IDirect3DDevice9Ex* deviceEx = nullptr;
        D3D9LockGuard guard;
        hr = static_cast<IDirect3D9Ex*>(m_direct3d)
                     ->CreateDeviceEx(0, D3DDEVTYPE_HAL, m_window, behaviour, &params, nullptr, &deviceEx);
        m_device = deviceEx;
    }
    if (!m_device) {
        D3D9LockGuard guard;
        hr = m_direct3d->CreateDevice(0, D3DDEVTYPE_HAL, m_window, behaviour, &params, &m_device);
        if (FAILED(hr))
            m_device = nullptr;
    }
    if (!m_device) {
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
    m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    m_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATEREQUAL);
    SetBlending(true);
    m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    D3DVIEWPORT9 viewport = {0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
    m_device->SetViewport(&viewport);
}

bool D3D9View::CreateDevice(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 || !LoadD3D9Runtime())
        return false;
    const DWORD thread = GetCurrentThreadId();
    if (m_deviceThread == thread) {
        if (deviceWidth == width && deviceHeight == height && m_window && m_direct3d && m_device) {
            Clear(0);
            return true;
        }
    } else if (m_deviceThread != 0) {
        Release();
    }
    deviceWidth = width;
    deviceHeight = height;
    if (!CreateDeviceWindow(width, height))
        return false;
    {
        D3D9LockGuard guard;
        if (!m_direct3d) {
            ReleaseDevice();
            m_direct3d = CreateD3D9Object(m_extended);
        }
        if (!m_direct3d)
            return false;
    }
    if (!QueryAdapter() || !MakeOrResetDevice(width, height))
        return false;
    SetInitialStates(width, height);
    m_deviceThread = thread;
    return true;
}

bool D3D9View::EnsureDevice()
{
    if (deviceWidth == requestedWidth && deviceHeight == requestedHeight && m_window && m_device &&
        m_deviceThread == GetCurrentThreadId())
        return true;
    CreateDevice(requestedWidth, requestedHeight);
    return m_deviceThread != 0 && m_device;
}

bool D3D9View::BeginFrame(int32_t width, int32_t height)
{
    CheckDeviceLost();
    multisampleQualityRequest = 0;
    if (!m_deviceThread || !m_device || m_deviceThread != GetCurrentThreadId() || width != deviceWidth ||
        height != deviceHeight) {
        requestedWidth = width;
        requestedHeight = height;
        if (!EnsureDevice())
            return false;
        OnDeviceRestored();
    }
    SetDepthMap(view);
    SetWorldTransform();
    if (FAILED(m_device->BeginScene()))
        return false;
    m_inScene = true;
    if (!BindFrameSurfaces())
        return false;
    Clear(0);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    return true;
}

bool D3D9View::BindFrameSurfaces()
{
    if (!m_device)
        return false;
    if (!m_inScene) {
        if (FAILED(m_device->BeginScene()))
            return false;
        m_inScene = true;
    }
    const D3DMULTISAMPLE_TYPE sampleType = m_multisampling ? D3DMULTISAMPLE_NONMASKABLE : D3DMULTISAMPLE_NONE;
    DWORD quality = 0;
    if (m_multisampling && m_multisampleLevels > 0) {
        quality = static_cast<DWORD>(multisampleQualityRequest < 0 ? 0 : multisampleQualityRequest);
        if (quality > m_multisampleLevels - 1)
            quality = m_multisampleLevels - 1;
    }
    auto matches = [&](IDirect3DSurface9* surface) {
        D3DSURFACE_DESC desc = {};
        return surface && SUCCEEDED(surface->GetDesc(&desc)) && desc.Width == static_cast<UINT>(deviceWidth) &&
               desc.Height == static_cast<UINT>(deviceHeight) && desc.MultiSampleType == sampleType &&
               desc.MultiSampleQuality == quality;
    };
    if (!matches(m_renderTarget)) {
        ReleaseCom(m_renderTarget);
        if (FAILED(m_device->CreateRenderTarget(deviceWidth, deviceHeight, D3DFMT_A8R8G8B8, sampleType, quality, FALSE,
                                                &m_renderTarget, nullptr))) {
            m_renderTarget = nullptr;
            return false;
        }
    }
    if (FAILED(m_device->SetRenderTarget(0, m_renderTarget)))
        return false;
    if (!matches(m_depthSurface)) {
        ReleaseCom(m_depthSurface);
        D3DFORMAT format = D3DFMT_D24S8;
        if (FAILED(m_device->CreateDepthStencilSurface(deviceWidth, deviceHeight, format, sampleType, quality, FALSE,
                                                       &m_depthSurface, nullptr))) {
            m_depthSurface = nullptr;
            format = D3DFMT_D16;
            if (FAILED(m_device->CreateDepthStencilSurface(deviceWidth, deviceHeight, format, sampleType, quality,
                                                           FALSE, &m_depthSurface, nullptr))) {
                m_depthSurface = nullptr;
                return false;
            }
        }
        D3DDISPLAYMODE mode = {};
        D3D9LockGuard guard;
        if (FAILED(m_direct3d->GetAdapterDisplayMode(0, &mode)) ||
            FAILED(m_direct3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, mode.Format, D3DFMT_A8R8G8B8, format))) {
            ReleaseCom(m_depthSurface);
            return false;
        }
    }
    return SUCCEEDED(m_device->SetDepthStencilSurface(m_depthSurface));
}

void D3D9View::SetWorldTransform()
{
    if (!m_device || deviceWidth <= 0 || deviceHeight <= 0)
        return;
    const LMatrix4 saved = projection;
    projection.m[12] += -1.0f / static_cast<float>(deviceWidth);
    projection.m[13] += 1.0f / static_cast<float>(deviceHeight);
    D3DMATRIX world;
    MultiplyMatrix4x4F(projection.m, view.m, &world._11);
    m_device->SetTransform(D3DTS_WORLD, &world);
    projection = saved;
}

IDirect3DSurface9* D3D9View::PrepareFrameCopy()
{
    if (!m_device)
        return nullptr;
    // Without a frame of its own the view reads what it drew into: the bound render target.
    IDirect3DSurface9* source = m_renderTarget;
    if (!source) {
        ReleaseCom(m_boundTarget);
        if (FAILED(m_device->GetRenderTarget(0, &m_boundTarget)) || !m_boundTarget) {
            m_boundTarget = nullptr;
            return nullptr;
        }
        source = m_boundTarget;
    }
    if (m_inScene) {
        m_device->EndScene();
        m_inScene = false;
    }
    projection.SetIdentity();
    view.SetIdentity();
    D3DSURFACE_DESC desc = {};
    if (!m_copySurface || FAILED(m_copySurface->GetDesc(&desc)) || desc.Width != static_cast<UINT>(deviceWidth) ||
        desc.Height != static_cast<UINT>(deviceHeight) || desc.Format != D3DFMT_A8R8G8B8) {
        ReleaseCom(m_copySurface);
        if (FAILED(m_device->CreateOffscreenPlainSurface(deviceWidth, deviceHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                         &m_copySurface, nullptr))) {
            m_copySurface = nullptr;
            return nullptr;
        }
    }
    if (!m_multisampling || source != m_renderTarget)
        return source;
    if (!m_resolveSurface || FAILED(m_resolveSurface->GetDesc(&desc)) || desc.Width != static_cast<UINT>(deviceWidth) ||
        desc.Height != static_cast<UINT>(deviceHeight)) {
        ReleaseCom(m_resolveSurface);
        if (FAILED(m_device->CreateRenderTarget(deviceWidth, deviceHeight, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                                TRUE, &m_resolveSurface, nullptr))) {
            m_resolveSurface = nullptr;
            return nullptr;
        }
    }
    if (FAILED(m_device->StretchRect(m_renderTarget, nullptr, m_resolveSurface, nullptr, D3DTEXF_POINT)))
        return nullptr;
    return m_resolveSurface;
}

void D3D9View::RebindBackBuffer()
{
    if (!m_device)
        return;
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
        m_device->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
    }
}

bool D3D9View::EndFrameToWindow(const RECT& sourceRect, HDC dc, const RECT& destinationRect)
{
    IDirect3DSurface9* source = PrepareFrameCopy();
    bool drawn = false;
    if (source && SUCCEEDED(m_device->GetRenderTargetData(source, m_copySurface))) {
        HDC surfaceDc = nullptr;
        if (SUCCEEDED(m_copySurface->GetDC(&surfaceDc))) {
            drawn = StretchFrameToWindow(surfaceDc, sourceRect, dc, destinationRect);
            m_copySurface->ReleaseDC(surfaceDc);
        } else {
            // Some drivers give no device context for surfaces with alpha: go through an image.
            LImage frame;
            D3DLOCKED_RECT locked = {};
            if (SUCCEEDED(m_copySurface->LockRect(&locked, nullptr, D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK))) {
                frame.Create(0, deviceWidth, deviceHeight);
                uint8_t* pixels = frame.GetPixels();
                if (pixels) {
                    for (int32_t y = 0; y < deviceHeight; ++y)
                        memcpy(pixels + static_cast<size_t>(y) * frame.rowStride0,
                               static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                               static_cast<size_t>(deviceWidth) * 4);
                }
                m_copySurface->UnlockRect();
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
    if (!m_device || m_inScene)
        return false;
    if (FAILED(m_device->BeginScene()))
        return false;
    m_inScene = true;
    return true;
}

void D3D9View::EndOwnScene(bool begun)
{
    if (begun && m_device && m_inScene) {
        m_device->EndScene();
        m_inScene = false;
    }
}

void D3D9View::EndFrame()
{
    if (!m_device)
        return;
    if (m_inScene) {
        m_device->EndScene();
        m_inScene = false;
    }
    projection.SetIdentity();
    view.SetIdentity();
    RebindBackBuffer();
}

bool D3D9View::ReadFrame(LImage& image)
{
    IDirect3DSurface9* source = PrepareFrameCopy();
    bool read = false;
    if (source && SUCCEEDED(m_device->GetRenderTargetData(source, m_copySurface))) {
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(m_copySurface->LockRect(&locked, nullptr, D3DLOCK_READONLY | D3DLOCK_NOSYSLOCK))) {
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
            m_copySurface->UnlockRect();
        }
    }
    RebindBackBuffer();
    return read;
}

bool D3D9View::CheckDeviceLost()
{
    if (!m_device)
        return false;
    if (m_extended)
        return RecoverFromDeviceState(static_cast<IDirect3DDevice9Ex*>(m_device)->CheckDeviceState(nullptr));
    HRESULT state = m_device->TestCooperativeLevel();
    for (int poll = 0; state == D3DERR_DEVICELOST && poll < kLostDevicePolls; ++poll) {
        Sleep(kLostDevicePollMs);
        state = m_device->TestCooperativeLevel();
    }
    return RecoverFromDeviceState(state);
}

bool D3D9View::RecoverFromDeviceState(HRESULT state)
{
    if (!m_device)
        return false;
    // The size to come back at: the one asked for, else the one the device had.
    if (requestedWidth <= 0 || requestedHeight <= 0) {
        requestedWidth = deviceWidth;
        requestedHeight = deviceHeight;
    }
    if (m_extended) {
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
    ReleaseCom(m_boundTarget);
    ReleaseCom(m_renderTarget);
    ReleaseCom(m_resolveSurface);
    ReleaseCom(m_copySurface);
    ReleaseCom(m_depthSurface);
}

void D3D9View::ReleaseDevice()
{
    ReleaseSurfaces();
    ReleaseCom(m_quadVertices);
    ReleaseCom(m_device);
    m_inScene = false;
}

void D3D9View::Release()
{
    ReleaseDevice();
    {
        D3D9LockGuard guard;
        ReleaseCom(m_direct3d);
    }
    if (m_window) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    m_deviceThread = 0;
}

void D3D9View::Clear(uint32_t argb)
{
    if (m_device)
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, argb, 0.0f, 0);
}

void D3D9View::SetBlending(bool on)
{
    if (!m_device)
        return;
    if (on) {
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_ADD);
    } else {
        m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        m_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    }
}

void D3D9View::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (m_device)
        m_device->SetRenderState(state, value);
}

void D3D9View::SetTextureSampling()
{
    if (!m_device)
        return;
    m_device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, m_caps.MaxAnisotropy);
    m_device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    m_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    m_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    m_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    m_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    m_device->SetRenderState(D3DRS_WRAP0, 0);
}

IDirect3DVertexBuffer9* D3D9View::GetQuadVertexBuffer()
{
    if (!m_quadVertices && m_device) {
        if (FAILED(m_device->CreateVertexBuffer(80, D3DUSAGE_DYNAMIC, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_SYSTEMMEM,
                                                &m_quadVertices, nullptr)))
            m_quadVertices = nullptr;
    }
    return m_quadVertices;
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
