// The kinds built on the image element: their identities and clones, the frame's built-in pictures,
// and the sketch image, which draws as a sketch whatever its record's sketch flag says.
#include "testsupport/PixelTestSupport.h"
#include "document/project/BannerLayout.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "elements/images/ImageElementKinds.h"
#include "elements/images/ImageKinds.h"
#include "elements/images/tests/ImageTestSupport.h"
#include "targets/raster/RasterTarget.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <memory>

using namespace image_tests;

namespace {

const bool kGdiplusImageKinds = RegisterGdiplusSession();
const bool kCodecsImageKinds = RegisterImageCodecsSession();

} // namespace

TEST(ImageKindsTest, ClonesKeepTheKindAndItsFixedSettings)
{
    struct Case {
        ElementTypeId id;
        const wchar_t* key;
        const wchar_t* name;
    };
    const Case cases[] = {
            {ElementTypeId::Image, L"image", L"Image"},
            {ElementTypeId::Frame, L"frame", L"Frame Element"},
            {ElementTypeId::Watermark, L"watermark", L"Watermark"},
            {ElementTypeId::SketchImage, L"sketchimage", L"Sketch Image"},
            {ElementTypeId::EffectsImage, L"colorizebrush", L"Effects Image"},
    };
    for (const Case& c : cases) {
        LImage picture;
        MakeCoordinatePicture(picture, 3, 2);
        std::unique_ptr<ImageElement> element;
        switch (c.id) {
        case ElementTypeId::Frame:
            element = std::make_unique<FrameElement>(picture);
            break;
        case ElementTypeId::Watermark:
            element = std::make_unique<WatermarkElement>(picture, 30, 20);
            break;
        case ElementTypeId::SketchImage:
            element = std::make_unique<SketchImageElement>(picture);
            break;
        case ElementTypeId::EffectsImage:
            element = std::make_unique<EffectsImageElement>(picture);
            break;
        default:
            element = std::make_unique<ImageElement>(picture);
        }
        std::unique_ptr<Element> clone(element->Clone());
        ASSERT_TRUE(clone);
        EXPECT_EQ(c.id, clone->GetTypeId());
        EXPECT_STREQ(c.key, clone->GetTypeKey());
        EXPECT_STREQ(c.name, clone->GetDisplayName());
        EXPECT_FALSE(clone->IsPlain());
        const ImageProperties record = static_cast<ImageElement&>(*clone).GetProperties();
        EXPECT_EQ(c.id == ElementTypeId::Frame, record.framePicture != 0);
        EXPECT_EQ(c.id == ElementTypeId::Watermark, record.watermark != 0);
        EXPECT_EQ(c.id == ElementTypeId::SketchImage, record.sketchLock != 0);
        EXPECT_EQ(c.id == ElementTypeId::EffectsImage, record.effectsImage != 0);
        // The clone has a picture of its own.
        LImage copy;
        ASSERT_TRUE(static_cast<ImageElement&>(*clone).CopyPicture(copy));
        EXPECT_EQ(Pixel32At(copy, 2, 1), 0xFF201007u);
    }
}

TEST(ImageKindsTest, FrameShowsItsBuiltInPictures)
{
    std::unique_ptr<FrameElement> frame(MakeCanvasFrame(1000, 800));
    ASSERT_TRUE(frame);
    ImageProperties record = frame->GetProperties();
    EXPECT_FLOAT_EQ(1000, record.width);
    EXPECT_FLOAT_EQ(800, record.height);
    EXPECT_EQ(0, record.framePictureIndex);
    LImage picture;
    ASSERT_TRUE(frame->CopyPicture(picture));
    EXPECT_EQ(719, picture.format.width);
    EXPECT_EQ(867, picture.format.height);
    // The opening in the middle is clear, the border is not.
    EXPECT_EQ(0u, Pixel32At(picture, 360, 430) >> 24);
    EXPECT_EQ(255u, Pixel32At(picture, 20, 430) >> 24);

    // The panel's other frame picture, and its undo.
    UndoList undo;
    frame->SetUndoList(&undo);
    ImageProperties style = record;
    style.framePictureIndex = 1;
    frame->ApplyStyleFrom(style, true, nullptr);
    ASSERT_TRUE(frame->CopyPicture(picture));
    EXPECT_EQ(718, picture.format.width);
    EXPECT_EQ(866, picture.format.height);
    undo.Undo();
    ASSERT_TRUE(frame->CopyPicture(picture));
    EXPECT_EQ(719, picture.format.width);
    EXPECT_EQ(0, frame->GetProperties().framePictureIndex);
}

