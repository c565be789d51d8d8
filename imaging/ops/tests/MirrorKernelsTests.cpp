#include "imaging/ImagePixelIterator.h"
#include "imaging/LImage.h"
#include "imaging/ops/MirrorKernels.h"
#include "imaging/PixelFormat.h"

#include "testsupport/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using CopyKernel = int (*)(LImage&, LImage&);
using InPlaceKernel = int (*)(LImage&);

struct Kernels {
    CopyKernel mirror, halfTurn;
    InPlaceKernel mirrorInPlace, halfTurnInPlace;
};

Kernels KernelsFor(int size)
{
    switch (size) {
    case 4:
        return {MirrorImage32, HalfTurnImage32, MirrorInPlace32, HalfTurnInPlace32};
    case 3:
        return {MirrorImage24, HalfTurnImage24, MirrorInPlace24, HalfTurnInPlace24};
    default:
        return {MirrorImage16, HalfTurnImage16, MirrorInPlace16, HalfTurnInPlace16};
    }
}

// The visible bytes of each row (width x pixel size), packed.
std::vector<uint8_t> Rows(LImage& image, int size)
{
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < image.format.height; ++y) {
        const uint8_t* row = image.GetPixels() + y * image.rowStride0;
        bytes.insert(bytes.end(), row, row + size_t(image.format.width) * size);
    }
    return bytes;
}

// Reference: pixel (x, y) of the result is pixel (sx(x), sy(y)) of the source, as whole pixels.
std::vector<uint8_t> Moved(const std::vector<uint8_t>& packed, int32_t w, int32_t h, int size, bool mirror, bool flip)
{
    std::vector<uint8_t> out(packed.size());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t sx = mirror ? w - 1 - x : x, sy = flip ? h - 1 - y : y;
            std::memcpy(&out[(size_t(y) * w + x) * size], &packed[(size_t(sy) * w + sx) * size], size);
        }
    return out;
}

void FillNoiseMirrorKernels(LImage& image, uint32_t seed)
{
    auto noise = PseudoRandomBytes(size_t(image.GetByteSize()), seed);
    std::memcpy(image.GetPixels(), noise.data(), noise.size());
}

} // namespace

TEST(MirrorKernels, EveryRgbFormatAndOddSizeCopyAndInPlace)
{
    const int32_t sizes[][2] = {{5, 3}, {1, 4}, {7, 1}, {1, 1}, {3, 2}, {9, 7}, {300, 301}};
    for (int32_t format = 0; format <= 6; ++format) {
        const int size = GetWalkBytesPerPixel(format);
        const Kernels k = KernelsFor(size);
        for (const auto& wh : sizes) {
            const int32_t w = wh[0], h = wh[1];
            if (w * h > 65536 && format > 2)
                continue; // the band workers' path once per pixel size is enough
            SCOPED_TRACE(testing::Message() << "format " << format << " " << w << "x" << h);
            LImage source;
            source.Create(format, w, h);
            ASSERT_TRUE(source.IsValid());
            FillNoiseMirrorKernels(source, uint32_t(format * 1000 + w * 10 + h));
            const std::vector<uint8_t> original = Rows(source, size);

            struct Op {
                CopyKernel copy;
                InPlaceKernel inPlace;
                bool mirror, flip;
            } ops[] = {{k.mirror, k.mirrorInPlace, true, false},
                       {FlipImage, FlipInPlace, false, true},
                       {k.halfTurn, k.halfTurnInPlace, true, true}};
            for (const Op& op : ops) {
                const std::vector<uint8_t> expected = Moved(original, w, h, size, op.mirror, op.flip);
                LImage destination;
                destination.Create(format, w, h);
                ASSERT_EQ(op.copy(source, destination), 0);
                EXPECT_EQ(Rows(destination, size), expected);
                EXPECT_EQ(Rows(source, size), original);

                LImage image;
                image.Create(format, w, h);
                std::memcpy(image.GetPixels(), source.GetPixels(), size_t(source.GetByteSize()));
                ASSERT_EQ(op.inPlace(image), 0);
                EXPECT_EQ(Rows(image, size), expected);
                // The same image as source and destination gives the in-place result.
                ASSERT_EQ(op.copy(image, image), 0);
                EXPECT_EQ(Rows(image, size), original);
            }
        }
    }
}

TEST(MirrorKernels, DestinationOfAnotherLayoutIsRecreatedLikeTheSource)
{
    LImage source, destination;
    source.Create(kPixelFormatBGRA32, 5, 3);
    FillNoiseMirrorKernels(source, 3);
    destination.Create(kPixelFormatBGR24, 2, 2);
    ASSERT_EQ(MirrorImage32(source, destination), kTaskDone);
    EXPECT_EQ(destination.format.format, kPixelFormatBGRA32);
    EXPECT_EQ(Rows(destination, 4), Moved(Rows(source, 4), 5, 3, 4, true, false));

    LImage empty;
    ASSERT_EQ(HalfTurnImage32(source, empty), kTaskDone); // an empty destination is made
    EXPECT_EQ(Rows(empty, 4), Moved(Rows(source, 4), 5, 3, 4, true, true));
}

TEST(MirrorKernels, FailuresAndKernelsOfTheWrongPixelSize)
{
    LImage empty, other, packed;
    other.Create(kPixelFormatBGRA32, 3, 3);
    EXPECT_EQ(FlipImage(empty, other), kTaskFailed);
    EXPECT_EQ(FlipImage(other, empty), kTaskFailed); // the flip wants both images valid
    EXPECT_EQ(FlipInPlace(empty), kTaskFailed);
    EXPECT_EQ(MirrorInPlace32(empty), kTaskFailed);
    EXPECT_EQ(MirrorImage32(empty, other), kTaskFailed);
    packed.Create(kPixelFormatBGR24, 3, 3);
    EXPECT_EQ(MirrorInPlace32(packed), kTaskFailed); // 4-byte kernel on 3-byte pixels
    EXPECT_EQ(HalfTurnImage16(packed, other), kTaskFailed);
}

TEST(MirrorKernels, FlipMovesWholeRowsOfEveryPlane)
{
    // 8-bit indices and 4-bit indices: whole rows, whatever the pixel size.
    for (int32_t format : {kPixelFormatIndexed8, kPixelFormatIndexed4, kPixelFormatYuv422}) {
        LImage source, destination;
        source.Create(format, 7, 5);
        ASSERT_TRUE(source.IsValid());
        FillNoiseMirrorKernels(source, uint32_t(format));
        destination.Create(format, 7, 5);
        ASSERT_EQ(FlipImage(source, destination), kTaskDone);
        for (int32_t y = 0; y < 5; ++y)
            EXPECT_EQ(std::memcmp(destination.GetPixels() + y * destination.rowStride0,
                                  source.GetPixels() + (4 - y) * source.rowStride0, source.rowStride0),
                      0);
    }
    // Planar 4:2:0: the chroma planes turn with the luma.
    LImage planar;
    planar.Create(kPixelFormatI420, 6, 5);
    ASSERT_TRUE(planar.IsValid());
    FillNoiseMirrorKernels(planar, 77);
    std::vector<uint8_t> u(planar.GetPlane1(), planar.GetPlane1() + planar.rowStride1 * 3);
    ASSERT_EQ(FlipInPlace(planar), kTaskDone);
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(planar.GetPlane1() + y * planar.rowStride1, &u[(2 - y) * planar.rowStride1],
                              planar.rowStride1),
                  0);
}
