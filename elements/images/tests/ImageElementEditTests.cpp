// What the image kinds take back from their edit tool (a plain transform, a distorted picture, the
// colorize brush's picture), the project's crop, position changes and option-panel settings, each
// with its undo step.
#include "testsupport/PixelTestSupport.h"
#include "document/history/UndoAction.h"
#include "elements/images/ImageKinds.h"
#include "elements/images/TransformTool.h"
#include "elements/images/tests/ImageTestSupport.h"

#include "testsupport/CpuScalerScope.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>

using namespace image_tests;

namespace {

const bool kGdiplusImageEdit = RegisterGdiplusSession();

EraseStroke MakeImageEraseStroke(float x, float y)
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({x, y}), false, false);
    centre.AddPoint(PathPoint::NewAt({x + 4, y}), false, false);
    return EraseStroke(centre, 2, 0, 0, 255, nullptr, nullptr, false, false);
}

// The first anchor of the first erase stroke, through the stroke's transform.
LPointF FirstStrokePoint(const ImageProperties& record)
{
    LPointF at = record.head->centreLine.First()->position;
    record.head->transform.TransformPoint(at.x, at.y);
    return at;
}

class ImageElementEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LImage picture;
        MakeCoordinatePicture(picture, 10, 5);
        m_element = std::make_unique<ImageElement>(picture);
        ImageProperties record = m_element->GetProperties();
        record.x = 10;
        record.y = 10;
        record.width = 100;
        record.height = 50;
        m_element->SetProperties(record, false, nullptr);
        m_element->SetUndoList(&m_undo);
    }
    CpuScalerScope m_scaler; // the transform tool resamples its preview
    UndoList m_undo;
    std::unique_ptr<ImageElement> m_element;
};

} // namespace

TEST_F(ImageElementEditTest, PlainTransformTakesRectangleAndRotationWithOneUndoStep)
{
    std::unique_ptr<Tool> made(m_element->CreateEditTool());
    auto* tool = dynamic_cast<TransformTool*>(made.get());
    ASSERT_NE(nullptr, tool);
    EXPECT_TRUE(tool->GetRect().Equals(LRectF{10, 10, 110, 60}));
    EXPECT_EQ(10, tool->GetImage().format.width);
    EXPECT_FALSE(m_element->ApplyEditTool(tool, true, nullptr));

    tool->SetRect(LRectF{20, 30, 220, 130});
    tool->SetRotation(30);
    EXPECT_TRUE(m_element->ApplyEditTool(tool, true, nullptr));
    ImageProperties record = m_element->GetProperties();
    EXPECT_TRUE(record.GetRect().Equals(LRectF{20, 30, 220, 130}));
    EXPECT_FLOAT_EQ(30, record.rotation);
    ASSERT_EQ(1u, m_undo.GetCount());
    wchar_t name[kUndoNameSize];
    m_undo.GetAt(0)->GetName(name);
    EXPECT_STREQ(L"Image Element Modification", name);

    m_undo.Undo();
    record = m_element->GetProperties();
    EXPECT_TRUE(record.GetRect().Equals(LRectF{10, 10, 110, 60}));
    EXPECT_FLOAT_EQ(0, record.rotation);
    m_undo.Redo();
    EXPECT_FLOAT_EQ(200, m_element->GetProperties().width);
}

// Drags a handle of the tool from one canvas point to another.
void DragHandle(TransformTool& tool, LPointF from, LPointF to)
{
    bool redraw = false, changed = false;
    tool.OnMouseDown(from.x, from.y, redraw, changed);
    tool.OnMouseMove(to.x, to.y, redraw, changed, nullptr, nullptr, nullptr);
    tool.OnMouseUp(to.x, to.y, redraw, changed);
}

