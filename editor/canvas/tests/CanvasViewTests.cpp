// The canvas view: the logo ground without a project, the grey surround with one (through Direct3D 9
// and through GDI+), zoom limits and fitting, scroll ranges, and the cursors of the modes.
#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasView.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/GpuTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/PaintedCanvas.h"
#include "document/bases/Tool.h"
#include "document/render/RenderQueueWorker.h"
#include "editor/canvas/ImageChanges.h"
#include "imaging/ImageFileTypes.h"
#include "ui/skin/SkinnedScrollOverlay.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

const bool kImageCodecs = RegisterImageCodecsSession();

// A canvas of the size in an owner dialog, shown.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::InitControls();
        dialog = uitest::CreateDemo(owner, demo);
        ASSERT_NE(nullptr, dialog);
        SetWindowPos(dialog, nullptr, 0, 0, 900, 700, SWP_NOZORDER);
        ShowWindow(dialog, SW_SHOW);
        canvas = std::make_unique<CanvasView>(nullptr);
        ASSERT_TRUE(canvas->Create(&owner, 500, RECT{0, 0, 600, 400}));
        uitest::Pump();
    }
    void TearDown() override
    {
        canvas.reset();
        DestroyWindow(dialog);
        uitest::Pump();
    }
    // A project image of the size filled with one colour (bytes B, G, R, A).
    void GiveImage(int w, int h, uint32_t colour, float pendingZoom)
    {
        LImage image;
        image.Create(0, w, h);
        image.Fill(colour);
        canvas->SetPendingZoom(pendingZoom);
        canvas->SetCanvasImage(image, nullptr);
        uitest::Pump();
    }
    // Paints the canvas and answers the pixel at (x, y) as 0xRRGGBB.
    uint32_t PaintedPixel(int x, int y) { return PaintedCanvas(*canvas).Rgb(x, y); }

    LDialog owner;
    uitest::DialogTemplate demo{8, L"Canvas"};
    HWND dialog = nullptr;
    std::unique_ptr<CanvasView> canvas;
};

TEST_F(CanvasTest, ANewCanvasShowsTheLogoOnDarkGreyInSelectMode)
{
    EXPECT_EQ(CanvasMode::Select, canvas->DrawingMode());
    EXPECT_EQ(500, canvas->CanvasWidth());
    EXPECT_EQ(0.0f, canvas->Zoom());
    EXPECT_EQ(0x4B4B4Bu, PaintedPixel(2, 2));
    // The logo sits centred: the line through the middle crosses it.
    int logoPixels = 0;
    for (int x = canvas->width / 2 - 80; x < canvas->width / 2 + 80; x += 4)
        logoPixels += PaintedPixel(x, canvas->height / 2) != 0x4B4B4Bu ? 1 : 0;
    EXPECT_GT(logoPixels, 3);
    EXPECT_EQ(0, canvas->LastPresentPath());
}

TEST_F(CanvasTest, NoLogoWhenTheWindowIsSmallerThanIt)
{
    SetWindowPos(canvas->Handle(), nullptr, 0, 0, 120, 100, SWP_NOZORDER | SWP_NOMOVE);
    uitest::Pump();
    for (int x = 0; x < canvas->width; x += 7)
        ASSERT_EQ(0x4B4B4Bu, PaintedPixel(x, canvas->height / 2)) << x;
}

TEST_F(CanvasTest, AProjectShowsCentredOnGreyThroughDirect3DOrGdiPlus)
{
    GiveImage(200, 100, 0xFFFF0000u, 1.0f); // red
    for (const bool direct3d : {true, false}) {
        SCOPED_TRACE(direct3d ? "Direct3D 9" : "GDI+");
        canvas->SetDirect3DAllowedForTesting(direct3d);
        EXPECT_EQ(0xC0C0C0u, PaintedPixel(2, 2));
        EXPECT_EQ(0xFF0000u, PaintedPixel(canvas->width / 2, canvas->height / 2));
        // The page is centred: its left edge at half of (client - page).
        const int left = (canvas->width - 200) / 2;
        EXPECT_EQ(left, canvas->PageOriginX());
        EXPECT_EQ(0xC0C0C0u, PaintedPixel(left - 1, canvas->height / 2));
        EXPECT_EQ(0xFF0000u, PaintedPixel(left, canvas->height / 2));
        if (direct3d)
            REQUIRE_DEVICE(canvas->LastPresentPath() == 1);
        else
            EXPECT_EQ(2, canvas->LastPresentPath());
    }
}

