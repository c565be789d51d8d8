#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"
#include "imaging/convert/PlanarToNv12.h"
#include "imaging/convert/Rgb24ToRgb32.h"
#include "imaging/ops/SampleImageNearest.h"
#include "imaging/convert/YuvFill.h"

namespace {

// Stops when asked to (from the first check on) and records the last progress.
class StopTask : public LNullTaskContext {
public:
    explicit StopTask(bool stop) : m_stop(stop) {}
    bool IsStopRequested() override { return m_stop; }
    void SetProgress(double fraction) override { m_progress = fraction; }
    double m_progress = -1.0;

private:
    bool m_stop;
};

// Every byte of every plane numbered: plane p, row y, column x -> 64 p + 16 y + x.
void NumberPlanes(LImage& image)
{
    ImageRowCursor planes[3];
    planes[0].Init(image, 0);
    planes[1].InitPlane1(image);
    planes[2].InitPlane2(image);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; planes[p].IsInRange(); ++y, planes[p].current += planes[p].stride)
            for (int x = 0; x < planes[p].stride; ++x)
                planes[p].current[x] = uint8_t(64 * p + 16 * y + x);
}

struct Yuv {
    int y, cb, cr;
};

// The colour's samples by the coefficients scaled by 1,024.
Yuv RefYuv(int b, int g, int r, bool full)
{
    if (full)
        return {(306 * r + 601 * g + 117 * b + 512) >> 10, ((512 * b - 339 * g - 173 * r + 511) >> 10) + 128,
                ((512 * r - 429 * g - 83 * b + 511) >> 10) + 128};
    return {(263 * r + 516 * g + 100 * b + 16896) >> 10, ((450 * b - 298 * g - 152 * r + 511) >> 10) + 128,
            ((450 * r - 377 * g - 73 * b + 511) >> 10) + 128};
}

} // namespace

TEST(PlanarToNv12, CopiesLumaAndInterleavesTheChromaColumns)
{
    LImage source, destination;
    source.Create(8, 5, 3);
    NumberPlanes(source);
    ASSERT_TRUE(ConvertPlanarToNV12(destination, source));
    EXPECT_EQ(destination.format.format, 10);
    EXPECT_EQ(destination.format.width, 5);
    EXPECT_EQ(destination.format.height, 3);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(destination.GetPixels() + y * destination.rowStride0,
                                 source.GetPixels() + y * source.rowStride0, 5));
    ImageRowCursor pairs;
    pairs.InitPlane1(destination);
    for (int y = 0; y < 2; ++y, pairs.current += pairs.stride) {
        ASSERT_TRUE(pairs.IsInRange());
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pairs.current[2 * x], 64 + 16 * y + x) << y << "," << x;
            EXPECT_EQ(pairs.current[2 * x + 1], 128 + 16 * y + x) << y << "," << x;
        }
    }
    // Through the conversion table, and back again by the 10-to-8 entry.
    LImage nv12, back;
    nv12.Create(10, 5, 3);
    ASSERT_TRUE(LImage::CopyConvert(nv12, source));
    back.Create(8, 5, 3);
    ASSERT_TRUE(LImage::CopyConvert(back, nv12));
    EXPECT_EQ(0, std::memcmp(back.GetPlane1(), source.GetPlane1(), 3));
    EXPECT_EQ(0, std::memcmp(back.GetPlane2() + back.rowStride2, source.GetPlane2() + source.rowStride2, 3));

    LImage rgb;
    rgb.Create(0, 4, 4);
    EXPECT_FALSE(ConvertPlanarToNV12(destination, rgb));
}

