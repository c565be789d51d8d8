// A texture held for a D3D9View: images go in, frames are captured into it, and it is drawn as a
// textured quad with the view's tint and an opacity.
#pragma once

#include <d3d9.h>

#include <cstdint>

#include "foundation/geometry/LGeometry.h"
#include "imaging/LImage.h"

class D3D9View;

class D3D9Surface {
public:
    explicit D3D9Surface(D3D9View* owner) : m_view(owner) {}
    ~D3D9Surface() { Release(); }
    D3D9Surface(const D3D9Surface&) = delete;
    D3D9Surface& operator=(const D3D9Surface&) = delete;

    bool UploadImage(LImage& image);
    bool CaptureFrame();
    bool ReadTexture(LImage& image);
    bool GetTextureSize(int32_t& width, int32_t& height) const;
    // Texture rectangle as (left u, top v, right u, bottom v); corners c0 to c3 in clip space, c0 and c1
    // taking the top v and c2 and c3 the bottom v (v is flipped: clip y grows upward).
    void DrawQuad(const LRectF& textureRect, const LPointF corners[4], float opacity);
    void DrawFull(float opacity);
    void Release();

    D3D9View* GetView() const { return m_view; }
    IDirect3DTexture9* GetTexture() const { return m_texture; }

    // Test seam: makes CaptureFrame take its read-back path as when StretchRect fails.
    static void ForceCaptureReadBackForTesting(bool on);

protected:
    D3D9View* m_view;
    IDirect3DTexture9* m_texture = nullptr;
    IUnknown* m_secondInterface = nullptr;
    uint32_t m_value = 0;

private:
    bool FillTexture(LImage& image);
};

// Resamples a pixel-format-0 image to width x height (bilinear when shrinking or growing); the
// destination becomes a format-0 image. False when either image is unusable.
bool ResampleImageForTexture(LImage& source, LImage& destination, int32_t width, int32_t height);
// Converts an image of any packed pixel format to format 0.
bool ConvertImageToFormat0(LImage& source, LImage& destination);
