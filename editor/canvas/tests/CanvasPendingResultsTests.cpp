// The results that wait after a stroke: a colourise stroke goes into the colourise tool's picture at the
// next wheel turn, stroke or leaving the window (notification 157), and a selection-brush result holds
// the wheel until it settles; the stroke pixels blend into the picture under each pixel's centre.
#include "editor/canvas/StrokeBlend.h"
#include "editor/canvas/tests/CanvasInputFixture.h"

#include "elements/RectangleElement.h"
#include "foundation/settings/LSettings.h"
#include "imaging/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CanvasPendingResultsTest : public CanvasInputTest {
protected:
    void SetUp() override
    {
        CanvasInputTest::SetUp();
        canvas->SetClockForTesting(&clock);
        colourise.kind = 34; // the colourise image's tool
    }
    void TearDown() override
    {
        canvas->SetCurrentTool(nullptr);
        canvas->SetClockForTesting(nullptr);
        CanvasInputTest::TearDown();
    }
    void Stroke(int x0, int y0, int x1, int y1)
    {
        SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(x0, y0));
        SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(x1, y1));
        SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(x1, y1));
    }
    void Wheel() { SendMessageW(canvas->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(100, 100)); }

    ManualClock clock;
    Tool colourise;
};

} // namespace

TEST_F(CanvasPendingResultsTest, AColouriseStrokeWaitsForTheWheelTheNextStrokeOrLeaving)
{
    canvas->SetDrawingMode(CanvasMode::Colourise);
    canvas->SetCurrentTool(&colourise);
    Stroke(20, 20, 60, 40);
    EXPECT_TRUE(canvas->IsColourisePending());
    EXPECT_EQ(0, owner.Count(kCanvasNotifyColouriseCommitted));

    // While a colourise stroke is being drawn the wheel does nothing.
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(70, 70));
    EXPECT_EQ(1, owner.Count(kCanvasNotifyColouriseCommitted)); // the stroke before went in first
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(90, 80));
    Wheel();
    EXPECT_EQ(0, owner.Count(kCanvasNotifyWheel));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(90, 80));
    ASSERT_TRUE(canvas->IsColourisePending());

    // The wheel commits it with the tool, then zooms as ever.
    Wheel();
    EXPECT_FALSE(canvas->IsColourisePending());
    ASSERT_EQ(2, owner.Count(kCanvasNotifyColouriseCommitted));
    for (const auto& note : owner.notes) {
        if (note.code == kCanvasNotifyColouriseCommitted) {
            EXPECT_EQ(reinterpret_cast<WPARAM>(&colourise), note.wparam);
        }
    }
    EXPECT_EQ(1, owner.Count(kCanvasNotifyWheel));

    // Leaving the window commits too, once.
    Stroke(20, 60, 60, 90);
    canvas->OnMouseLeave();
    canvas->OnMouseLeave();
    EXPECT_EQ(3, owner.Count(kCanvasNotifyColouriseCommitted));

    // Ending the tool commits a stroke still waiting; without the colourise tool current nothing is.
    Stroke(20, 60, 60, 90);
    canvas->EndCurrentTool();
    EXPECT_EQ(4, owner.Count(kCanvasNotifyColouriseCommitted));
    canvas->SetCurrentTool(&colourise);
    Stroke(20, 60, 60, 90);
    canvas->SetCurrentTool(nullptr);
    Wheel();
    EXPECT_EQ(4, owner.Count(kCanvasNotifyColouriseCommitted));
}

TEST_F(CanvasPendingResultsTest, ANewBrushPaintCommitsAWaitingColouriseStrokeFirst)
{
    canvas->SetDrawingMode(CanvasMode::Colourise);
    canvas->SetCurrentTool(&colourise);
    Stroke(20, 20, 60, 40);
    ASSERT_TRUE(canvas->IsColourisePending());
    // The same paint changes nothing; another one takes the stroke into the picture first.
    canvas->SetBrushPaint(canvas->StrokePaint());
    EXPECT_TRUE(canvas->IsColourisePending());
    canvas->SetBrushPaint(PaintValue::FromRgba(255, 0, 0, 255));
    EXPECT_FALSE(canvas->IsColourisePending());
    EXPECT_EQ(1, owner.Count(kCanvasNotifyColouriseCommitted));
    EXPECT_EQ(RGB(255, 0, 0), canvas->StrokeColour());
}

