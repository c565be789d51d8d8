#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImagePixelIterator.h"
#include "imaging/ImageRowCursor.h"
#include "imaging/LImage.h"

namespace {

uint32_t PixelAtLImage(LImage& image, int x, int y)
{
    uint32_t v;
    std::memcpy(&v, image.GetPixels() + y * image.rowStride0 + x * 4, 4);
    return v;
}

void SetPixel(LImage& image, int x, int y, uint32_t v)
{
    std::memcpy(image.GetPixels() + y * image.rowStride0 + x * 4, &v, 4);
}

// CPU pixels that may not be handed to another image.
class FixedStorage : public LImageStorage {
public:
    explicit FixedStorage(size_t size) : m_bytes(size, 0x5A)
    {
        data = m_bytes.data();
        kind = 7;
    }
    std::vector<uint8_t> m_bytes;
};

// Counts stop checks and asks to stop at the given one (0: never).
class CountingTask : public LNullTaskContext {
public:
    explicit CountingTask(int stopAt) : m_stopAt(stopAt) {}
    bool IsStopRequested() override { return ++m_checks == m_stopAt; }
    int m_checks = 0;

private:
    int m_stopAt;
};

} // namespace

TEST(LImage, CreateAllocatesAlignedStorageAndRefusesWhatItCannotHold)
{
    LImage image;
    image.Create(0, 0, 10);
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.format.format, -1);

    image.Create(0, 3, 2);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.rowStride0, 12u);
    EXPECT_EQ(image.GetByteSize(), 24);
    auto* memory = static_cast<LImageMemoryStorage*>(image.storage);
    EXPECT_EQ(memory->kind, kImageStorageMemory);
    EXPECT_EQ(memory->capacity, 24u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory->data) % 64, 0u);
    for (int i = 0; i < 24; ++i) // new RGB pixels are cleared under Wine
        EXPECT_EQ(image.GetPixels()[i], 0);

    image.Create(0, 32768, 32768); // exactly 4 GB: refused before any allocation
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.storage, nullptr);

    LImageFormat planar;
    planar.Init(8, 5, 3);
    image.CreateAligned16(planar);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.rowStride0, 16u);
    EXPECT_EQ(image.rowStride1, 16u);
    EXPECT_EQ(image.rowStride2, 16u);
    EXPECT_EQ(image.GetPlane1(), image.GetPixels() + 16 * 3);
    EXPECT_EQ(image.GetPlane2(), image.GetPlane1() + 16 * 2);
    EXPECT_EQ(image.GetLastRow(), image.GetPixels() + 32);
}

TEST(LImage, ReallocationReusesStorageBetweenHalfAndAllOfIt)
{
    LImage image;
    image.Create(0, 100, 100);
    LImageStorage* first = image.storage;
    image.Create(0, 100, 60); // 24,000 of 40,000 bytes
    EXPECT_EQ(image.storage, first);
    EXPECT_EQ(image.format.height, 60);
    image.Create(0, 100, 40); // 16,000 is below half
    EXPECT_NE(image.storage, nullptr);
    LImageStorage* second = image.storage;
    image.Create(0, 100, 41); // more than there is
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.format.height, 41);
    EXPECT_GE(static_cast<LImageMemoryStorage*>(image.storage)->capacity, 16400u);
    (void)second;

    EXPECT_TRUE(image.storage->Matches(kImageStorageMemory, 16400));
    EXPECT_FALSE(image.storage->Matches(kImageStorageMemory, 16400 / 2 - 1));
    EXPECT_FALSE(image.storage->Matches(kImageStorageFrame, 16400));
}

TEST(LImage, TakeFromMovesOrCopiesAndEmptiesTheSource)
{
    LImage source, target;
    source.Create(0, 4, 3);
    SetPixel(source, 1, 2, 0x11223344);
    LImageStorage* moved = source.storage;
    target.TakeFrom(source);
    EXPECT_EQ(target.storage, moved);
    EXPECT_EQ(PixelAtLImage(target, 1, 2), 0x11223344u);
    EXPECT_FALSE(source.IsValid());
    EXPECT_EQ(source.storage, nullptr);
    EXPECT_EQ(source.rowStride0, 0u);

    LImageFormat descriptor;
    descriptor.Init(0, 4, 3);
    auto* fixed = new FixedStorage(48);
    source.AttachStorage(descriptor, fixed);
    SetPixel(source, 3, 1, 0xCAFEF00D);
    target.TakeFrom(source);
    EXPECT_NE(target.storage, fixed);
    EXPECT_EQ(PixelAtLImage(target, 3, 1), 0xCAFEF00Du);
    EXPECT_FALSE(source.IsValid());
}

