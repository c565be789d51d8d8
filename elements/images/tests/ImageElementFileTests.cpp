// The image kinds' records in project files: every kind written and read back with its picture,
// rounded geometry, settings, erase strokes and traced paths; blend modes behind the feature flag;
// pictures that do not decode, are too large or are cut short.
#include "testsupport/PixelTestSupport.h"
#include "document/bases/ElementFactory.h"
#include "elements/images/ImageElementKinds.h"
#include "elements/images/ImageKinds.h"
#include "elements/images/tests/ImageTestSupport.h"
#include "elements/tests/ElementStreams.h"
#include "foundation/settings/BlendModeFeature.h"
#include "foundation/streams/ChunkFormat.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace element_streams;
using namespace image_tests;

namespace {

const bool kGdiplusImageFile = RegisterGdiplusSession();
const bool kCodecsImageFile = RegisterImageCodecsSession();

class ImageElementFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallImageElementKinds(); }
    void SetUp() override { m_previousFlag = SetFeatureFuwdForTesting(1); }
    void TearDown() override { SetFeatureFuwdForTesting(m_previousFlag); }

    // A record of every stored value, with a picture of 5 by 3 pixels and one traced triangle.
    static ImageProperties MakeRecord()
    {
        ImageProperties record;
        MakeCoordinatePicture(record.picture, 5, 3);
        record.imageSupplied = 1;
        record.blendMode = 5;
        record.x = 10.4f;
        record.y = 20.6f;
        record.width = 30.2f;
        record.height = 40.5f;
        record.rotation = 12.5f;
        record.flipHorizontal = 1;
        record.vectorised = 1;
        record.vectorDetail = 70;
        record.sketchStrength = -20;
        record.framePictureIndex = 1;
        EditablePath centre(100, 100);
        centre.AddPoint(PathPoint::NewAt({1, 2}), false, false);
        centre.AddPoint(PathPoint::NewAt({8, 9}), false, false);
        record.AddStroke(EraseStroke(centre, 4, 0, 0, 255, nullptr, nullptr, false, false));
        const LPointF corners[3] = {{0, 0}, {10, 0}, {0, 10}};
        record.SetPathList(MakeTracedPath(corners, 3, 0x00FF00));
        record.pathFit = LRectF{0, 0, 30, 40};
        return record;
    }

    int m_previousFlag = -1;
};

// The values that survive a round trip.
void ExpectSameStoredValues(ImageElement& expected, ImageElement& actual)
{
    const ImageProperties a = expected.GetProperties();
    const ImageProperties b = actual.GetProperties();
    EXPECT_EQ(a.blendMode, b.blendMode);
    EXPECT_FLOAT_EQ(std::round(a.x), b.x);
    EXPECT_FLOAT_EQ(std::round(a.y), b.y);
    EXPECT_FLOAT_EQ(std::round(a.width), b.width);
    EXPECT_FLOAT_EQ(std::round(a.height), b.height);
    EXPECT_FLOAT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.flipHorizontal, b.flipHorizontal);
    EXPECT_EQ(a.flipVertical, b.flipVertical);
    EXPECT_EQ(a.vectorised, b.vectorised);
    EXPECT_EQ(a.vectorDetail, b.vectorDetail);
    EXPECT_EQ(a.sketchEffect, b.sketchEffect);
    EXPECT_EQ(a.sketchStrength, b.sketchStrength);
    EXPECT_EQ(a.framePicture, b.framePicture);
    EXPECT_EQ(a.framePictureIndex, b.framePictureIndex);
    EXPECT_EQ(a.effectsImage, b.effectsImage);
    EXPECT_EQ(a.watermark, b.watermark);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.alignment, b.alignment);
    EXPECT_FLOAT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.GetCount(), b.GetCount());
    EXPECT_TRUE(a.pathFit.Equals(b.pathFit));
    ASSERT_EQ(a.CountPaths(), b.CountPaths());
    for (Element *p = a.paths->head, *q = b.paths->head; p && q; p = p->next, q = q->next) {
        const auto pa = static_cast<VectorizationPathElement*>(p)->GetProperties();
        const auto pb = static_cast<VectorizationPathElement*>(q)->GetProperties();
        EXPECT_EQ(pa.colour, pb.colour);
        ASSERT_EQ(pa.points.GetPointCount(), pb.points.GetPointCount());
        for (PathPoint *m = pa.points.First(), *n = pb.points.First(); m && n; m = m->Next(), n = n->Next())
            EXPECT_TRUE(m->position.x == n->position.x && m->position.y == n->position.y);
        EXPECT_EQ(pa.outline.PointCount(), pb.outline.PointCount());
    }
    LImage pa, pb;
    ASSERT_TRUE(expected.CopyPicture(pa));
    ASSERT_TRUE(actual.CopyPicture(pb));
    ASSERT_TRUE(LImage::SameSize(pa, pb));
    for (int32_t y = 0; y < pa.format.height; ++y)
        for (int32_t x = 0; x < pa.format.width; ++x)
            EXPECT_EQ(Pixel32At(pa, x, y), Pixel32At(pb, x, y)) << x << "," << y;
}

} // namespace

