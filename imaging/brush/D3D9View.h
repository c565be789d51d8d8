// A Direct3D 9 drawing surface: a device attached to a hidden window, an offscreen render target of the
// surface's size and the means to hand a finished frame to a window through GDI. The device never
// presents to a visible window. Lost devices are reset or recreated at the start of the next frame.
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <cstdint>

#include "foundation/geometry/LMatrix4.h"
#include "imaging/LImage.h"

class D3D9View {
public:
    D3D9View();
    virtual ~D3D9View();
    // Releases what lives on the device before it is reset or recreated; nothing here.
    virtual void OnDeviceLost() {}
    // Recreates it afterwards; nothing here.
    virtual void OnDeviceRestored() {}

    D3D9View(const D3D9View&) = delete;
    D3D9View& operator=(const D3D9View&) = delete;

    bool CreateDevice(int32_t width, int32_t height);
    bool EnsureDevice();
    bool BeginFrame(int32_t width, int32_t height);
    // Copies sourceRect of the frame onto destinationRect of dc (HALFTONE stretching). True when drawn
    // and the device is not lost.
    bool EndFrameToWindow(const RECT& sourceRect, HDC dc, const RECT& destinationRect);
    void EndFrame();
    // The frame as a pixel-format-0 image of the device size.
    bool ReadFrame(LImage& image);
    // True when the device was lost (and has been reset or recreated).
    bool CheckDeviceLost();
    // Acts on a device-state answer as CheckDeviceLost does: resets or recreates the device. Loss cannot
    // be caused on purpose, so this is also how tests drive the recovery.
    bool RecoverFromDeviceState(HRESULT state);
    void Release();
    // Render target and depth buffer: colour 0xAARRGGBB, depth 0.
    void Clear(uint32_t argb);
    void SetWorldTransform();
    void SetBlending(bool on);
    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value);

    IDirect3DDevice9* GetDevice() const { return m_device; }
    bool IsExtended() const { return m_extended; }
    HWND GetWindow() const { return m_window; }
    int32_t GetDeviceWidth() const { return deviceWidth; }
    int32_t GetDeviceHeight() const { return deviceHeight; }
    bool HasDynamicTextures() const { return (m_caps.Caps2 & 0x20000000u) != 0; }
    const D3DCAPS9& GetCaps() const { return m_caps; }

    // Sampler states of stage 0 for drawing a texture: clamped, linear, no mip filter.
    void SetTextureSampling();
    // The dynamic vertex buffer of one quad, made once per device.
    IDirect3DVertexBuffer9* GetQuadVertexBuffer();
    // Steps 1 to 3 of the frame copy: ends the scene, makes the copy surface and resolves a multisampled
    // target. Gives the surface to read from, or null.
    IDirect3DSurface9* PrepareFrameCopy();
    // Redoes the render-target and depth steps of BeginFrame after a frame was read in the middle.
    bool BindFrameSurfaces();
    void RebindBackBuffer();
    // Drawing outside BeginFrame: begins a scene when none is open; true when it did, and then
    // EndOwnScene closes it.
    bool BeginOwnScene();
    void EndOwnScene(bool begun);

    // Size the device and surfaces were made for; -1 until made.
    int32_t deviceWidth = -1;
    int32_t deviceHeight = -1;
    // Texture factor of drawn quads.
    COLORREF tintColour = 0xFFFFFF;
    uint8_t tintAlpha = 255;
    LMatrix4 projection;
    LMatrix4 view;
    bool capturedFrame = false;
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    int32_t multisampleQualityRequest = 0;

protected:
    IDirect3D9* m_direct3d = nullptr; // the IDirect3D9Ex interface on the extended path
    IDirect3DDevice9* m_device = nullptr;
    D3DCAPS9 m_caps = {};
    bool m_multisampling = false;
    DWORD m_multisampleLevels = 0;
    HWND m_window = nullptr;
    DWORD m_deviceThread = 0;
    IDirect3DSurface9* m_renderTarget = nullptr;
    IDirect3DSurface9* m_resolveSurface = nullptr;
    IDirect3DSurface9* m_copySurface = nullptr;
    IDirect3DSurface9* m_depthSurface = nullptr;
    IDirect3DSurface9* m_boundTarget = nullptr; // the target read when the view has no frame of its own
    IDirect3DVertexBuffer9* m_quadVertices = nullptr;
    D3DFORMAT m_depthFormat = D3DFMT_D16;
    bool m_extended = false;
    bool m_inScene = false;

private:
    bool QueryAdapter();
    bool MakeOrResetDevice(int32_t width, int32_t height);
    void SetInitialStates(int32_t width, int32_t height);
    void ReleaseSurfaces();
    void ReleaseDevice();
    bool CreateDeviceWindow(int32_t width, int32_t height);
};

// Copies the source rectangle of a memory device context onto the destination rectangle of a window's
// device context with HALFTONE stretching: the last step of every frame, with or without a device.
bool StretchFrameToWindow(HDC source, const RECT& sourceRect, HDC dc, const RECT& destinationRect);

// The GDI path: draws a pixel-format-0 frame image onto a window the way a device frame reaches it.
bool DrawFrameImageToWindow(LImage& frame, const RECT& sourceRect, HDC dc, const RECT& destinationRect);
