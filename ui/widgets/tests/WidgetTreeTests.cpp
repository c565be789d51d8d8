#include "ui/widgets/WidgetHandleTable.h"
#include "ui/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace widgettest;

namespace {

// A widget that is never drawn; enough to fill table slots.
class PlainWidget : public LWidget {
public:
    PlainWidget() : LWidget(nullptr, 0) {}
    void Draw(LGraphics&) override {}
};

TEST(WidgetHandleTable, FirstHandlesAreSlotsAndUnknownHandlesFindTheFallback)
{
    PlainWidget fallback;
    PlainWidget a;
    PlainWidget b;
    WidgetHandleTable table(&fallback);
    EXPECT_EQ(table.Add(&a), 1u);
    EXPECT_EQ(table.Add(&b), 2u);
    EXPECT_EQ(table.Find(1), &a);
    EXPECT_EQ(table.Find(2), &b);
    EXPECT_EQ(table.Find(0), &fallback);
    EXPECT_EQ(table.Find(3), &fallback); // above highest
    table.Remove(1);
    EXPECT_EQ(table.Find(1), &fallback);
    table.Remove(1); // twice is harmless
    EXPECT_EQ(table.Find(2), &b);
}

TEST(WidgetHandleTable, ReusedSlotAfterWrapAroundNeverAnswersAnOldHandle)
{
    PlainWidget fallback;
    std::vector<PlainWidget> widgets(WidgetHandleTable::kInitialCapacity + 1);
    WidgetHandleTable table(&fallback);
    std::vector<WidgetHandle> handles;
    for (uint32_t i = 1; i < WidgetHandleTable::kInitialCapacity; ++i)
        handles.push_back(table.Add(&widgets[i]));
    ASSERT_EQ(handles.back(), WidgetHandleTable::kInitialCapacity - 1);
    const WidgetHandle old = handles[4]; // slot 5
    table.Remove(old);
    // The table is full up to its capacity: the freed slot is reused with another generation.
    const WidgetHandle reused = table.Add(&widgets[0]);
    EXPECT_EQ(reused & WidgetHandleTable::kSlotMask, 5u);
    EXPECT_NE(reused, old);
    EXPECT_EQ(table.Find(reused), &widgets[0]);
    EXPECT_EQ(table.Find(old), &fallback);
    EXPECT_EQ(table.Capacity(), WidgetHandleTable::kInitialCapacity);
    // With no free slot the table doubles.
    const WidgetHandle grown = table.Add(&widgets[WidgetHandleTable::kInitialCapacity]);
    EXPECT_EQ(grown, WidgetHandleTable::kInitialCapacity);
    EXPECT_EQ(table.Capacity(), 2 * WidgetHandleTable::kInitialCapacity);
    EXPECT_EQ(table.Find(handles[100]), &widgets[101]);
}

TEST(WidgetRequests, RectangleAndHandleReadsCheckTypeAndSize)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 100, 100});
    RecordingWidget* leaf = AddLeaf(&top, 7, LRectF{1, 2, 3, 4});
    LRectF rect = {};
    EXPECT_EQ(ReadRect(leaf, kReqRect, rect), kWidgetHandled);
    EXPECT_TRUE(rect.Equals(LRectF{1, 2, 3, 4}));
    struct Case {
        uint32_t code;
        uint32_t size;
        int result;
    } cases[] = {
            {kReqRect, 8, kWidgetMissingTarget},
            {kReqViewRect, 8, kWidgetMissingData},
            {kReqHandle, 8, kWidgetMissingTarget},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendRequest(leaf, c.code, &rect, c.size), c.result) << std::hex << c.code;
    WidgetHandle handle = 0;
    EXPECT_EQ(SendRequest(leaf, kReqHandle, &handle, sizeof(handle)), kWidgetHandled);
    EXPECT_EQ(handle, leaf->Handle());
    EXPECT_EQ(FindWidget(handle), leaf);
    WidgetHandle first = 0;
    EXPECT_EQ(SendRequest(&top, kReqFirstChild, &first, 2), kWidgetWrongSize);
    EXPECT_EQ(SendRequest(&top, kReqLastChild, &first, sizeof(first)), kWidgetHandled);
    EXPECT_EQ(first, leaf->Handle());
    // A wrong direction is rejected through the status.
    WidgetRequest request;
    request.code = kReqRect | kRequestWriteBit;
    request.size = 16;
    EXPECT_FALSE(CheckRequestStruct(request, false, 16));
    EXPECT_EQ(request.status, kWidgetStatusWrongType);
    top.OnDestroying();
}

