// The canvas's brush (paint, kind, stamp style and tip scale) and the tip its compositors stamp, the
// preview element's pattern stroke at the zoom, Text mode's "Click to Add Text" preview, the view
// without a project and the transparency checkerboard.
#include "editor/canvas/tests/CanvasInputFixture.h"

#include "elements/RectangleElement.h"
#include "text/elements/RichTextElement.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/SharedRandom.h"
#include "testsupport/CpuScalerScope.h"
#include "testsupport/PaintedCanvas.h"
#include "testsupport/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST_F(CanvasInputTest, BrushPaintKindAndTipScaleRebuildTheTipOnlyWhenTheyChange)
{
    canvas->SetDrawingMode(CanvasMode::Freehand);
    canvas->SetBrushDiameter(10.0f);
    const int built = canvas->BrushTipBuildCount();
    ASSERT_NE(nullptr, canvas->Compositor());

    canvas->SetBrushPaint(PaintValue::FromRgba(200, 10, 20, 128));
    EXPECT_EQ(RGB(200, 10, 20), canvas->StrokeColour());
    EXPECT_EQ(128, canvas->StrokeOpacity());
    EXPECT_EQ(StylePaint(RGB(200, 10, 20), 128), canvas->BrushTipStyle().GetStampPaint());
    EXPECT_EQ(RGB(200, 10, 20), canvas->Compositor()->brushColour);
    EXPECT_EQ(128, canvas->Compositor()->brushAlpha);
    EXPECT_EQ(built + 1, canvas->BrushTipBuildCount());
    // The same colour and alpha change nothing; in Widget mode the paint is kept but nothing is rebuilt.
    canvas->SetBrushPaint(PaintValue::FromRgba(200, 10, 20, 128));
    EXPECT_EQ(built + 1, canvas->BrushTipBuildCount());
    canvas->SetDrawingMode(CanvasMode::Widget);
    canvas->SetBrushPaint(PaintValue::FromRgba(0, 0, 255, 255));
    EXPECT_EQ(RGB(0, 0, 255), canvas->StrokeColour());
    EXPECT_EQ(built + 1, canvas->BrushTipBuildCount());
    canvas->SetDrawingMode(CanvasMode::Freehand);

    // The tip scale counts only beyond float precision.
    canvas->SetBrushTipScale(1.0f);
    EXPECT_EQ(built + 1, canvas->BrushTipBuildCount());
    canvas->SetBrushTipScale(2.0f);
    EXPECT_FLOAT_EQ(2.0f, canvas->BrushTipScale());
    EXPECT_EQ(built + 2, canvas->BrushTipBuildCount());

    // A built-in kind, then a stamp style: the copy without a picture stamps in the stroke paint.
    canvas->SetBrushShape(3, nullptr);
    EXPECT_EQ(3, canvas->BrushShape());
    EXPECT_FALSE(canvas->UsesStampBrush());
    EXPECT_EQ(built + 3, canvas->BrushTipBuildCount());
    CustomBrushStyle style;
    style.size = 12.0f;
    style.SetStampPaint(StylePaint(RGB(1, 2, 3), 255));
    canvas->SetBrushShape(30, &style);
    EXPECT_TRUE(canvas->UsesStampBrush());
    EXPECT_FLOAT_EQ(12.0f, canvas->BrushTipStyle().size);
    const StylePaint expected = style.HasStamp() ? StylePaint(RGB(1, 2, 3), 255) : StylePaint(RGB(0, 0, 255), 255);
    EXPECT_EQ(expected, canvas->BrushTipStyle().GetStampPaint());
    EXPECT_EQ(built + 4, canvas->BrushTipBuildCount());

    // A tip wider than the window is not built.
    canvas->SetBrushDiameter(2000.0f);
    EXPECT_EQ(built + 4, canvas->BrushTipBuildCount());
}

TEST_F(CanvasInputTest, AStrokeSeedsTheStrokeGeneratorWithTheBrushSeed)
{
    canvas->SetDrawingMode(CanvasMode::Freehand);
    WriteSettingInt(L"Brush", L"Seed", 77);
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    const int drawn = NextSharedRandom();
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(20, 20));
    SeedSharedRandom(77);
    EXPECT_EQ(NextSharedRandom(), drawn);
}

