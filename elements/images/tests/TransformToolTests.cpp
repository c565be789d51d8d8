// The image transform tool's skew, perspective and distortion: handles, drags, the preview and what
// finishing leaves for the element.
#include "elements/images/ImageKinds.h"
#include "elements/images/TransformTool.h"
#include "elements/images/tests/ImageTestSupport.h"
#include "graphics/LGraphics.h"
#include "testsupport/PixelTestSupport.h"
#include "testsupport/CpuScalerScope.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>

using namespace image_tests;

namespace {

const bool kGdiplusTransformTool = RegisterGdiplusSession();

// A 10 x 5 picture shown at (10, 10) - (110, 60), and its tool.
class TransformToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LImage picture;
        MakeCoordinatePicture(picture, 10, 5);
        element = std::make_unique<ImageElement>(picture);
        ImageProperties record = element->GetProperties();
        record.x = 10;
        record.y = 10;
        record.width = 100;
        record.height = 50;
        element->SetProperties(record, false, nullptr);
        tool.reset(static_cast<TransformTool*>(element->CreateEditTool()));
    }
    void Command(int code)
    {
        bool redraw = false, changed = false;
        ASSERT_TRUE(tool->OnCommand(code, redraw, changed));
    }
    void Drag(LPointF from, LPointF to)
    {
        bool redraw = false, changed = false;
        tool->OnMouseDown(from.x, from.y, redraw, changed);
        tool->OnMouseMove(to.x, to.y, redraw, changed, nullptr, nullptr, nullptr);
        tool->OnMouseUp(to.x, to.y, redraw, changed);
    }

    CpuScalerScope scaler; // the tool resamples its preview
    std::unique_ptr<ImageElement> element;
    std::unique_ptr<TransformTool> tool;
};

} // namespace

TEST_F(TransformToolTest, ASecondSkewDragContinuesTheShiftOfItsSide)
{
    EXPECT_EQ(kTransformPlain, tool->GetActiveMode());
    Command(kToolCommandSkew);
    EXPECT_EQ(kTransformSkew, tool->GetActiveMode());
    EXPECT_EQ(kTransformSideTop, tool->HitTransformHandle(60, 10));
    EXPECT_EQ(kTransformSideLeft, tool->HitTransformHandle(10, 35));
    Drag({60, 10}, {70, 10});
    LPointF shear{}, origin{};
    ASSERT_TRUE(tool->GetSkew(shear, origin));
    EXPECT_FLOAT_EQ(10, shear.x);
    // The top handle now sits 10 to the right; dragging it 5 further makes 15.
    EXPECT_EQ(kTransformSideTop, tool->HitTransformHandle(70, 10));
    Drag({70, 10}, {75, 10});
    ASSERT_TRUE(tool->GetSkew(shear, origin));
    EXPECT_FLOAT_EQ(15, shear.x);
    EXPECT_FLOAT_EQ(0, origin.x);
    // The preview as the element gets it: 15 wider.
    LImage out;
    ASSERT_TRUE(tool->RenderTransformed(true, out, origin));
    EXPECT_EQ(115, out.format.width);
    EXPECT_EQ(50, out.format.height);
}

TEST_F(TransformToolTest, PerspectiveHasNoSideHandlesAndFinishingADistortBoxesTheCorners)
{
    Command(kToolCommandPerspective);
    EXPECT_EQ(kTransformInside, tool->HitTransformHandle(10, 35)); // no left handle
    EXPECT_EQ(kTransformInside, tool->HitTransformHandle(110, 35));
    EXPECT_EQ(kTransformSideBottom, tool->HitTransformHandle(60, 60));
    tool->Cancel();
    EXPECT_EQ(kTransformPlain, tool->GetActiveMode());

    Command(kToolCommandDistort);
    EXPECT_EQ(3, tool->HitTransformHandle(110, 60));
    Drag({110, 60}, {130, 80});
    ASSERT_TRUE(tool->Finish());
    EXPECT_EQ(kTransformDistort, tool->GetActiveMode()); // pending for the element
    const LRectF box = tool->GetBounds();
    EXPECT_FLOAT_EQ(10, box.left);
    EXPECT_FLOAT_EQ(10, box.top);
    EXPECT_FLOAT_EQ(130, box.right);
    EXPECT_FLOAT_EQ(80, box.bottom);
    LPointF corners[4];
    EXPECT_TRUE(tool->GetDistortCorners(corners));
    EXPECT_FLOAT_EQ(120, corners[2].x);
    EXPECT_EQ(kTransformPlain, tool->GetActiveMode());

    // A corner dragged back where it started reports no change.
    Command(kToolCommandDistort);
    Drag({10, 10}, {30, 30});
    Drag({30, 30}, {10, 10});
    EXPECT_FALSE(tool->GetDistortCorners(corners));
}

TEST_F(TransformToolTest, FlipsRebuildThePreviewOnlyWhileATransformationIsOn)
{
    Command(kToolCommandFlipHorizontal);
    EXPECT_TRUE(tool->flipHorizontal);
    // Inactive: no preview; the source stands in.
    EXPECT_EQ(&tool->GetImage(), &tool->GetTransformSource());
    Command(kToolCommandSkew);
    LImage& preview = tool->GetTransformSource();
    ASSERT_NE(&tool->GetImage(), &preview);
    EXPECT_EQ(100, preview.format.width);
    // Mirrored: the left column shows the picture's right one (red 9 x 16).
    EXPECT_GE((Pixel32At(preview, 0, 20) >> 16) & 0xFFu, 0x80u);
    Command(kToolCommandFlipHorizontal);
    EXPECT_LE((Pixel32At(tool->GetTransformSource(), 0, 20) >> 16) & 0xFFu, 0x10u);
    // Any other command is not the tool's.
    bool redraw = true, changed = true;
    EXPECT_FALSE(tool->OnCommand(12, redraw, changed));
}

TEST_F(TransformToolTest, ASkewBeingDraggedKeepsItsCornersAtAnyScaleAndPaintsTheShearedPicture)
{
    Command(kToolCommandSkew);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnMouseDown(60, 10, redraw, changed));
    ASSERT_TRUE(tool->OnMouseMove(90, 10, redraw, changed, nullptr, nullptr, nullptr));
    // The canvas gives the tool its scale before every paint: the top edge stays 30 to the right.
    tool->SetScale(0.5f);
    EXPECT_FLOAT_EQ(40, tool->cornerX[0]);
    EXPECT_FLOAT_EQ(140, tool->cornerX[1]);
    EXPECT_FLOAT_EQ(110, tool->cornerX[2]);
    EXPECT_FLOAT_EQ(10, tool->cornerX[3]);
    EXPECT_EQ(kTransformSideTop, tool->HitTransformHandle(90, 10));

    // Painted: the top rows reach past the picture's right edge (110), the bottom rows do not.
    tool->SetScale(1.0f);
    DibCanvas dib(200, 100);
    LGraphics graphics;
    dib.Attach(graphics);
    tool->PaintFrame(graphics);
    graphics.ReleaseGdip();
    const auto white = [&](int x, int y) { return dib.Pixel(x, y) == 0xFFFFFFu; };
    EXPECT_FALSE(white(130, 14));
    EXPECT_TRUE(white(25, 14));
    EXPECT_FALSE(white(20, 56));
    EXPECT_TRUE(white(125, 56));
    tool->OnMouseUp(90, 10, redraw, changed);
}