TEST_F(CanvasTest, ZoomIsClampedAndTheSameZoomDoesNotRepaint)
{
    canvas->SetZoom(2.0f); // no project image: nothing
    EXPECT_EQ(0.0f, canvas->Zoom());
    GiveImage(300, 200, 0xFF00FF00u, 1.0f);
    canvas->SetZoom(40.0f);
    EXPECT_FLOAT_EQ(32.0f, canvas->Zoom());
    canvas->SetZoom(0.01f);
    EXPECT_FLOAT_EQ(0.05f, canvas->Zoom());
    EXPECT_FLOAT_EQ(32.0f, canvas->PreviousZoom());
    UpdateWindow(canvas->Handle());
    const int paints = canvas->PaintCount();
    canvas->SetZoom(0.05f);
    UpdateWindow(canvas->Handle());
    uitest::Pump();
    EXPECT_EQ(paints, canvas->PaintCount());
}

TEST_F(CanvasTest, ScaledCopiesExistOnlyFromZoomOneUpTo2000Pixels)
{
    GiveImage(300, 200, 0xFF00FF00u, 1.0f);
    canvas->SetZoom(0.5f);
    PaintedPixel(0, 0);
    EXPECT_FALSE(canvas->HasScaledCopy());
    canvas->SetZoom(2.0f);
    PaintedPixel(0, 0);
    EXPECT_TRUE(canvas->HasScaledCopy());
}

TEST_F(CanvasTest, FitFollowsTheHeightLessFiveCharacterWidths)
{
    // Fitted zoom from the client size and 5 character widths, as the canvas computes it.
    const int five = canvas->CharWidthsToPixels(5.0f);
    const struct {
        int w, h;
        bool neverEnlarge;
    } cases[] = {{1000, 500, true}, {400, 200, true}, {500, 1000, true}, {60, 40, false}, {60, 40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.neverEnlarge ? " never enlarged" : ""));
        GiveImage(c.w, c.h, 0xFFFFFFFFu, 0.0f);
        const double aspect = static_cast<double>(c.w) / c.h;
        double fitted = canvas->width;
        if (canvas->height - five < canvas->width / aspect)
            fitted = std::lround((canvas->height - five) * aspect);
        double expected = fitted / c.w;
        if (c.neverEnlarge && fitted >= c.w)
            expected = 1.0;
        expected = std::clamp(expected, 0.05, 32.0);
        EXPECT_NEAR(expected, canvas->ZoomToFit(c.neverEnlarge), 1e-5);
    }
}

