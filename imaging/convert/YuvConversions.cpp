#include "imaging/convert/YuvConversions.h"

#include <cstring>

#include "foundation/memory/LMemory.h"
#include "imaging/convert/ChromaSplitter.h"
#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/YuvClampTable.h"
#include "imaging/convert/YuvToBgraRows.h"
#include "imaging/convert/Yuy2Splitter.h"

namespace {

bool HasSse2()
{
    return CanRunYuvRowPath(YuvRowPath::Sse2);
}

// The three planes of a planar image (format 8 or 9) with the bytes each row must hold.
struct Planes420 {
    ImageRowCursor y, cb, cr;
    int32_t width = 0, height = 0, chromaWidth = 0, chromaHeight = 0;

    // Source planes through GetPixels; destination planes through GetBuffer.
    bool Init(LImage& image, bool forWrite)
    {
        if (!image.format.IsValid())
            return false;
        if (forWrite)
            y.InitForWrite(image, 0);
        else
            y.Init(image, 0);
        cb.InitPlane1(image);
        cr.InitPlane2(image);
        width = image.format.width;
        height = image.format.height;
        chromaWidth = LImageFormat::HalfUp(width);
        chromaHeight = LImageFormat::HalfUp(height);
        return y.IsInRange() && cb.IsInRange() && cr.IsInRange() && y.stride >= width && cb.stride >= chromaWidth &&
               cr.stride >= chromaWidth && image.format.GetPlaneHeight() >= chromaHeight;
    }

    uint8_t* YRow(int32_t row) const { return y.first + intptr_t(row) * y.stride; }
    uint8_t* CbRow(int32_t row) const { return cb.first + intptr_t(row) * cb.stride; }
    uint8_t* CrRow(int32_t row) const { return cr.first + intptr_t(row) * cr.stride; }
};

bool ConvertPlanarToBgra(LImage& destination, LImage& source, bool fullRange)
{
    if (source.format.format != (fullRange ? kPixelFormatI420Full : kPixelFormatI420) ||
        destination.format.format != kPixelFormatBGRA32 || !destination.format.IsValid())
        return false;
    const int32_t width = source.format.width, height = source.format.height;
    if (destination.format.width < width || destination.format.height < height)
        return false;
    Planes420 from;
    if (!from.Init(source, false))
        return false;
    ImageRowCursor to;
    to.InitForWrite(destination, 0);
    if (!to.IsInRange() || int64_t(to.stride) < int64_t(destination.format.width) * 4)
        return false;
    const int32_t left = (destination.format.width - width) / 2;
    const int32_t top = (destination.format.height - height) / 2;
    uint8_t* origin = to.first + intptr_t(top) * to.stride + intptr_t(left) * 4;
    const bool streaming = uint64_t(to.stride) * uint64_t(height) >= FastCopyStreamingThreshold();
    YuvToBgraRows convert = GetYuvToBgraRows(fullRange, GetYuvRowPath(), streaming);
    for (int32_t row = 0; row < height; row += 2) {
        const bool pair = row + 1 < height;
        uint8_t* dst0 = origin + intptr_t(row) * to.stride;
        convert(from.YRow(row), pair ? from.YRow(row + 1) : nullptr, from.CbRow(row / 2), from.CrRow(row / 2), width,
                dst0, pair ? dst0 + to.stride : nullptr);
    }
    if (streaming)
        FinishStreamedYuvRows();
    return true;
}

// Maps every sample of a planar image through one table for luma and one for chroma.
bool MapPlanes(LImage& destination, LImage& source, int32_t dstFormat, int32_t srcFormat, const uint8_t* lumaMap,
               const uint8_t* chromaMap)
{
    if (source.format.format != srcFormat || destination.format.format != dstFormat ||
        !LImage::SameSize(destination, source))
        return false;
    Planes420 from, to;
    if (!from.Init(source, false) || !to.Init(destination, true))
        return false;
    for (int32_t row = 0; row < from.height; ++row) {
        const uint8_t* s = from.YRow(row);
        uint8_t* d = to.YRow(row);
        for (int32_t x = 0; x < from.width; ++x)
            d[x] = lumaMap[s[x]];
    }
    for (int32_t row = 0; row < from.chromaHeight; ++row) {
        const uint8_t* s1 = from.CbRow(row);
        const uint8_t* s2 = from.CrRow(row);
        uint8_t* d1 = to.CbRow(row);
        uint8_t* d2 = to.CrRow(row);
        for (int32_t x = 0; x < from.chromaWidth; ++x) {
            d1[x] = chromaMap[s1[x]];
            d2[x] = chromaMap[s2[x]];
        }
    }
    return true;
}

} // namespace

