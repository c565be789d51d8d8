// The canvas's drags beyond boxes: the crop frame and its tool, the marquee over the elements, freehand
// strokes posted with their bursts, Shift's axis lock, pen packets and pressures, the mirror axis, the
// guides a dragged corner snaps to and the selected area strokes stay in.
#include "document/bases/ElementMultiSelectTool.h"
#include "document/pathtools/BezierTool.h"
#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/tests/CanvasInputFixture.h"
#include "editor/canvasarea/RulerWindow.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "elements/pixelart/PixelBrushTool.h"

#include "foundation/settings/LSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CanvasDragConstraints, CornersSnapToGuidesAndSquareBoxesStaySquare)
{
    const float vertical[] = {48.0f, 200.0f};
    const float horizontal[] = {33.0f};
    struct Case {
        LPointF start;
        LPointF corner;
        bool square;
        const float* xs;
        int xCount;
        LPointF expected;
    };
    const float near32[] = {32.0f};
    const float near33[] = {33.0f};
    const float near68[] = {68.0f};
    const Case cases[] = {
            {{0, 0}, {50, 30}, false, vertical, 2, {48, 33}},  // both axes within 5
            {{0, 0}, {60, 20}, false, vertical, 2, {60, 20}},  // none within 5
            {{0, 0}, {30, 30}, true, near32, 1, {32, 32}},     // x snapped alone: both sides take it
            {{0, 0}, {30, 30}, true, near33, 1, {33, 33}},     // (y: 33 is within 5 too: the same change)
            {{100, 100}, {70, 70}, true, near68, 1, {68, 68}}, // to the left and up
    };
    for (const Case& c : cases) {
        const LPointF got = SnapDragPoint(c.start, c.corner, c.square, c.xs, c.xCount, horizontal, 1, 5.0f);
        EXPECT_FLOAT_EQ(c.expected.x, got.x) << c.corner.x << "," << c.corner.y;
        EXPECT_FLOAT_EQ(c.expected.y, got.y) << c.corner.x << "," << c.corner.y;
    }
    // Both axes snap by more than half a pixel: the smaller change wins (+3 on x, -2 on y: -2).
    const float x33[] = {33.0f};
    const float y28[] = {28.0f};
    const LPointF both = SnapDragPoint({0, 0}, {30, 30}, true, x33, 1, y28, 1, 5.0f);
    EXPECT_FLOAT_EQ(28.0f, both.x);
    EXPECT_FLOAT_EQ(28.0f, both.y);
}

TEST(CanvasDragConstraints, ShiftLocksAStrokeToTheAxisOfItsMovementOrToADiagonal)
{
    // Straight on: within 5 pixels the point stays, then the larger movement picks the axis.
    AxisLock lock;
    std::vector<LPointF> points = {{20, 20}};
    LPointF p = lock.Constrain({22, 21}, true, points.data(), 1);
    EXPECT_FLOAT_EQ(20.0f, p.x);
    EXPECT_FLOAT_EQ(20.0f, p.y);
    points.push_back(p);
    p = lock.Constrain({40, 24}, true, points.data(), 2);
    EXPECT_EQ(1, lock.State());
    EXPECT_FLOAT_EQ(40.0f, p.x);
    EXPECT_FLOAT_EQ(20.0f, p.y);
    p = lock.Constrain({42, 60}, true, points.data(), 2);
    EXPECT_FLOAT_EQ(20.0f, p.y);
    // Letting Shift go frees the point.
    p = lock.Constrain({42, 60}, false, points.data(), 2);
    EXPECT_EQ(-1, lock.State());
    EXPECT_FLOAT_EQ(60.0f, p.y);

    // Four diagonal steps up and to the right before Shift: the rising diagonal, equal offsets.
    const std::vector<LPointF> rising = {{0, 100}, {10, 90}, {20, 81}, {30, 70}, {40, 60}};
    lock.Reset();
    p = lock.Constrain({60, 36}, true, rising.data(), 5);
    EXPECT_EQ(2, lock.State());
    EXPECT_FLOAT_EQ(40.0f + 22.0f, p.x);
    EXPECT_FLOAT_EQ(60.0f - 22.0f, p.y);
    // Fewer than two anchors: free.
    lock.Reset();
    const LPointF one[] = {{0, 0}};
    p = lock.Constrain({30, 12}, true, one, 1);
    EXPECT_EQ(-1, lock.State());
    EXPECT_FLOAT_EQ(12.0f, p.y);
}

TEST(CanvasDragConstraints, PenMessagesAndTheLastPressureOfAStroke)
{
    EXPECT_TRUE(IsPenMessageInfo(static_cast<LPARAM>(0xFF515700u)));
    EXPECT_TRUE(IsPenMessageInfo(static_cast<LPARAM>(0xFF515780u))); // touch: the low byte differs
    EXPECT_FALSE(IsPenMessageInfo(0));
    EXPECT_FALSE(IsPenMessageInfo(static_cast<LPARAM>(0xFF525700u)));
    struct Case {
        std::vector<int32_t> raw;
        float expected;
    };
    const Case cases[] = {{{}, 1.0f}, {{300, 300, 300}, 1.0f}, {{100, 500, 300}, 0.5f}, {{200, 1000, 200}, 0.0f}};
    for (const Case& c : cases) {
        std::vector<PenPacket> packets;
        for (int32_t raw : c.raw)
            packets.push_back(PenPacket{0.0f, 0.0f, raw});
        EXPECT_FLOAT_EQ(c.expected, NormalisedLastPressure(packets));
    }
}