TEST_F(CanvasTest, ALargePageScrollsWithMarginsAndTheViewFollows)
{
    GiveImage(2000, 1500, 0xFFFF0000u, 1.0f); // red
    RedrawWindow(canvas->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int margin = canvas->CharWidthsToPixels(15.0f);
    EXPECT_EQ(2000 + 2 * margin, canvas->ContentWidth());
    EXPECT_EQ(1500 + 2 * margin, canvas->ContentHeight());
    canvas->ScrollToX(0);
    canvas->ScrollToY(0);
    canvas->ApplyScroll();
    EXPECT_EQ(margin, canvas->PageOriginX());
    EXPECT_EQ(0xC0C0C0u, PaintedPixel(margin - 1, margin + 5));
    EXPECT_EQ(0xFF0000u, PaintedPixel(margin, margin + 5));
    canvas->ScrollToX(margin + 100);
    canvas->ApplyScroll();
    EXPECT_EQ(-100, canvas->PageOriginX());
    EXPECT_EQ(100, canvas->ClientToPageX(0));
    EXPECT_FLOAT_EQ(100.0f, canvas->ClientToCanvasX(0));
    EXPECT_EQ(0xFF0000u, PaintedPixel(0, margin + 5));
}

TEST_F(CanvasTest, AZoomStepSetsTheSkinnedBarsAndTheyPaintWithTheNextFrame)
{
    GiveImage(2000, 1500, 0xFF336699u, 1.0f);
    HWND bars[] = {owner.Item(kPanelHorizontalBarId), owner.Item(kPanelVerticalBarId)};
    for (HWND bar : bars)
        ASSERT_NE(ScrollBarOverlayOf(bar), nullptr);
    for (float zoom : {2.0f, 0.5f}) {
        // The zoom sets the ranges; the canvas's own paint places the view and sets the positions.
        canvas->SetZoom(zoom);
        RedrawWindow(canvas->Handle(), nullptr, nullptr, RDW_UPDATENOW);
        // Each skinned bar holds the canvas's range, page and position; its overlay is not drawn yet.
        const int own[] = {SB_HORZ, SB_VERT};
        for (int i = 0; i < 2; ++i) {
            SCROLLINFO expected = {sizeof(expected), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
            SCROLLINFO shown = expected;
            ASSERT_TRUE(GetScrollInfo(canvas->Handle(), own[i], &expected));
            ASSERT_TRUE(GetScrollInfo(bars[i], SB_CTL, &shown));
            EXPECT_EQ(shown.nMax, expected.nMax) << zoom;
            EXPECT_EQ(shown.nPage, expected.nPage) << zoom;
            EXPECT_EQ(shown.nPos, expected.nPos) << zoom;
            EXPECT_TRUE(GetUpdateRect(ScrollBarOverlayOf(bars[i])->overlay, nullptr, FALSE)) << zoom;
        }
        uitest::Pump();
        for (HWND bar : bars)
            EXPECT_FALSE(GetUpdateRect(ScrollBarOverlayOf(bar)->overlay, nullptr, FALSE)) << zoom;
    }
}

TEST_F(CanvasTest, AnInvalidImageBringsTheLogoBack)
{
    GiveImage(100, 100, 0xFF0000FFu, 1.0f);
    EXPECT_EQ(0xC0C0C0u, PaintedPixel(1, 1));
    LImage none;
    canvas->SetCanvasImage(none, nullptr);
    EXPECT_FALSE(canvas->HasProjectImage());
    EXPECT_EQ(0x4B4B4Bu, PaintedPixel(1, 1));
}

TEST(CanvasCursors, BrushRadiusAndTheCrossOfSmallBrushes)
{
    EXPECT_EQ(1, BrushCursorRadius(10.0f, 0.1f));
    EXPECT_EQ(5, BrushCursorRadius(10.0f, 1.0f));
    EXPECT_EQ(0, BrushCursorRadius(0.5f, 0.5f));
}

TEST_F(CanvasTest, ModesChooseTheirCursorKinds)
{
    const struct {
        CanvasMode mode;
        int32_t kind;
    } cases[] = {{CanvasMode::Box, kCursorCross},      {CanvasMode::Line, kCursorCross},
                 {CanvasMode::Text, kCursorCross},     {CanvasMode::Select, kCursorArrow},
                 {CanvasMode::Freehand, kCursorArrow}, {CanvasMode::Widget, kCursorCross}};
    for (const auto& c : cases) {
        SetCanvasCursorKind(kCursorMove);
        canvas->SetDrawingMode(c.mode);
        EXPECT_EQ(c.kind, GetCanvasCursorKind()) << static_cast<int>(c.mode);
    }
    // The colour picker and the crop keep the kind they found.
    SetCanvasCursorKind(kCursorMove);
    canvas->SetDrawingMode(CanvasMode::Crop);
    EXPECT_EQ(kCursorMove, GetCanvasCursorKind());
    EXPECT_TRUE(ModeHoldsCapture(CanvasMode::Crop));
    EXPECT_FALSE(ModeHoldsCapture(CanvasMode::Freehand));
}

TEST(CanvasCursors, TheImageCursorIsRebuiltFromTheRememberedImage)
{
    LImage image;
    image.Create(0, 16, 16);
    image.Fill(0xFF000000u);
    ASSERT_TRUE(SetCanvasImageCursor(image, 3, 4));
    EXPECT_TRUE(IsCanvasImageCursorShown());
    SetCanvasArrowCursor(); // deletes the image cursor
    EXPECT_FALSE(IsCanvasImageCursorShown());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), GetCursor());
    SetCanvasCursorKind(kCursorImage);
    ApplyCanvasCursorKind();
    EXPECT_TRUE(IsCanvasImageCursorShown());
    EXPECT_EQ(16, RememberedCanvasCursorImage().format.width);
    SetCanvasCrossCursor();
    EXPECT_FALSE(IsCanvasImageCursorShown());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_CROSS), GetCursor());
    SetCanvasCursorKind(kCursorArrow);
}