TEST(ImageKindsTest, SketchImageAlwaysDrawsAndKeepsItsSketch)
{
    LImage picture;
    MakeCoordinatePicture(picture, 16, 16);
    SketchImageElement sketch(picture);
    EXPECT_EQ(0, sketch.GetProperties().sketchEffect);
    RasterTarget target(16, 16);
    target.SetElementTile(false);
    int status = -1;
    EXPECT_EQ(0, sketch.DrawVector(&status, nullptr, &target));
    ASSERT_TRUE(sketch.GetImage().IsValid());
    EXPECT_EQ(16, sketch.GetImage().format.width);
    // What was drawn is the sketch, not the picture.
    EXPECT_EQ(Pixel32At(sketch.GetImage(), 8, 8), Pixel32At(*target.GetImage(), 8, 8));
    EXPECT_NE(0xFF808007u, Pixel32At(*target.GetImage(), 8, 8));

    // A new strength makes the sketch again.
    ImageProperties style = sketch.GetProperties();
    style.sketchStrength = 40;
    sketch.ApplyStyleFrom(style, false, nullptr);
    EXPECT_FALSE(sketch.GetImage().IsValid());

    // A plain image without the sketch flag keeps no sketch.
    LImage other;
    MakeCoordinatePicture(other, 16, 16);
    ImageElement plain(other);
    EXPECT_EQ(0, plain.DrawVector(&status, nullptr, &target));
    EXPECT_FALSE(plain.GetImage().IsValid());
}

// A design fitted to a new size: a frame takes the new canvas size, and a watermark is scaled and
// aligned again on it; a watermark already made for that canvas keeps its place.
TEST(ImageKindsTest, FramesAndWatermarksTakeAFittedDesignsNewCanvas)
{
    InstallImageElementKinds();
    ProjectDocument document{L"d.qvl"};
    auto* project = new Project(L"P", 600, 300, 72, 0xFF000000u, true);
    document.AddProject(project);
    // Each element takes its picture over.
    LImage pictures[3];
    for (LImage& picture : pictures)
        MakeSolidPicture(picture, 40, 20, 0xFF336699u);
    auto* frame = new FrameElement(pictures[0]);
    auto* watermark = new WatermarkElement(pictures[1], 1000, 500); // 750 x 375, centred
    auto* fitted = new WatermarkElement(pictures[2], 600, 300);
    fitted->SetPosition(5, 6, false, false);
    for (Element* element :
         {static_cast<Element*>(frame), static_cast<Element*>(watermark), static_cast<Element*>(fitted)})
        project->layers->AppendElement(element);

    BannerLayout layout;
    layout.width = 600;
    layout.height = 300;
    document.FitToSize(layout, 0, 0, 1000, 500);

    const ImageProperties framed = frame->GetProperties();
    EXPECT_EQ(600.0f, framed.width);
    EXPECT_EQ(300.0f, framed.height);
    const ImageProperties moved = watermark->GetProperties();
    EXPECT_EQ(600, moved.canvasWidth);
    EXPECT_EQ(300, moved.canvasHeight);
    EXPECT_FLOAT_EQ(450.0f, moved.width); // 75 percent of the largest size that fits
    EXPECT_FLOAT_EQ(225.0f, moved.height);
    EXPECT_FLOAT_EQ(75.0f, moved.x);
    EXPECT_FLOAT_EQ(37.5f, moved.y);
    EXPECT_FLOAT_EQ(5.0f, fitted->GetProperties().x);
    EXPECT_FLOAT_EQ(6.0f, fitted->GetProperties().y);
}
