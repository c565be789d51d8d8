#include "ui/widgets/LScrollWidget.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace {

// A scroll widget of 100 x 100 in an unattached top that converts 6 pixels per character: the bars
// are 18 pixels thick.
struct ScrollFixture {
    RecordingContainer top{nullptr, 1, LRectF{0, 0, 300, 300}};
    LScrollWidget* scroll = nullptr;
    RecordingWidget* content = nullptr;

    explicit ScrollFixture(LRectF contentRect = {0, 0, 50, 50})
    {
        scroll = CreateChildWidget<LScrollWidget>(&top, 20);
        WriteRect(scroll, LRectF{0, 0, 100, 100});
        content = AddLeaf(scroll, 5, contentRect);
        scroll->Layout();
    }
    ~ScrollFixture() { top.OnDestroying(); }

    void Resize(float width, float height)
    {
        WriteRect(content, LRectF{0, 0, width, height});
        scroll->Layout();
    }
    int32_t OffsetY() { return scroll->OffsetY(); }
};

TEST(ScrollWidget, BarsAppearOnlyForContentBeyondTheViewAndEachMayRequireTheOther)
{
    struct Case {
        float width, height;
        bool vertical, horizontal;
    } cases[] = {
            {100, 100, false, false}, // exactly as large as the view
            {101, 50, false, true},   // one pixel wider
            {101, 82, false, true},   // fits above the horizontal bar
            {101, 83, true, true},    // the horizontal bar makes the vertical one necessary
            {82, 101, true, false},   // fits beside the vertical bar
            {83, 101, true, true},    // the vertical bar makes the horizontal one necessary
    };
    ScrollFixture f;
    EXPECT_EQ(f.scroll->BarThickness(), 18);
    for (const Case& c : cases) {
        f.Resize(c.width, c.height);
        EXPECT_EQ(f.scroll->IsVerticalBarShown(), c.vertical) << c.width << "x" << c.height;
        EXPECT_EQ(f.scroll->IsHorizontalBarShown(), c.horizontal) << c.width << "x" << c.height;
        EXPECT_EQ(f.scroll->Corner()->IsVisible(), c.vertical && c.horizontal);
    }
    f.Resize(300, 300);
    EXPECT_TRUE(f.scroll->VerticalBar()->Rect().Equals(LRectF{82, 0, 100, 82}));
    EXPECT_TRUE(f.scroll->HorizontalBar()->Rect().Equals(LRectF{0, 82, 82, 100}));
    LRectF view = {};
    EXPECT_EQ(ReadRect(f.scroll, kReqViewRect, view), kWidgetHandled);
    EXPECT_TRUE(view.Equals(LRectF{0, 0, 82, 82}));
}

TEST(ScrollWidget, OffsetsAreClampedAndShrinkingContentResetsThemAndHidesTheBar)
{
    ScrollFixture f({0, 0, 50, 300});
    ASSERT_TRUE(f.scroll->IsVerticalBarShown());
    SendRequest(f.scroll, kReqSetVerticalOffset, -100);
    EXPECT_EQ(f.OffsetY(), -100);
    SendRequest(f.scroll, kReqSetVerticalOffset, -1000);
    EXPECT_EQ(f.OffsetY(), -200);
    SendRequest(f.scroll, kReqSetVerticalOffset, 50);
    EXPECT_EQ(f.OffsetY(), 0);
    SendRequest(f.scroll, kReqSetVerticalOffset, -150);
    int32_t read = 0;
    EXPECT_EQ(SendRequest(f.scroll, kReqVerticalOffset, reinterpret_cast<uintptr_t>(&read)), kWidgetHandled);
    EXPECT_EQ(read, -150);
    EXPECT_EQ(f.scroll->GetScrollOffsetY(), -150);
    f.Resize(50, 50);
    EXPECT_FALSE(f.scroll->IsVerticalBarShown());
    EXPECT_EQ(f.OffsetY(), 0);
    EXPECT_EQ(f.scroll->VerticalBar()->State().position, 0);
}