TEST_F(ImageElementFileTest, EveryKindKeepsItsRecordThroughAFile)
{
    const wchar_t* keys[] = {L"image", L"frame", L"watermark", L"sketchimage", L"colorizebrush"};
    const ElementTypeId ids[] = {ElementTypeId::Image, ElementTypeId::Frame, ElementTypeId::Watermark,
                                 ElementTypeId::SketchImage, ElementTypeId::EffectsImage};
    for (size_t i = 0; i < 5; ++i) {
        std::unique_ptr<Element> made(CreateElementFromTypeKey(keys[i]));
        ASSERT_TRUE(made) << i;
        EXPECT_EQ(ids[i], made->GetTypeId());
        auto& element = static_cast<ImageElement&>(*made);
        ImageProperties record = MakeRecord();
        if (ids[i] == ElementTypeId::Watermark) {
            // Reading applies the scale to the size read before it: a stored scale agrees with the size.
            record.watermark = 1;
            record.canvasWidth = 200;
            record.canvasHeight = 100;
            record.x = 10;
            record.y = 20;
            record.width = 40;
            record.height = 20;
            record.opacity = 99;
            record.manualPositioning = 1;
            record.alignment = kAlignManual;
            record.scale = 20.0f;
        }
        record.framePicture = ids[i] == ElementTypeId::Frame ? 1 : 0;
        record.effectsImage = ids[i] == ElementTypeId::EffectsImage ? 1 : 0;
        element.ApplyPropertiesWithUndo(record, false, nullptr);

        int saved = -1;
        const std::string stream = SaveElement(element, &saved);
        ASSERT_EQ(0, saved) << i;
        std::unique_ptr<Element> read(CreateElementFromTypeKey(keys[i]));
        ASSERT_EQ(0, LoadElement(*read, stream)) << i;
        ExpectSameStoredValues(element, static_cast<ImageElement&>(*read));
    }
}

TEST_F(ImageElementFileTest, BlendModeNeedsTheFeatureFlag)
{
    ImageElement element{ImageProperties()};
    ImageProperties record = MakeRecord();
    record.blendMode = 3;
    element.ApplyPropertiesWithUndo(record, false, nullptr);
    const std::string stream = SaveElement(element);

    SetFeatureFuwdForTesting(0);
    ImageElement off{ImageProperties()};
    ASSERT_EQ(0, LoadElement(off, stream));
    EXPECT_EQ(0, off.GetBlendMode());
    SetFeatureFuwdForTesting(1);
    ImageElement on{ImageProperties()};
    ASSERT_EQ(0, LoadElement(on, stream));
    EXPECT_EQ(3, on.GetBlendMode());

    EXPECT_FALSE(on.SetBlendMode(kImageRefusedBlendMode, false, nullptr));
    EXPECT_EQ(3, on.GetBlendMode());
}

TEST_F(ImageElementFileTest, PicturesThatCannotBeTakenFailTheLoad)
{
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
    const std::string ihdr = std::string("\0\0\0\x0dIHDR", 8);
    struct Case {
        const char* name;
        std::string values;
    };
    const Case cases[] = {
            {"no picture", Int(1010, 3) + Int(1000, 4)},
            {"not a PNG", Chunk(2022, kChunkBytes, "GIF89a and more bytes than a header")},
            {"PNG cut after its header", Chunk(2022, kChunkBytes, png + ihdr + std::string("\0\0\0\x04\0\0\0\x04", 8))},
            // 20000 by 20000 pixels is above the limit: refused before anything is decoded.
            {"too many pixels",
             Chunk(2022, kChunkBytes,
                   png + ihdr + std::string("\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0", 13) + std::string(64, '\0'))},
    };
    for (const Case& c : cases) {
        ImageElement element{ImageProperties()};
        EXPECT_EQ(2, LoadElement(element, ElementStream(c.values))) << c.name;
        LImage none;
        EXPECT_FALSE(element.CopyPicture(none)) << c.name;
    }
}

TEST_F(ImageElementFileTest, CutFilesGiveDoneOrFailed)
{
    ImageElement element{ImageProperties()};
    ImageProperties record = MakeRecord();
    element.ApplyPropertiesWithUndo(record, false, nullptr);
    const std::string stream = SaveElement(element);
    for (size_t cut = 20; cut < stream.size(); cut += 7) {
        ImageElement read{ImageProperties()};
        const int result = LoadElement(read, stream.substr(0, cut));
        EXPECT_TRUE(result == -1 || result == 0 || result == 2) << cut << " gave " << result;
    }
}

TEST_F(ImageElementFileTest, FactoryRowsLeaveTheFilledPathKeyAlone)
{
    const ElementMaker before = FindElementMaker(kSimplePathTypeKey);
    InstallImageElementKinds();
    EXPECT_EQ(before, FindElementMaker(kSimplePathTypeKey));
    for (const wchar_t* key : {L"image", L"frame", L"watermark", L"sketchimage", L"colorizebrush"})
        EXPECT_NE(nullptr, FindElementMaker(key));
}
