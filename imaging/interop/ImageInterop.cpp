#include "imaging/interop/ImageInterop.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/PixelCodec.h"
#include "imaging/interop/DibCodec.h"

#include "foundation/streams/LMemoryReadStream.h"

int32_t GetGdiplusPixelFormat(int32_t pixelFormat)
{
    switch (pixelFormat) {
    case kPixelFormatBGRA32:
        return PixelFormat32bppARGB;
    case kPixelFormatBGR24:
        return PixelFormat24bppRGB;
    case kPixelFormat565:
        return PixelFormat16bppRGB565;
    case kPixelFormat1555:
        return PixelFormat16bppARGB1555;
    case kPixelFormat555:
        return PixelFormat16bppRGB555;
    case kPixelFormatIndexed4:
        return PixelFormat4bppIndexed;
    case kPixelFormatIndexed8:
        return PixelFormat8bppIndexed;
    default:
        return 0;
    }
}

void LImage::DrawToDC(LImage& image, HDC dc, int32_t x, int32_t y)
{
    BITMAPINFO* info = nullptr;
    uint8_t* pixels = image.GetPixels();
    if (!pixels || !image.format.CreateBitmapInfo(&info))
        return;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    if (int32_t(image.rowStride0) == GetDibStride(width, image.format.format)) {
        SetDIBitsToDevice(dc, x, y, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), pixels, info, DIB_RGB_COLORS);
    } else {
        // Rows of another stride go out one at a time.
        info->bmiHeader.biHeight = -1;
        for (int32_t row = 0; row < height; ++row)
            SetDIBitsToDevice(dc, x, y + row, DWORD(width), 1, 0, 0, 0, 1, pixels + int64_t(row) * image.rowStride0,
                              info, DIB_RGB_COLORS);
    }
    std::free(info);
}

void LImage::BlendToDC(LImage& image, HDC dc, int32_t x, int32_t y)
{
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    const int32_t pixelFormat = image.format.format;
    if (width < 1 || height < 1)
        return;
    int32_t step = 0;
    switch (pixelFormat) {
    case kPixelFormatBGRA32:
    case kPixelFormatRGBA32:
        step = 4;
        break;
    case kPixelFormatBGR24:
    case kPixelFormatRGB24:
        step = 3;
        break;
    case kPixelFormat565:
    case kPixelFormat1555:
        step = 2;
        break;
    default:
        return; // not drawn by blending
    }
    const uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return;
    const int64_t stride = (int64_t(width) * 3 + 3) & ~int64_t(3);
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(stride * height)]);
    if (!buffer) {
        DrawToDC(image, dc, x, y);
        return;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;

    // What the device context shows under the image.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (!memory || !bitmap) {
        if (bitmap)
            DeleteObject(bitmap);
        if (memory)
            DeleteDC(memory);
        DrawToDC(image, dc, x, y);
        return;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, x, y, SRCCOPY);
    SelectObject(memory, old);
    GetDIBits(memory, bitmap, 0, UINT(height), buffer.get(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);

    const PixelReader read = GetPixelReader(pixelFormat);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* in = pixels + int64_t(row) * image.rowStride0;
        uint8_t* out = buffer.get() + row * stride;
        for (int32_t column = 0; column < width; ++column, in += step, out += 3) {
            uint8_t p[4];
            read(in, p); // B, G, R, A whatever the format's byte order
            const int k = (p[3] * 255 * 257 + 255) >> 16;
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(out[c] + (((int(p[c]) - int(out[c])) * k * 257 + 255) >> 16));
        }
    }
    SetDIBitsToDevice(dc, x, y, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), buffer.get(), &info,
                      DIB_RGB_COLORS);
}

