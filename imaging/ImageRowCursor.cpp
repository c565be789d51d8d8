#include "imaging/ImageRowCursor.h"

#include "imaging/LImage.h"

void ImageRowCursor::Set(uint8_t* start, int64_t rows, uint32_t rowStride)
{
    *this = ImageRowCursor();
    if (!start || rows <= 0)
        return;
    first = start;
    current = start;
    last = start + int64_t(rowStride) * (rows - 1);
    stride = int32_t(rowStride);
}

void ImageRowCursor::Init(LImage& image, int32_t byteOffset)
{
    *this = ImageRowCursor();
    if (!image.format.IsValid())
        return;
    uint8_t* pixels = image.GetPixels();
    if (pixels)
        Set(pixels + byteOffset, image.format.height, image.rowStride0);
}

void ImageRowCursor::InitForWrite(LImage& image, int32_t byteOffset)
{
    *this = ImageRowCursor();
    if (!image.format.IsValid())
        return;
    uint8_t* pixels = image.GetBuffer();
    if (pixels)
        Set(pixels + byteOffset, image.format.height, image.rowStride0);
}

void ImageRowCursor::InitPlane1(LImage& image)
{
    *this = ImageRowCursor();
    if (!image.format.IsValid() || image.rowStride1 == 0)
        return;
    Set(image.GetPlane1(), image.format.GetPlaneHeight(), image.rowStride1);
}

void ImageRowCursor::InitPlane2(LImage& image)
{
    *this = ImageRowCursor();
    if (!image.format.IsValid() || image.rowStride2 == 0)
        return;
    Set(image.GetPlane2(), image.format.GetPlaneHeight(), image.rowStride2);
}