TEST(LImage, CopyFromCopiesPixelsAcrossStrides)
{
    LImage source, target;
    LImageFormat descriptor;
    descriptor.Init(0, 3, 4);
    source.CreateWithStride(descriptor, 20);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(source, x, y, 0x01000000u * (y + 1) + x);
    ASSERT_TRUE(target.CopyFrom(source));
    EXPECT_EQ(target.rowStride0, 12u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelAtLImage(target, x, y), 0x01000000u * (y + 1) + x);

    // Planar 4:2:0: every plane row by row.
    LImageFormat planar;
    planar.Init(8, 5, 3);
    LImage yuv, yuvCopy;
    yuv.CreateAligned16(planar);
    for (int i = 0; i < 16 * 3 + 16 * 2 * 2; ++i)
        yuv.GetPixels()[i] = uint8_t(i);
    ASSERT_TRUE(yuvCopy.CopyFrom(yuv));
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(yuvCopy.GetPixels() + y * 5, yuv.GetPixels() + y * 16, 5), 0);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(std::memcmp(yuvCopy.GetPlane1() + y * 3, yuv.GetPlane1() + y * 16, 3), 0);
        EXPECT_EQ(std::memcmp(yuvCopy.GetPlane2() + y * 3, yuv.GetPlane2() + y * 16, 3), 0);
    }

    // Format 10 with other strides cannot be copied, and the copy does not claim success.
    LImageFormat nv12;
    nv12.Init(10, 4, 4);
    LImage a, b;
    a.CreateAligned16(nv12);
    b.CreateWithFormat(nv12);
    EXPECT_FALSE(b.CopyFrom(a));
    LImage empty;
    EXPECT_FALSE(b.CopyFrom(empty));
    EXPECT_FALSE(b.CopyPixelsFrom(source)); // other format
}

TEST(LImage, MissingPixelsAppearAsMagentaAndZeroStoragesAsZero)
{
    LImage image;
    image.format.Init(0, 3, 2);
    ASSERT_NE(image.GetPixels(), nullptr);
    EXPECT_TRUE(image.IsValid());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelAtLImage(image, x, y), 0xFFFF00FFu);

    class ZeroStorage : public LImageStorage {
    public:
        ZeroStorage() { kind = kImageStorageZero; }
    };
    LImageFormat descriptor;
    descriptor.Init(0, 2, 2);
    image.AttachStorage(descriptor, new ZeroStorage);
    ASSERT_NE(image.GetPixels(), nullptr);
    EXPECT_EQ(image.storage->kind, kImageStorageMemory);
    EXPECT_EQ(PixelAtLImage(image, 1, 1), 0u);

    // An invalid image gives no pixels and empty cursors.
    LImage none;
    EXPECT_EQ(none.GetPixels(), nullptr);
    EXPECT_EQ(none.GetLastRow(), nullptr);
    ImageRowCursor cursor;
    cursor.Init(none, 0);
    EXPECT_FALSE(cursor.IsInRange());
    EXPECT_EQ(cursor.first, nullptr);
}

TEST(LImage, FillWritesOnePixelRowAndCopiesIt)
{
    LImage image;
    image.Create(1, 5, 3);
    std::memset(image.GetPixels(), 0x77, image.GetByteSize32());
    EXPECT_EQ(image.Fill(0x80000000u), kTaskDone); // transparent black on a format without alpha: zero bytes
    for (uint32_t i = 0; i < image.GetByteSize32(); ++i)
        ASSERT_EQ(image.GetPixels()[i], 0);

    image.Create(0, 5, 3);
    EXPECT_EQ(image.Fill(0x80000000u), kTaskDone);
    EXPECT_EQ(PixelAtLImage(image, 4, 2), 0x80000000u);

    image.Create(2, 3, 2);
    EXPECT_EQ(image.Fill(0xFFFF0000u), kTaskDone); // red
    uint16_t word;
    std::memcpy(&word, image.GetPixels() + image.rowStride0 + 4, 2);
    EXPECT_EQ(word, 0xF800);

    image.Create(8, 4, 4);
    EXPECT_EQ(image.Fill(0xFFFFFFFFu), kTaskDone); // YCbCr: video-range white
    EXPECT_EQ(image.GetPixels()[0], 235);
    LImage none;
    EXPECT_EQ(none.Fill(0), kTaskFailed);

    image.Create(0, 2, 2);
    image.Fill(0xFF123456u);
    image.Clear();
    EXPECT_EQ(PixelAtLImage(image, 1, 1), 0u);
}

