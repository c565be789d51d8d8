#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include "ui/widgets/LScrollWidget.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace {

const bool kGdiplusWidgetDrawing = RegisterGdiplusSession();

constexpr COLORREF kRedWidgetDrawing = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

LFillWidget* AddFill(LContainerWidget* parent, int32_t id, LRectF rect, COLORREF colour)
{
    auto* fill = CreateChildWidget<LFillWidget>(parent, id);
    WriteRect(fill, rect);
    SendRequest(fill, kReqSetBackground, &colour, sizeof(colour));
    return fill;
}

TEST(WidgetDrawing, ContainersClipChildrenToThemselvesAndDrawTheTooltipLast)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 100});
    auto* box = CreateChildWidget<RecordingContainer>(&top, 2);
    WriteRect(box, LRectF{10, 10, 110, 60});
    AddFill(box, 3, LRectF{0, 0, 180, 20}, kRedWidgetDrawing); // wider than the box
    LFillWidget* hidden = AddFill(box, 4, LRectF{0, 30, 50, 40}, kBlue);
    SendRequest(hidden, kReqSetVisible, false);
    LFillWidget* tip = AddFill(&top, 5, LRectF{100, 15, 150, 25}, kGreen);
    AddFill(&top, 6, LRectF{140, 15, 190, 25}, kBlue); // after the tip in the list
    top.SetTooltipChild(tip->Handle());

    DibCanvas canvas(200, 100);
    LGraphics graphics;
    canvas.Attach(graphics);
    const RECT area = graphics.paint.rcPaint;
    top.Draw(graphics);
    EXPECT_EQ(graphics.paint.rcPaint.right, area.right); // the update rectangle is put back
    graphics.ReleaseGdip();

    EXPECT_EQ(canvas.Pixel(15, 15), kRedWidgetDrawing);
    EXPECT_EQ(canvas.Pixel(105, 12), kRedWidgetDrawing);
    EXPECT_EQ(canvas.Pixel(115, 12), 0xFFFFFFu); // clipped at the box's right edge
    EXPECT_EQ(canvas.Pixel(15, 45), 0xFFFFFFu);  // invisible child
    EXPECT_EQ(canvas.Pixel(145, 20), kGreen);    // the tooltip lies over the later child
    EXPECT_EQ(canvas.Pixel(170, 20), kBlue);
    top.OnDestroying();
}

TEST(WidgetDrawing, ScrollWidgetDrawsContentAtItsOffsetUnderTheBars)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 200});
    auto* scroll = CreateChildWidget<LScrollWidget>(&top, 20);
    WriteRect(scroll, LRectF{0, 0, 100, 100});
    AddFill(scroll, 1, LRectF{0, 0, 50, 300}, kBlue);
    AddFill(scroll, 2, LRectF{0, 150, 50, 170}, kGreen);
    scroll->Layout();
    SendRequest(scroll, kReqSetVerticalOffset, -100);

    DibCanvas canvas(200, 200);
    LGraphics graphics;
    canvas.Attach(graphics);
    top.Draw(graphics);
    graphics.ReleaseGdip();

    EXPECT_EQ(canvas.Pixel(10, 10), kBlue);
    EXPECT_EQ(canvas.Pixel(10, 60), kGreen); // content 160 at view 60
    EXPECT_EQ(canvas.Pixel(10, 99), kBlue);
    EXPECT_EQ(canvas.Pixel(10, 120), 0xFFFFFFu); // below the widget: clipped
    EXPECT_EQ(canvas.Pixel(82, 50), 0x404040u);  // the bar's track beside the inset thumb
    // Thumb: 18 + (64 - 21.3) x 0.5 from the top, inset 2 pixels.
    EXPECT_EQ(canvas.Pixel(90, 45), 0x646464u);
    top.OnDestroying();
}

} // namespace