TEST(ScrollWidget, TurningVerticalScrollingOffIgnoresVerticalOffsetsOnly)
{
    ScrollFixture f({0, 0, 300, 300});
    f.scroll->SetVerticalScrollEnabled(false);
    SendRequest(f.scroll, kReqSetVerticalOffset, -50);
    SendRequest(f.scroll, kReqSetHorizontalOffset, -60);
    EXPECT_EQ(f.scroll->OffsetY(), 0);
    EXPECT_EQ(f.scroll->OffsetX(), -60);
}

TEST(ScrollWidget, WheelNotchMovesByItsDeltaAndPointsReachChildrenInContentCoordinates)
{
    ScrollFixture f({0, 0, 50, 500});
    WidgetWheelRecord wheel = {10, 10, -120};
    EXPECT_EQ(SendEvent(f.scroll, kEvWheel, reinterpret_cast<uintptr_t>(&wheel), sizeof(wheel)), kWidgetHandled);
    EXPECT_EQ(f.OffsetY(), -120);
    EXPECT_EQ(SendEvent(f.scroll, kEvWheel, reinterpret_cast<uintptr_t>(&wheel), 8), kWidgetMissingTarget);
    EXPECT_EQ(f.OffsetY(), -120);
    SendEvent(f.scroll, kEvLeftDown, 20, 30);
    EXPECT_EQ(f.content->events.back(), "17409 20,150");
    // A press on the shown vertical bar goes to the bar, not the content.
    const size_t before = f.content->events.size();
    SendEvent(f.scroll, kEvLeftDown, 90, 50);
    SendEvent(f.scroll, kEvLeftUp, 90, 50);
    EXPECT_EQ(f.content->events.size(), before);
}

TEST(ScrollWidget, ArrowButtonsStepByTwentyAndRepeatAfterHalfASecondEveryFortyMilliseconds)
{
    ScrollFixture f({0, 0, 50, 1000});
    LScrollBarWidget* bar = f.scroll->VerticalBar();
    // The end button is the bottom 18 pixels of the bar at x 82..100.
    SendEvent(f.scroll, kEvLeftDown, 90, 95);
    EXPECT_EQ(bar->State().action, kBarHoldEnd);
    EXPECT_EQ(f.OffsetY(), -20);
    const DWORD start = GetTickCount();
    auto pumpUntil = [&](DWORD ms) {
        while (GetTickCount() - start < ms) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            Sleep(5);
        }
    };
    pumpUntil(350);
    EXPECT_EQ(f.OffsetY(), -20); // no repeat before 500 ms
    pumpUntil(1100);
    // One repeat at 500 ms and then every 40 ms: well over two steps by 1.1 s.
    EXPECT_LE(f.OffsetY(), -60);
    SendEvent(f.scroll, kEvLeftUp, 90, 95);
    const int32_t released = f.OffsetY();
    pumpUntil(1300);
    EXPECT_EQ(f.OffsetY(), released);
    bar->OnRepeat(); // a late timer after release does nothing
    EXPECT_EQ(f.OffsetY(), released);
    // The start button steps back by 20.
    SendEvent(f.scroll, kEvLeftDown, 90, 5);
    SendEvent(f.scroll, kEvLeftUp, 90, 5);
    EXPECT_EQ(f.OffsetY(), released + 20);
    // Paging by the track moves by the page (the bar's length, 100).
    SendRequest(f.scroll, kReqSetVerticalOffset, 0);
    SendEvent(f.scroll, kEvLeftDown, 90, 70);
    SendEvent(f.scroll, kEvLeftUp, 90, 70);
    EXPECT_EQ(f.OffsetY(), -100);
    ScrollNotification last = {};
    EXPECT_EQ(SendRequest(f.scroll, kReqLastBarNotification, &last, sizeof(last)), kWidgetHandled);
    EXPECT_EQ(last.axis, 1);
    EXPECT_EQ(last.id, 21);
    EXPECT_EQ(SendRequest(f.scroll, kReqLastBarNotification, &last, 4), kWidgetMissingData);
}