TEST_F(CanvasInputTest, ThePreviewsPatternStrokeFollowsTheZoomFromItsUnscaledPicture)
{
    CpuScalerScope scaler;
    LImage picture;
    picture.Create(0, 10, 6);
    picture.Fill(0xFF336699u);
    RectangleProperties record;
    record.bounds = LRectF{0, 0, 100, 100};
    record.stroke.pattern = &picture;
    canvas->SetPreviewElement(new RectangleElement(record));
    auto strokeSize = [&] {
        const auto* shown = static_cast<const RectangleElement*>(canvas->PreviewElement());
        const PaintValue stroke = shown->GetProperties().stroke;
        return stroke.pattern ? std::make_pair(stroke.pattern->format.width, stroke.pattern->format.height)
                              : std::make_pair(0, 0);
    };
    EXPECT_EQ(std::make_pair(10, 6), strokeSize()); // zoom 1
    canvas->SetZoom(2.0f);
    EXPECT_EQ(std::make_pair(20, 12), strokeSize());
    canvas->SetZoom(0.5f);
    EXPECT_EQ(std::make_pair(5, 3), strokeSize());

    // A plain stroke is left alone.
    RectangleProperties plain;
    plain.bounds = LRectF{0, 0, 100, 100};
    canvas->SetPreviewElement(new RectangleElement(plain));
    canvas->SetZoom(1.0f);
    EXPECT_EQ(std::make_pair(0, 0), strokeSize());
    canvas->SetPreviewElement(nullptr);
}

TEST_F(CanvasInputTest, AClickWithTheTextPreviewMakesABoxOfItsSizeAndAPlainClickMayMakeNone)
{
    canvas->SetDrawingMode(CanvasMode::Text);
    RectangleProperties record;
    record.strokeWidth = 0.0f;
    record.bounds = LRectF{0, 0, 80, 20};
    canvas->SetPreviewElement(new RectangleElement(record));
    auto previewBox = [&] {
        LRectF box{};
        canvas->PreviewElement()->GetBounds(box);
        return box;
    };

    WriteSettingString(L"Software", L"SVar", L"Yx5c");
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, At(100, 60));
    EXPECT_TRUE(canvas->IsTextCursorShown());
    const LRectF box = previewBox();
    EXPECT_FLOAT_EQ(100.0f, box.left);
    EXPECT_FLOAT_EQ(60.0f, (box.top + box.bottom) / 2);
    EXPECT_NEAR(80.0f, box.right - box.left, 1.0f);
    // A click (2 pixels wide) hands over the preview's box.
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(100, 60));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(102, 70));
    ASSERT_EQ(2u, owner.anchors.size());
    EXPECT_FLOAT_EQ(box.left, owner.anchors[0].x);
    EXPECT_FLOAT_EQ(box.top, owner.anchors[0].y);
    EXPECT_FLOAT_EQ(box.right, owner.anchors[1].x);
    EXPECT_FLOAT_EQ(box.bottom, owner.anchors[1].y);
    // A drag beyond 2 pixels both ways ends the text cursor and keeps its own box.
    owner.anchors.clear();
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(100, 60));
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(150, 90));
    EXPECT_FALSE(canvas->IsTextCursorShown());
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(150, 90));
    ASSERT_EQ(2u, owner.anchors.size());
    EXPECT_FLOAT_EQ(150.0f, owner.anchors[1].x);

    // Without the preview and with "UGrk" on and "Yx5c" off, a plain click makes no text (121 with 1).
    canvas->SetPreviewElement(nullptr);
    WriteSettingString(L"Software", L"SVar", L"UGrkYx5o");
    owner.anchors.clear();
    const int drags = owner.Count(kCanvasNotifyDragFinished);
    auto pressesTaken = [&] {
        int n = 0;
        for (const auto& note : owner.notes)
            n += note.code == kCanvasNotifyToolPress && note.wparam == 1;
        return n;
    };
    const int taken = pressesTaken();
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(30, 30));
    EXPECT_EQ(drags, owner.Count(kCanvasNotifyDragFinished));
    EXPECT_EQ(taken + 1, pressesTaken());
    // With "UGrk" off the click makes its text box.
    WriteSettingString(L"Software", L"SVar", L"UGrw");
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(30, 30));
    EXPECT_EQ(drags + 1, owner.Count(kCanvasNotifyDragFinished));
}