// A crop tool and a marquee the tests install as the tools' makers.
class MarqueeTool : public Tool {
public:
    explicit MarqueeTool(LPointF at) : m_start(at)
    {
        kind = kElementSelectWidgetKind;
        SetBounds(LRectF{at.x, at.y, at.x, at.y}, true);
    }
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void*, const void*,
                     const SelectionBox*) override
    {
        SetBounds(LRectF{std::fmin(m_start.x, x), std::fmin(m_start.y, y), std::fmax(m_start.x, x),
                         std::fmax(m_start.y, y)},
                  true);
        needsRedraw = true;
        changedOut = false;
        return true;
    }
    bool OnMouseUp(float, float, bool&, bool&) override { return false; }

private:
    LPointF m_start;
};

Tool* MakeCropTool(const LRectF& box)
{
    Tool* tool = new Tool();
    tool->kind = kCropToolKind;
    tool->SetBounds(box, true);
    return tool;
}

Tool* MakeMarquee(LPointF at)
{
    return new MarqueeTool(at);
}

// A tablet whose packets the test writes.
class FakePens : public PenInput {
public:
    bool TabletAttached() const override { return true; }
    bool RealTimeEnabled() const override { return realTime; }
    void BeginStroke() override
    {
        stroke.clear();
        pending.clear();
    }
    void ReadPending(std::vector<PenPacket>& out) override
    {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    const std::vector<PenPacket>& StrokePackets() const override { return stroke; }
    float CurrentPressure() const override { return pressure; }
    // A packet at the window point.
    void Add(float x, float y, int32_t raw)
    {
        stroke.push_back(PenPacket{x, y, raw});
        pending.push_back(PenPacket{x, y, raw});
        pressure = static_cast<float>(raw) / 1000.0f;
    }
    bool realTime = true;
    float pressure = 0.5f;
    std::vector<PenPacket> stroke;
    std::vector<PenPacket> pending;
};

class CanvasDragTest : public CanvasInputTest {
protected:
    void SetUp() override
    {
        CanvasInputTest::SetUp();
        CanvasToolMakers makers;
        makers.cropTool = MakeCropTool;
        makers.elementSelectWidget = MakeMarquee;
        m_previousMakers = SetCanvasToolMakers(makers);
        canvas->SetClockForTesting(&clock);
    }
    void TearDown() override
    {
        canvas->SetClockForTesting(nullptr);
        SetCanvasToolMakers(m_previousMakers);
        CanvasInputTest::TearDown();
    }
    void Press(int x, int y, WPARAM flags = MK_LBUTTON)
    {
        SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, flags, At(x, y));
    }
    void Move(int x, int y, WPARAM flags = MK_LBUTTON)
    {
        SendMessageW(canvas->Handle(), WM_MOUSEMOVE, flags, At(x, y));
    }
    void Release(int x, int y, WPARAM flags = 0) { SendMessageW(canvas->Handle(), WM_LBUTTONUP, flags, At(x, y)); }
    const RecordingOwner::Note* Last(int code) const
    {
        const RecordingOwner::Note* found = nullptr;
        for (const auto& note : owner.notes)
            if (note.code == code)
                found = &note;
        return found;
    }
    static std::vector<LPointF> Anchors(const EditablePath& path)
    {
        std::vector<LPointF> points;
        for (PathPoint* point = path.First(); point; point = point->Next())
            points.push_back(point->position);
        return points;
    }

    ManualClock clock;
    CanvasToolMakers m_previousMakers;
};

TEST_F(CanvasDragTest, ACropDragReportsItsFrameAndItsReleaseMakesTheCropTool)
{
    canvas->SetDrawingMode(CanvasMode::Crop);
    // A release without movement makes no crop tool.
    Press(50, 50);
    Release(50, 50);
    ASSERT_NE(nullptr, Last(kCanvasNotifyCropMade));
    EXPECT_EQ(0u, Last(kCanvasNotifyCropMade)->wparam);
    EXPECT_EQ(nullptr, canvas->CurrentTool());
    EXPECT_EQ(0, owner.Count(kCanvasNotifyCropSize));

    // The frame's size follows the pointer, held within the 400 x 300 page.
    Press(20, 20);
    Move(60, 50);
    ASSERT_NE(nullptr, Last(kCanvasNotifyCropSize));
    EXPECT_EQ(40u, Last(kCanvasNotifyCropSize)->wparam);
    EXPECT_EQ(30, Last(kCanvasNotifyCropSize)->lparam);
    EXPECT_EQ(DragPreview::CropFrame, canvas->CurrentDragPreview().kind);
    Move(500, -10);
    EXPECT_EQ(380u, Last(kCanvasNotifyCropSize)->wparam);
    EXPECT_EQ(20, Last(kCanvasNotifyCropSize)->lparam);
    Move(90, 70);
    Release(90, 70);
    EXPECT_EQ(1u, Last(kCanvasNotifyCropMade)->wparam);
    Tool* crop = canvas->CurrentTool();
    ASSERT_NE(nullptr, crop);
    EXPECT_EQ(kCropToolKind, crop->GetKind());
    const LRectF box = crop->GetBounds();
    EXPECT_FLOAT_EQ(20.0f, box.left);
    EXPECT_FLOAT_EQ(20.0f, box.top);
    EXPECT_FLOAT_EQ(90.0f, box.right);
    EXPECT_FLOAT_EQ(70.0f, box.bottom);
    EXPECT_EQ(nullptr, canvas->DragPath());
    EXPECT_EQ(DragPreview::None, canvas->CurrentDragPreview().kind);
}