TEST(CanvasCursors, AFailedImageLeavesTheCursorAsItWas)
{
    SetCanvasHandCursor();
    LImage none;
    EXPECT_FALSE(SetCanvasImageCursor(none, 0, 0));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), GetCursor());
}

TEST_F(CanvasTest, TheBrushOutlineFollowsTheBrushSizeAndTheZoom)
{
    GiveImage(400, 300, 0xFFFFFFFFu, 1.0f);
    ASSERT_FLOAT_EQ(1.0f, canvas->Zoom());
    canvas->SetStrokeColour(RGB(0, 0, 0));
    canvas->SetBrushDiameter(20.0f);
    // Side = 20 x 1 + 3; the outline spans the 20 pixels about the hot spot (10, 10), the centre clear.
    LImage& outline = const_cast<LImage&>(canvas->BrushCursorImage());
    ASSERT_TRUE(outline.IsValid());
    EXPECT_EQ(23, outline.format.width);
    auto alphaAt = [&outline](int x, int y) { return outline.GetPixels()[(y * outline.rowStride0) + x * 4 + 3]; };
    EXPECT_EQ(0, alphaAt(10, 10));
    EXPECT_NE(0, alphaAt(10, 0));
    EXPECT_NE(0, alphaAt(10, 19));
    EXPECT_NE(0, alphaAt(0, 10));
    canvas->SetDrawingMode(CanvasMode::Freehand);
    canvas->ShowBrushCursor();
    EXPECT_TRUE(IsCanvasImageCursorShown());
    EXPECT_EQ(23, RememberedCanvasCursorImage().format.width);
    // Another mode drops the outline for its own cursor.
    canvas->SetDrawingMode(CanvasMode::Box);
    ApplyCanvasCursorKind();
    EXPECT_EQ(kCursorCross, GetCanvasCursorKind());
    EXPECT_FALSE(IsCanvasImageCursorShown());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_CROSS), GetCursor());

    // At zoom 0.1 a 10-pixel brush has radius 1: the cross.
    canvas->SetZoom(0.1f);
    canvas->SetBrushDiameter(10.0f);
    canvas->SetDrawingMode(CanvasMode::Freehand);
    canvas->ShowBrushCursor();
    EXPECT_FALSE(IsCanvasImageCursorShown());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_CROSS), GetCursor());
    // A brush larger than the client has no outline.
    canvas->SetZoom(1.0f);
    canvas->SetBrushDiameter(5000.0f);
    EXPECT_FALSE(canvas->BrushCursorImage().IsValid());
    canvas->SetDrawingMode(CanvasMode::Select);
}

TEST_F(CanvasTest, TheCursorPicturesLoadAndTheEyedropperPointsWithItsTip)
{
    for (const int resource : {kSelectionPlusResource, kSelectionMinusResource, kOpenHandImageResource,
                               kClosedHandImageResource, kCropImageResource, kEyedropperImageResource}) {
        LImage picture;
        LImage::LoadFromResource(picture, MAKEINTRESOURCEW(resource), kMemoryImagePng);
        EXPECT_TRUE(picture.IsValid()) << resource;
    }
    canvas->ShowPickerCursor();
    EXPECT_TRUE(IsCanvasImageCursorShown());
    EXPECT_EQ(24, RememberedCanvasCursorImage().format.width);
    ReleaseCanvasImageCursor();
}

