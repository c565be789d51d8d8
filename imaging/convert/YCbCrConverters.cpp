#include "imaging/convert/YCbCrConverters.h"

#include "foundation/memory/LMemory.h"

#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/YCbCrKernels.h"
#include "imaging/convert/YuvToBgraRows.h"

namespace {

inline void Advance(ImageRowCursor& cursor)
{
    cursor.current += cursor.stride;
}

template <int S>
bool EncodeYuv422(LImage& destination, LImage& source)
{
    if (!LImage::SameSize(destination, source) || source.format.format != S ||
        destination.format.format != kPixelFormatYuv422)
        return false;
    ImageRowCursor from, to;
    from.Init(source, 0);
    to.InitForWrite(destination, 0);
    if (!from.IsInRange() || !to.IsInRange())
        return false;
    Yuv422EncodeRow encode = GetYuv422EncodeRow(S);
    for (int32_t row = 0; row < source.format.height && from.IsInRange() && to.IsInRange(); ++row) {
        encode(from.current, source.format.width, to.current);
        Advance(from);
        Advance(to);
    }
    return true;
}

template <int S, bool Full>
bool EncodeYuv420(LImage& destination, LImage& source)
{
    if (!LImage::SameSize(destination, source) || source.format.format != S ||
        (destination.format.format != kPixelFormatI420 && destination.format.format != kPixelFormatI420Full))
        return false;
    ImageRowCursor from, luma, cb, cr;
    from.Init(source, 0);
    luma.InitForWrite(destination, 0);
    cb.InitPlane1(destination);
    cr.InitPlane2(destination);
    Yuv420EncodeRows encode = GetYuv420EncodeRows(S, Full);
    const int32_t width = source.format.width, height = source.format.height;
    for (int32_t row = 0; row < height; row += 2) {
        if (!from.IsInRange() || !luma.IsInRange() || !cb.IsInRange() || !cr.IsInRange())
            return false;
        bool pair = row + 1 < height;
        encode(from.current, pair ? from.current + from.stride : nullptr, width, luma.current,
               pair ? luma.current + luma.stride : nullptr, cb.current, cr.current);
        from.current += 2 * intptr_t(from.stride);
        luma.current += 2 * intptr_t(luma.stride);
        Advance(cb);
        Advance(cr);
    }
    return true;
}

template <int D>
bool DecodeYuv422(LImage& destination, LImage& source)
{
    if (!LImage::SameSize(destination, source) || source.format.format != kPixelFormatYuv422 ||
        destination.format.format != D)
        return false;
    ImageRowCursor from, to;
    from.Init(source, 0);
    to.InitForWrite(destination, 0);
    if (!from.IsInRange() || !to.IsInRange())
        return false;
    Yuv422DecodeRow decode = GetYuv422DecodeRow(D);
    while (from.IsInRange() && to.IsInRange()) {
        decode(from.current, source.format.width, from.stride, to.current);
        Advance(from);
        Advance(to);
    }
    return true;
}

// The caller's size check is repeated here: the rows below are sized by the source.
template <int D, bool Full>
bool DecodeYuv420(LImage& destination, LImage& source)
{
    const int32_t expected = Full ? kPixelFormatI420Full : kPixelFormatI420;
    if (!LImage::SameSize(destination, source) || source.format.format != expected || destination.format.format != D)
        return false;
    ImageRowCursor luma, cb, cr, to;
    luma.Init(source, 0);
    cb.InitPlane1(source);
    cr.InitPlane2(source);
    to.InitForWrite(destination, 0);
    if (!luma.IsInRange() || !cb.IsInRange() || !cr.IsInRange() || !to.IsInRange())
        return false;
    const int32_t width = source.format.width, height = source.format.height;
    const bool streaming = uint64_t(to.stride) * uint64_t(height) >= FastCopyStreamingThreshold();
    Yuv420DecodeRows decode = GetYuv420DecodeRows(D, Full, streaming);
    for (int32_t row = 0; row < height; row += 2) {
        if (!luma.IsInRange() || !cb.IsInRange() || !cr.IsInRange() || !to.IsInRange())
            break;
        bool pair = row + 1 < height;
        decode(luma.current, pair ? luma.current + luma.stride : nullptr, cb.current, cr.current, width, to.current,
               pair ? to.current + to.stride : nullptr);
        luma.current += 2 * intptr_t(luma.stride);
        to.current += 2 * intptr_t(to.stride);
        Advance(cb);
        Advance(cr);
    }
    if (streaming)
        FinishStreamedYuvRows();
    return true;
}

const PixelConverter kEncoders422[7] = {EncodeYuv422<0>, EncodeYuv422<1>, EncodeYuv422<2>, EncodeYuv422<3>,
                                        EncodeYuv422<4>, EncodeYuv422<5>, EncodeYuv422<6>};
const PixelConverter kEncoders420[2][7] = {
        {EncodeYuv420<0, false>, EncodeYuv420<1, false>, EncodeYuv420<2, false>, EncodeYuv420<3, false>,
         EncodeYuv420<4, false>, EncodeYuv420<5, false>, EncodeYuv420<6, false>},
        {EncodeYuv420<0, true>, EncodeYuv420<1, true>, EncodeYuv420<2, true>, EncodeYuv420<3, true>,
         EncodeYuv420<4, true>, EncodeYuv420<5, true>, EncodeYuv420<6, true>},
};
const PixelConverter kDecoders422[5] = {DecodeYuv422<0>, DecodeYuv422<1>, DecodeYuv422<2>, DecodeYuv422<3>,
                                        DecodeYuv422<4>};
const PixelConverter kDecoders420[2][4] = {
        {DecodeYuv420<1, false>, DecodeYuv420<2, false>, DecodeYuv420<3, false>, DecodeYuv420<4, false>},
        {DecodeYuv420<1, true>, DecodeYuv420<2, true>, DecodeYuv420<3, true>, DecodeYuv420<4, true>},
};

} // namespace

PixelConverter GetYuv422Encoder(int32_t srcFormat)
{
    return IsRgbFormat(srcFormat) ? kEncoders422[srcFormat] : nullptr;
}

PixelConverter GetYuv420Encoder(int32_t srcFormat, bool fullRange)
{
    return IsRgbFormat(srcFormat) ? kEncoders420[fullRange ? 1 : 0][srcFormat] : nullptr;
}

PixelConverter GetYuv422Decoder(int32_t dstFormat)
{
    return dstFormat >= 0 && dstFormat <= 4 ? kDecoders422[dstFormat] : nullptr;
}

PixelConverter GetYuv420Decoder(int32_t dstFormat, bool fullRange)
{
    return dstFormat >= 1 && dstFormat <= 4 ? kDecoders420[fullRange ? 1 : 0][dstFormat - 1] : nullptr;
}
