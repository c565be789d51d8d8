#include "imaging/brush/D3D9Surface.h"

#include "foundation/memory/ComRelease.h"
#include "foundation/system/FaultHooks.h"
#include "imaging/convert/ConvertKernels.h"
#include "imaging/brush/D3D9View.h"
#include "imaging/gpu/TextureUploadSize.h"

#include <cmath>
#include <cstring>

namespace {

bool g_forceCaptureReadBack = false;

struct QuadVertex {
    float x, y, z, u, v;
};
static_assert(sizeof(QuadVertex) == 20, "a quad vertex is five floats");

// Copies rows between two pitches: one block when they agree, else row by row with the smaller pitch.
void CopyRows(uint8_t* destination, int32_t destinationPitch, const uint8_t* source, int32_t sourcePitch, int32_t rows)
{
    if (destinationPitch == sourcePitch) {
        memcpy(destination, source, static_cast<size_t>(sourcePitch) * rows);
        return;
    }
    const size_t rowBytes = static_cast<size_t>(destinationPitch < sourcePitch ? destinationPitch : sourcePitch);
    for (int32_t y = 0; y < rows; ++y)
        memcpy(destination + static_cast<size_t>(y) * destinationPitch, source + static_cast<size_t>(y) * sourcePitch,
               rowBytes);
}

bool CopyLockedToImage(const D3DLOCKED_RECT& locked, int32_t width, int32_t height, LImage& image)
{
    if (image.format.format != 0 || image.format.width != width || image.format.height != height || !image.IsValid())
        image.Create(0, width, height);
    uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return false;
    for (int32_t y = 0; y < height; ++y)
        memcpy(pixels + static_cast<size_t>(y) * image.rowStride0,
               static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
               static_cast<size_t>(width) * 4);
    return true;
}

} // namespace

void D3D9Surface::ForceCaptureReadBackForTesting(bool on)
{
    g_forceCaptureReadBack = on;
}

bool ConvertImageToFormat0(LImage& source, LImage& destination)
{
    if (!source.IsValid())
        return false;
    RowConverter convert = GetRowConverter(source.format.format, 0);
    if (!convert)
        return false;
    const int32_t width = source.format.width;
    const int32_t height = source.format.height;
    destination.Create(0, width, height);
    const uint8_t* from = source.GetPixels();
    uint8_t* to = destination.GetPixels();
    if (!from || !to)
        return false;
    for (int32_t y = 0; y < height; ++y)
        convert(from + static_cast<size_t>(y) * source.rowStride0, width,
                to + static_cast<size_t>(y) * destination.rowStride0);
    return true;
}

bool ResampleImageForTexture(LImage& source, LImage& destination, int32_t width, int32_t height)
{
    if (!source.IsValid() || source.format.format != 0 || width <= 0 || height <= 0)
        return false;
    const int32_t sw = source.format.width;
    const int32_t sh = source.format.height;
    destination.Create(0, width, height);
    const uint8_t* from = source.GetPixels();
    uint8_t* to = destination.GetPixels();
    if (!from || !to)
        return false;
    const double sx = static_cast<double>(sw) / width;
    const double sy = static_cast<double>(sh) / height;
    for (int32_t y = 0; y < height; ++y) {
        double fy = (y + 0.5) * sy - 0.5;
        if (fy < 0)
            fy = 0;
        const int32_t y0 = static_cast<int32_t>(fy);
        const int32_t y1 = y0 + 1 < sh ? y0 + 1 : y0;
        const double wy = fy - y0;
        uint8_t* out = to + static_cast<size_t>(y) * destination.rowStride0;
        for (int32_t x = 0; x < width; ++x) {
            double fx = (x + 0.5) * sx - 0.5;
            if (fx < 0)
                fx = 0;
            const int32_t x0 = static_cast<int32_t>(fx);
            const int32_t x1 = x0 + 1 < sw ? x0 + 1 : x0;
            const double wx = fx - x0;
            const uint8_t* r0 = from + static_cast<size_t>(y0) * source.rowStride0;
            const uint8_t* r1 = from + static_cast<size_t>(y1) * source.rowStride0;
            for (int c = 0; c < 4; ++c) {
                const double top = r0[x0 * 4 + c] * (1 - wx) + r0[x1 * 4 + c] * wx;
                const double bottom = r1[x0 * 4 + c] * (1 - wx) + r1[x1 * 4 + c] * wx;
                out[x * 4 + c] = static_cast<uint8_t>(top * (1 - wy) + bottom * wy + 0.5);
            }
        }
    }
    return true;
}