// A page of the size whose pixels all differ, some of them half transparent; `seed` changes them.
void MakePatternedPage(LImage& image, int w, int h, uint32_t seed)
{
    image.Create(0, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t colour =
                    ((static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u) ^ seed) & 0xFFFFFFu;
            const uint32_t alpha = (x / 16 + y / 16) % 5 == 0 ? 0x80000000u : 0xFF000000u;
            reinterpret_cast<uint32_t*>(image.GetPixels() + static_cast<size_t>(y) * image.rowStride0)[x] =
                    colour | alpha;
        }
}

bool SameView(LImage& a, LImage& b)
{
    if (a.format.width != b.format.width || a.format.height != b.format.height)
        return false;
    for (int y = 0; y < a.format.height; ++y)
        if (memcmp(a.GetPixels() + static_cast<size_t>(y) * a.rowStride0,
                   b.GetPixels() + static_cast<size_t>(y) * b.rowStride0, static_cast<size_t>(a.format.width) * 4))
            return false;
    return true;
}

// What the view shows after laying only a change or a scroll step is what a whole rebuild shows.
TEST_F(CanvasTest, ChangedRendersAndScrollStepsLayTheSameViewAsAWholeRebuild)
{
    for (const float zoom : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        LImage page;
        MakePatternedPage(page, 1600, 1200, 0);
        canvas->SetPendingZoom(zoom);
        canvas->SetCanvasImage(page, nullptr);
        RedrawWindow(canvas->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(canvas->HasViewImage());
        // A render with a block changed where the view shows the page.
        const int changeX = static_cast<int>(canvas->ClientToCanvasX(canvas->width / 3));
        const int changeY = static_cast<int>(canvas->ClientToCanvasY(canvas->height / 3));
        LImage changed;
        MakePatternedPage(changed, 1600, 1200, 0);
        FillImageRect(changed, RECT{changeX, changeY, changeX + 37, changeY + 23}, 0xFF123456u);
        const int paints = canvas->PaintCount();
        canvas->SetCanvasImage(changed, nullptr);
        RECT invalid = {};
        ASSERT_TRUE(GetUpdateRect(canvas->Handle(), &invalid, FALSE));
        // Only the block (and a pixel about it for the filter) is painted again.
        EXPECT_LT(invalid.right - invalid.left, static_cast<LONG>(40 * zoom + 8));
        EXPECT_LT(invalid.bottom - invalid.top, static_cast<LONG>(26 * zoom + 8));
        UpdateWindow(canvas->Handle());
        EXPECT_EQ(paints + 1, canvas->PaintCount());
        LImage partial;
        partial.CopyFrom(canvas->ViewImage());
        canvas->RebuildViewImages();
        EXPECT_TRUE(SameView(partial, canvas->ViewImage()));
        // The same render again changes nothing on the screen.
        LImage same;
        MakePatternedPage(same, 1600, 1200, 0);
        FillImageRect(same, RECT{changeX, changeY, changeX + 37, changeY + 23}, 0xFF123456u);
        canvas->SetCanvasImage(same, nullptr);
        EXPECT_FALSE(GetUpdateRect(canvas->Handle(), nullptr, FALSE));
        // Scroll steps in both directions move the view and lay the uncovered strips.
        for (const POINT step : {POINT{37, 0}, POINT{-20, 15}, POINT{0, -9}}) {
            canvas->ScrollToX(canvas->ScrollX() + step.x);
            canvas->ScrollToY(canvas->ScrollY() + step.y);
            canvas->ApplyScroll();
            ASSERT_TRUE(canvas->HasViewImage());
            partial.CopyFrom(canvas->ViewImage());
            canvas->RebuildViewImages();
            EXPECT_TRUE(SameView(partial, canvas->ViewImage())) << step.x << ", " << step.y;
        }
    }
}

TEST_F(CanvasTest, TheFullScreenButtonSitsTopRightAndReactsOnlyThere)
{
    canvas->SetFullScreenButtonForTesting(true);
    GiveImage(200, 100, 0xFFFF0000u, 1.0f);
    RedrawWindow(canvas->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const int five = canvas->CharWidthsToPixels(5.0f);
    const RECT square = canvas->FullScreenButtonRect();
    EXPECT_EQ(five, square.right - square.left);
    EXPECT_EQ(canvas->width - canvas->CharWidthsToPixels(0.3f), square.right);
    // The picture is drawn over the grey surround.
    int drawn = 0;
    for (int x = square.left; x < square.right; x += 2)
        drawn += PaintedPixel(x, (square.top + square.bottom) / 2) != 0xC0C0C0u ? 1 : 0;
    EXPECT_GT(drawn, 2);
    // Only the top right corner reacts, and not in the colour picker's mode.
    EXPECT_FALSE(canvas->HoverFullScreenButton(canvas->width / 2, 5));
    EXPECT_FALSE(canvas->HoverFullScreenButton(canvas->width - 3, canvas->CharWidthsToPixels(5.3f) + 2));
    EXPECT_TRUE(canvas->HoverFullScreenButton(canvas->width - 3, 3));
    EXPECT_TRUE(canvas->IsFullScreenButtonHovered());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), GetCursor());
    EXPECT_FALSE(canvas->HoverFullScreenButton(canvas->width / 2, canvas->height / 2));
    EXPECT_FALSE(canvas->IsFullScreenButtonHovered());
    canvas->SetDrawingMode(CanvasMode::PickColour);
    EXPECT_FALSE(canvas->HoverFullScreenButton(canvas->width - 3, 3));
    ReleaseCanvasImageCursor();
    canvas->SetDrawingMode(CanvasMode::Select);
    // Without the feature the corner is plain canvas.
    canvas->SetFullScreenButtonForTesting(false);
    EXPECT_FALSE(canvas->HoverFullScreenButton(canvas->width - 3, 3));
    EXPECT_EQ(0xC0C0C0u, PaintedPixel((square.left + square.right) / 2, (square.top + square.bottom) / 2));
}

