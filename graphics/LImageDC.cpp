#include "graphics/LImageDC.h"

#include "foundation/memory/LMemory.h"
#include "imaging/LImage.h"

#include <cstdlib>
#include <cstring>

LImageDC::LImageDC(LImage& target) : image(&target)
{
    width = target.format.width;
    height = target.format.height;
    paint.rcPaint = RECT{0, 0, width, height};
    if (!target.IsValid())
        return;
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    paint.hdc = dc;
    if (!dc || !bitmap || !Transfer(true)) {
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
        bitmap = nullptr;
        dc = nullptr;
        paint.hdc = nullptr;
        return;
    }
    replacedObject = SelectObject(dc, bitmap);
    SetBkMode(dc, TRANSPARENT);
}

LImageDC::~LImageDC()
{
    if (dc && bitmap) {
        if (replacedObject)
            SelectObject(dc, replacedObject);
        Transfer(false);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
    bitmap = nullptr;
    dc = nullptr;
}

int LImageDC::GetSize(int& widthOut, int& heightOut) const
{
    widthOut = width + 1;
    heightOut = height + 1;
    return heightOut;
}

bool LImageDC::Transfer(bool toBitmap)
{
    BITMAPINFO* info = nullptr;
    if (!image->format.CreateBitmapInfo(&info))
        return false;
    uint8_t* pixels = image->GetPixels();
    const size_t dibStride = static_cast<size_t>(image->format.GetDefaultStride());
    const size_t imageStride = image->rowStride0 ? image->rowStride0 : static_cast<size_t>(image->format.stride0);
    const size_t rows = static_cast<size_t>(height);
    bool done = false;
    if (pixels && dibStride != 0) {
        // Rows go through a scratch block when the image's stride is not the DIB's.
        uint8_t* rowsBlock = pixels;
        if (imageStride != dibStride) {
            rowsBlock = static_cast<uint8_t*>(LMalloc(dibStride * rows));
            if (rowsBlock && toBitmap) {
                const size_t copy = imageStride < dibStride ? imageStride : dibStride;
                for (size_t y = 0; y < rows; ++y)
                    std::memcpy(rowsBlock + y * dibStride, pixels + y * imageStride, copy);
            }
        }
        if (rowsBlock) {
            HDC screen = GetDC(nullptr);
            if (toBitmap)
                done = SetDIBits(screen, bitmap, 0, static_cast<UINT>(rows), rowsBlock, info, DIB_RGB_COLORS) ==
                       static_cast<int>(rows);
            else
                done = GetDIBits(screen, bitmap, 0, static_cast<UINT>(rows), rowsBlock, info, DIB_RGB_COLORS) ==
                       static_cast<int>(rows);
            ReleaseDC(nullptr, screen);
            if (rowsBlock != pixels) {
                if (done && !toBitmap) {
                    const size_t copy = imageStride < dibStride ? imageStride : dibStride;
                    for (size_t y = 0; y < rows; ++y)
                        std::memcpy(pixels + y * imageStride, rowsBlock + y * dibStride, copy);
                }
                LFree(rowsBlock);
            }
        }
    }
    std::free(info);
    return done;
}