TEST_F(CanvasDragTest, APixelArtElementJoinsAMarqueeOnlyAloneAndByAPaintedCell)
{
    canvas->SetDrawingMode(CanvasMode::Select);
    Tool* shape = ToolFor(&first, nullptr, 0); // 10, 10 to 50, 40
    auto* cells = new PixelBrushTool(&second);
    cells->stackIndex = 1;
    cells->LoadCells({PixelCell(30, 30, RGB(1, 2, 3), 255), PixelCell(200, 150, RGB(1, 2, 3), 255)});
    canvas->AttachTool(shape, false);
    canvas->AttachTool(cells, false);

    struct Case {
        int x0, y0, x1, y1;
        Tool* selected;
    };
    const Case cases[] = {
            {5, 5, 60, 60, shape},       // the shape and a painted cell: the shape alone
            {250, 5, 100, 100, nullptr}, // over the pixel art's box, no painted cell
            {250, 170, 190, 140, cells}, // a painted cell alone
    };
    // Each marquee is pressed outside every element's box.
    for (const Case& c : cases) {
        canvas->EndCurrentTool();
        Press(c.x0, c.y0);
        Move(c.x1, c.y1);
        Release(c.x1, c.y1);
        EXPECT_EQ(c.selected, canvas->CurrentTool()) << c.x0 << ", " << c.y0;
    }
}

TEST_F(CanvasDragTest, AMarqueeSelectsOneElementOrMakesOneMultipleSelectionOfSeveral)
{
    canvas->SetDrawingMode(CanvasMode::Select);
    Tool* a = ToolFor(&first, nullptr, 0); // 10, 10 to 50, 40
    Tool* b = ToolFor(&second, nullptr, 1);
    b->SetBounds(LRectF{100, 100, 140, 130}, true);
    Tool* c = ToolFor(&third, nullptr, 2);
    c->SetBounds(LRectF{300, 200, 340, 240}, true);
    for (Tool* tool : {a, b, c})
        canvas->AttachTool(tool, false);

    // Over the first alone: it becomes the selection.
    Press(5, 70);
    Move(60, 5);
    Release(60, 5);
    EXPECT_EQ(a, canvas->CurrentTool());
    EXPECT_EQ(1u, selection.CountSelected());
    EXPECT_TRUE(selection.IsSelected(&first));

    // Over two (an edge touching counts): one multiple selection, announced with its bounds.
    Press(5, 250);
    Move(100, 5);
    const int bounds = owner.Count(kCanvasNotifyToolBounds);
    Release(100, 5);
    Tool* multi = canvas->CurrentTool();
    ASSERT_NE(nullptr, multi);
    EXPECT_EQ(kMultiElementToolTypeId, multi->GetKind());
    EXPECT_EQ(2u, static_cast<ElementMultiSelectTool*>(multi)->GetTools().size());
    EXPECT_EQ(2u, selection.CountSelected());
    EXPECT_TRUE(selection.IsSelected(&first));
    EXPECT_TRUE(selection.IsSelected(&second));
    EXPECT_GT(owner.Count(kCanvasNotifyToolBounds), bounds);
    EXPECT_EQ(c, canvas->ElementTools()); // the members left the list
    EXPECT_EQ(nullptr, c->next);

    // With Ctrl held the selection takes the move and Select mode hovers the element to add; once
    // Ctrl is up a move the selection takes ends the hover.
    SetToolKeyStateForTesting(-1, 1);
    Move(320, 220, MK_CONTROL);
    EXPECT_EQ(c, canvas->HoverTool());
    SetToolKeyStateForTesting(-1, -1);
    Move(30, 30, 0);
    EXPECT_EQ(nullptr, canvas->HoverTool());

    // Alt's press on a member takes it out; the last one left becomes a plain selection.
    canvas->TakeOutOfMultipleSelection(200.0f, 200.0f); // on no member: nothing changes
    EXPECT_EQ(multi, canvas->CurrentTool());
    canvas->TakeOutOfMultipleSelection(20.0f, 20.0f);
    EXPECT_EQ(b, canvas->CurrentTool());
    EXPECT_EQ(1u, selection.CountSelected());
    EXPECT_TRUE(selection.IsSelected(&second));
    EXPECT_EQ(a, canvas->ElementTools());
    // Back to the two for the hand-back below.
    Press(5, 250);
    Move(100, 5);
    Release(100, 5);
    ASSERT_EQ(kMultiElementToolTypeId, canvas->CurrentTool()->GetKind());

    // Ending it gives the members back in stacking order.
    canvas->EndCurrentTool();
    EXPECT_EQ(a, canvas->ElementTools());
    EXPECT_EQ(b, a->next);
    EXPECT_EQ(c, b->next);

    // A locked layer selects nothing.
    layer.locked = true;
    Press(5, 250);
    Move(400, 5);
    Release(400, 5);
    EXPECT_EQ(nullptr, canvas->CurrentTool());
    layer.locked = false;
}