TEST(ScrollWidget, PointerMovingOntoABarLeavesTheContentAndBackLeavesTheBar)
{
    ScrollFixture f({0, 0, 50, 300});
    LScrollBarWidget* bar = f.scroll->VerticalBar();
    SendEvent(f.scroll, kEvPointerMove, 20, 20);
    EXPECT_TRUE(f.content->IsHovered());
    SendEvent(f.scroll, kEvPointerMove, 90, 5); // the start button
    EXPECT_FALSE(f.content->IsHovered());
    EXPECT_EQ(f.content->events.back(), "70664");
    EXPECT_TRUE(bar->IsHovered());
    EXPECT_EQ(bar->HoveredPart(), kBarPartStart);
    SendEvent(f.scroll, kEvPointerMove, 90, 25); // the thumb
    EXPECT_EQ(bar->HoveredPart(), kBarPartThumb);
    SendEvent(f.scroll, kEvPointerMove, 20, 20);
    EXPECT_FALSE(bar->IsHovered());
    EXPECT_EQ(bar->HoveredPart(), kBarPartNone);
    EXPECT_TRUE(f.content->IsHovered());
    EXPECT_EQ(SendEvent(f.scroll, kEvPointerLeft), kWidgetHandled);
    EXPECT_FALSE(f.content->IsHovered());
}

TEST(ScrollWidget, ShowingAChildTooltipScrollsTheChildIntoView)
{
    ScrollFixture f({0, 0, 50, 50});
    RecordingWidget* below = AddLeaf(f.scroll, 6, LRectF{0, 250, 50, 270});
    RecordingWidget* above = AddLeaf(f.scroll, 7, LRectF{0, 10, 50, 30});
    f.scroll->Layout();
    f.scroll->ShowChildTooltip(below->Id(), L"tip");
    EXPECT_EQ(f.OffsetY(), -170); // its bottom at the view's bottom
    f.scroll->ShowChildTooltip(below->Id(), L"tip");
    EXPECT_EQ(f.OffsetY(), -170); // already in view
    f.scroll->ShowChildTooltip(above->Id(), L"tip");
    EXPECT_EQ(f.OffsetY(), -10); // its top at the view's top
}

TEST(ScrollBar, ThumbIsNeverShorterThanTheThicknessUnlessTheTrackIs)
{
    ScrollFixture f({0, 0, 50, 100000});
    LScrollBarWidget* bar = f.scroll->VerticalBar();
    // Track 100 - 2 x 18 = 64; a tiny visible fraction still gives an 18-pixel thumb.
    EXPECT_FLOAT_EQ(bar->Thumb().Height(), 18);
    EXPECT_FLOAT_EQ(bar->Thumb().top, 18);
    f.Resize(50, 200); // half visible: 32 pixels
    EXPECT_FLOAT_EQ(bar->Thumb().Height(), 32);
    // A bar shorter than two buttons and a thumb: the thumb takes what the track has.
    WriteRect(f.scroll, LRectF{0, 0, 100, 40});
    f.scroll->Layout();
    EXPECT_FLOAT_EQ(bar->Thumb().Height(), 4);
}