TEST_F(ImageElementEditTest, DistortionReplacesThePictureMirroredByTheFlips)
{
    ImageProperties record = m_element->GetProperties();
    record.flipHorizontal = 1;
    m_element->SetProperties(record, false, nullptr);
    std::unique_ptr<TransformTool> tool(static_cast<TransformTool*>(m_element->CreateEditTool()));
    tool->SetFlips(true, false);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnCommand(kToolCommandDistort, redraw, changed));
    // Corners where they started: nothing to take.
    ASSERT_TRUE(tool->Finish());
    EXPECT_FALSE(m_element->ApplyEditTool(tool.get(), true, nullptr));

    // The top-right corner 20 to the right: a picture 120 wide over the same top-left.
    ASSERT_TRUE(tool->OnCommand(kToolCommandDistort, redraw, changed));
    DragHandle(*tool, {110, 10}, {130, 10});
    ASSERT_TRUE(tool->Finish());
    EXPECT_TRUE(m_element->ApplyEditTool(tool.get(), true, nullptr));
    record = m_element->GetProperties();
    EXPECT_TRUE(record.GetRect().Equals(LRectF{10, 10, 130, 60}));
    LImage picture;
    ASSERT_TRUE(m_element->CopyPicture(picture));
    ASSERT_EQ(120, picture.format.width);
    ASSERT_EQ(50, picture.format.height);
    // Mirrored back: the preview's left column (the picture's right, red 9 x 16) is column 119 again,
    // and beyond the slanted right edge, low down, the transparent white is at column 0.
    EXPECT_GE((Pixel32At(picture, 119, 20) >> 16) & 0xFFu, 0x80u);
    EXPECT_EQ(0x00FFFFFFu, Pixel32At(picture, 0, 45));
    EXPECT_EQ(kTransformPlain, tool->GetActiveMode());
    EXPECT_EQ(120, tool->GetImage().format.width);

    m_undo.Undo();
    ASSERT_TRUE(m_element->CopyPicture(picture));
    EXPECT_EQ(10, picture.format.width);
    EXPECT_TRUE(m_element->GetProperties().GetRect().Equals(LRectF{10, 10, 110, 60}));
}

TEST_F(ImageElementEditTest, CropCutsMovesOrLeavesThePicture)
{
    struct Case {
        const char* name;
        float rotation;
        LRectF crop;
        LRectF rect;    // afterwards
        int32_t pixels; // width of the picture afterwards
        uint32_t topLeft;
    };
    const Case cases[] = {
            // 100 units show 10 pixels: the crop from 20 cuts one pixel column off.
            {"cut on the left", 0, {20, 0, 60, 100}, {0, 10, 40, 60}, 4, 0xFF100007u},
            {"cut on the right", 0, {0, 0, 70, 100}, {10, 10, 70, 60}, 6, 0xFF000007u},
            {"left 1 unit wide", 0, {109, 0, 300, 300}, {-99, 10, 1, 60}, 10, 0xFF000007u},
            {"outside", 0, {500, 500, 600, 600}, {-490, -490, -390, -440}, 10, 0xFF000007u},
    };
    for (const Case& c : cases) {
        SetUp();
        m_element->AddEraseStroke(MakeImageEraseStroke(30, 30), false, nullptr);
        UndoActionGroup group(L"Crop");
        m_element->MoveBy(c.crop.left, c.crop.top, c.crop.right, c.crop.bottom, &group);
        const ImageProperties record = m_element->GetProperties();
        EXPECT_TRUE(record.GetRect().Equals(c.rect))
                << c.name << ": " << record.x << "," << record.y << " " << record.width << "x" << record.height;
        LImage picture;
        ASSERT_TRUE(m_element->CopyPicture(picture));
        EXPECT_EQ(c.pixels, picture.format.width) << c.name;
        EXPECT_EQ(c.topLeft, Pixel32At(picture, 0, 0)) << c.name;
        const LPointF stroke = FirstStrokePoint(record);
        EXPECT_FLOAT_EQ(30 - c.crop.left, stroke.x) << c.name;

        // Undo brings the picture back with the geometry.
        group.Undo();
        ASSERT_TRUE(m_element->CopyPicture(picture));
        EXPECT_EQ(10, picture.format.width) << c.name;
        EXPECT_TRUE(m_element->GetProperties().GetRect().Equals(LRectF{10, 10, 110, 60})) << c.name;
    }
}

