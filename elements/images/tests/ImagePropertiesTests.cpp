// The image record: watermark placement and scale, copies that share the traced paths and carry no
// picture, and the picture passed on only when supplied or wanted.
#include "testsupport/PixelTestSupport.h"
#include "elements/images/ImageKinds.h"
#include "elements/images/ImageProperties.h"
#include "elements/images/TracedPathDeletion.h"
#include "elements/images/tests/ImageTestSupport.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/LayerTestElement.h"

#include <gtest/gtest.h>

#include <memory>

using namespace image_tests;

namespace {

const bool kGdiplusImageProperties = RegisterGdiplusSession();

ImageProperties MakeWatermarkRecord(float width, float height)
{
    ImageProperties record;
    record.watermark = 1;
    record.canvasWidth = 1000;
    record.canvasHeight = 800;
    record.width = width;
    record.height = height;
    return record;
}

} // namespace

TEST(ImageWatermarkTest, AlignmentCodesPlaceTheRectangleOnTheCanvas)
{
    struct Case {
        int32_t code;
        float x, y;
    };
    const Case cases[] = {
            {3111, 0, 0},     {3112, 300, 0}, {3113, 600, 0},   {3114, 0, 300},   {3115, 300, 300},
            {3116, 600, 300}, {3117, 0, 600}, {3118, 300, 600}, {3119, 600, 600},
    };
    for (const Case& c : cases) {
        ImageProperties record = MakeWatermarkRecord(400, 200);
        record.AlignWatermark(c.code);
        EXPECT_FLOAT_EQ(c.x, record.x) << c.code;
        EXPECT_FLOAT_EQ(c.y, record.y) << c.code;
        EXPECT_EQ(c.code, record.alignment);
    }

    // Manual keeps the place; codes outside the table and records that are no watermark change nothing.
    ImageProperties record = MakeWatermarkRecord(400, 200);
    record.x = 17;
    record.AlignWatermark(3120);
    EXPECT_FLOAT_EQ(17, record.x);
    EXPECT_EQ(3120, record.alignment);
    record.AlignWatermark(3121);
    EXPECT_EQ(3120, record.alignment);
    EXPECT_FLOAT_EQ(17, record.x);
    ImageProperties plain = MakeWatermarkRecord(400, 200);
    plain.watermark = 0;
    plain.AlignWatermark(3115);
    EXPECT_EQ(kNoAlignment, plain.alignment);
    ImageProperties noCanvas = MakeWatermarkRecord(400, 200);
    noCanvas.canvasWidth = 0;
    noCanvas.AlignWatermark(3115);
    EXPECT_EQ(kNoAlignment, noCanvas.alignment);
}

TEST(ImageWatermarkTest, ScaleResizesWithinTheCanvasAndRecentres)
{
    ImageProperties record = MakeWatermarkRecord(400, 200);
    record.AlignWatermark(3115);
    record.SetWatermarkScale(50);
    EXPECT_FLOAT_EQ(500, record.width);
    EXPECT_FLOAT_EQ(250, record.height);
    EXPECT_FLOAT_EQ(250, record.x);
    EXPECT_FLOAT_EQ(275, record.y);
    EXPECT_FLOAT_EQ(50, record.scale);

    // Manual positioning keeps the centre instead of aligning again.
    ImageProperties manual = MakeWatermarkRecord(400, 200);
    manual.AlignWatermark(3111);
    manual.manualPositioning = 1;
    manual.SetWatermarkScale(50);
    EXPECT_FLOAT_EQ(-50, manual.x);
    EXPECT_FLOAT_EQ(-25, manual.y);

    manual.WatermarkScaleFromSize();
    EXPECT_FLOAT_EQ(50, manual.scale);
}

TEST(ImageWatermarkTest, NewWatermarkIsThreeQuartersOfTheFittingSizeCentred)
{
    LImage picture;
    MakeSolidPicture(picture, 2000, 1000, 0xFF0000FFu);
    WatermarkElement watermark(picture, 1000, 800);
    const ImageProperties record = watermark.GetProperties();
    EXPECT_FLOAT_EQ(750, record.width);
    EXPECT_FLOAT_EQ(375, record.height);
    EXPECT_FLOAT_EQ(125, record.x);
    EXPECT_FLOAT_EQ(212.5f, record.y);
    EXPECT_EQ(127, record.opacity);
    EXPECT_EQ(3115, record.alignment);
    EXPECT_EQ(1, record.watermark);

    // A watermark built from a record is placed again from the record's values.
    std::unique_ptr<Element> clone(watermark.Clone());
    const ImageProperties copy = static_cast<WatermarkElement*>(clone.get())->GetProperties();
    EXPECT_FLOAT_EQ(125, copy.x);
    EXPECT_FLOAT_EQ(750, copy.width);
    EXPECT_STREQ(L"Watermark", clone->GetDisplayName());
}