void CaptureScreenRect(const RECT& rect, LImage& destination, DWORD rasterOperation)
{
    destination.Free();
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    if (width < 1 || height < 1)
        return;
    HWND desktop = GetDesktopWindow();
    HDC screen = GetDC(desktop);
    if (!screen)
        return;
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, width, height) : nullptr;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, rasterOperation);
        SelectObject(memory, old);

        // The bits bottom-up as a 24-bit DIB, decoded by the DIB reader.
        const int64_t stride = (int64_t(width) * 3 + 3) & ~int64_t(3);
        const size_t pixelBytes = size_t(stride * height);
        std::unique_ptr<uint8_t[]> dib(new (std::nothrow) uint8_t[sizeof(BITMAPINFOHEADER) + pixelBytes]);
        if (dib) {
            BITMAPINFOHEADER header = {};
            header.biSize = sizeof(BITMAPINFOHEADER);
            header.biWidth = width;
            header.biHeight = height;
            header.biPlanes = 1;
            header.biBitCount = 24;
            header.biCompression = BI_RGB;
            header.biSizeImage = DWORD(pixelBytes);
            BITMAPINFO info = {};
            info.bmiHeader = header;
            if (GetDIBits(memory, bitmap, 0, UINT(height), dib.get() + sizeof(header), &info, DIB_RGB_COLORS) ==
                height) {
                std::memcpy(dib.get(), &header, sizeof(header));
                LMemoryReadStream stream;
                stream.SetMemory(dib.get(), sizeof(header) + pixelBytes);
                DibMemorySource source(stream);
                DibDecodeRequest request;
                request.source = &source;
                request.target = &destination;
                if (DecodeDib(request, nullptr) != kTaskDone)
                    destination.Free();
            }
        }
        DeleteObject(bitmap);
    }
    if (memory)
        DeleteDC(memory);
    ReleaseDC(desktop, screen);
}

void BoxStackKernel::Init(BoxStackKernel& kernel, double radius)
{
    kernel.radius = radius;
    if (radius == 0)
        return;
    const double size = std::fabs(radius);
    // The most stages whose geometrically spaced radii all differ; one stage always does.
    int n = kMaxStages;
    for (; n >= 1; --n) {
        const double q = std::pow(size, 1.0 / n);
        kernel.radii[n] = int32_t(std::ceil(size));
        bool distinct = true;
        for (int k = n - 1; k >= 0; --k) {
            kernel.radii[k] = int32_t(std::ceil(size / std::pow(q, n - k)));
            if (kernel.radii[k] == kernel.radii[k + 1])
                distinct = false;
        }
        if (distinct || n == 1)
            break;
    }
    kernel.stages = n;

    const double sigma = size / 3;
    auto gauss = [sigma](double t) {
        return std::exp(-t * t / (2 * sigma * sigma)) / (std::sqrt(2 * 3.14159265358979323846) * sigma);
    };
    double averages[kMaxStages] = {};
    double sum = gauss(0) / 2;
    for (int t = 1; t <= kernel.radii[1]; ++t)
        sum += gauss(t);
    averages[0] = sum / (kernel.radii[1] + 0.5);
    for (int k = 1; k < n; ++k) {
        double total = 0;
        int count = 0;
        for (int t = kernel.radii[k] + 1; t <= kernel.radii[k + 1]; ++t, ++count)
            total += gauss(t);
        averages[k] = count ? total / count : 0;
    }
    const double first = averages[0];
    for (int k = 0; k + 1 < n; ++k)
        averages[k] -= averages[k + 1];

    int32_t values[kMaxStages] = {};
    int64_t total = 0;
    int largest = 0;
    for (int k = 0; k < n; ++k) {
        values[k] = int32_t(averages[k] / first * 65535 + 0.5);
        total += values[k];
        if (values[k] >= values[largest])
            largest = k;
    }
    if (total > 65535)
        values[largest] -= int32_t(total - 65535);
    for (int k = 0; k < n; ++k)
        kernel.weights[k] = values[k] / (2 * kernel.radii[k + 1] + 1);
    std::memset(kernel.accumulators, 0, sizeof(kernel.accumulators));
}