TEST(Nv12Conversion, OtherFormatsGoThroughATemporaryImage)
{
    LImage planar, nv12;
    planar.Create(8, 6, 4);
    NumberPlanes(planar);
    ASSERT_TRUE(ConvertPlanarToNV12(nv12, planar));
    // Non-RGB destinations go through format 8, so they match a conversion from the planar image.
    for (int format : {7, 8, 9}) {
        LImage viaNv12, direct;
        viaNv12.Create(format, 6, 4);
        direct.Create(format, 6, 4);
        ASSERT_TRUE(LImage::CopyConvert(viaNv12, nv12)) << format;
        ASSERT_TRUE(LImage::CopyConvert(direct, planar)) << format;
        EXPECT_EQ(viaNv12.format.format, format);
        EXPECT_EQ(0, std::memcmp(viaNv12.GetPixels(), direct.GetPixels(), direct.GetByteSize32())) << format;
    }
    LImage rgb;
    rgb.Create(1, 6, 4);
    EXPECT_TRUE(LImage::CopyConvert(rgb, nv12));
    EXPECT_EQ(rgb.format.format, 1);
}

TEST(Rgb24ToRgb32, KeepsTheBytesAndAddsOpaqueAlpha)
{
    struct Case {
        int from, to;
        bool converts;
    };
    for (Case c : {Case{1, 0, true}, Case{6, 5, true}, Case{0, 1, false}, Case{2, 0, false}}) {
        LImage source, destination;
        source.Create(c.from, 3, 2);
        destination.Create(c.to, 3, 2);
        uint8_t* p = source.GetPixels();
        for (uint32_t i = 0; i < source.GetByteSize32(); ++i)
            p[i] = uint8_t(i + 1);
        EXPECT_EQ(ConvertRgb24ToRgb32(destination, source), c.converts) << c.from << " -> " << c.to;
        if (!c.converts)
            continue;
        const uint8_t* pixel = destination.GetPixels() + destination.rowStride0 + 8; // (2, 1)
        const uint8_t* in = source.GetPixels() + source.rowStride0 + 6;
        EXPECT_EQ(0, std::memcmp(pixel, in, 3));
        EXPECT_EQ(pixel[3], 255);
    }
    LImage source, small;
    source.Create(1, 3, 2);
    small.Create(0, 2, 2);
    EXPECT_FALSE(ConvertRgb24ToRgb32(small, source));
}

TEST(FillYuvImage, WritesTheColoursSamplesInEveryPlane)
{
    struct Colour {
        uint8_t b, g, r;
    };
    for (Colour c : {Colour{255, 255, 255}, Colour{0, 0, 0}, Colour{0, 0, 255}, Colour{200, 30, 90}}) {
        for (int format : {7, 8, 9, 10}) {
            LImage image;
            image.Create(format, 5, 3);
            ASSERT_EQ(FillYuvImage(image, c.b, c.g, c.r, nullptr), kTaskDone) << format;
            Yuv want = RefYuv(c.b, c.g, c.r, format == 9);
            const uint8_t* p = image.GetPixels();
            if (format == 7) {
                for (int y = 0; y < 3; ++y) {
                    const uint8_t* row = p + y * image.rowStride0;
                    for (int g = 0; g < 2; ++g) {
                        EXPECT_EQ(row[4 * g], want.y);
                        EXPECT_EQ(row[4 * g + 1], want.cb);
                        EXPECT_EQ(row[4 * g + 2], want.y);
                        EXPECT_EQ(row[4 * g + 3], want.cr);
                    }
                }
                continue;
            }
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x)
                    EXPECT_EQ(p[y * image.rowStride0 + x], want.y) << format;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) {
                    if (format == 10) {
                        EXPECT_EQ(image.GetPlane1()[y * image.rowStride1 + 2 * x], want.cb);
                        EXPECT_EQ(image.GetPlane1()[y * image.rowStride1 + 2 * x + 1], want.cr);
                    } else {
                        EXPECT_EQ(image.GetPlane1()[y * image.rowStride1 + x], want.cb) << format;
                        EXPECT_EQ(image.GetPlane2()[y * image.rowStride2 + x], want.cr) << format;
                    }
                }
        }
    }
    EXPECT_EQ(RefYuv(255, 255, 255, true).y, 255);
    EXPECT_EQ(RefYuv(255, 255, 255, false).y, 235);

    LImage image;
    image.Create(8, 4, 4);
    StopTask stop(true);
    EXPECT_EQ(FillYuvImage(image, 1, 2, 3, &stop), kTaskStopped);
    image.Create(7, 4, 1000);
    EXPECT_EQ(FillYuvImage(image, 1, 2, 3, &stop), kTaskStopped);
    image.Create(0, 4, 4);
    EXPECT_EQ(FillYuvImage(image, 1, 2, 3, nullptr), kTaskFailed);
    EXPECT_EQ(image.Fill(0xFFFFFFFFu), kTaskDone);
}