TEST(WidgetRequests, SettingRectanglesInvalidatesOnlyChangesAndLaysContainersOutOnResize)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 200});
    RecordingWidget* leaf = AddLeaf(&top, 7, LRectF{10, 10, 20, 20});
    top.invalidated.clear();
    EXPECT_EQ(WriteRect(leaf, LRectF{10, 10, 20, 20}), kWidgetHandled);
    EXPECT_TRUE(top.invalidated.empty());
    WriteRect(leaf, LRectF{30, 30, 40, 40});
    ASSERT_EQ(top.invalidated.size(), 2u);
    EXPECT_TRUE(top.invalidated[0].Equals(LRectF{10, 10, 20, 20}));
    EXPECT_TRUE(top.invalidated[1].Equals(LRectF{30, 30, 40, 40}));
    EXPECT_EQ(SendRequest(leaf, kReqSetRect), kWidgetMissingTarget);

    auto* inner = CreateChildWidget<RecordingContainer>(&top, 8);
    WriteRect(inner, LRectF{0, 0, 50, 50});
    EXPECT_EQ(inner->layouts, 1);
    WriteRect(inner, LRectF{5, 5, 55, 55}); // moved, same size
    EXPECT_EQ(inner->layouts, 1);
    WriteRect(inner, LRectF{5, 5, 60, 55});
    EXPECT_EQ(inner->layouts, 2);

    top.invalidated.clear();
    SendRequest(leaf, kReqSetVisible, false);
    SendRequest(leaf, kReqSetVisible, false);
    EXPECT_EQ(top.invalidated.size(), 1u);
    EXPECT_FALSE(ReadBool(leaf, kReqVisible));
    top.OnDestroying();
}

TEST(WidgetHitTesting, LaterChildWinsAndGapsGoToTheNearestWithinHalfACharacter)
{
    // Unattached, the top converts 6 pixels per character: the tolerance is 3 pixels.
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 200});
    RecordingWidget* a = AddLeaf(&top, 1, LRectF{0, 0, 50, 20});
    RecordingWidget* b = AddLeaf(&top, 2, LRectF{40, 0, 90, 20});
    RecordingWidget* c = AddLeaf(&top, 3, LRectF{0, 24, 50, 40});
    struct Case {
        float x, y;
        LWidget* expected;
    } cases[] = {
            {45, 10, b},    // overlap: the later child
            {10, 10, a},    //
            {10, 22, c},    // gap of 4: 2 from each, the later wins the tie
            {10, 21.5f, a}, // nearer to a
            {93, 10, b},    // 3 to the right of b: within tolerance
            {94, 10, nullptr}, {60, 30, nullptr},
    };
    for (const Case& t : cases)
        EXPECT_EQ(top.ChildAt(t.x, t.y), t.expected) << t.x << "," << t.y;
    SendRequest(b, kReqSetVisible, false);
    EXPECT_EQ(top.ChildAt(45, 10), a);
    top.OnDestroying();
}

TEST(WidgetEvents, ButtonsGoToTheHitChildInItsCoordinatesAndCaptureWins)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 200});
    RecordingWidget* a = AddLeaf(&top, 1, LRectF{10, 20, 60, 40});
    RecordingWidget* b = AddLeaf(&top, 2, LRectF{100, 20, 160, 40});
    EXPECT_EQ(SendEvent(&top, kEvLeftDown, 15, 25), kWidgetHandled);
    ASSERT_EQ(a->events.size(), 1u);
    EXPECT_EQ(a->events[0], "17409 5,5");
    EXPECT_EQ(SendEvent(&top, kEvLeftDown, 180, 180), kWidgetNotHandled);
    // Wheel records are moved in place.
    WidgetWheelRecord wheel = {110, 30, 120};
    EXPECT_EQ(SendEvent(&top, kEvWheel, reinterpret_cast<uintptr_t>(&wheel), sizeof(wheel)), kWidgetHandled);
    EXPECT_EQ(b->events.back(), "23561 10,10");

    EXPECT_TRUE(a->SetCapture(a->Handle()) == false); // unattached top: no window to capture
    EXPECT_TRUE(top.HasCapture(a->Handle()));
    SendEvent(&top, kEvPointerMove, 120, 30);
    EXPECT_EQ(a->events.back(), "17414 110,10");
    EXPECT_EQ(b->Count(kEvPointerMove), 0);
    top.ReleaseCapture();
    EXPECT_FALSE(top.IsCaptureActive());
    // A capture held by a handle that names no child.
    top.SetCapture(9999);
    EXPECT_EQ(SendEvent(&top, kEvLeftDown, 15, 25), kWidgetMissingTarget);
    top.ReleaseCapture();
    top.OnDestroying();
}

