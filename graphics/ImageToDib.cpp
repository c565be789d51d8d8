// LResourceBitmap::SetImage: a DIB section copy of an LImage.
#include "graphics/DibPixels.h"
#include "graphics/LResourceBitmap.h"

#include "imaging/LImage.h"

#include <cstring>

namespace {

int BitsOf(int32_t format)
{
    switch (format) {
    case 0:
    case 5:
        return 32;
    case 1:
    case 6:
        return 24;
    case 2:
    case 3:
    case 4:
        return 16;
    default:
        return 0;
    }
}

} // namespace

bool LResourceBitmap::SetImage(const LImage& image)
{
    if (!image.IsValid())
        return false;
    Free();
    const int32_t code = image.format.format;
    const int bits = BitsOf(code);
    if (bits == 0)
        return false; // only the RGB formats 0 to 6 make DIB sections
    auto& source = const_cast<LImage&>(image);
    const uint8_t* pixels = source.GetPixels();
    if (!pixels)
        return false;
    const int width = image.format.width;
    const int height = image.format.height;

    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info;
    std::memset(&info, 0, sizeof(info));
    info.header = DibHeader(width, height, bits).bmiHeader;
    if (code == 2 || code == 3) {
        info.header.biCompression = BI_BITFIELDS;
        const DWORD masks565[3] = {0xF800, 0x07E0, 0x001F};
        const DWORD masks1555[3] = {0x7C00, 0x03E0, 0x001F};
        std::memcpy(info.masks, code == 2 ? masks565 : masks1555, sizeof(info.masks));
    }
    HDC screen = GetDC(nullptr);
    void* target = nullptr;
    HBITMAP made = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &target, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!made || !target) {
        if (made)
            DeleteObject(made);
        return false;
    }
    GdiFlush();
    // Bottom-up: scan line 0 is the image's last row. Only the row's own bytes are read from the
    // image, so a stride narrower than the DIB row never reads past the image's buffer.
    const size_t dibStride = static_cast<size_t>(DibStride(width, bits));
    const size_t rowBytes = static_cast<size_t>(width) * (bits / 8);
    const size_t imageStride = image.rowStride0 ? image.rowStride0 : static_cast<size_t>(image.format.stride0);
    const bool swapRedBlue = code == 5 || code == 6; // R,G,B(,A) images become B,G,R(,A) rows
    const size_t step = static_cast<size_t>(bits / 8);
    for (int line = 0; line < height; ++line) {
        const uint8_t* in = pixels + static_cast<size_t>(height - 1 - line) * imageStride;
        uint8_t* out = static_cast<uint8_t*>(target) + static_cast<size_t>(line) * dibStride;
        std::memcpy(out, in, rowBytes);
        if (swapRedBlue) {
            for (size_t i = 0; i < rowBytes; i += step) {
                const uint8_t red = out[i];
                out[i] = out[i + 2];
                out[i + 2] = red;
            }
        }
    }
    bitmap = made;
    return true;
}