TEST(SampleImageNearest, PicksTheCentreOfEachCellByFormat)
{
    for (int format : {0, 1, 2, 5}) {
        LImage source, destination;
        source.Create(format, 4, 4);
        destination.Create(format, 2, 2);
        int size = format == 1 ? 3 : format == 2 ? 2 : 4;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4 * size; ++x)
                source.GetPixels()[y * source.rowStride0 + x] = uint8_t(16 * y + x / size);
        StopTask task(false);
        ASSERT_EQ(SampleImageNearest(&task, 0, 0, 4, 4, destination, source), kTaskDone) << format;
        EXPECT_EQ(task.m_progress, 1.0);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(destination.GetPixels()[j * destination.rowStride0 + i * size], 16 * (2 * j + 1) + 2 * i + 1)
                        << format;
    }
    // A rectangle reaching past the source is cut: (2, 2, 10, 10) covers columns and rows 2 and 3.
    LImage source, destination;
    source.Create(0, 4, 4);
    destination.Create(0, 2, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.GetPixels()[y * source.rowStride0 + 4 * x] = uint8_t(16 * y + x);
    ASSERT_EQ(SampleImageNearest(nullptr, 2, 2, 10, 10, destination, source), kTaskDone);
    EXPECT_EQ(destination.GetPixels()[0], 16 * 2 + 2);
    EXPECT_EQ(destination.GetPixels()[destination.rowStride0 + 4], 16 * 3 + 3);

    StopTask stop(true);
    EXPECT_EQ(SampleImageNearest(&stop, 0, 0, 4, 4, destination, source), kTaskStopped);
    LImage other, none;
    other.Create(6, 2, 2);
    EXPECT_EQ(SampleImageNearest(nullptr, 0, 0, 2, 2, other, other), kTaskFailed);
    EXPECT_EQ(SampleImageNearest(nullptr, 0, 0, 2, 2, destination, none), kTaskFailed);
}

uint64_t g_sampleAvailable = 0;
uint64_t SampleAvailable()
{
    return g_sampleAvailable;
}

// The column and row lists of a very wide destination come from the guarded allocation: short of
// memory the call fails with 2 and writes nothing, and with enough it samples as usual.
TEST(SampleImageNearest, VeryWideDestinationFailsCleanlyWhenMemoryIsShort)
{
    LImage source, destination;
    source.Create(2, 4, 4);
    std::memset(source.GetPixels(), 0x5A, size_t(source.rowStride0) * 4);
    destination.Create(2, 400000, 1); // 1,600,004 bytes of lists
    ASSERT_TRUE(destination.IsValid());
    std::memset(destination.GetPixels(), 0, size_t(destination.rowStride0));
    AvailableMemoryQuery previous = SetAvailableMemoryQueryForTesting(SampleAvailable);
    g_sampleAvailable = 3000000;
    EXPECT_EQ(SampleImageNearest(nullptr, 0, 0, 4, 4, destination, source), 2);
    EXPECT_EQ(destination.GetPixels()[0], 0);
    g_sampleAvailable = 4000000;
    EXPECT_EQ(SampleImageNearest(nullptr, 0, 0, 4, 4, destination, source), 0);
    SetAvailableMemoryQueryForTesting(previous);
    EXPECT_EQ(destination.GetPixels()[0], 0x5A);
    EXPECT_EQ(destination.GetPixels()[2 * 399999 + 1], 0x5A);
}