TEST_F(CanvasDragTest, FreehandStrokesArePostedAndTheirBurstEndsWhenThePointerRests)
{
    canvas->SetDrawingMode(CanvasMode::Freehand);
    WriteSettingInt(L"Brush", L"Seed", 41);
    Press(20, 20);
    Move(30, 22);
    Move(40, 25);
    ASSERT_NE(nullptr, canvas->DragPath());
    EXPECT_EQ(3u, canvas->DragPath()->GetPointCount());
    Release(40, 25);
    uitest::Pump(); // the stroke is posted
    ASSERT_EQ(1u, owner.strokes.size());
    const std::vector<LPointF> anchors = Anchors(*owner.strokes[0]);
    ASSERT_EQ(3u, anchors.size());
    EXPECT_FLOAT_EQ(20.0f, anchors[0].x);
    EXPECT_FLOAT_EQ(40.0f, anchors[2].x);
    EXPECT_FLOAT_EQ(25.0f, anchors[2].y);
    // Only the last pointer report's point and colour may still be held (until the next report).
    EXPECT_EQ(owner.Count(kCanvasNotifyPointerMoved) > 0 ? 2u : 0u, canvas->HandOffs().Count());
    EXPECT_EQ(42, ReadSettingInt(L"Brush", L"Seed", 0));
    EXPECT_TRUE(canvas->IsStrokeBurstOpen());
    EXPECT_EQ(kStrokeBurstDelay, clock.delay);
    EXPECT_EQ(0, owner.Count(kCanvasNotifyBurstEnded));
    SendMessageW(canvas->Handle(), WM_TIMER, kStrokeBurstTimer, 0);
    ASSERT_EQ(1, owner.Count(kCanvasNotifyBurstEnded));
    EXPECT_EQ(1u, Last(kCanvasNotifyBurstEnded)->wparam);
    EXPECT_EQ(0, Last(kCanvasNotifyBurstEnded)->lparam);
    EXPECT_FALSE(canvas->IsStrokeBurstOpen());

    // An erase stroke marks its burst; the wheel ends a burst too.
    canvas->SetDrawingMode(CanvasMode::Erase);
    Press(50, 50);
    Move(60, 60);
    Release(60, 60);
    uitest::Pump();
    EXPECT_EQ(2u, owner.strokes.size());
    SendMessageW(canvas->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 0), MAKELPARAM(100, 100));
    EXPECT_EQ(2, owner.Count(kCanvasNotifyBurstEnded));
    EXPECT_EQ(1, Last(kCanvasNotifyBurstEnded)->lparam);

    // Leaving the canvas ends an erase burst the same way, once.
    Press(70, 70);
    Move(80, 80);
    Release(80, 80);
    uitest::Pump();
    ASSERT_TRUE(canvas->IsStrokeBurstOpen());
    canvas->OnMouseLeave();
    EXPECT_EQ(3, owner.Count(kCanvasNotifyBurstEnded));
    EXPECT_EQ(1u, Last(kCanvasNotifyBurstEnded)->wparam);
    EXPECT_EQ(1, Last(kCanvasNotifyBurstEnded)->lparam);
    canvas->OnMouseLeave();
    EXPECT_EQ(3, owner.Count(kCanvasNotifyBurstEnded));

    // A curved-text stroke goes to the editor at once, as a drag (notification 1).
    canvas->SetDrawingMode(CanvasMode::CurvedText);
    const int drags = owner.Count(kCanvasNotifyDragFinished);
    Press(100, 100);
    Move(150, 120);
    Release(150, 120);
    EXPECT_EQ(drags + 1, owner.Count(kCanvasNotifyDragFinished));
    EXPECT_EQ(3u, owner.strokes.size());
}

