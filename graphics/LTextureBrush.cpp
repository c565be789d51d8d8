#include "graphics/LTextureBrush.h"

#include "graphics/GdipFlat.h"
#include "graphics/GdipMatrix.h"
#include "graphics/ImageBitmaps.h"

#include "imaging/LImage.h"

LTextureBrush::LTextureBrush(const LImage& source)
{
    // The texture keeps its own copy of the pixels, so the temporary view goes at once.
    GpBitmap* view = WrapImagePixels(source);
    if (!view)
        return;
    GpTexture* texture = nullptr;
    const GpStatus status = GdipCreateTexture(view, WrapModeTile, &texture);
    GdipDisposeImage(view);
    if (status != Ok) {
        m_lastStatus = status;
        return;
    }
    m_gdipBrush = texture;
}

LTextureBrush::~LTextureBrush()
{
    FreeBrush();
}

void LTextureBrush::FreeBrush()
{
    if (m_gdipBrush)
        GdipDeleteBrush(m_gdipBrush);
    m_gdipBrush = nullptr;
    if (image)
        GdipDisposeImage(image);
    image = nullptr;
}

void LTextureBrush::InitWithOpacity(const LImage& source, float opacity)
{
    FreeBrush();
    if (!bitmap.SetImage(source))
        return;
    GpBitmap* fromHandle = nullptr;
    GpStatus status = GdipCreateBitmapFromHBITMAP(bitmap.bitmap, nullptr, &fromHandle);
    if (status != Ok) {
        m_lastStatus = status;
        return;
    }
    image = fromHandle;
    GpImageAttributes* attributes = nullptr;
    if (GdipCreateImageAttributes(&attributes) != Ok)
        attributes = nullptr;
    if (attributes) {
        ColorMatrix matrix = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}}};
        matrix.m[3][3] = opacity;
        GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                          ColorMatrixFlagsDefault);
        GdipSetImageAttributesWrapMode(attributes, WrapModeTile, 0xFF000000u, FALSE);
    }
    GpTexture* texture = nullptr;
    status = GdipCreateTextureIAI(fromHandle, attributes, 0, 0, source.format.width, source.format.height, &texture);
    if (attributes)
        GdipDisposeImageAttributes(attributes);
    if (status != Ok) {
        m_lastStatus = status;
        return;
    }
    m_gdipBrush = texture;
}

void LTextureBrush::SetTransform(const LMatrix4& matrix)
{
    if (!m_gdipBrush)
        return;
    WithGdipMatrix(matrix, [&](GpMatrix* native) {
        const GpStatus status = GdipSetTextureTransform(static_cast<GpTexture*>(m_gdipBrush), native);
        if (status != Ok)
            m_lastStatus = status;
    });
}

void LTextureBrush::Rotate(float degrees)
{
    if (!m_gdipBrush)
        return;
    const GpStatus status =
            GdipRotateTextureTransform(static_cast<GpTexture*>(m_gdipBrush), degrees, MatrixOrderPrepend);
    if (status != Ok)
        m_lastStatus = status;
}