TEST(WidgetEvents, HoverSendsEnteredBeforeTheMoveAndLeftWhenThePointerGoes)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 200});
    RecordingWidget* a = AddLeaf(&top, 1, LRectF{10, 10, 50, 50});
    SendEvent(&top, kEvPointerMove, 20, 30);
    ASSERT_EQ(a->events.size(), 2u);
    EXPECT_EQ(a->events[0], "17415 10,20");
    EXPECT_EQ(a->events[1], "17414 10,20");
    EXPECT_TRUE(a->IsHovered());
    SendEvent(&top, kEvPointerMove, 21, 30);
    EXPECT_EQ(a->Count(kEvPointerEntered), 1);
    SendEvent(&top, kEvPointerMove, 100, 100);
    EXPECT_EQ(a->events.back(), "70664");
    EXPECT_FALSE(a->IsHovered());
    SendEvent(&top, kEvPointerMove, 20, 30);
    EXPECT_EQ(SendEvent(&top, kEvPointerLeft), kWidgetHandled);
    EXPECT_FALSE(a->IsHovered());
    EXPECT_EQ(a->Count(kEvPointerLeft), 2);
    top.OnDestroying();
}

TEST(WidgetDeletion, ChildDeletedInsideItsOwnClickGoesAfterTheEventAndItsAreaIsRepainted)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 200});
    RecordingWidget* a = AddLeaf(&top, 1, LRectF{10, 10, 50, 50});
    static WidgetHandle seenDuringClick;
    static bool aliveDuringClick;
    a->onClick = [](RecordingWidget* self) {
        const WidgetHandle handle = self->Handle();
        self->Parent()->DeleteAllChildren();
        // Still registered and alive until the dispatch returns.
        seenDuringClick = handle;
        aliveDuringClick = FindWidget(handle) == self && self->events.size() == 1;
    };
    const WidgetHandle handle = a->Handle();
    top.invalidated.clear();
    EXPECT_EQ(SendEvent(&top, kEvLeftDown, 20, 20), kWidgetHandled);
    EXPECT_TRUE(aliveDuringClick);
    EXPECT_EQ(seenDuringClick, handle);
    EXPECT_EQ(top.FirstChild(), nullptr);
    EXPECT_TRUE(IsNullOrRootWidget(FindWidget(handle)));
    ASSERT_FALSE(top.invalidated.empty());
    EXPECT_TRUE(top.invalidated.back().Equals(LRectF{10, 10, 50, 50}));
}

TEST(WidgetFocus, TabWrapsDepthFirstAndArrowsStopAtTheEndAndSkipNonStops)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 200});
    RecordingWidget* a = AddLeaf(&top, 1, LRectF{0, 0, 10, 10});
    auto* group = CreateChildWidget<RecordingContainer>(&top, 2);
    RecordingWidget* b = AddLeaf(group, 3, LRectF{0, 20, 10, 30});
    RecordingWidget* skipped = AddLeaf(group, 4, LRectF{0, 40, 10, 50});
    RecordingWidget* c = AddLeaf(&top, 5, LRectF{0, 60, 10, 70});
    for (RecordingWidget* w : {a, b, skipped, c})
        w->canFocus = true;
    a->arrowStop = b->arrowStop = c->arrowStop = true;
    c->focusCue = true;

    EXPECT_EQ(top.MoveFocusByKeyboard(true, false), kWidgetHandled);
    EXPECT_EQ(top.FocusHandle(), a->Handle());
    const RecordingWidget* tabOrder[] = {b, skipped, c, a};
    for (const RecordingWidget* expected : tabOrder) {
        top.MoveFocusByKeyboard(true, false);
        EXPECT_EQ(top.FocusHandle(), expected->Handle()) << expected->Id();
    }
    top.MoveFocusByKeyboard(false, false); // Shift+Tab from the first wraps to the last
    EXPECT_EQ(top.FocusHandle(), c->Handle());
    EXPECT_TRUE(top.HasFocusCue());
    EXPECT_EQ(c->focusByKeyboard, 2);

    // Arrows: from c backwards skips the non-stop, and at the first stop there is no wrap.
    top.MoveFocusByKeyboard(false, true);
    EXPECT_EQ(top.FocusHandle(), b->Handle());
    top.MoveFocusByKeyboard(false, true);
    EXPECT_EQ(top.FocusHandle(), a->Handle());
    EXPECT_EQ(top.MoveFocusByKeyboard(false, true), kWidgetNotHandled);
    EXPECT_EQ(top.FocusHandle(), a->Handle());
    EXPECT_EQ(a->focusLost, 2);
    top.OnDestroying();
}