TEST_F(CanvasInputTest, TheClickToAddTextPreviewIsFadedFollowsTheZoomAndIsPaintedAtThePointer)
{
    WriteSettingString(L"Software", L"SVar", L"Yx5c");
    canvas->SetDrawingMode(CanvasMode::Text);
    RichTextProperties settings;
    settings.defaultRun.fontSize = 24.0f;
    canvas->PreviewClickToAddText(settings, PaintValue::FromRgba(200, 0, 0, 200));
    auto shownRun = [&]() -> TextRun {
        const auto* element = dynamic_cast<const RichTextElement*>(canvas->PreviewElement());
        EXPECT_NE(nullptr, element);
        if (!element || !element->GetProperties().runs)
            return TextRun();
        return *element->GetProperties().runs;
    };
    const TextRun run = shownRun();
    EXPECT_STREQ(L"Click to Add Text", run.text.Text());
    EXPECT_EQ(RGB(200, 0, 0), run.colour.colour);
    EXPECT_EQ(130, run.colour.alpha); // 0.65 of 200
    EXPECT_FLOAT_EQ(24.0f, run.fontSize);
    EXPECT_GT(run.layoutRect.Width(), 100.0f);
    EXPECT_NEAR(run.layoutRect.Height(), 1.2f * 24.0f, 12.0f);
    EXPECT_FALSE(canvas->HasShapePreview());

    // Painted where the pointer is, once the pointer is over the canvas.
    auto paintedDarkPixels = [&](int left, int top, int right, int bottom) {
        const PaintedCanvas painted(*canvas);
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t pixel = painted.Rgb(x, y);
                count += (pixel & 0xFF) < 200 && ((pixel >> 16) & 0xFF) > 200; // red over the white page
            }
        return count;
    };
    const int x = canvas->PageOriginX() + 50;
    const int y = canvas->PageOriginY() + 100;
    EXPECT_EQ(0, paintedDarkPixels(x, y - 15, x + 150, y + 15));
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, At(50, 100));
    EXPECT_GT(paintedDarkPixels(x, y - 15, x + 150, y + 15), 50);
    EXPECT_EQ(0, paintedDarkPixels(x, y + 40, x + 150, y + 80));

    // At zoom 2 it keeps its size on screen: half the font in canvas units.
    canvas->SetZoom(2.0f);
    EXPECT_FLOAT_EQ(12.0f, shownRun().fontSize);
    EXPECT_EQ(130, shownRun().colour.alpha);
    // Another preview element ends the text preview: the zoom no longer rebuilds it.
    canvas->SetPreviewElement(nullptr);
    canvas->SetZoom(1.0f);
    EXPECT_EQ(nullptr, canvas->PreviewElement());
}

TEST_F(CanvasInputTest, AResetViewShowsNoPageAndTheCheckerboardStartsOneSquareShort)
{
    ASSERT_TRUE(canvas->HasViewImage());
    const int scrolled = owner.Count(kCanvasNotifyScrolled);
    canvas->ResetView();
    EXPECT_FLOAT_EQ(0.0f, canvas->Zoom());
    EXPECT_FALSE(canvas->HasViewImage());
    EXPECT_EQ(1, canvas->ContentWidth());
    EXPECT_EQ(1, canvas->ContentHeight());
    EXPECT_EQ(scrolled + 1, owner.Count(kCanvasNotifyScrolled));
    // The next project's image takes its zoom again.
    LImage image;
    image.Create(0, 400, 300);
    image.Fill(0xFFFFFFFFu);
    canvas->SetPendingZoom(1.0f);
    canvas->SetCanvasImage(image, nullptr);
    EXPECT_FLOAT_EQ(1.0f, canvas->Zoom());

    // 20-pixel squares laid from (-1, -1): the first column and row of squares are 19 pixels.
    canvas->CreateCheckerImage(45, 30);
    LImage& checker = const_cast<LImage&>(canvas->CheckerImage());
    ASSERT_TRUE(checker.IsValid());
    struct Case {
        int x;
        int y;
        uint32_t rgb;
    };
    const Case cases[] = {{0, 0, 0xDFDFDF},   {18, 18, 0xDFDFDF}, {19, 0, 0xFFFFFF}, {0, 19, 0xFFFFFF},
                          {19, 19, 0xDFDFDF}, {39, 0, 0xDFDFDF},  {44, 29, 0xFFFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(c.rgb, Pixel32At(checker, c.x, c.y) & 0xFFFFFF) << c.x << "," << c.y;
    canvas->CreateCheckerImage(0, 10);
    EXPECT_FALSE(canvas->CheckerImage().IsValid());
}

} // namespace