bool D3D9Surface::UploadImage(LImage& image)
{
    IDirect3DDevice9* device = m_view ? m_view->GetDevice() : nullptr;
    if (!device || !image.IsValid())
        return false;
    const D3DCAPS9& caps = m_view->GetCaps();
    TextureLimits limits;
    limits.maxWidth = static_cast<int32_t>(caps.MaxTextureWidth);
    limits.maxHeight = static_cast<int32_t>(caps.MaxTextureHeight);
    limits.powerOfTwoOnly =
            (caps.TextureCaps & D3DPTEXTURECAPS_POW2) && !(caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    const TextureUploadPlan plan = PlanTextureUpload(image.format.width, image.format.height, limits);

    LImage converted;
    LImage* current = &image;
    if (current->format.format != 0) {
        if (!ConvertImageToFormat0(*current, converted))
            return false;
        current = &converted;
    }
    LImage resized;
    if (plan.squarePass || plan.fitPass) {
        if (!ResampleImageForTexture(*current, resized, plan.width, plan.height))
            return false;
        current = &resized;
    }
    return FillTexture(*current);
}

bool D3D9Surface::FillTexture(LImage& image)
{
    IDirect3DDevice9* device = m_view->GetDevice();
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    const bool dynamic = m_view->HasDynamicTextures();
    D3DSURFACE_DESC desc = {};
    const bool reusable = m_texture && SUCCEEDED(m_texture->GetLevelDesc(0, &desc)) &&
                          desc.Width == static_cast<UINT>(width) && desc.Height == static_cast<UINT>(height) &&
                          desc.Format == D3DFMT_A8R8G8B8 && (desc.Usage != 0 || desc.Pool != 0);
    if (!reusable) {
        Release();
        HRESULT hr = device->CreateTexture(width, height, 1, dynamic ? D3DUSAGE_DYNAMIC : 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_DEFAULT, &m_texture, nullptr);
        if (FAILED(hr)) {
            m_texture = nullptr;
            if (hr == D3DERR_OUTOFVIDEOMEMORY)
                RecordFault(L"VRAM");
            return false;
        }
    }
    const uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return false;
    const int32_t pitch = static_cast<int32_t>(image.rowStride0);
    bool filled = false;
    if (dynamic) {
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(m_texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) {
            CopyRows(static_cast<uint8_t*>(locked.pBits), locked.Pitch, pixels, pitch, height);
            m_texture->UnlockRect(0);
            filled = true;
        }
    } else {
        IDirect3DTexture9* staging = nullptr;
        if (SUCCEEDED(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging,
                                            nullptr))) {
            D3DLOCKED_RECT locked = {};
            if (SUCCEEDED(staging->LockRect(0, &locked, nullptr, 0))) {
                CopyRows(static_cast<uint8_t*>(locked.pBits), locked.Pitch, pixels, pitch, height);
                staging->UnlockRect(0);
                filled = SUCCEEDED(device->UpdateTexture(staging, m_texture));
            }
            staging->Release();
        }
    }
    m_view->SetTextureSampling();
    return filled;
}

bool D3D9Surface::CaptureFrame()
{
    IDirect3DDevice9* device = m_view ? m_view->GetDevice() : nullptr;
    if (!device)
        return false;
    IDirect3DSurface9* target = nullptr;
    if (FAILED(device->GetRenderTarget(0, &target)) || !target)
        return false;
    D3DSURFACE_DESC targetDesc = {};
    target->GetDesc(&targetDesc);
    D3DSURFACE_DESC desc = {};
    const bool keep = m_texture && SUCCEEDED(m_texture->GetLevelDesc(0, &desc)) && desc.Width == targetDesc.Width &&
                      desc.Height == targetDesc.Height && desc.Format == D3DFMT_A8R8G8B8 && desc.Usage == 0 &&
                      desc.Pool == 0;
    bool copied = false;
    if (!keep) {
        Release();
        if (FAILED(device->CreateTexture(targetDesc.Width, targetDesc.Height, 1,
                                         m_view->HasDynamicTextures() ? D3DUSAGE_DYNAMIC : 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_DEFAULT, &m_texture, nullptr)))
            m_texture = nullptr;
    }
    if (m_texture && !g_forceCaptureReadBack) {
        IDirect3DSurface9* level = nullptr;
        if (SUCCEEDED(m_texture->GetSurfaceLevel(0, &level)) && level) {
            copied = SUCCEEDED(device->StretchRect(target, nullptr, level, nullptr, D3DTEXF_NONE));
            level->Release();
        }
    }
    target->Release();
    if (copied) {
        m_view->SetTextureSampling();
        m_view->capturedFrame = true;
        return true;
    }
    // StretchRect cannot write this texture: read the frame back and upload it.
    const LMatrix4 savedProjection = m_view->projection;
    const LMatrix4 savedView = m_view->view;
    LImage frame;
    const bool read = m_view->ReadFrame(frame);
    m_view->projection = savedProjection;
    m_view->view = savedView;
    m_view->BindFrameSurfaces();
    m_view->SetWorldTransform();
    if (!read)
        return false;
    m_view->capturedFrame = true;
    return UploadImage(frame);
}