TEST_F(ImageElementEditTest, RotatedCropBakesRotationAndFlipsIntoThePixels)
{
    LImage picture;
    MakeCoordinatePicture(picture, 40, 20);
    ImageElement element(picture);
    ImageProperties record = element.GetProperties();
    record.rotation = 90;
    record.flipHorizontal = 1;
    element.SetProperties(record, false, nullptr);
    // Turned about its centre (20, 10), the 40 by 20 picture covers (10, -10) to (30, 30).
    element.MoveBy(0, 0, 100, 100, nullptr);
    record = element.GetProperties();
    EXPECT_FLOAT_EQ(0, record.rotation);
    EXPECT_EQ(0, record.flipHorizontal);
    EXPECT_NEAR(10, record.x, 1e-3);
    EXPECT_NEAR(0, record.y, 1e-3);
    EXPECT_NEAR(20, record.width, 1e-3);
    EXPECT_NEAR(30, record.height, 1e-3);
    ASSERT_TRUE(element.CopyPicture(picture));
    EXPECT_EQ(20, picture.format.width);
    EXPECT_EQ(30, picture.format.height);
    // Mirrored, then turned a quarter clockwise: the new top-left pixel is the turned picture's row 10,
    // which comes from the mirrored column 10, the source column 29 of the bottom row 19.
    EXPECT_EQ(0xFF000007u | (29u * 16 & 0xFF) << 16 | (19u * 16 & 0xFF) << 8, Pixel32At(picture, 0, 0));
}

TEST_F(ImageElementEditTest, PositionScaleAndSettingsFollowTheRecord)
{
    m_element->AddEraseStroke(MakeImageEraseStroke(30, 30), false, nullptr);
    m_element->SetPosition(50, 60, false, false);
    ImageProperties record = m_element->GetProperties();
    EXPECT_FLOAT_EQ(50, record.x);
    EXPECT_FLOAT_EQ(70, FirstStrokePoint(record).x);
    m_element->SetPosition(5, 5, true, false);
    EXPECT_FLOAT_EQ(55, m_element->GetProperties().x);
    m_element->ScaleBy(2, 3, false);
    record = m_element->GetProperties();
    EXPECT_FLOAT_EQ(110, record.x);
    EXPECT_FLOAT_EQ(195, record.y);
    EXPECT_FLOAT_EQ(200, record.width);
    EXPECT_FLOAT_EQ(150, record.height);

    ImageProperties style = record;
    style.vectorised = 1;
    style.flipVertical = 1;
    style.vectorDetail = 80;
    m_element->ApplyStyleFrom(style, true, nullptr);
    record = m_element->GetProperties();
    EXPECT_EQ(1, record.vectorised);
    EXPECT_EQ(1, record.flipVertical);
    EXPECT_TRUE(m_element->IsVectorizedImage());
    EXPECT_FALSE(m_element->HoldsRasterPicture());
    m_undo.Undo();
    record = m_element->GetProperties();
    EXPECT_EQ(0, record.vectorised);
    EXPECT_EQ(0, record.flipVertical);
    EXPECT_EQ(50, record.vectorDetail);
    EXPECT_TRUE(m_element->HoldsRasterPicture());

    // A sketch image keeps drawing as a sketch whatever the panel's sketch flag says.
    LImage picture;
    MakeSolidPicture(picture, 2, 2, 0xFFFFFFFFu);
    SketchImageElement sketch(picture);
    ImageProperties off = sketch.GetProperties();
    off.sketchEffect = 1;
    sketch.ApplyStyleFrom(off, false, nullptr);
    EXPECT_EQ(0, sketch.GetProperties().sketchEffect);
}