TEST_F(CanvasPendingResultsTest, ASelectionBrushResultHoldsTheWheelUntilItSettlesWithTheButtonUp)
{
    canvas->SetDrawingMode(CanvasMode::SelectionBrush);
    Stroke(20, 20, 60, 40);
    ASSERT_TRUE(canvas->IsSelectionBrushPending());
    ASSERT_FALSE(clock.started.empty());
    EXPECT_EQ(kSelectionBrushTimer, clock.started.back());
    EXPECT_EQ(kSelectionBrushDelay, clock.delay);
    Wheel();
    EXPECT_EQ(0, owner.Count(kCanvasNotifyWheel));
    SendMessageW(canvas->Handle(), WM_TIMER, kSelectionBrushTimer, 0);
    EXPECT_FALSE(canvas->IsSelectionBrushPending());
    Wheel();
    EXPECT_EQ(1, owner.Count(kCanvasNotifyWheel));
}

TEST_F(CanvasPendingResultsTest, LeavingTheWindowEndsTheTextCursor)
{
    canvas->SetDrawingMode(CanvasMode::Text);
    RectangleProperties record;
    record.bounds = LRectF{0, 0, 80, 20};
    canvas->SetPreviewElement(new RectangleElement(record));
    WriteSettingString(L"Software", L"SVar", L"Yx5c");
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, At(50, 50));
    ASSERT_TRUE(canvas->IsTextCursorShown());
    canvas->OnMouseLeave();
    EXPECT_FALSE(canvas->IsTextCursorShown());
    canvas->SetPreviewElement(nullptr);
}

TEST(StrokeBlend, StrokePixelsCoverThePictureUnderEachPixelCentre)
{
    // A 4 x 2 window-pixel stroke: its left half opaque red, its right half transparent; the picture is
    // 2 x 1 canvas units of transparent white at zoom 2 with the page corner at the stroke's (0, 0).
    LImage stroke;
    stroke.Create(kPixelFormatBGRA32, 4, 2);
    ASSERT_TRUE(stroke.IsValid());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* pixel = stroke.GetPixels() + y * stroke.rowStride0 + x * 4;
            const uint8_t value[4] = {0, 0, 255, static_cast<uint8_t>(x < 2 ? 255 : 0)};
            std::memcpy(pixel, value, 4);
        }
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 2, 1);
    picture.Fill(0x00FFFFFFu);
    BlendStrokeOver(stroke, picture, 0, 0, 2.0f);
    const uint8_t* left = picture.GetPixels();
    EXPECT_EQ(255, left[2]);
    EXPECT_EQ(0, left[0]);
    EXPECT_EQ(255, left[3]);
    const uint8_t* right = left + 4;
    EXPECT_EQ(0, right[3]); // under a transparent stroke pixel nothing changes
    EXPECT_EQ(255, right[0]);

    // Half-transparent stroke over an opaque picture mixes; a page corner off the stroke's origin moves it.
    picture.Fill(0xFF0000FFu); // opaque blue... as B, G, R, A bytes: FF 00 00 FF
    stroke.Fill(0x80FF0000u);  // red at half alpha
    BlendStrokeOver(stroke, picture, 2, 0, 2.0f);
    EXPECT_EQ(255, picture.GetPixels()[3]);
    EXPECT_NEAR(128, picture.GetPixels()[2], 1);
    // The second picture pixel's centre (window 2 + 3 = 5) lies off the 4-pixel stroke: unchanged.
    EXPECT_EQ(0, picture.GetPixels()[4 + 2]);
}