TEST_F(CanvasDragTest, ShiftHoldsAStrokeToItsAxis)
{
    canvas->SetDrawingMode(CanvasMode::Freehand);
    Press(20, 20);
    Move(22, 21, MK_LBUTTON | MK_SHIFT);
    Move(40, 24, MK_LBUTTON | MK_SHIFT);
    Move(60, 35, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(1, canvas->AxisLockState());
    Move(70, 50);
    Release(70, 50);
    uitest::Pump();
    ASSERT_EQ(1u, owner.strokes.size());
    const std::vector<LPointF> anchors = Anchors(*owner.strokes[0]);
    ASSERT_EQ(5u, anchors.size());
    const float ys[] = {20, 20, 20, 20, 50};
    for (size_t i = 0; i < anchors.size(); ++i)
        EXPECT_FLOAT_EQ(ys[i], anchors[i].y) << i;
    EXPECT_FLOAT_EQ(20.0f, anchors[1].x); // within 5 pixels the point stayed
}

TEST_F(CanvasDragTest, PenStrokesTakeTheTabletsPacketsAndPressures)
{
    FakePens pens;
    canvas->SetPenInput(&pens);
    canvas->SetPenInfoForTesting(static_cast<LPARAM>(0xFF515700u));
    canvas->SetDrawingMode(CanvasMode::Freehand);
    const int ox = canvas->PageOriginX();
    const int oy = canvas->PageOriginY();
    Press(10, 10);
    pens.Add(static_cast<float>(ox + 10), static_cast<float>(oy + 10), 200);
    pens.Add(static_cast<float>(ox + 20), static_cast<float>(oy + 12), 600);
    Move(20, 12);
    pens.Add(static_cast<float>(ox + 30), static_cast<float>(oy + 15), 400);
    Move(30, 15);
    Release(30, 15);
    uitest::Pump();
    ASSERT_EQ(1u, owner.strokes.size());
    const EditablePath& stroke = *owner.strokes[0];
    const std::vector<LPointF> anchors = Anchors(stroke);
    ASSERT_EQ(3u, anchors.size()); // one per packet
    EXPECT_FLOAT_EQ(20.0f, anchors[1].x);
    EXPECT_FLOAT_EQ(15.0f, anchors[2].y);
    EXPECT_NE(nullptr, stroke.pressure);

    // With the tablet's own pen input off, a pen press is the tablet's: nothing is drawn.
    pens.realTime = false;
    Press(50, 50);
    Move(60, 60);
    Release(60, 60);
    uitest::Pump();
    EXPECT_EQ(1u, owner.strokes.size());
    canvas->SetPenInput(nullptr);
    canvas->SetPenInfoForTesting(0);
}

TEST_F(CanvasDragTest, AMirrorAxisReflectsBoxDragsAndStrokes)
{
    // A vertical axis at x = 100: a box drag and its reflection go to the editor together.
    canvas->SetMirrorAxis(2, 100.0f);
    canvas->SetDrawingMode(CanvasMode::Box);
    Press(20, 20);
    Move(50, 40);
    Release(50, 40);
    ASSERT_EQ(2u, owner.mirrorAnchors.size());
    EXPECT_FLOAT_EQ(180.0f, owner.mirrorAnchors[0].x);
    EXPECT_FLOAT_EQ(20.0f, owner.mirrorAnchors[0].y);
    EXPECT_FLOAT_EQ(150.0f, owner.mirrorAnchors[1].x);
    EXPECT_FLOAT_EQ(40.0f, owner.mirrorAnchors[1].y);
    EXPECT_EQ(nullptr, canvas->MirroredPath());

    // A horizontal axis at y = 100: the stroke's reflection is posted with it, marked as the copy.
    canvas->SetMirrorAxis(1, 100.0f);
    canvas->SetDrawingMode(CanvasMode::Freehand);
    Press(20, 20);
    Move(30, 40);
    Release(30, 40);
    uitest::Pump();
    ASSERT_EQ(1u, owner.mirroredStrokes.size());
    const std::vector<LPointF> reflected = Anchors(*owner.mirroredStrokes[0]);
    ASSERT_EQ(2u, reflected.size());
    EXPECT_FLOAT_EQ(180.0f, reflected[0].y);
    EXPECT_FLOAT_EQ(160.0f, reflected[1].y);
    EXPECT_EQ(1, owner.mirroredStrokes[0]->mirroredCopy);
    EXPECT_EQ(0, owner.strokes[0]->mirroredCopy);

    // Without an axis nothing is reflected.
    canvas->SetMirrorAxis(0, 0.0f);
    Press(20, 20);
    Move(30, 40);
    Release(30, 40);
    uitest::Pump();
    EXPECT_EQ(1u, owner.mirroredStrokes.size());

    // With rulers the press reads the axis from the centre guide they show: the top ruler's is a
    // vertical axis at its x (here the middle of the 400-pixel page), the side ruler's a horizontal one.
    RulerWindow top(true);
    RulerWindow side(false);
    top.SetView(0.0f, 400.0f, 0);
    side.SetView(0.0f, 300.0f, 0);
    canvas->SetRulers(&top, &side);
    top.ShowCenterGuide();
    canvas->SetDrawingMode(CanvasMode::Line);
    owner.mirrorAnchors.clear();
    Press(20, 20);
    Release(50, 40);
    EXPECT_EQ(2, canvas->MirrorAxis());
    ASSERT_EQ(2u, owner.mirrorAnchors.size());
    EXPECT_FLOAT_EQ(380.0f, owner.mirrorAnchors[0].x);
    top.HideCenterGuide();
    side.ShowCenterGuide();
    Press(20, 20);
    Release(50, 40);
    EXPECT_EQ(1, canvas->MirrorAxis());
    side.HideCenterGuide();
    Press(20, 20);
    Release(50, 40);
    EXPECT_EQ(0, canvas->MirrorAxis());
    canvas->SetRulers(nullptr, nullptr);
}

TEST_F(CanvasDragTest, TheMovingCornerSnapsToGuidesWhileSnappingIsOn)
{
    canvas->SetGuides({48.0f}, {});
    canvas->SetDrawingMode(CanvasMode::Box);
    Press(10, 10);
    Move(51, 30);
    Release(51, 30);
    ASSERT_EQ(2u, owner.anchors.size());
    EXPECT_FLOAT_EQ(48.0f, owner.anchors[1].x);
    EXPECT_FLOAT_EQ(30.0f, owner.anchors[1].y);
    // "MoveResizeSnapping" off: the corner stays under the pointer.
    WriteSettingInt(L"Options", L"MoveResizeSnapping", 0);
    Press(10, 10);
    Move(51, 30);
    Release(51, 30);
    ASSERT_EQ(4u, owner.anchors.size());
    EXPECT_FLOAT_EQ(51.0f, owner.anchors[3].x);
    EXPECT_FALSE(canvas->SnapOn());
}

TEST_F(CanvasDragTest, PixelDabsPaintWholePixelsAndTheirReflection)
{
    auto cells = [&] {
        std::vector<std::pair<int, int>> out;
        for (const PixelCell* cell = canvas->PixelPainter().head; cell; cell = cell->next)
            out.emplace_back(cell->x, cell->y);
        return out;
    };
    canvas->SetDrawingMode(CanvasMode::PixelBrush);
    canvas->SetBrushDiameter(1.0f);
    canvas->SetMirrorAxis(2, 100.0f);
    Press(10, 10);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{10, 10}, {190, 10}}), cells());
    canvas->SetMirrorAxis(0, 0.0f);
    // Odd sizes centre on the pixel, even ones on the nearest corner; pixels off the canvas are skipped.
    canvas->SetBrushDiameter(3.0f);
    Move(20, 40);
    EXPECT_EQ(11u, cells().size());
    struct Case {
        float size;
        LPointF at;
        size_t count;
        std::pair<int, int> first;
    };
    const Case cases[] = {
            {2.0f, {30.4f, 60.4f}, 4, {29, 59}},
            {3.0f, {-0.2f, 80.0f}, 3, {0, 79}},
            {1.0f, {400.2f, 5.0f}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        Release(20, 40);
        canvas->SetBrushDiameter(c.size);
        EXPECT_EQ(0u, cells().size());
        canvas->PaintPixelDab(c.at.x, c.at.y);
        ASSERT_EQ(c.count, cells().size()) << c.size;
        if (c.count) {
            EXPECT_EQ(c.first, cells().front());
        }
    }
}