TEST(ScrollBar, DraggingTheThumbScrollsInProportionAndReleasesTheCapture)
{
    ScrollFixture f({0, 0, 50, 200});
    LScrollBarWidget* bar = f.scroll->VerticalBar();
    // Thumb 32 long at 18..50; travel 100 - 36 - 32 = 32 pixels for 100 pixels of offset.
    SendEvent(f.scroll, kEvLeftDown, 90, 30);
    EXPECT_EQ(bar->State().action, kBarDragThumb);
    EXPECT_TRUE(f.scroll->HasCapture(bar->Handle()));
    SendEvent(f.scroll, kEvPointerMove, 90, 46);
    EXPECT_FLOAT_EQ(bar->State().thumbFraction, 0.5f);
    EXPECT_EQ(f.OffsetY(), -50);
    SendEvent(f.scroll, kEvPointerMove, 0, 200); // far below: stops at the end
    EXPECT_EQ(f.OffsetY(), -100);
    SendEvent(f.scroll, kEvLeftUp, 0, 200);
    EXPECT_FALSE(f.scroll->IsCaptureActive());
    EXPECT_EQ(bar->State().action, kBarIdle);
}

TEST(ScrollBar, StateRecordAndResetRequestsCheckTheirSize)
{
    ScrollFixture f({0, 0, 50, 200});
    LScrollBarWidget* bar = f.scroll->VerticalBar();
    SendRequest(f.scroll, kReqSetVerticalOffset, -40);
    ScrollBarState state = {};
    EXPECT_EQ(SendRequest(bar, kReqBarState, &state, 16), kWidgetMissingTarget);
    EXPECT_EQ(SendRequest(bar, kReqBarState, &state, sizeof(state)), kWidgetHandled);
    EXPECT_EQ(state.total, 200);
    EXPECT_EQ(state.page, 100);
    EXPECT_EQ(state.position, -40);
    EXPECT_FLOAT_EQ(state.thumbFraction, 0.4f);
    EXPECT_TRUE(bar->CanGoBack());
    EXPECT_TRUE(bar->CanGoForward());
    SendRequest(f.scroll, kReqSetVerticalOffset, -100);
    EXPECT_FALSE(bar->CanGoForward());
    SendRequest(bar, kReqBarReset);
    EXPECT_EQ(bar->State().position, 0);
    EXPECT_EQ(bar->State().thumbFraction, 0);
}

// A stand-in for the list content: its measured height is set by the test.
class MeasuredContent : public RecordingWidget {
public:
    using RecordingWidget::RecordingWidget;
    float contentHeight = 0;
    int32_t lastInt = 0;
    int HandleRequest(WidgetRequest request) override
    {
        if (request.code == kReqContentHeight) {
            *reinterpret_cast<float*>(request.data) = contentHeight;
            return kWidgetHandled;
        }
        if (request.code == kReqSetIntProperty) {
            lastInt = static_cast<int32_t>(request.data);
            return kWidgetHandled;
        }
        return RecordingWidget::HandleRequest(request);
    }
};

class TestListScroll : public LScrollContentWidget {
public:
    using LScrollContentWidget::LScrollContentWidget;
    WidgetHandle CreateContent() override
    {
        return CreateChildWidget<MeasuredContent>(this, kScrollContentChildId)->Handle();
    }
};

TEST(ScrollContentWidget, ContentTakesTheFullWidthAndItsMeasuredHeightWithOnlyAVerticalBar)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 300, 300});
    auto* scroll = CreateChildWidget<TestListScroll>(&top, 30);
    auto* content = static_cast<MeasuredContent*>(FindWidget(scroll->ContentHandle()));
    ASSERT_FALSE(IsNullOrRootWidget(content));
    content->contentHeight = 400;
    WriteRect(scroll, LRectF{0, 0, 120, 100});
    EXPECT_TRUE(content->Rect().Equals(LRectF{0, 0, 120, 400}));
    EXPECT_TRUE(scroll->IsVerticalBarShown());
    EXPECT_FALSE(scroll->IsHorizontalBarShown());
    content->contentHeight = 60;
    EXPECT_EQ(SendRequest(scroll, kReqRunLayout), kWidgetHandled);
    EXPECT_FALSE(scroll->IsVerticalBarShown());
    EXPECT_EQ(SendRequest(scroll, kReqSetIntProperty, 7), kWidgetHandled);
    EXPECT_EQ(content->lastInt, 7);
    top.OnDestroying();
}

} // namespace
