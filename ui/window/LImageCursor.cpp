#include "ui/window/LImageCursor.h"

#include "graphics/LResourceBitmap.h"

#include "foundation/memory/LMemory.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"

#include <cstring>

LImageCursor::LImageCursor(const LImage& image, int hotspotX, int hotspotY) : previous(GetCursor())
{
    if (CreateCursorFromImage(image, hotspotX, hotspotY))
        SetCursor(created);
}

LImageCursor::~LImageCursor()
{
    SetCursor(previous);
    if (created)
        DestroyCursor(created);
}

bool LImageCursor::CreateCursorFromImage(const LImage& image, int hotspotX, int hotspotY)
{
    if (created)
        DestroyCursor(created);
    created = nullptr;
    if (!image.IsValid())
        return false;
    auto& source = const_cast<LImage&>(image);
    const int width = image.format.width;
    const int height = image.format.height;
    // 1-bit rows padded to 16 bits, as CreateBitmap wants them; 1 is white.
    const size_t maskStride = static_cast<size_t>((width + 15) / 16) * 2;
    auto* maskBits = static_cast<uint8_t*>(LMalloc(maskStride * height));
    if (!maskBits)
        return false;
    std::memset(maskBits, 0, maskStride * height);
    ImagePixelIterator pixels;
    pixels.Init(source, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width && !pixels.AtEnd(); ++x) {
            uint8_t bgra[4];
            pixels.Read(bgra);
            pixels.Next();
            if (bgra[3] == 0)
                maskBits[y * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    HBITMAP mask = CreateBitmap(width, height, 1, 1, maskBits);
    LFree(maskBits);
    LResourceBitmap colour;
    if (mask && colour.SetImage(image)) {
        ICONINFO info{FALSE, static_cast<DWORD>(hotspotX), static_cast<DWORD>(hotspotY), mask, colour.bitmap};
        created = CreateIconIndirect(&info);
    }
    if (mask)
        DeleteObject(mask);
    return created != nullptr;
}