TEST_F(CanvasDragTest, OnlyTheEyedropperKeepsTheCaptureWhenThePointerLeavesTheCanvas)
{
    struct Case {
        CanvasMode mode;
        const wchar_t* flags;
        bool kept;
    };
    const Case cases[] = {{CanvasMode::PickColour, L"Fdtv", true},
                          {CanvasMode::PickColour, L"Fdtj", false},
                          {CanvasMode::Box, L"Fdtv", false}};
    for (const Case& c : cases) {
        WriteSettingString(L"Software", L"SVar", c.flags);
        canvas->SetDrawingMode(c.mode);
        SetCapture(canvas->Handle());
        SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-10), static_cast<WORD>(-10)));
        EXPECT_EQ(c.kept, GetCapture() == canvas->Handle()) << c.flags;
        ReleaseCapture();
        ReleaseCanvasImageCursor();
    }
    canvas->SetDrawingMode(CanvasMode::Select);
}

// An area selection over a box of the canvas, as the selection widgets hold one.
class BoxSelectionWidget : public Tool, public AreaSelectionAccess {
public:
    explicit BoxSelectionWidget(const LRectF& area) : m_area(area) { kind = kSelectionWidgetKind; }
    bool GetSelectionBounds(LRectF& bounds) const override
    {
        bounds = m_area;
        return true;
    }
    bool IsSelectionInverted() const override { return false; }
    void ExpandSelection(int32_t) override {}
    void ContractSelection(int32_t) override {}
    void SetFromImage(LImage&) override {}
    void CopySelectionTo(AreaSelectionAccess&) const override {}
    bool OnMouseDown(float, float, bool&, bool&) override { return false; }
    bool OnMouseUp(float, float, bool&, bool&) override { return false; }

private:
    LRectF m_area;
};

