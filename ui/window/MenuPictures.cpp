#include "ui/window/MenuPictures.h"

#include "graphics/DibPixels.h"
#include "graphics/LResourceBitmap.h"

#include <cstddef>
#include <cstdint>

HBITMAP MakeMenuPicture(HBITMAP picture, int width, int height)
{
    BITMAP info = {};
    if (!picture || GetObjectW(picture, sizeof(info), &info) != sizeof(info) || info.bmWidth <= 0)
        return nullptr;
    if (width <= 0 || height <= 0) {
        width = info.bmWidth;
        height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    }
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return nullptr;
    uint32_t* bits = nullptr;
    BITMAPINFO header = DibHeader(width, -height, 32);
    HBITMAP made = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    if (!made || !bits) {
        if (made)
            DeleteObject(made);
        return nullptr;
    }
    const COLORREF ground = GetSysColor(COLOR_MENU);
    const uint32_t groundPixel = 0xFF000000u | (static_cast<uint32_t>(GetRValue(ground)) << 16) |
                                 (static_cast<uint32_t>(GetGValue(ground)) << 8) | GetBValue(ground);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
        bits[i] = groundPixel;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, made);
    LResourceBitmap view;
    view.bitmap = picture;
    view.DrawAlphaScaled(dc, 0, 0, width, height);
    view.bitmap = nullptr;
    SelectObject(dc, previous);
    DeleteDC(dc);
    GdiFlush();
    // The blend may leave partial alpha behind; the copy is opaque everywhere.
    for (size_t i = 0; i < count; ++i)
        bits[i] |= 0xFF000000u;
    return made;
}

LMenuPicture::~LMenuPicture()
{
    if (bitmap)
        DeleteObject(bitmap);
}

bool LMenuPicture::LoadById(int id)
{
    if (bitmap)
        DeleteObject(bitmap);
    LAlphaBitmap source;
    bitmap = source.LoadById(id) ? MakeMenuPicture(source.bitmap, 0, 0) : nullptr;
    return bitmap != nullptr;
}
