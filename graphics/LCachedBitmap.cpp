#include "graphics/LResourceBitmap.h"

#include "graphics/DibPixels.h"
#include "graphics/GdipFlat.h"

#include <cstring>

namespace {

// The raw-data resource of that id decoded (a PNG) into a premultiplied 32-bit DIB section; null when
// the resource does not exist or cannot be decoded.
HBITMAP LoadRawDataImage(const wchar_t* name)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    const DWORD size = found ? SizeofResource(module, found) : 0;
    HGLOBAL resource = size ? LoadResource(module, found) : nullptr;
    const void* bytes = resource ? LockResource(resource) : nullptr;
    if (!bytes)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* copy = block ? GlobalLock(block) : nullptr;
    if (!copy) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    memcpy(copy, bytes, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    HBITMAP result = nullptr;
    GpBitmap* image = nullptr;
    if (GdipCreateBitmapFromStream(stream, &image) == Ok && image) {
        UINT width = 0, height = 0;
        GdipGetImageWidth(image, &width);
        GdipGetImageHeight(image, &height);
        const Rect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
        BitmapData data{};
        uint32_t* out = nullptr;
        if (width && height &&
            GdipBitmapLockBits(image, &whole, ImageLockModeRead, PixelFormat32bppPARGB, &data) == Ok) {
            result = CreateDib32(static_cast<int>(width), static_cast<int>(height), &out);
            // The DIB is bottom-up: its first row is the image's last.
            for (UINT y = 0; result && out && y < height; ++y)
                memcpy(out + static_cast<size_t>(height - 1 - y) * width,
                       static_cast<const BYTE*>(data.Scan0) + static_cast<size_t>(y) * data.Stride, width * 4u);
            GdipBitmapUnlockBits(image, &data);
        }
        GdipDisposeImage(image);
    }
    stream->Release();
    return result;
}

} // namespace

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
    // The PNG raw-data resource of the name when there is one, else the bitmap resource.
    if (HBITMAP decoded = LoadRawDataImage(name))
        Attach(decoded);
    else if (!LAlphaBitmap::LoadResourceImage(name))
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
