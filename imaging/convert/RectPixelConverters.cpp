#include "imaging/convert/RectPixelConverters.h"

#include "imaging/ImagePixelIterator.h"
#include "imaging/PackedPixels.h"
#include "imaging/RgbPixelAccess.h"
#include "imaging/RowStopCheck.h"

namespace {

// The destination writer of the rectangle converters: as the whole-image arithmetic, except
// that format 4 gets bit 15 set instead of keeping the old word's bit.
template <int D>
struct RectWriter {
    static void Write(uint8_t* p, RgbaChannels c) { RgbPixel<D>::Write(p, c); }
};

template <>
struct RectWriter<4> {
    static void Write(uint8_t* p, RgbaChannels c) { StoreWord16(p, uint16_t(Pack555Fields(c.r, c.g, c.b) | 0x8000)); }
};

// What `count` calls of ImagePixelIterator::Next do when they stay inside the current run.
inline void Advance(ImagePixelIterator& it, int32_t count)
{
    it.current += intptr_t(count) * it.pixelStep;
    it.index += count;
    it.posInRun += count;
    if (it.posInRun == it.runLength) {
        it.posInRun = 0;
        it.current += it.runEndAdjust;
    }
}

// One row of `count` pixels, in pieces that stay inside the current run of both iterators.
// False when an iterator runs out first.
template <int S, int D>
bool ConvertRow(ImagePixelIterator& from, ImagePixelIterator& to, int32_t count)
{
    using In = RgbPixel<S>;
    using Out = RectWriter<D>;
    while (count > 0) {
        if (from.AtEnd() || to.AtEnd())
            return false;
        int32_t n = count;
        if (n > from.runLength - from.posInRun)
            n = from.runLength - from.posInRun;
        if (n > to.runLength - to.posInRun)
            n = to.runLength - to.posInRun;
        const uint8_t* src = from.current;
        uint8_t* dst = to.current;
        if (from.pixelStep == In::kSize && to.pixelStep == RgbPixel<D>::kSize) {
            for (int32_t i = 0; i < n; ++i)
                Out::Write(dst + intptr_t(i) * RgbPixel<D>::kSize, In::Read(src + intptr_t(i) * In::kSize));
        } else {
            for (int32_t i = 0; i < n; ++i)
                Out::Write(dst + i * to.pixelStep, In::Read(src + i * from.pixelStep));
        }
        Advance(from, n);
        Advance(to, n);
        count -= n;
    }
    return true;
}

template <int S, int D>
int32_t ConvertRect(ImagePixelIterator& from, ImagePixelIterator& to, LTaskContext* task, int32_t pixelsPerRow,
                    int32_t rows)
{
    if (from.AtEnd() || to.AtEnd())
        return kTaskFailed;
    if (pixelsPerRow <= 0 || rows <= 0)
        return kTaskDone;
    RowStopCheck check;
    check.Start();
    if (!ConvertRow<S, D>(from, to, pixelsPerRow))
        return kTaskFailed;
    if (check.StopAfterFirstRow(task))
        return kTaskStopped;
    for (int32_t row = 1; row < rows; ++row) {
        if (!ConvertRow<S, D>(from, to, pixelsPerRow))
            return kTaskFailed;
        if (check.StopAfterRow(task))
            return kTaskStopped;
    }
    return kTaskDone;
}

template <int S>
constexpr RectPixelConverter kRow[7] = {
        S == 0 ? nullptr : ConvertRect<S, 0>, S == 1 ? nullptr : ConvertRect<S, 1>,
        S == 2 ? nullptr : ConvertRect<S, 2>, S == 3 ? nullptr : ConvertRect<S, 3>,
        S == 4 ? nullptr : ConvertRect<S, 4>, S == 5 ? nullptr : ConvertRect<S, 5>,
        S == 6 ? nullptr : ConvertRect<S, 6>,
};

const RectPixelConverter* const kConverters[7] = {kRow<0>, kRow<1>, kRow<2>, kRow<3>, kRow<4>, kRow<5>, kRow<6>};

} // namespace

RectPixelConverter GetRectPixelConverter(int32_t srcFormat, int32_t dstFormat)
{
    if (srcFormat < 0 || srcFormat > 6 || dstFormat < 0 || dstFormat > 6)
        return nullptr;
    return kConverters[srcFormat][dstFormat];
}