bool ConvertI420ToBgra(LImage& destination, LImage& source)
{
    return ConvertPlanarToBgra(destination, source, false);
}

bool ConvertFullRangeYuvToBgra(LImage& destination, LImage& source)
{
    return ConvertPlanarToBgra(destination, source, true);
}

bool ConvertI420ToYuy2(LImage& destination, LImage& source)
{
    if (source.format.format != kPixelFormatI420 || destination.format.format != kPixelFormatYuv422 ||
        !LImage::SameSize(destination, source))
        return false;
    Planes420 from;
    if (!from.Init(source, false))
        return false;
    if (!destination.storage) {
        LImageFormat own = destination.format;
        destination.CreateWithFormat(own);
    }
    ImageRowCursor to;
    to.InitForWrite(destination, 0);
    const int32_t width = from.width, pairs = width / 2;
    if (!to.IsInRange() || int64_t(to.stride) < int64_t(width) * 2)
        return false;
    // An odd width ends in a group of one pixel; a row too short for all four of its bytes gets the
    // first two (luma and Cb), which are inside the row's width x 2 bytes.
    const bool wholeLastGroup = int64_t(to.stride) >= int64_t(from.chromaWidth) * 4;
    for (int32_t row = 0; row < from.height; ++row) {
        const uint8_t* y = from.YRow(row);
        const uint8_t* cb = from.CbRow(row / 2);
        const uint8_t* cr = from.CrRow(row / 2);
        uint8_t* d = to.first + intptr_t(row) * to.stride;
        for (int32_t k = 0; k < pairs; ++k) {
            d[4 * k] = y[2 * k];
            d[4 * k + 1] = cb[k];
            d[4 * k + 2] = y[2 * k + 1];
            d[4 * k + 3] = cr[k];
        }
        if (width & 1) {
            uint8_t* g = d + 4 * intptr_t(pairs);
            g[0] = y[width - 1];
            g[1] = cb[pairs];
            if (wholeLastGroup) {
                g[2] = y[width - 1];
                g[3] = cr[pairs];
            }
        }
    }
    return true;
}

bool ConvertYuy2ToI420(LImage& destination, LImage& source)
{
    if (source.format.format != kPixelFormatYuv422 || destination.format.format != kPixelFormatI420 ||
        !LImage::SameSize(destination, source))
        return false;
    ImageRowCursor from;
    from.Init(source, 0);
    Planes420 to;
    if (!from.IsInRange() || !to.Init(destination, true))
        return false;
    const int32_t width = to.width, pairs = width / 2;
    // Every row must hold its last group whole: an odd width reads the final group's Cr.
    if (int64_t(from.stride) < int64_t(to.chromaWidth) * 4)
        return false;
    if (GetYuvRowPath() != YuvRowPath::Plain) {
        for (int32_t row = 0; row < to.height; ++row) {
            const uint8_t* s = from.first + intptr_t(row) * from.stride;
            // Odd rows carry no chroma of their own in 4:2:0; an odd width ends in one group more.
            const bool chroma = (row & 1) == 0;
            SplitYuy2Row(s, pairs, to.YRow(row), chroma ? to.CbRow(row / 2) : nullptr,
                         chroma ? to.CrRow(row / 2) : nullptr);
            if (width & 1) {
                to.YRow(row)[width - 1] = s[4 * pairs];
                if (chroma) {
                    to.CbRow(row / 2)[pairs] = s[4 * pairs + 1];
                    to.CrRow(row / 2)[pairs] = s[4 * pairs + 3];
                }
            }
        }
        return true;
    }
    for (int32_t row = 0; row < to.height; ++row) {
        const uint8_t* s = from.first + intptr_t(row) * from.stride;
        uint8_t* y = to.YRow(row);
        for (int32_t k = 0; k < pairs; ++k) {
            y[2 * k] = s[4 * k];
            y[2 * k + 1] = s[4 * k + 2];
        }
        if (width & 1)
            y[width - 1] = s[4 * pairs];
        if (row & 1)
            continue; // odd rows carry no chroma of their own in 4:2:0
        uint8_t* cb = to.CbRow(row / 2);
        uint8_t* cr = to.CrRow(row / 2);
        for (int32_t k = 0; k < to.chromaWidth; ++k) {
            cb[k] = s[4 * k + 1];
            cr[k] = s[4 * k + 3];
        }
    }
    return true;
}