TEST(LImage, FillAsksForAStopEveryIntervalOfRows)
{
    struct Row {
        int rows;
        int checks;
    };
    for (Row row : {Row{60000, 100}, Row{1000, 2}, Row{400, 0}}) {
        LImage image;
        image.Create(12, 4, row.rows);
        CountingTask task(0);
        EXPECT_EQ(image.FillWithProgress(0xFF000009u, &task), kTaskDone);
        EXPECT_EQ(task.m_checks, row.checks) << row.rows;
    }
    // A stop at the first check (row 600 of 60,000) leaves that row and the rest unfilled.
    LImage image;
    image.Create(12, 4, 60000);
    std::memset(image.GetPixels(), 0, image.GetByteSize32());
    CountingTask task(1);
    EXPECT_EQ(image.FillWithProgress(0xFF000009u, &task), kTaskStopped);
    EXPECT_EQ(image.GetPixels()[598 * 4], 9);
    EXPECT_EQ(image.GetPixels()[599 * 4], 0);
}

TEST(ImagePixelIterator, VisitsInEveryOrientation)
{
    // A 3 x 2 image of format 12 whose pixel at (x, y) holds 10 y + x.
    LImage image;
    image.Create(12, 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.GetPixels()[y * image.rowStride0 + x] = uint8_t(10 * y + x);
    const std::vector<int> orders[8] = {
            {0, 1, 2, 10, 11, 12}, {2, 12, 1, 11, 0, 10}, {12, 11, 10, 2, 1, 0}, {10, 0, 11, 1, 12, 2},
            {0, 10, 1, 11, 2, 12}, {10, 11, 12, 0, 1, 2}, {12, 2, 11, 1, 10, 0}, {2, 1, 0, 12, 11, 10},
    };
    for (int orientation = 0; orientation < 8; ++orientation) {
        ImagePixelIterator it;
        it.Init(image, orientation);
        std::vector<int> seen;
        uint8_t q[4];
        for (; !it.AtEnd(); it.Next()) {
            it.Read(q);
            seen.push_back(q[0]);
        }
        EXPECT_EQ(seen, orders[orientation]) << "orientation " << orientation;
        // Walking back visits the same pixels in reverse.
        std::vector<int> back;
        for (it.Prev(); !it.AtEnd(); it.Prev()) {
            it.Read(q);
            back.insert(back.begin(), q[0]);
        }
        EXPECT_EQ(it.index, -1);
        EXPECT_EQ(back, orders[orientation]) << "orientation " << orientation;
    }

    ImagePixelIterator it;
    it.Init(image, 1);
    it.MoveTo(1, 2); // second pixel of the third column run
    uint8_t q[4];
    it.Read(q);
    EXPECT_EQ(q[0], 10);
    EXPECT_EQ(it.index, 5);
    it.MoveTo(2, 0); // outside a run of 2
    EXPECT_TRUE(it.AtEnd());
    it.Read(q);
    EXPECT_EQ(q[0], 255); // magenta, nothing read

    it.InitRegion(image, 1, 0, 3, 1, 0); // reaches past the right edge
    EXPECT_EQ(it.total, 0);
    it.InitRegion(image, 1, 1, 2, 1, 0);
    EXPECT_EQ(it.total, 2);
    uint8_t run[12];
    EXPECT_EQ(it.ReadRun(run, 3), 2);
    EXPECT_EQ(run[0], 11);
    EXPECT_EQ(run[4], 12);

    // Writing through BeginRegionReadWrite uses the format's writer.
    LImage bgra;
    bgra.Create(0, 2, 2);
    bgra.Fill(0);
    ASSERT_TRUE(bgra.BeginRegionReadWrite(1, 1, 1, 1, it));
    const uint8_t colour[4] = {1, 2, 3, 4};
    it.Write(colour);
    EXPECT_EQ(PixelAtLImage(bgra, 1, 1), 0x04030201u);
}

TEST(LImage, CompositingOperators)
{
    LImage source, destination;
    source.Create(0, 2, 1);
    destination.Create(0, 2, 1);
    SetPixel(source, 0, 0, 0x00FFFFFFu); // alpha 0: leaves the destination
    SetPixel(source, 1, 0, 0x80FF0000u); // red at alpha 128
    SetPixel(destination, 0, 0, 0xFF102030u);
    SetPixel(destination, 1, 0, 0xFF0000FFu);
    LImage::DrawOverStraight(source, destination, 0, 0, 2, 1);
    EXPECT_EQ(PixelAtLImage(destination, 0, 0), 0xFF102030u);
    // A = 128 + 255 x 127 / 255 = 255; R = (0 + 255 x 128 / 255) x 255 / 255 = 128;
    // B = ((255 x 255 / 255) x 127 / 255 + 0) x 255 / 255 = 127.
    EXPECT_EQ(PixelAtLImage(destination, 1, 0), 0xFF80007Fu);

    // Premultiplied, placed at (-1, 0): only the source's second pixel lands, on the first.
    SetPixel(destination, 0, 0, 0x80204060u);
    LImage::DrawOverPremultiplied(source, destination, -1, 0, 2, 1);
    // A = 128 + 128 - 128 x 128 / 255 = 192; R = 255 + 32 - (128 x 32 >> 8) = 271 -> 255;
    // G = 0 + 64 - 32 = 32; B = 0 + 96 - 48 = 48.
    EXPECT_EQ(PixelAtLImage(destination, 0, 0), 0xC0FF2030u);
    EXPECT_EQ(PixelAtLImage(destination, 1, 0), 0xFF80007Fu);

    LImage faded;
    LImage::CopyWithOpacity(source, 128, faded);
    ASSERT_TRUE(faded.IsValid());
    EXPECT_EQ(faded.format.format, 0);
    EXPECT_EQ(PixelAtLImage(faded, 1, 0), 0x40FF0000u); // ((128 x 128 + 1) x 257) >> 16 = 64
    LImage::CopyWithOpacity(source, 999, faded);
    EXPECT_EQ(PixelAtLImage(faded, 1, 0), 0x80FF0000u);
}

TEST(LImage, AdoptLayoutKeepsStorageThatFits)
{
    LImage image;
    image.Create(0, 10, 10);
    LImageStorage* storage = image.storage;
    LImageFormat same;
    same.Init(0, 10, 10);
    same.xResolution = 3780;
    image.AdoptLayout(same);
    EXPECT_EQ(image.storage, storage);
    EXPECT_EQ(image.format.xResolution, 3780);
    LImageFormat smaller;
    smaller.Init(0, 10, 6);
    image.AdoptLayout(smaller);
    EXPECT_EQ(image.storage, storage);
    LImageFormat tiny;
    tiny.Init(0, 2, 2);
    image.AdoptLayout(tiny);
    EXPECT_EQ(image.storage, nullptr);
    EXPECT_EQ(image.format.width, 2);
    EXPECT_EQ(image.rowStride0, 8u);
}

TEST(LImage, DecoderFramesReachTheirPlanesThroughTheTable)
{
    // A 4 x 2 planar frame whose planes lie apart, with luma stride 6 and chroma strides 3.
    uint8_t luma[12], cb[3], cr[3];
    for (int i = 0; i < 12; ++i)
        luma[i] = uint8_t(i);
    cb[0] = 100, cb[1] = 101, cr[0] = 200, cr[1] = 201;
    LImageFormat descriptor;
    descriptor.InitPlanar(8, 4, 2, 6, 3, 3, 1);
    LImage frame;
    auto* storage = new LImageFrameStorage(luma, cb, cr);
    frame.AttachStorage(descriptor, storage);
    ASSERT_TRUE(frame.IsValid());
    EXPECT_TRUE(storage->Matches(kImageStorageFrame, uint64_t(reinterpret_cast<uintptr_t>(storage->data))));
    EXPECT_EQ(frame.GetPixels(), luma);
    EXPECT_EQ(frame.GetPlane1(), cb);
    EXPECT_EQ(frame.GetPlane2(), cr);

    // Frames are not movable: taking one copies its planes into CPU memory.
    LImage copy;
    copy.TakeFrom(frame);
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.storage->kind, kImageStorageMemory);
    EXPECT_EQ(copy.format.indirectPlanes, 0);
    EXPECT_EQ(copy.rowStride0, 4u);
    EXPECT_EQ(std::memcmp(copy.GetPixels() + 4, luma + 6, 4), 0);
    EXPECT_EQ(copy.GetPlane1()[1], 101);
    EXPECT_EQ(copy.GetPlane2()[0], 200);
    EXPECT_FALSE(frame.IsValid());
}