TEST(ImagePropertiesTest, CopiesShareTracedPathsAndCarryNoPicture)
{
    ImageProperties record;
    MakeSolidPicture(record.picture, 4, 4, 0xFFFF0000u);
    record.imageSupplied = 1;
    record.width = 40;
    record.height = 30;
    const LPointF corners[3] = {{0, 0}, {10, 0}, {0, 10}};
    ASSERT_TRUE(record.SetPathList(MakeTracedPath(corners, 3, 0x0000FF)));
    EXPECT_FLOAT_EQ(40, record.pathFit.right);

    ImageProperties copy = record;
    EXPECT_FALSE(copy.picture.IsValid());
    EXPECT_EQ(0, copy.imageSupplied);
    EXPECT_EQ(record.paths, copy.paths);
    EXPECT_EQ(record.pathLock, copy.pathLock);
    EXPECT_EQ(2, record.paths->references);

    // Changing one copy's paths leaves the other's intact.
    ASSERT_TRUE(copy.DetachPathList());
    EXPECT_NE(record.paths, copy.paths);
    EXPECT_EQ(1u, copy.CountPaths());
    copy.SetPathList(nullptr);
    EXPECT_EQ(0u, copy.CountPaths());
    EXPECT_EQ(1u, record.CountPaths());
    EXPECT_EQ(1, record.paths->references);

    // A refused blend mode is not taken over.
    ImageProperties refused;
    refused.blendMode = kImageRefusedBlendMode;
    copy.blendMode = 3;
    copy = refused;
    EXPECT_EQ(3, copy.blendMode);
}

TEST(ImagePropertiesTest, LastRecordHandsItsPathsToTheDeletionThread)
{
    {
        ImageProperties record;
        const LPointF corners[3] = {{0, 0}, {10, 0}, {0, 10}};
        record.SetPathList(MakeTracedPath(corners, 3, 0));
        ImageProperties copy = record;
    }
    FlushTracedPathDeletion();
    SUCCEED();
}

namespace {

// A path element that notes the thread deleting it.
class ThreadNotingPath : public LayerTestElement {
public:
    explicit ThreadNotingPath(DWORD* deleter) : m_deleter(deleter) {}
    ~ThreadNotingPath() override { *m_deleter = GetCurrentThreadId(); }

private:
    DWORD* m_deleter;
};

} // namespace

// Deleting an element waits for a busy layer render, which may wait for the lock of the image whose
// record drops the list: the last reference of a replaced list never deletes on the dropping thread.
TEST(ImagePropertiesTest, AReplacedListIsDeletedOffTheThreadThatDroppedIt)
{
    for (const bool shared : {false, true}) {
        DWORD deleter = 0;
        ImageProperties record;
        ASSERT_TRUE(record.SetPathList(new ThreadNotingPath(&deleter)));
        {
            ImageProperties copy = record;
            if (shared)
                record.SetPathList(nullptr); // the copy keeps it
        }
        if (!shared)
            record.SetPathList(nullptr);
        FlushTracedPathDeletion();
        EXPECT_NE(0u, deleter) << shared;
        EXPECT_NE(GetCurrentThreadId(), deleter) << shared;
    }
}

TEST(ImagePropertiesTest, PictureIsTakenOnlyWhenSuppliedOrWanted)
{
    ImageProperties source;
    MakeSolidPicture(source.picture, 3, 2, 0x80102030u);
    ImageProperties target;
    EXPECT_FALSE(target.TakeImageFrom(source));
    EXPECT_FALSE(target.picture.IsValid());

    source.imageSupplied = 1;
    EXPECT_TRUE(target.TakeImageFrom(source));
    EXPECT_EQ(0, source.imageSupplied);
    ASSERT_TRUE(target.picture.IsValid());
    EXPECT_EQ(kPixelFormatBGRA32, target.picture.format.format);
    EXPECT_EQ(0x80102030u, Pixel32At(target.picture, 2, 1));

    ImageProperties wanting;
    wanting.imageWanted = 1;
    EXPECT_TRUE(wanting.TakeImageFrom(source));
    EXPECT_EQ(0, wanting.imageWanted);
}
