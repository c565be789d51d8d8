#include "graphics/DibPixels.h"

#include "foundation/memory/LMemory.h"

#include <algorithm>
#include <cstring>

BITMAPINFO DibHeader(int width, int height, int bits)
{
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

HBITMAP CreateDib32(int width, int height, uint32_t** bits)
{
    BITMAPINFO info = DibHeader(width, height, 32);
    HDC screen = GetDC(nullptr);
    void* pixels = nullptr;
    HBITMAP made = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    *bits = static_cast<uint32_t*>(pixels);
    return made;
}

bool KeptDibSection::Ensure(int sectionWidth, int sectionHeight)
{
    if (sectionWidth <= 0 || sectionHeight <= 0)
        return false;
    if (bitmap && width >= sectionWidth && height >= sectionHeight)
        return true;
    sectionWidth = std::max(sectionWidth, width);
    sectionHeight = std::max(sectionHeight, height);
    Free();
    uint32_t* made = nullptr;
    bitmap = CreateDib32(sectionWidth, -sectionHeight, &made);
    if (!bitmap || !made) {
        Free();
        return false;
    }
    bits = made;
    width = sectionWidth;
    height = sectionHeight;
    return true;
}

void KeptDibSection::Free()
{
    if (bitmap)
        DeleteObject(bitmap);
    bitmap = nullptr;
    bits = nullptr;
    width = 0;
    height = 0;
}

DibPixels::~DibPixels()
{
    LFree(data);
}

bool DibPixels::Allocate(int width, int height)
{
    LFree(data);
    data = nullptr;
    const uint64_t size =
            static_cast<uint64_t>(DibStride(width, 32)) * static_cast<uint64_t>(height < 0 ? -height : height);
    if (width <= 0 || size == 0 || size > 0x7FFFFFFFull)
        return false;
    data = static_cast<uint32_t*>(LMalloc(static_cast<size_t>(size)));
    bytes = data ? static_cast<size_t>(size) : 0;
    if (data)
        std::memset(data, 0, bytes);
    return data != nullptr;
}

bool DibPixels::Read(HBITMAP bitmap, int width, int height, int bits)
{
    LFree(data);
    data = nullptr;
    bytes = 0;
    const int rows = height < 0 ? -height : height;
    const uint64_t size = static_cast<uint64_t>(DibStride(width, bits)) * static_cast<uint64_t>(rows);
    if (!bitmap || width <= 0 || rows == 0 || size > 0x7FFFFFFFull)
        return false;
    data = static_cast<uint32_t*>(LMalloc(static_cast<size_t>(size) + 4));
    if (!data)
        return false;
    // Room for the header and a full colour table.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    std::memset(&info, 0, sizeof(info));
    info.header = DibHeader(width, height, bits).bmiHeader;
    HDC screen = GetDC(nullptr);
    const int got = GetDIBits(screen, bitmap, 0, static_cast<UINT>(rows), data, reinterpret_cast<BITMAPINFO*>(&info),
                              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (got != rows) {
        LFree(data);
        data = nullptr;
        return false;
    }
    std::memcpy(palette, info.colours, sizeof(palette));
    bytes = static_cast<size_t>(size);
    return true;
}