TEST_F(CanvasDragTest, StrokesBegunOutsideTheSelectionWarnThreeTimesAndPixelDabsStayInside)
{
    canvas->SetToolWidget(new BoxSelectionWidget(LRectF{100, 100, 200, 200}));
    ASSERT_TRUE(canvas->IsWidgetSelectionActive());
    canvas->SetDrawingMode(CanvasMode::Freehand);
    // Outside the area every stroke still starts; the guidance shows on the first three only.
    for (int i = 0; i < 4; ++i) {
        Press(20 + i, 20);
        EXPECT_NE(nullptr, canvas->DragPath()) << i;
        Move(40, 30);
        Release(40, 30);
        uitest::Pump();
    }
    EXPECT_EQ(4u, owner.strokes.size());
    ASSERT_EQ(3, owner.Count(kCanvasNotifyOutsideSelection));
    EXPECT_STREQ(L"While a selection is active, you can only draw inside the selected area.",
                 reinterpret_cast<const wchar_t*>(Last(kCanvasNotifyOutsideSelection)->wparam));
    EXPECT_EQ(3, ReadSettingInt(L"Settings", L"DrawOutsideSelection", 0));
    // Inside the area, and in the selection brush's own mode, nothing is said.
    WriteSettingInt(L"Settings", L"DrawOutsideSelection", 0);
    Press(150, 150);
    Release(150, 150);
    canvas->SetDrawingMode(CanvasMode::SelectionBrush);
    Press(20, 20);
    Release(20, 20);
    EXPECT_EQ(3, owner.Count(kCanvasNotifyOutsideSelection));

    // A pixel-brush press outside paints nothing; the painting starts where the pointer enters the
    // area and leaves no dab outside it.
    canvas->SetDrawingMode(CanvasMode::PixelBrush);
    canvas->SetBrushDiameter(1.0f);
    Press(50, 150);
    EXPECT_EQ(nullptr, canvas->DragPath());
    EXPECT_EQ(nullptr, canvas->PixelPainter().head);
    Move(120, 150);
    ASSERT_NE(nullptr, canvas->DragPath());
    Move(250, 150);
    std::vector<std::pair<int, int>> cells;
    for (const PixelCell* cell = canvas->PixelPainter().head; cell; cell = cell->next)
        cells.emplace_back(cell->x, cell->y);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{120, 150}}), cells);
    Release(250, 150);
}

} // namespace

namespace {

// A tool that takes every press and keeps where it was offered.
class PressTool : public Tool {
public:
    std::vector<LPointF> presses;
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override
    {
        presses.push_back(LPointF{x, y});
        needsRedraw = true;
        changedOut = false;
        return true;
    }
};

} // namespace

TEST_F(CanvasDragTest, ATakenPressIsMirroredForThePixelBrushAndTellsTheBezierToolTheAxis)
{
    RulerWindow top(true);
    RulerWindow side(false);
    top.SetView(0.0f, 400.0f, 0);
    side.SetView(0.0f, 300.0f, 0);
    canvas->SetRulers(&top, &side);
    canvas->SetDrawingMode(CanvasMode::PixelBrush);
    auto* brush = new PressTool();
    canvas->AttachTool(brush, true);
    ASSERT_EQ(brush, canvas->GetActiveTool());
    const struct {
        bool topGuide;
        bool sideGuide;
        std::vector<LPointF> offered;
    } cases[] = {{false, false, {{20, 30}}},
                 {true, false, {{20, 30}, {380, 30}}}, // the vertical axis at x 200
                 {false, true, {{20, 30}, {20, 270}}}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.topGuide << row.sideGuide);
        row.topGuide ? top.ShowCenterGuide() : top.HideCenterGuide();
        row.sideGuide ? side.ShowCenterGuide() : side.HideCenterGuide();
        brush->presses.clear();
        Press(20, 30);
        Release(20, 30);
        ASSERT_EQ(row.offered.size(), brush->presses.size());
        for (size_t i = 0; i < row.offered.size(); ++i) {
            EXPECT_FLOAT_EQ(row.offered[i].x, brush->presses[i].x);
            EXPECT_FLOAT_EQ(row.offered[i].y, brush->presses[i].y);
        }
    }

    // In ClickPath mode the Bezier tool is told the mirror and its axis, and takes the press once.
    side.HideCenterGuide();
    top.ShowCenterGuide();
    canvas->SetDrawingMode(CanvasMode::ClickPath);
    auto* bezier = new BezierTool(400.0f, 300.0f);
    canvas->AttachTool(bezier, true);
    ASSERT_EQ(bezier, canvas->GetActiveTool());
    Press(20, 30);
    Release(20, 30);
    EXPECT_EQ(2, bezier->mirrorMode);
    EXPECT_FLOAT_EQ(200.0f, bezier->mirrorAxis);
    top.HideCenterGuide();
    Press(40, 30);
    Release(40, 30);
    EXPECT_EQ(0, bezier->mirrorMode);
    canvas->SetRulers(nullptr, nullptr);
}

