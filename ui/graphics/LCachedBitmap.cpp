#include "ui/graphics/LResourceBitmap.h"

#include "ui/graphics/DibPixels.h"
#include "ui/graphics/GdipFlat.h"

LCachedBitmap::~LCachedBitmap()
{
    if (greyed)
        DeleteObject(greyed);
    DropCachedBitmap();
}

void LCachedBitmap::DropCachedBitmap()
{
    if (cachedBitmap)
        GdipDeleteCachedBitmap(cachedBitmap);
    cachedBitmap = nullptr;
}

bool LCachedBitmap::LoadById(int id)
{
    return LoadResourceImage(MAKEINTRESOURCEW(id));
}

bool LCachedBitmap::LoadResourceImage(const wchar_t* name)
{
    if (bitmap)
        return true;
    if (!LAlphaBitmap::LoadResourceImage(name))
        return false;
    MakeGreyedCopy();
    return true;
}

void LCachedBitmap::MakeGreyedCopy()
{
    if (greyed)
        DeleteObject(greyed);
    greyed = nullptr;
    BITMAP header;
    if (!bitmap || GetObjectW(bitmap, sizeof(header), &header) != sizeof(header))
        return;
    const int bits = header.bmBitsPixel;
    if (bits != 24 && bits != 32)
        return;
    const int width = header.bmWidth;
    const int height = header.bmHeight;
    DibPixels pixels;
    if (!pixels.Read(bitmap, width, height, bits) || pixels.bytes <= 3)
        return;
    uint32_t* out = nullptr;
    HBITMAP made = CreateDib32(width, height, &out);
    if (!made)
        return;
    const int stride = DibStride(width, bits);
    const int step = bits / 8;
    const auto* rows = reinterpret_cast<const uint8_t*>(pixels.data);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = rows + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x, in += step) {
            const double alpha = bits == 32 ? in[3] : 255.0;
            const auto halved = static_cast<uint32_t>(alpha * 0.5);
            const auto grey = static_cast<uint32_t>((0.11 * in[0] + 0.59 * in[1] + 0.30 * in[2]) * halved / 255.0);
            out[static_cast<size_t>(y) * width + x] = halved << 24 | grey << 16 | grey << 8 | grey;
        }
    }
    greyed = made;
}