TEST(WidgetFocus, StaleFocusAndCaptureHandlesResolveToTheNullWidget)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 200});
    RecordingWidget* a = AddLeaf(&top, 1, LRectF{0, 0, 10, 10});
    a->canFocus = true;
    top.MoveFocusByKeyboard(true, false);
    top.SetCapture(a->Handle());
    const WidgetHandle stale = a->Handle();
    top.DeleteAllChildren();
    EXPECT_EQ(FindWidget(stale), &LNullWidget::Instance());
    EXPECT_EQ(SendEvent(&top, kEvKeyPress, 'A'), kWidgetNotHandled);
    EXPECT_EQ(SendEvent(&top, kEvLeftDown, 5, 5), kWidgetMissingTarget);
    top.ReleaseCapture();
    EXPECT_EQ(top.MoveFocusByKeyboard(true, false), kWidgetNotHandled);
}

// A tooltip child whose preferred rectangle is 40 x 20 at the origin.
class TipWidget : public RecordingWidget {
public:
    using RecordingWidget::RecordingWidget;
    int HandleRequest(WidgetRequest request) override
    {
        if (request.code == kReqPreferredRect) {
            *reinterpret_cast<LRectF*>(request.data) = LRectF{0, 0, 40, 20};
            return kWidgetHandled;
        }
        return RecordingWidget::HandleRequest(request);
    }
};

TEST(WidgetTooltips, PlacementKeepsTheTipInsideTheContainer)
{
    // o = 1.5 lines of 13 pixels, whole: 19.
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 200, 100});
    auto* tip = CreateChildWidget<TipWidget>(&top, 99);
    top.SetTooltipChild(tip->Handle());
    struct Case {
        int32_t x, y;
        LRectF expected;
    } cases[] = {
            {10, 10, {29, 29, 69, 49}},                                // below right of the pointer
            {10, 90, {29, 71, 69, 91}},                                // bottom: top at y - o
            {180, 10, {121, 29, 161, 49}},                             // right: right edge at x - o
            {10, 5, {29, 24, 69, 44}},     {15, 70, {34, 51, 74, 71}}, // 70 + 19 + 20 > 100
    };
    for (const Case& c : cases) {
        SendEvent(&top, kEvPointerMove, c.x, c.y);
        top.PlaceTooltip();
        EXPECT_TRUE(tip->Rect().Equals(c.expected))
                << c.x << "," << c.y << ": " << tip->Rect().left << "," << tip->Rect().top;
    }
    // Near the top-left corner of a small container neither edge goes below 0.
    WriteRect(&top, LRectF{0, 0, 30, 15});
    SendEvent(&top, kEvPointerMove, 5, 5);
    top.PlaceTooltip();
    EXPECT_EQ(tip->Rect().left, 0);
    EXPECT_EQ(tip->Rect().top, 0);
    top.OnDestroying();
}

// A tooltip widget that keeps the last text it was given.
class TextTip : public TipWidget {
public:
    using TipWidget::TipWidget;
    std::wstring text;
    int HandleRequest(WidgetRequest request) override
    {
        if (request.code == kReqSetTooltipText) {
            text = reinterpret_cast<const wchar_t*>(request.data);
            return kWidgetHandled;
        }
        return TipWidget::HandleRequest(request);
    }
};

TEST(WidgetTooltips, HoveringAChildWithATipShowsItAfterTheDelayAndLeavingHidesIt)
{
    RecordingContainer top(nullptr, 1, LRectF{0, 0, 300, 200});
    RecordingWidget* button = AddLeaf(&top, 1, LRectF{10, 10, 60, 30});
    button->hasTooltip = true;
    button->tooltip = L"Search the features";
    auto* tip = CreateChildWidget<TextTip>(&top, 99);
    SendRequest(tip, kReqSetVisible, false);
    top.SetTooltipChild(tip->Handle());

    SendEvent(&top, kEvPointerMove, 20, 20);
    EXPECT_EQ(tip->text, L"Search the features");
    EXPECT_EQ(top.TooltipOwnerId(), 1);
    EXPECT_FALSE(tip->IsVisible()); // not before the delay
    const DWORD start = GetTickCount();
    while (!tip->IsVisible() && GetTickCount() - start < 3000) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
    EXPECT_TRUE(tip->IsVisible());
    EXPECT_GE(GetTickCount() - start, 400u);
    EXPECT_TRUE(tip->Rect().Equals(LRectF{39, 39, 79, 59})); // pointer + 19
    SendEvent(&top, kEvPointerMove, 200, 150);
    EXPECT_FALSE(tip->IsVisible());
    top.OnDestroying();
}

} // namespace