TEST_F(ImageElementEditTest, EffectsImageTakesThePaintedPictureAndErasesIntoIt)
{
    LImage picture;
    MakeSolidPicture(picture, 20, 10, 0xFFFFFFFFu);
    EffectsImageElement effects(picture);
    effects.SetUndoList(&m_undo);
    EXPECT_EQ(8, effects.GetBlendMode());
    EXPECT_STREQ(L"Effects Image", effects.GetDisplayName());

    // Erasing paints transparency into the picture and keeps no stroke.
    effects.AddEraseStroke(MakeImageEraseStroke(4, 5), true, nullptr);
    EXPECT_FALSE(effects.HasEraseStrokes());
    ASSERT_TRUE(effects.CopyPicture(picture));
    EXPECT_EQ(0u, Pixel32At(picture, 6, 5) >> 24);
    EXPECT_EQ(0xFFFFFFFFu, Pixel32At(picture, 15, 5));
    m_undo.Undo();
    ASSERT_TRUE(effects.CopyPicture(picture));
    EXPECT_EQ(0xFFFFFFFFu, Pixel32At(picture, 6, 5));
    // Without a picture there is nothing to erase: nothing is recorded.
    LImage none;
    EffectsImageElement empty(none);
    UndoActionGroup group(L"Erase content");
    empty.AddEraseStroke(MakeImageEraseStroke(4, 5), true, &group);
    EXPECT_EQ(group.head, nullptr);

    // The colorize brush's picture becomes the element's; undo brings the earlier one back.
    std::unique_ptr<TransformTool> tool(static_cast<TransformTool*>(effects.CreateEditTool()));
    tool->GetImage().Fill(0xFF00FF00u);
    EXPECT_TRUE(effects.ApplyEditTool(tool.get(), true, nullptr));
    ASSERT_TRUE(effects.CopyPicture(picture));
    EXPECT_EQ(0xFF00FF00u, Pixel32At(picture, 3, 3));
    m_undo.Undo();
    ASSERT_TRUE(effects.CopyPicture(picture));
    EXPECT_EQ(0xFFFFFFFFu, Pixel32At(picture, 3, 3));
}

// The tool the canvas keeps current follows its picture when the element changed under it (an undo of
// a distortion, say): rectangle, rotation, flips and the picture itself from a tool just made from the
// element; a tool in a distortion mode keeps its own. A picture that has not arrived reads as loading.
TEST_F(ImageElementEditTest, AToolTakesThePictureAndRectangleOfAFreshToolOutsideADistortion)
{
    std::unique_ptr<TransformTool> shown(static_cast<TransformTool*>(m_element->CreateEditTool()));
    bool redraw = false, changed = false;
    ASSERT_TRUE(shown->OnCommand(kToolCommandPerspective, redraw, changed));
    DragHandle(*shown, {60, 10}, {70, 10}); // the top edge 10 narrower on each side
    ASSERT_TRUE(shown->Finish());
    ASSERT_TRUE(m_element->ApplyEditTool(shown.get(), true, nullptr));
    ASSERT_EQ(100, shown->GetImage().format.width);
    ASSERT_TRUE(shown->OnCommand(kToolCommandSkew, redraw, changed));
    m_undo.Undo();

    std::unique_ptr<Tool> fresh(m_element->CreateEditTool());
    EXPECT_FALSE(shown->FollowElementTool(*fresh));
    EXPECT_EQ(100, shown->GetImage().format.width);
    shown->Cancel();
    ImageProperties record = m_element->GetProperties();
    record.rotation = 15;
    m_element->SetProperties(record, false, nullptr);
    fresh.reset(m_element->CreateEditTool());
    ASSERT_TRUE(shown->FollowElementTool(*fresh));
    EXPECT_TRUE(shown->GetRect().Equals(LRectF{10, 10, 110, 60}));
    EXPECT_TRUE(shown->GetBounds().Equals(fresh->GetBounds()));
    EXPECT_FLOAT_EQ(15, shown->GetRotation());
    EXPECT_EQ(10, shown->GetImage().format.width);
    EXPECT_EQ(Pixel32At(shown->GetImage(), 3, 2), 0xFF302007u);

    EXPECT_FALSE(m_element->IsImageLoading());
    LImage none;
    ImageElement arriving(none);
    EXPECT_TRUE(arriving.IsImageLoading());
}