bool ConvertNv12ToI420(LImage& destination, LImage& source)
{
    if (source.format.format != kPixelFormatNv12 || !source.format.IsValid())
        return false;
    const int32_t width = source.format.width, height = source.format.height;
    const int32_t pairs = LImageFormat::HalfUp(width), chromaRows = LImageFormat::HalfUp(height);
    ImageRowCursor luma, chroma;
    luma.Init(source, 0);
    chroma.InitPlane1(source);
    if (!luma.IsInRange() || !chroma.IsInRange() || luma.stride < width ||
        int64_t(chroma.stride) < 2 * int64_t(pairs) || source.format.GetPlaneHeight() < chromaRows)
        return false;
    if (destination.format.format != kPixelFormatI420 || !LImage::SameSize(destination, source) || !destination.storage)
        destination.Create(kPixelFormatI420, width, height);
    Planes420 to;
    if (!to.Init(destination, true))
        return false;

    if (luma.stride == width && to.y.stride == width) {
        FastCopy(to.y.first, luma.first, size_t(width) * size_t(height));
    } else {
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(to.YRow(row), luma.first + intptr_t(row) * luma.stride, size_t(width));
    }
    if (HasSse2()) {
        SplitInterleavedPlane(chroma.first, chroma.stride, to.cb.first, to.cb.stride, to.cr.first, to.cr.stride, pairs,
                              chromaRows);
    } else {
        for (int32_t row = 0; row < chromaRows; ++row) {
            const uint8_t* s = chroma.first + intptr_t(row) * chroma.stride;
            uint8_t* cb = to.CbRow(row);
            uint8_t* cr = to.CrRow(row);
            for (int32_t k = 0; k < pairs; ++k) {
                cb[k] = s[2 * k];
                cr[k] = s[2 * k + 1];
            }
        }
    }
    return true;
}

bool ConvertVideoToFullRange(LImage& destination, LImage& source)
{
    EnsureYuvClampTable();
    const uint8_t* clamp = YuvClampTable + kYuvClampTableOffset;
    uint8_t lumaMap[256], chromaMap[256];
    for (int32_t v = 0; v < 256; ++v) {
        lumaMap[v] = clamp[(v * 1192 - 18560) >> 10];
        chromaMap[v] = clamp[((v - 128) * 1161 + 131584) >> 10];
    }
    return MapPlanes(destination, source, kPixelFormatI420Full, kPixelFormatI420, lumaMap, chromaMap);
}

bool ConvertFullToVideoRange(LImage& destination, LImage& source)
{
    // Results stay inside 16..235 for luma and 15..240 for chroma (raised to 16): no clamping.
    uint8_t lumaMap[256], chromaMap[256];
    for (int32_t v = 0; v < 256; ++v) {
        lumaMap[v] = uint8_t((v * 879 + 16896) >> 10);
        int32_t c = (v * 903 + 16000) >> 10;
        chromaMap[v] = uint8_t(c < 16 ? 16 : c);
    }
    return MapPlanes(destination, source, kPixelFormatI420, kPixelFormatI420Full, lumaMap, chromaMap);
}

bool ImagesEqualI420(LImage& a, LImage& b)
{
    if (a.format.format != kPixelFormatI420 || b.format.format != kPixelFormatI420 || !LImage::SameSize(a, b))
        return false;
    Planes420 first, second;
    if (!first.Init(a, false) || !second.Init(b, false))
        return false;
    for (int32_t row = 0; row < first.height; ++row) {
        if (std::memcmp(first.YRow(row), second.YRow(row), size_t(first.width)) != 0)
            return false;
    }
    for (int32_t row = 0; row < first.chromaHeight; ++row) {
        if (std::memcmp(first.CbRow(row), second.CbRow(row), size_t(first.chromaWidth)) != 0 ||
            std::memcmp(first.CrRow(row), second.CrRow(row), size_t(first.chromaWidth)) != 0)
            return false;
    }
    return true;
}

YuvFloat ColorToYuvVideoF(uint8_t red, uint8_t green, uint8_t blue)
{
    const double r = red, g = green, b = blue;
    if (red == 0 && green == 0 && blue == 0)
        return {float(16.0 / 255.0), float(128.0 / 255.0), float(128.0 / 255.0)};
    double luma = (299.0 * r + 587.0 * g + 114.0 * b) / 255000.0;
    YuvFloat out;
    out.y = float(luma * 219.0 / 255.0 + 16.0 / 255.0);
    if (red == green && green == blue) {
        out.u = out.v = float(128.0 / 255.0);
        return out;
    }
    double u = (886.0 * b - 299.0 * r - 587.0 * g + 226816.0) / 451860.0;
    double v = (701.0 * r - 587.0 * g - 114.0 * b + 179456.0) / 357510.0;
    out.u = float(u * 224.0 / 255.0 + 16.0 / 255.0);
    out.v = float(v * 224.0 / 255.0 + 16.0 / 255.0);
    return out;
}