TEST_F(CanvasDragTest, PenPacketsAfterTheLastMoveAreDrawnAtTheReleaseAndOnePacketIsAStroke)
{
    FakePens pens;
    canvas->SetPenInput(&pens);
    canvas->SetPenInfoForTesting(static_cast<LPARAM>(0xFF515700u));
    canvas->SetDrawingMode(CanvasMode::Freehand);
    const auto ox = static_cast<float>(canvas->PageOriginX());
    const auto oy = static_cast<float>(canvas->PageOriginY());
    // The press starts at the pen's pressure now.
    pens.pressure = 0.25f;
    Press(10, 10);
    EXPECT_FLOAT_EQ(0.25f, canvas->LastStrokePressure());
    pens.Add(ox + 10, oy + 10, 200);
    pens.Add(ox + 20, oy + 10, 1000);
    Move(20, 10);
    EXPECT_EQ(2u, canvas->PenPacketsDrawn());
    // A move that brought no packet draws nothing.
    Move(21, 10);
    EXPECT_EQ(2u, canvas->PenPacketsDrawn());
    // The packet that came after the last move is drawn at the release, its pressure within the
    // stroke's range (200 to 1000).
    pens.Add(ox + 30, oy + 10, 600);
    Release(30, 10);
    uitest::Pump();
    EXPECT_EQ(3u, canvas->PenPacketsDrawn());
    EXPECT_FLOAT_EQ(0.5f, canvas->LastStrokePressure());
    ASSERT_EQ(1u, owner.strokes.size());
    EXPECT_EQ(3u, Anchors(*owner.strokes[0]).size());

    // A single packet (a dab with the pen) is a stroke of one anchor; a press without any packet is
    // dropped.
    Press(50, 50);
    pens.Add(ox + 50, oy + 50, 300);
    Release(50, 50);
    uitest::Pump();
    ASSERT_EQ(2u, owner.strokes.size());
    EXPECT_EQ(1u, Anchors(*owner.strokes[1]).size());
    EXPECT_FLOAT_EQ(1.0f, canvas->LastStrokePressure()); // one pressure: no range
    Press(70, 70);
    Release(70, 70);
    uitest::Pump();
    EXPECT_EQ(2u, owner.strokes.size());
    EXPECT_EQ(nullptr, canvas->DragPath());

    // The mouse draws at full pressure.
    canvas->SetPenInfoForTesting(0);
    pens.pressure = 0.25f;
    Press(90, 90);
    EXPECT_FLOAT_EQ(1.0f, canvas->LastStrokePressure());
    Move(100, 95);
    Release(100, 95);
    canvas->SetPenInput(nullptr);
}

namespace {

// A tool that takes every move and keeps where it was offered.
class MoveTool : public PressTool {
public:
    std::vector<LPointF> moves;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void*, const void*,
                     const SelectionBox*) override
    {
        moves.push_back(LPointF{x, y});
        needsRedraw = false;
        changedOut = false;
        return true;
    }
};

// A tool that takes no move.
class StillTool : public Tool {
public:
    StillTool() { SetBounds(LRectF{10, 10, 50, 40}, true); }
};

} // namespace

TEST_F(CanvasDragTest, ThePixelBrushHearsCtrlPressesAndMovesAndItsMovesAreMirrored)
{
    canvas->SetDrawingMode(CanvasMode::PixelBrush);
    auto* brush = new MoveTool();
    canvas->AttachTool(brush, true);
    canvas->SetMirrorAxis(2, 200.0f);
    Move(20, 30, 0);
    ASSERT_EQ(2u, brush->moves.size());
    EXPECT_FLOAT_EQ(20.0f, brush->moves[0].x);
    EXPECT_FLOAT_EQ(380.0f, brush->moves[1].x);
    canvas->SetMirrorAxis(0, 0.0f);

    // Ctrl keeps a press and a move from the tool at first; the pixel brush hears them after all, once,
    // and stays the current tool.
    brush->presses.clear();
    brush->moves.clear();
    Press(50, 60, MK_LBUTTON | MK_CONTROL);
    ASSERT_EQ(1u, brush->presses.size());
    EXPECT_FLOAT_EQ(60.0f, brush->presses[0].y);
    EXPECT_EQ(brush, canvas->CurrentTool());
    Release(50, 60, MK_CONTROL);
    Move(70, 80, MK_CONTROL);
    ASSERT_EQ(1u, brush->moves.size());
    EXPECT_FLOAT_EQ(70.0f, brush->moves[0].x);
}

TEST_F(CanvasDragTest, MovesNoToolTookShowTheBrushOrTheTextCursor)
{
    // A brush mode shows its brush (a cross below a radius of 2).
    canvas->SetDrawingMode(CanvasMode::Freehand);
    canvas->SetBrushDiameter(1.0f);
    canvas->AttachTool(new StillTool(), true);
    SetCanvasArrowCursor();
    Move(100, 100, 0);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_CROSS), GetCursor());

    // Text mode with the text preview: the I-beam off the tool's box, the tool's own cursor over it.
    WriteSettingString(L"Software", L"SVar", L"Yx5c");
    canvas->SetDrawingMode(CanvasMode::Text);
    canvas->AttachTool(new StillTool(), true);
    SetCanvasCursorKind(kCursorArrow);
    Move(200, 200, 0);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_IBEAM), GetCursor());
    Move(20, 20, 0);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_SIZEALL), GetCursor());
}

TEST_F(CanvasDragTest, APixelArtElementClickedInSelectModeIsSelectedForMoving)
{
    canvas->SetDrawingMode(CanvasMode::Select);
    auto* cells = new PixelBrushTool(&second);
    cells->LoadCells({PixelCell(30, 30, RGB(1, 2, 3), 255), PixelCell(60, 50, RGB(1, 2, 3), 255)});
    cells->SetMode(kPixelModeDraw);
    canvas->AttachTool(cells, false);
    // Inside the pixel art's box, outside the other elements' boxes (10, 10 to 50, 40).
    Press(55, 45);
    Release(55, 45);
    EXPECT_EQ(cells, canvas->CurrentTool());
    EXPECT_EQ(kPixelModeMove, cells->GetMode());
}