// A box dragged on the canvas (or set to an exact size) is the picture's new rectangle.
TEST_F(ImageElementEditTest, TheToolsBoxIsThePicturesRectangle)
{
    std::unique_ptr<Tool> tool(m_element->CreateEditTool());
    tool->SetBounds(LRectF{40, 30, 140, 80}, false);
    ASSERT_TRUE(m_element->ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_TRUE(m_element->GetProperties().GetRect().Equals(LRectF{40, 30, 140, 80}));
    EXPECT_EQ(1u, m_undo.GetCount());
}

// A picture read without alpha (24-bit, as a plain PNG or JPEG opens) skews like any other: the preview
// and the result are 32-bit, the corners the shear uncovers transparent, and the undo step gives the
// picture back as it was.
TEST_F(ImageElementEditTest, ASkewOfA24BitPictureLandsWithTransparentCorners)
{
    LImage flat;
    flat.Create(kPixelFormatBGR24, 100, 50);
    ASSERT_TRUE(flat.IsValid());
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            uint8_t* pixel = flat.GetPixels() + y * flat.rowStride0 + x * 3;
            pixel[0] = 200; // blue
            pixel[1] = 60;
            pixel[2] = 30;
        }
    ImageElement element(flat);
    ImageProperties record = element.GetProperties();
    record.x = 10;
    record.y = 10;
    record.width = 100;
    record.height = 50;
    element.SetProperties(record, false, nullptr);
    element.SetUndoList(&m_undo);
    LImage before;
    ASSERT_TRUE(element.CopyPicture(before));
    std::unique_ptr<TransformTool> tool(static_cast<TransformTool*>(element.CreateEditTool()));
    ASSERT_EQ(kPixelFormatBGR24, tool->GetImage().format.format);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnCommand(kToolCommandSkew, redraw, changed));
    DragHandle(*tool, {60, 10}, {80, 10}); // the top edge 20 to the right

    LImage shown;
    LPointF origin{};
    ASSERT_TRUE(tool->RenderTransformed(false, shown, origin));
    EXPECT_EQ(120, shown.format.width);

    ASSERT_TRUE(tool->Finish());
    ASSERT_TRUE(element.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_TRUE(element.GetProperties().GetRect().Equals(LRectF{10, 10, 130, 60}));
    LImage picture;
    ASSERT_TRUE(element.CopyPicture(picture));
    ASSERT_EQ(kPixelFormatBGRA32, picture.format.format);
    ASSERT_EQ(120, picture.format.width);
    EXPECT_EQ(0u, Pixel32At(picture, 0, 0));            // left of the top row, uncovered
    EXPECT_EQ(0xFF1E3CC8u, Pixel32At(picture, 119, 0)); // the top row's last pixel, moved right
    EXPECT_EQ(0xFF1E3CC8u, Pixel32At(picture, 1, 49));  // the bottom row stays
    EXPECT_EQ(0u, Pixel32At(picture, 119, 49));         // right of the bottom row, uncovered
    EXPECT_EQ(kTransformPlain, tool->GetActiveMode());

    m_undo.Undo();
    ASSERT_TRUE(element.CopyPicture(picture));
    EXPECT_EQ(before.format.format, picture.format.format);
    EXPECT_EQ(100, picture.format.width);
    EXPECT_TRUE(element.GetProperties().GetRect().Equals(LRectF{10, 10, 110, 60}));
}
