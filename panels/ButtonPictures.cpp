#include "panels/ButtonPictures.h"

#include "graphics/LResourceBitmap.h"

namespace {

HBITMAP DrawOverButtonFace(const LResourceBitmap& source, int width, int height)
{
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    HDC target = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!picture || !target) {
        if (picture)
            DeleteObject(picture);
        if (target)
            DeleteDC(target);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(target, picture);
    const RECT all = {0, 0, width, height};
    FillRect(target, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetStretchBltMode(target, HALFTONE);
    source.DrawAlphaScaled(target, 0, 0, width, height);
    SelectObject(target, old);
    DeleteDC(target);
    return picture;
}

} // namespace

HBITMAP MakeButtonPicture(int resourceId, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    LCachedBitmap source;
    if (!source.LoadById(resourceId) || !source.bitmap)
        return nullptr;
    return DrawOverButtonFace(source, width, height);
}

HBITMAP MakeButtonPictureFromImage(const LImage& image, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    LAlphaBitmap source;
    if (!source.SetImage(image) || !source.bitmap)
        return nullptr;
    source.Premultiply();
    return DrawOverButtonFace(source, width, height);
}