// A tool that stands for one element identifier and counts the renders it was told to take.
class RefreshCountingTool : public Tool {
public:
    explicit RefreshCountingTool(LPARAM forId) : id(forId) {}
    bool IsForElement(const Element* candidate) const override { return reinterpret_cast<LPARAM>(candidate) == id; }
    bool ReloadSnapshot() override
    {
        ++reloads;
        return true;
    }
    LPARAM id;
    int reloads = 0;
};

TEST_F(CanvasTest, QueuedRendersReachTheToolOfTheirElementOnceAndWaitWhileDeferred)
{
    GiveImage(200, 100, 0xFFFFFFFFu, 1.0f);
    RefreshCountingTool tool(0x1234);
    canvas->SetCurrentTool(&tool);
    // An element queued twice is refreshed once; the queue waits for the code that the renders ended.
    canvas->OnNotify(kRenderQueueElementReady, nullptr, 0x1234);
    canvas->OnNotify(kRenderQueueElementReady, nullptr, 0x1234);
    canvas->OnNotify(kRenderQueueElementReady, nullptr, 0x5678);
    EXPECT_EQ(2u, canvas->QueuedRefreshCount());
    EXPECT_EQ(0, tool.reloads);
    // While a press may still become a drag the refresh waits for the deferral timer.
    canvas->SetRefreshDeferredForTesting(true);
    canvas->OnNotify(kRenderQueueDone, nullptr, 0);
    EXPECT_TRUE(canvas->IsRefreshDeferred());
    EXPECT_EQ(2u, canvas->QueuedRefreshCount());
    canvas->SetRefreshDeferredForTesting(false);
    const DWORD start = GetTickCount();
    while (canvas->QueuedRefreshCount() > 0 && GetTickCount() - start < 3000)
        uitest::Pump();
    EXPECT_EQ(0u, canvas->QueuedRefreshCount());
    EXPECT_FALSE(canvas->IsRefreshDeferred());
    EXPECT_EQ(1, tool.reloads);
    // Posted from another thread through the queue, as the raster store's workers post.
    std::thread worker([this] {
        canvas->PostValue(kRenderQueueElementReady, 0x1234);
        canvas->PostValue(kRenderQueueDone, 0);
    });
    worker.join();
    const DWORD posted = GetTickCount();
    while (tool.reloads < 2 && GetTickCount() - posted < 3000)
        uitest::Pump();
    EXPECT_EQ(2, tool.reloads);
    canvas->SetCurrentTool(nullptr);
}

} // namespace
