#include "graphics/LResourceBitmap.h"

#include "graphics/DibPixels.h"

LResourceBitmap::LResourceBitmap(int id)
{
    bitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

LResourceBitmap::~LResourceBitmap()
{
    Free();
}

void LResourceBitmap::Free()
{
    if (bitmap)
        DeleteObject(bitmap);
    bitmap = nullptr;
}

void LResourceBitmap::Attach(HBITMAP other)
{
    if (bitmap && bitmap != other)
        DeleteObject(bitmap);
    bitmap = other;
}

bool LResourceBitmap::LoadById(int id)
{
    return LoadResourceImage(MAKEINTRESOURCEW(id));
}

bool LResourceBitmap::LoadResourceImage(const wchar_t* name)
{
    Free();
    bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    return bitmap != nullptr;
}

bool LResourceBitmap::LoadFile(const wchar_t* path)
{
    Free();
    bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
    return bitmap != nullptr;
}

void LResourceBitmap::Premultiply()
{
    BITMAP header;
    if (!bitmap || GetObjectW(bitmap, sizeof(header), &header) != sizeof(header))
        return;
    const int width = header.bmWidth;
    const int height = header.bmHeight;
    if (header.bmBitsPixel == 32) {
        DibPixels pixels;
        if (!pixels.Read(bitmap, width, height, 32) || pixels.bytes < 4)
            return;
        uint32_t* out = nullptr;
        HBITMAP made = CreateDib32(width, height, &out);
        if (!made)
            return;
        const auto* in = reinterpret_cast<const uint8_t*>(pixels.data);
        auto* target = reinterpret_cast<uint8_t*>(out);
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
            const uint32_t a = in[i * 4 + 3];
            target[i * 4 + 0] = static_cast<uint8_t>(in[i * 4 + 0] * a / 255);
            target[i * 4 + 1] = static_cast<uint8_t>(in[i * 4 + 1] * a / 255);
            target[i * 4 + 2] = static_cast<uint8_t>(in[i * 4 + 2] * a / 255);
            target[i * 4 + 3] = static_cast<uint8_t>(a);
        }
        Attach(made);
    } else if (header.bmBitsPixel == 8) {
        DibPixels pixels;
        if (!pixels.Read(bitmap, width, height, 8))
            return;
        uint32_t* out = nullptr;
        HBITMAP made = CreateDib32(width, height, &out);
        if (!made)
            return;
        const int stride = DibStride(width, 8);
        const auto* rows = reinterpret_cast<const uint8_t*>(pixels.data);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const RGBQUAD entry = pixels.palette[rows[static_cast<size_t>(y) * stride + x]];
                const bool lightGrey = entry.rgbRed == 192 && entry.rgbGreen == 192 && entry.rgbBlue == 192;
                out[static_cast<size_t>(y) * width + x] =
                        lightGrey ? 0u
                                  : 0xFF000000u | static_cast<uint32_t>(entry.rgbRed) << 16 |
                                            static_cast<uint32_t>(entry.rgbGreen) << 8 | entry.rgbBlue;
            }
        }
        Attach(made);
    }
}

bool LResourceBitmap::SetFromIcon(HICON icon)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return false;
    bool made = false;
    BITMAP header;
    int width = 0;
    int height = 0;
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof(header), &header) == sizeof(header)) {
        width = header.bmWidth;
        height = header.bmHeight;
    } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof(header), &header) == sizeof(header)) {
        width = header.bmWidth;
        height = header.bmHeight / 2;
    }
    if (width > 0 && height > 0) {
        DibPixels colour;
        bool read = false;
        if (info.hbmColor) {
            read = colour.Read(info.hbmColor, width, -height, 32);
        } else {
            // A monochrome icon: the AND half above the XOR half.
            DibPixels mask;
            read = mask.Read(info.hbmMask, width, -2 * height, 32) && colour.Allocate(width, height);
            if (read) {
                const size_t n = static_cast<size_t>(width) * height;
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t andValue = mask.data[i];
                    const uint32_t xorValue = mask.data[n + i];
                    colour.data[i] = andValue != 0 ? andValue : (andValue ^ xorValue);
                }
            }
        }
        if (read) {
            const size_t n = static_cast<size_t>(width) * height;
            bool anyAlpha = false;
            for (size_t i = 0; i < n && !anyAlpha; ++i)
                anyAlpha = (colour.data[i] >> 24) != 0;
            DibPixels mask;
            if (!anyAlpha && info.hbmMask && mask.Read(info.hbmMask, width, -height, 32)) {
                for (size_t i = 0; i < n; ++i)
                    if ((mask.data[i] & 0x00FFFFFFu) == 0)
                        colour.data[i] |= 0xFF000000u;
            }
            BITMAPINFO bits = DibHeader(width, -height, 32);
            HDC screen = GetDC(nullptr);
            HBITMAP result = CreateDIBitmap(screen, &bits.bmiHeader, CBM_INIT, colour.data, &bits, DIB_RGB_COLORS);
            ReleaseDC(nullptr, screen);
            if (result) {
                Attach(result);
                made = true;
            }
        }
    }
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return made;
}

void LResourceBitmap::DrawAlpha(HDC dc, int x, int y) const
{
    BITMAP header;
    if (!bitmap || GetObjectW(bitmap, sizeof(header), &header) != sizeof(header))
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, x, y, header.bmWidth, header.bmHeight, memory, 0, 0, header.bmWidth, header.bmHeight, blend);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void LResourceBitmap::DrawAlphaScaled(HDC dc, int x, int y, int width, int height) const
{
    BITMAP header;
    if (!bitmap || GetObjectW(bitmap, sizeof(header), &header) != sizeof(header))
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, static_cast<BYTE>(header.bmBitsPixel == 32 ? AC_SRC_ALPHA : 0)};
    AlphaBlend(dc, x, y, width, height, memory, 0, 0, header.bmWidth, header.bmHeight, blend);
    SelectObject(memory, old);
    DeleteDC(memory);
}

LAlphaBitmap::LAlphaBitmap(int id)
{
    LoadById(id);
}

bool LAlphaBitmap::LoadResourceImage(const wchar_t* name)
{
    const bool loaded = LResourceBitmap::LoadResourceImage(name);
    if (loaded)
        Premultiply();
    return bitmap != nullptr;
}
