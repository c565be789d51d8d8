#include "imaging/convert/PixelConverterTable.h"

#include "imaging/convert/ConvertKernels.h"
#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/PlanarToNv12.h"
#include "imaging/convert/YCbCrConverters.h"
#include "imaging/convert/YuvConversions.h"

bool ConvertRgbImage(LImage& destination, LImage& source)
{
    if (!LImage::SameSize(destination, source) || !IsRgbFormat(source.format.format) ||
        !IsRgbFormat(destination.format.format))
        return false;
    RowConverter convert = GetRowConverter(source.format.format, destination.format.format);
    if (!convert)
        return false;
    ImageRowCursor from, to;
    from.Init(source, 0);
    to.InitForWrite(destination, 0);
    // Images without pixels have no rows: that is a failure, not an empty success.
    if (!from.IsInRange() || !to.IsInRange())
        return false;
    const int32_t width = source.format.width;
    while (from.IsInRange() && to.IsInRange()) {
        convert(from.current, width, to.current);
        from.current += from.stride;
        to.current += to.stride;
    }
    return true;
}

bool CopyPixelsSameFormat(LImage& destination, LImage& source)
{
    return destination.CopyPixelsFrom(source);
}

PixelConverter GetPixelConverter(int32_t srcFormat, int32_t dstFormat)
{
    if (srcFormat < 0 || srcFormat >= kPixelFormatCount || dstFormat < 0 || dstFormat >= kPixelFormatCount)
        return nullptr;
    if (srcFormat == dstFormat)
        return CopyPixelsSameFormat;
    if (IsRgbFormat(srcFormat)) {
        if (IsRgbFormat(dstFormat))
            return ConvertRgbImage;
        // The encoders' own results are the entries' results, for a format-0 source as for the rest.
        switch (dstFormat) {
        case kPixelFormatYuv422:
            return GetYuv422Encoder(srcFormat);
        case kPixelFormatI420:
            return GetYuv420Encoder(srcFormat, false);
        case kPixelFormatI420Full:
            return GetYuv420Encoder(srcFormat, true);
        default:
            return nullptr;
        }
    }
    switch (srcFormat) {
    case kPixelFormatYuv422:
        if (dstFormat <= kPixelFormat555)
            return GetYuv422Decoder(dstFormat);
        return dstFormat == kPixelFormatI420 ? ConvertYuy2ToI420 : nullptr;
    case kPixelFormatI420:
    case kPixelFormatI420Full: {
        const bool full = srcFormat == kPixelFormatI420Full;
        if (dstFormat == kPixelFormatBGRA32)
            return full ? ConvertFullRangeYuvToBgra : ConvertI420ToBgra;
        if (dstFormat <= kPixelFormat555)
            return GetYuv420Decoder(dstFormat, full);
        if (full)
            return dstFormat == kPixelFormatI420 ? ConvertFullToVideoRange : nullptr;
        if (dstFormat == kPixelFormatYuv422)
            return ConvertI420ToYuy2;
        if (dstFormat == kPixelFormatNv12)
            return ConvertPlanarToNV12;
        return dstFormat == kPixelFormatI420Full ? ConvertVideoToFullRange : nullptr;
    }
    case kPixelFormatNv12:
        return dstFormat == kPixelFormatI420 ? ConvertNv12ToI420 : nullptr;
    default:
        return nullptr;
    }
}
