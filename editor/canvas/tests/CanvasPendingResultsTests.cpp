// The results that wait after a stroke: a colourise stroke goes into the colourise tool's picture at the
// next wheel turn, stroke or leaving the window (notification 157), and a selection-brush result holds
// the wheel until it settles; the stroke pixels blend into the picture under each pixel's centre.
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/StrokeBlend.h"
#include "editor/selection/AreaSelectionAccess.h"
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
    // So does a move outside the window with no button down (the capture hides the leaving).
    Stroke(20, 60, 60, 90);
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(-5, -5));
    EXPECT_EQ(4, owner.Count(kCanvasNotifyColouriseCommitted));

    // Ending the tool commits a stroke still waiting; without the colourise tool current nothing is.
    Stroke(20, 60, 60, 90);
    canvas->EndCurrentTool();
    EXPECT_EQ(5, owner.Count(kCanvasNotifyColouriseCommitted));
    canvas->SetCurrentTool(&colourise);
    Stroke(20, 60, 60, 90);
    canvas->SetCurrentTool(nullptr);
    Wheel();
    EXPECT_EQ(5, owner.Count(kCanvasNotifyColouriseCommitted));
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

namespace {

// An area selection that notes the painted images it was given and the selection it handed on.
class PaintedSelection : public Tool, public AreaSelectionAccess {
public:
    explicit PaintedSelection(int32_t toolKind) { kind = toolKind; }
    bool GetSelectionBounds(LRectF&) const override { return false; }
    bool IsSelectionInverted() const override { return false; }
    void ExpandSelection(int32_t) override {}
    void ContractSelection(int32_t) override {}
    void SetFromImage(LImage& image) override
    {
        ++images;
        painted = 0;
        const uint8_t* pixels = image.GetPixels();
        for (int y = 0; pixels && y < image.format.height; ++y)
            for (int x = 0; x < image.format.width; ++x)
                painted += pixels[y * image.format.stride0 + x * 4 + 3] != 0 ? 1 : 0;
    }
    void CopySelectionTo(AreaSelectionAccess& target) const override
    {
        static_cast<PaintedSelection&>(target).takenOver = true;
    }

    int images = 0;
    int painted = 0; // pixels with alpha in the last image
    bool takenOver = false;
};

int g_selectToolsMade = 0;

Tool* MakePaintedSelection(CanvasView&)
{
    ++g_selectToolsMade;
    return new PaintedSelection(kCanvasSelectToolKind);
}

} // namespace

namespace {

// A finished stroke's picture as the compositor hands it over: the rows from top to bottom painted
// opaque black, the rest transparent.
void PaintStroke(LImage& picture, int top, int bottom)
{
    picture.Create(kPixelFormatBGRA32, 600, 400);
    uint8_t* pixels = picture.GetPixels();
    if (!pixels)
        return;
    std::memset(pixels, 0, static_cast<size_t>(picture.format.stride0) * 400);
    for (int y = top; y < bottom; ++y)
        for (int x = 20; x < 60; ++x)
            pixels[y * picture.format.stride0 + x * 4 + 3] = 255;
}

// Installs the canvas selection tool's maker for one test.
struct PaintedSelectionMaker {
    PaintedSelectionMaker()
    {
        CanvasToolMakers makers = GetCanvasToolMakers();
        makers.canvasSelectTool = MakePaintedSelection;
        previous = SetCanvasToolMakers(makers);
        g_selectToolsMade = 0;
    }
    ~PaintedSelectionMaker() { SetCanvasToolMakers(previous); }
    CanvasToolMakers previous;
};

} // namespace

TEST_F(CanvasPendingResultsTest, SelectionBrushStrokesBecomeTheCanvasSelectionOnceTheyRest)
{
    PaintedSelectionMaker maker;
    // The rectangle selection before it hands its selection over.
    canvas->SetToolWidget(new PaintedSelection(kSelectionWidgetKind));
    canvas->SetDrawingMode(CanvasMode::SelectionBrush);

    // Two strokes before the timer: one selection tool takes both, with the earlier selection.
    Stroke(20, 20, 60, 40);
    LImage first;
    PaintStroke(first, 20, 40);
    canvas->AddSelectionBrushStroke(first);
    Stroke(20, 120, 60, 140);
    LImage second;
    PaintStroke(second, 120, 140);
    canvas->AddSelectionBrushStroke(second);
    SendMessageW(canvas->Handle(), WM_TIMER, kSelectionBrushTimer, 0);
    EXPECT_FALSE(canvas->IsSelectionBrushPending());
    auto* selection = dynamic_cast<PaintedSelection*>(canvas->ToolWidget());
    ASSERT_NE(nullptr, selection);
    EXPECT_EQ(kCanvasSelectToolKind, selection->GetKind());
    EXPECT_EQ(1, g_selectToolsMade);
    EXPECT_TRUE(selection->takenOver);
    EXPECT_EQ(1, selection->images);
    EXPECT_EQ(2 * 20 * 40, selection->painted);

    // The next stroke goes to the same tool; the mask starts afresh.
    Stroke(20, 20, 60, 40);
    LImage third;
    PaintStroke(third, 20, 40);
    canvas->AddSelectionBrushStroke(third);
    SendMessageW(canvas->Handle(), WM_TIMER, kSelectionBrushTimer, 0);
    EXPECT_EQ(1, g_selectToolsMade);
    EXPECT_EQ(2, selection->images);
    EXPECT_EQ(20 * 40, selection->painted);
    // A timer without a stroke changes nothing.
    SendMessageW(canvas->Handle(), WM_TIMER, kSelectionBrushTimer, 0);
    EXPECT_EQ(2, selection->images);
    canvas->SetToolWidget(nullptr);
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
