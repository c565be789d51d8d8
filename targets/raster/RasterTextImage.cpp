// Text rendered into images for targets that need a bitmap of a text, and the two pixel passes over
// 32-bit images (bytes blue, green, red, alpha) that the stroke stamps and the clipboard copy use.
#include "targets/raster/RasterTarget.h"

#include "imaging/PixelFormat.h"
#include "graphics/LFont.h"
#include "graphics/LImageDC.h"

#include <windows.h>

#include <cmath>
#include <cwchar>

namespace {

template <class Visit>
bool ForEachBgraPixel(LImage& image, Visit visit)
{
    if (!image.IsValid() || image.format.format != kPixelFormatBGRA32)
        return false;
    uint8_t* base = image.GetPixels();
    if (!base)
        return false;
    for (int32_t y = 0; y < image.format.height; ++y) {
        uint8_t* pixel = base + static_cast<size_t>(y) * image.rowStride0;
        for (int32_t x = 0; x < image.format.width; ++x, pixel += 4)
            visit(pixel);
    }
    return true;
}

} // namespace

// The text, trimmed of leading and trailing characters up to code 32, drawn black on white by GDI
// into a 24-bit image of (width + fontSize) x height: alignment 0 from (0, 0), 1 centred and 2
// right-aligned in the box with word wrapping and no prefix processing. The 32-bit output leaves white
// transparent (all bytes 0); every other pixel takes the colour and alpha x (255 - grey) / 255. On
// failure (2) the output is empty.
int RenderTextToImage(int fontSize, LImage& output, const wchar_t* text, bool bold, bool italic, bool underline,
                      const wchar_t* face, int alignment, int width, int height, uint32_t colour, uint8_t alpha)
{
    output.Free();
    width += fontSize;
    if (width <= 0 || height <= 0)
        return kDrawNotDrawn;
    LImage canvas;
    canvas.Create(kPixelFormatBGR24, width, height);
    if (!canvas.IsValid() || canvas.Fill(0xFFFFFFFFu) != 0)
        return kDrawNotDrawn;

    // The text without leading and trailing blanks and control characters.
    const wchar_t* first = text ? text : L"";
    while (*first && *first <= 32)
        ++first;
    size_t length = std::wcslen(first);
    while (length > 0 && first[length - 1] <= 32)
        --length;

    {
        LImageDC dc(canvas);
        if (!dc.dc)
            return kDrawNotDrawn;
        LFont font;
        if (!font.Create(-fontSize, bold, underline, italic, face ? face : L""))
            return kDrawNotDrawn;
        font.SelectIntoDc(dc.dc);
        SetTextColor(dc.dc, RGB(0, 0, 0));
        SetBkMode(dc.dc, TRANSPARENT);
        if (alignment == 1 || alignment == 2) {
            RECT box = {0, 0, width, height};
            const UINT flags = (alignment == 1 ? DT_CENTER : DT_RIGHT) | DT_WORDBREAK | DT_NOPREFIX;
            DrawTextW(dc.dc, first, static_cast<int>(length), &box, flags);
        } else {
            TextOutW(dc.dc, 0, 0, first, static_cast<int>(length));
        }
        font.Delete();
    }

    output.Create(kPixelFormatBGRA32, width, height);
    uint8_t* target = output.IsValid() ? output.GetPixels() : nullptr;
    const uint8_t* source = canvas.GetPixels();
    if (!target || !source) {
        output.Free();
        return kDrawNotDrawn;
    }
    const uint8_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = source + static_cast<size_t>(y) * canvas.rowStride0;
        uint8_t* out = target + static_cast<size_t>(y) * output.rowStride0;
        for (int32_t x = 0; x < width; ++x, in += 3, out += 4) {
            if (in[0] == 255 && in[1] == 255 && in[2] == 255) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const double grey = (in[0] + in[1] + in[2]) / 3.0;
            out[0] = blue;
            out[1] = green;
            out[2] = red;
            out[3] = static_cast<uint8_t>(std::lround(alpha / 255.0 * (255.0 - grey)));
        }
    }
    return kDrawDone;
}

// Images of formats other than 0 are left as they are by both passes.
void TintOpaquePixels(LImage& image, uint32_t colour)
{
    const uint8_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    ForEachBgraPixel(image, [&](uint8_t* pixel) {
        if (pixel[3] > 0) {
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
        }
    });
}

void WhitenTransparentPixels(LImage& image)
{
    ForEachBgraPixel(image, [](uint8_t* pixel) {
        if (pixel[3] == 0)
            pixel[0] = pixel[1] = pixel[2] = 255;
    });
}
