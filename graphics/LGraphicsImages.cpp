// LGraphics: drawing GDI+ images and GDI bitmaps, and the soft rectangle shadow.
#include "graphics/GdipFlat.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "graphics/MagnifiedImageDraw.h"

#include "foundation/geometry/LMatrix4.h"

#include <cmath>

namespace {

InterpolationMode InterpolationFor(int quality)
{
    switch (quality) {
    case 0:
        return InterpolationModeNearestNeighbor;
    case 2:
        return InterpolationModeHighQualityBilinear;
    case 3:
        return InterpolationModeBicubic;
    case 4:
        return InterpolationModeHighQualityBicubic;
    default:
        return InterpolationModeBilinear;
    }
}

// Records the device area of a draw GDI+ resamples (scaled or turned), for the tests of what the
// enlarged draws hand it.
void CountResampledArea(LGraphics& graphics, float width, float height, UINT imageWidth, UINT imageHeight)
{
    LMatrix4 world;
    world.SetIdentity();
    graphics.GetTransform(world);
    const double m11 = world.m[0] * width / (imageWidth ? imageWidth : 1);
    const double m12 = world.m[1] * width / (imageWidth ? imageWidth : 1);
    const double m21 = world.m[4] * height / (imageHeight ? imageHeight : 1);
    const double m22 = world.m[5] * height / (imageHeight ? imageHeight : 1);
    if (m12 == 0.0 && m21 == 0.0 && std::fabs(m11 - 1.0) < 1e-6 && std::fabs(m22 - 1.0) < 1e-6)
        return;
    CountGdipResampledArea(std::fabs(m11 * m22 - m12 * m21) * imageWidth * imageHeight);
}

} // namespace

void LGraphics::DrawGdipImage(int quality, GpImage* image, float x, float y, float width, float height, float opacity)
{
    if (!graphics || !image)
        return;
    Note(GdipSetInterpolationMode(graphics, InterpolationFor(quality)));
    GpImageAttributes* attributes = nullptr;
    if (GdipCreateImageAttributes(&attributes) != Ok)
        attributes = nullptr;
    if (attributes) {
        GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0xFF000000u, FALSE);
        if (std::fabs(1.0f - opacity) > 1.1920929e-7f) {
            ColorMatrix matrix = {
                    {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}}};
            matrix.m[3][3] = opacity;
            GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                              ColorMatrixFlagsDefault);
        }
    }
    UINT imageWidth = 0;
    UINT imageHeight = 0;
    GdipGetImageWidth(image, &imageWidth);
    GdipGetImageHeight(image, &imageHeight);
    CountResampledArea(*this, width, height, imageWidth, imageHeight);
    Note(GdipDrawImageRectRect(graphics, image, x, y, width, height, 0.0f, 0.0f, static_cast<REAL>(imageWidth),
                               static_cast<REAL>(imageHeight), UnitPixel, attributes, nullptr, nullptr));
    if (attributes)
        GdipDisposeImageAttributes(attributes);
}

void LGraphics::DrawBitmap(HBITMAP bitmap, float width, float height)
{
    if (!graphics || !bitmap)
        return;
    BITMAP header;
    GpBitmap* wrapped = nullptr;
    if (GetObjectW(bitmap, sizeof(header), &header) == sizeof(header) && header.bmBitsPixel == 32 && header.bmBits) {
        // A 32-bit DIB section is bottom-up: wrap its last row first with a negative stride, alpha kept.
        auto* bits = static_cast<BYTE*>(header.bmBits);
        const INT stride = header.bmWidthBytes;
        Note(GdipCreateBitmapFromScan0(header.bmWidth, header.bmHeight, -stride, PixelFormat32bppARGB,
                                       bits + static_cast<size_t>(header.bmHeight - 1) * stride, &wrapped));
    } else {
        Note(GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &wrapped));
    }
    if (!wrapped)
        return;
    DrawGdipImage(QualityBilinear, wrapped, 0.0f, 0.0f, width, height, 1.0f);
    GdipDisposeImage(wrapped);
}

void LGraphics::DrawShadowCorner(uint32_t colorref, int corner, int x, int y)
{
    if (!graphics)
        return;
    const RECT& area = paint.rcPaint;
    if (x + 5 < area.left || x > area.right || y + 5 < area.top || y > area.bottom)
        return;
    const bool mirrorX = corner == 1 || corner == 3;
    const bool mirrorY = corner == 2 || corner == 3;
    GpBitmap* block = nullptr;
    if (GdipCreateBitmapFromScan0(5, 5, 0, PixelFormat32bppARGB, nullptr, &block) != Ok)
        return;
    const Rect whole(0, 0, 5, 5);
    BitmapData data{};
    if (GdipBitmapLockBits(block, &whole, ImageLockModeWrite, PixelFormat32bppARGB, &data) == Ok) {
        const uint32_t rgb = ArgbFromRgb(colorref) & 0x00FFFFFFu;
        for (int j = 0; j < 5; ++j) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) + j * data.Stride);
            for (int i = 0; i < 5; ++i) {
                float u = 0.2f * static_cast<float>(i);
                float v = 0.2f * static_cast<float>(j);
                if (mirrorX)
                    u = 1.0f - u;
                if (mirrorY)
                    v = 1.0f - v;
                float d = std::sqrt(u * u + v * v);
                d = d < 0.0f ? 0.0f : d > 1.0f ? 1.0f : d;
                const auto alpha = static_cast<uint32_t>((1.0f - d) * 255.0f);
                row[i] = alpha << 24 | rgb;
            }
        }
        GdipBitmapUnlockBits(block, &data);
    }
    Note(GdipDrawImageI(graphics, block, x, y));
    GdipDisposeImage(block);
}

void LGraphics::DrawShadow(uint32_t colorref, int x, int y, int width, int height)
{
    if (!graphics)
        return;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);
    const LColor solid{colorref, 255};
    const LColor clear{0, 0};
    LSolidBrush bottom;
    bottom.FromLinearGradient(LPointF{fx + 4.5f, fy + fh}, LPointF{fx + 4.5f, fy + fh + 5.0f + 1.0f}, solid, clear, 0);
    FillRect(fx + 4.5f, fy + fh, fw - 5.0f, 5.0f, bottom);
    LSolidBrush right;
    right.FromLinearGradient(LPointF{fx + fw, fy + 4.5f}, LPointF{fx + fw + 5.0f + 1.0f, fy + 4.5f}, solid, clear, 0);
    FillRect(fx + fw, fy + 4.5f, 5.0f, fh - 5.0f, right);
    DrawShadowCorner(colorref, 0, x + width, y + height);
    DrawShadowCorner(colorref, 1, x, y + height);
    DrawShadowCorner(colorref, 2, x + width, y);
}