bool D3D9Surface::ReadTexture(LImage& image)
{
    IDirect3DDevice9* device = m_view ? m_view->GetDevice() : nullptr;
    if (!device || !m_texture)
        return false;
    D3DSURFACE_DESC desc = {};
    if (FAILED(m_texture->GetLevelDesc(0, &desc)))
        return false;
    const int32_t width = static_cast<int32_t>(desc.Width);
    const int32_t height = static_cast<int32_t>(desc.Height);
    if (m_view->HasDynamicTextures() && (desc.Usage & D3DUSAGE_DYNAMIC)) {
        D3DLOCKED_RECT locked = {};
        if (FAILED(m_texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
            return false;
        const bool copied = CopyLockedToImage(locked, width, height, image);
        m_texture->UnlockRect(0);
        return copied;
    }
    IDirect3DSurface9* level = nullptr;
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* memory = nullptr;
    bool copied = false;
    if (SUCCEEDED(m_texture->GetSurfaceLevel(0, &level)) &&
        SUCCEEDED(device->CreateRenderTarget(width, height, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &target,
                                             nullptr)) &&
        SUCCEEDED(device->StretchRect(level, nullptr, target, nullptr, D3DTEXF_NONE)) &&
        SUCCEEDED(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &memory,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(target, memory))) {
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(memory->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            copied = CopyLockedToImage(locked, width, height, image);
            memory->UnlockRect();
        }
    }
    if (memory)
        memory->Release();
    if (target)
        target->Release();
    if (level)
        level->Release();
    return copied;
}

bool D3D9Surface::GetTextureSize(int32_t& width, int32_t& height) const
{
    D3DSURFACE_DESC desc = {};
    if (!m_texture || FAILED(m_texture->GetLevelDesc(0, &desc)))
        return false;
    width = static_cast<int32_t>(desc.Width);
    height = static_cast<int32_t>(desc.Height);
    return true;
}

void D3D9Surface::DrawQuad(const LRectF& textureRect, const LPointF corners[4], float opacity)
{
    IDirect3DDevice9* device = m_view ? m_view->GetDevice() : nullptr;
    if (!device || !m_texture)
        return;
    const QuadVertex vertices[4] = {
            {corners[2].x, corners[2].y, 0.0f, textureRect.left, 1.0f - textureRect.bottom},
            {corners[3].x, corners[3].y, 0.0f, textureRect.right, 1.0f - textureRect.bottom},
            {corners[0].x, corners[0].y, 0.0f, textureRect.left, 1.0f - textureRect.top},
            {corners[1].x, corners[1].y, 0.0f, textureRect.right, 1.0f - textureRect.top},
    };
    device->SetTexture(0, m_texture);
    IDirect3DVertexBuffer9* buffer = m_view->GetQuadVertexBuffer();
    if (!buffer)
        return;
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, sizeof(vertices), &data, D3DLOCK_DISCARD)))
        return;
    memcpy(data, vertices, sizeof(vertices));
    buffer->Unlock();
    device->SetStreamSource(0, buffer, 0, sizeof(QuadVertex));
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);

    const uint32_t red = GetRValue(m_view->tintColour);
    const uint32_t green = GetGValue(m_view->tintColour);
    const uint32_t blue = GetBValue(m_view->tintColour);
    const uint32_t colour = red << 16 | green << 8 | blue;
    const uint32_t alpha = static_cast<uint32_t>(std::lround(m_view->tintAlpha * static_cast<double>(opacity))) & 0xFF;
    device->SetRenderState(D3DRS_TEXTUREFACTOR, alpha << 24 | colour);
    DWORD savedArgument = 0;
    DWORD savedOperation = 0;
    device->GetTextureStageState(0, D3DTSS_ALPHAARG2, &savedArgument);
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &savedOperation);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, static_cast<uint32_t>(m_view->tintAlpha) << 24 | colour);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, savedArgument);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, savedOperation);
}

void D3D9Surface::DrawFull(float opacity)
{
    const LRectF whole = {0.0f, 0.0f, 1.0f, 1.0f};
    const LPointF corners[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    DrawQuad(whole, corners, opacity);
}

void D3D9Surface::Release()
{
    ReleaseCom(m_texture);
    ReleaseCom(m_secondInterface);
}
