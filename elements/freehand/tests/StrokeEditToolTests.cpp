// The stroke edit tool: its hit area, point editing (drag threshold, insert, delete, convert, close),
// the warps of the whole stroke, the rotation it remembers, and a warp handed back to its element as
// one undo step.
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "elements/ShapeElementKinds.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "elements/freehand/StrokeEditTool.h"
#include "graphics/LGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const bool kGdiplusStrokeEdit = RegisterGdiplusSession();

EditablePath PathThrough(const std::vector<LPointF>& points)
{
    EditablePath path(640, 480);
    for (const LPointF& p : points)
        path.AddPoint(PathPoint::NewAt(p), false, false);
    return path;
}

// A tool over the anchors with the box of their positions, at zoom 1.
std::unique_ptr<StrokeEditTool> ToolOver(const std::vector<LPointF>& points, bool pointEditing)
{
    auto tool = std::make_unique<StrokeEditTool>(4.0f, false);
    tool->SetScale(1.0f);
    LRectF box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const LPointF& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    tool->SetBox(box.left, box.top, box.right, box.bottom, true);
    tool->LoadPath(PathThrough(points), 4.0f);
    tool->SetPointEditMode(pointEditing);
    return tool;
}

LPointF AnchorAt(const StrokeEditTool& tool, int index)
{
    const PathPoint* p = tool.anchors.GetPointAt(index);
    return p ? p->position : LPointF{-1, -1};
}

const std::vector<LPointF> kSquareish = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

// A pencil record through kSquareish, unsmoothed (the kinds installed first).
PencilProperties PencilThroughSquareish()
{
    InstallShapeElementKinds();
    PencilProperties record;
    record.smoothing = 0;
    record.SetInputPath(PathThrough(kSquareish));
    record.RebuildSmoothedPath(false);
    return record;
}

TEST(StrokeEditTool, LongStrokesAreHitAnywhereInTheirBox)
{
    struct Case {
        uint32_t anchors;
        bool hitAwayFromStroke;
    };
    for (const Case c : {Case{1001, true}, Case{1000, false}}) {
        SCOPED_TRACE(c.anchors);
        std::vector<LPointF> diagonal;
        for (uint32_t i = 0; i < c.anchors; ++i)
            diagonal.push_back(LPointF{static_cast<float>(i), static_cast<float>(i)});
        auto tool = ToolOver(diagonal, false);
        EXPECT_TRUE(tool->HitTest(500, 500));
        EXPECT_TRUE(tool->HitTest(505, 500)); // within the band of 10 pixels and half the width
        EXPECT_EQ(c.hitAwayFromStroke, tool->HitTest(900, 100));
        EXPECT_FALSE(tool->HitTest(1200, 100)); // outside the box
    }

    // A zigzag of corner anchors is hit at its sharp corners and along its legs, not between them.
    auto zigzag = ToolOver({{150, 300}, {250, 180}, {350, 320}, {450, 200}}, false);
    EXPECT_TRUE(zigzag->HitTest(250, 180));
    EXPECT_TRUE(zigzag->HitTest(250, 186));
    EXPECT_TRUE(zigzag->HitTest(200, 240));
    EXPECT_FALSE(zigzag->HitTest(250, 300));

    // One anchor: no band, the box answers; the stroke paints as a dot.
    auto dot = ToolOver({{10, 10}}, false);
    EXPECT_FALSE(dot->GetOutline().HasPoints());
    dot->SetBox(5, 5, 15, 15, true);
    EXPECT_TRUE(dot->HitTest(14, 14));
}

TEST(StrokeEditTool, AnAnchorMovesOnlyPastTenPixelsUnlessAlreadySelected)
{
    auto tool = ToolOver({{0, 0}, {50, 50}, {100, 0}}, true);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnMouseDown(50, 50, redraw, changed));
    EXPECT_EQ(1, tool->selectedAnchor);
    tool->OnMouseMove(58, 42, redraw, changed, nullptr, nullptr, nullptr);
    EXPECT_FALSE(AnchorAt(*tool, 1).Differs(LPointF{50, 50})) << "moved within 10 pixels";
    tool->OnMouseMove(61, 50, redraw, changed, nullptr, nullptr, nullptr);
    EXPECT_FALSE(AnchorAt(*tool, 1).Differs(LPointF{61, 50}));
    tool->OnMouseMove(70, 55, redraw, changed, nullptr, nullptr, nullptr);
    EXPECT_FALSE(AnchorAt(*tool, 1).Differs(LPointF{70, 55})) << "follows the pointer exactly";
    EXPECT_FALSE(tool->anchors.GetPointAt(1)->outgoing.Differs(LPointF{70, 55})) << "its handles move with it";
    ASSERT_TRUE(tool->OnMouseUp(70, 55, redraw, changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(tool->pointChanged);
    EXPECT_TRUE(tool->pathChanged);
    EXPECT_EQ(1, tool->changedAnchor);

    // A press on the anchor already selected moves it at once.
    ASSERT_TRUE(tool->OnMouseDown(70, 55, redraw, changed));
    tool->OnMouseMove(73, 57, redraw, changed, nullptr, nullptr, nullptr);
    EXPECT_FALSE(AnchorAt(*tool, 1).Differs(LPointF{73, 57}));
    tool->OnMouseUp(73, 57, redraw, changed);

    // A click on another anchor only selects it: nothing to hand back.
    tool->pointChanged = false;
    tool->OnMouseDown(100, 0, redraw, changed);
    tool->OnMouseUp(100, 0, redraw, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(2, tool->selectedAnchor);
}

TEST(StrokeEditTool, PointModeClicksDeleteInsertOrDoNothing)
{
    auto tool = ToolOver({{0, 0}, {100, 0}, {100, 100}}, true);
    tool->SetPointModeClick(true);
    bool redraw = false, changed = false;

    // A click on the first segment inserts an anchor at the nearest of its 101 samples.
    tool->OnMouseDown(40.2f, 1, redraw, changed);
    ASSERT_TRUE(tool->OnMouseUp(40.2f, 1, redraw, changed));
    EXPECT_TRUE(changed);
    ASSERT_EQ(4u, tool->anchors.GetPointCount());
    EXPECT_NEAR(40.2f, AnchorAt(*tool, 1).x, 0.8f); // the nearest sample, 1.5 units apart there
    EXPECT_NEAR(0.0f, AnchorAt(*tool, 1).y, 1e-3);
    EXPECT_EQ(1, tool->selectedAnchor);

    // A click on an anchor deletes it and leaves no reference to it behind.
    tool->hoveredAnchor = 3;
    tool->OnMouseDown(100, 100, redraw, changed);
    ASSERT_TRUE(tool->OnMouseUp(100, 100, redraw, changed));
    EXPECT_EQ(3u, tool->anchors.GetPointCount());
    EXPECT_EQ(3, tool->changedAnchor);
    EXPECT_EQ(-1, tool->selectedAnchor);
    EXPECT_EQ(-1, tool->hoveredAnchor);
    EXPECT_EQ(-1, tool->draggedAnchor);

    // Empty canvas: nothing.
    tool->OnMouseDown(300, 300, redraw, changed);
    EXPECT_FALSE(tool->OnMouseUp(300, 300, redraw, changed));
    EXPECT_EQ(3u, tool->anchors.GetPointCount());

    // Delete without a selected anchor is not taken; a reload with fewer anchors drops indices past them.
    EXPECT_FALSE(tool->OnCommand(kStrokeDeletePoint, redraw, changed));
    tool->selectedAnchor = 2;
    tool->LoadPath(PathThrough({{0, 0}, {5, 5}}), -1);
    EXPECT_EQ(-1, tool->selectedAnchor);
}

TEST(StrokeEditTool, ConvertAndCloseCommands)
{
    auto tool = ToolOver({{0, 0}, {50, 50}, {100, 0}}, true);
    bool redraw = false, changed = false;
    tool->SetPointModeClick(true);
    tool->selectedAnchor = 1;
    ASSERT_TRUE(tool->OnCommand(kStrokeConvertToCurve, redraw, changed));
    const PathPoint* middle = tool->anchors.GetPointAt(1);
    EXPECT_TRUE(middle->incoming.Differs(middle->position));
    // Smooth: both handles on one line through the anchor.
    EXPECT_NEAR(middle->position.x - middle->incoming.x, middle->outgoing.x - middle->position.x, 1e-3);
    EXPECT_NEAR(middle->position.y - middle->incoming.y, middle->outgoing.y - middle->position.y, 1e-3);
    EXPECT_FALSE(tool->pointModeClick) << "converting ends point mode";
    ASSERT_TRUE(tool->OnCommand(kStrokeConvertToAngle, redraw, changed));
    EXPECT_FALSE(middle->incoming.Differs(middle->position));
    EXPECT_FALSE(middle->outgoing.Differs(middle->position));

    ASSERT_TRUE(tool->OnCommand(kStrokeClosePath, redraw, changed));
    ASSERT_EQ(4u, tool->anchors.GetPointCount());
    EXPECT_TRUE(tool->IsPathClosed());
    EXPECT_EQ(3, tool->selectedAnchor);
    // Closed already: nothing, and the menu shows it greyed.
    EXPECT_FALSE(tool->OnCommand(kStrokeClosePath, redraw, changed));
    EXPECT_EQ(4u, tool->anchors.GetPointCount());
    void* menu = nullptr;
    tool->OnRightButtonDown(50, 0, &menu);
    ASSERT_NE(nullptr, menu);
    auto popup = static_cast<HMENU>(menu);
    EXPECT_NE(0u, GetMenuState(popup, kStrokeClosePath, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(0xFFFFFFFFu, GetMenuState(popup, kStrokeDeletePoint, MF_BYCOMMAND));
    DestroyMenu(popup);

    // Curved text on the path: the editor's command 2106, asked for through the tool's pending command
    // that the editor runs in place of an edit.
    ASSERT_TRUE(tool->OnCommand(kStrokeCurvedText, redraw, changed));
    EXPECT_TRUE(changed);
    Tool* base = tool.get();
    EXPECT_EQ(1, base->pendingCommand);
    EXPECT_EQ(2106, base->pendingCommandId);
}

TEST(StrokeEditTool, WarpsMoveThePointsByTheirPlaceInTheBox)
{
    // Distort with corner 3 moved: points by corner 1 stay, points by corner 3 move fully.
    auto distort = ToolOver(kSquareish, false);
    bool redraw = false, changed = false;
    ASSERT_TRUE(distort->OnCommand(kStrokeDistort, redraw, changed));
    ASSERT_TRUE(distort->OnMouseDown(100, 100, redraw, changed));
    distort->OnMouseMove(120, 130, redraw, changed, nullptr, nullptr, nullptr);
    ASSERT_TRUE(distort->OnMouseUp(120, 130, redraw, changed));
    EXPECT_TRUE(changed) << "the warp is handed to the element";
    const std::vector<PathPoint>& warped = distort->GetWarpPoints();
    ASSERT_EQ(4u, warped.size());
    EXPECT_FALSE(warped[0].position.Differs(LPointF{0, 0}));
    EXPECT_FALSE(warped[2].position.Differs(LPointF{120, 130}));
    EXPECT_FALSE(warped[1].position.Differs(LPointF{100, 0}));
    EXPECT_TRUE(distort->HasPendingChange());

    // Skew of the top edge: the top moves sideways, the bottom stays.
    auto skew = ToolOver(kSquareish, false);
    ASSERT_TRUE(skew->OnCommand(kStrokeSkew, redraw, changed));
    ASSERT_TRUE(skew->OnMouseDown(50, 0, redraw, changed));
    skew->OnMouseMove(70, 0, redraw, changed, nullptr, nullptr, nullptr);
    skew->OnMouseUp(70, 0, redraw, changed);
    EXPECT_FALSE(skew->GetWarpPoints()[0].position.Differs(LPointF{20, 0}));
    EXPECT_FALSE(skew->GetWarpPoints()[3].position.Differs(LPointF{0, 100}));

    // Perspective on the left edge dragged outwards: the left side spreads from the centre line, the
    // right side stays.
    auto perspective = ToolOver(kSquareish, false);
    ASSERT_TRUE(perspective->OnCommand(kStrokePerspective, redraw, changed));
    ASSERT_TRUE(perspective->OnMouseDown(0, 50, redraw, changed));
    perspective->OnMouseMove(-10, 50, redraw, changed, nullptr, nullptr, nullptr);
    perspective->OnMouseUp(-10, 50, redraw, changed);
    EXPECT_FALSE(perspective->GetWarpPoints()[0].position.Differs(LPointF{0, -10}));
    EXPECT_FALSE(perspective->GetWarpPoints()[3].position.Differs(LPointF{0, 110}));
    EXPECT_FALSE(perspective->GetWarpPoints()[1].position.Differs(LPointF{100, 0}));

    // Discarding ends the mode with the frame back on the box.
    perspective->DiscardPendingChange();
    EXPECT_FALSE(perspective->InWarpMode());
    EXPECT_FALSE(perspective->HasPendingChange());
    EXPECT_EQ(0.0f, perspective->cornerY[0]);
}

TEST(StrokeEditTool, AResizeIsPreviewedAtTheNewSize)
{
    // Without a cached rendering the preview draws the stroke itself: while a corner is dragged, through
    // the scale of the box at the press onto the box now, although the anchors have not moved yet.
    auto tool = ToolOver(kSquareish, false);
    float cornerX = -1, cornerY = -1;
    for (float y = 80; y <= 160 && cornerX < 0; y += 1)
        for (float x = 80; x <= 160 && cornerX < 0; x += 1)
            if (tool->HitTestHandles(x, y) == HandleBottomRight)
                cornerX = x, cornerY = y;
    ASSERT_GE(cornerX, 0.0f);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnMouseDown(cornerX, cornerY, redraw, changed));
    tool->OnMouseMove(cornerX + 50, cornerY + 50, redraw, changed, nullptr, nullptr, nullptr);
    tool->OnMouseMove(cornerX + 100, cornerY + 100, redraw, changed, nullptr, nullptr, nullptr);
    const LRectF box = tool->GetBounds();
    ASSERT_GT(box.right, 150.0f);
    EXPECT_FALSE(AnchorAt(*tool, 2).Differs(LPointF{100, 100}));
    const auto paint = [&] {
        DibCanvas canvas(260, 260);
        LGraphics graphics;
        canvas.Attach(graphics);
        tool->PaintTransformPreview(graphics, 0, 0, 1.0f);
        graphics.ReleaseGdip();
        return std::make_pair(canvas.Pixel(static_cast<int>(box.right), static_cast<int>(box.bottom / 2)),
                              canvas.Pixel(100, 50));
    };
    const auto during = paint();
    EXPECT_NE(0xFFFFFFu, during.first) << "the right side at its new place";
    EXPECT_EQ(0xFFFFFFu, during.second) << "nothing where the right side was";

    // Released, the stroke is drawn where its anchors are until the element takes the box.
    ASSERT_TRUE(tool->OnMouseUp(cornerX + 100, cornerY + 100, redraw, changed));
    LMatrix4 resize;
    EXPECT_FALSE(tool->GetResizePreviewTransform(resize));
    EXPECT_NE(0xFFFFFFu, paint().second);
}

TEST(StrokeEditTool, RotationIsRememberedAsApplied)
{
    auto tool = ToolOver(kSquareish, false);
    tool->rotation = 0;
    bool redraw = false, changed = false;
    // The rotation arrow sits above the box's top middle, beyond its margin.
    const float arrowY = tool->GetBounds().top - RoundToHalfThenUp(37.5f + 2.0f) - 12.0f;
    ASSERT_EQ(HandleRotate, tool->HitTestHandles(50, arrowY));
    ASSERT_TRUE(tool->OnMouseDown(50, arrowY, redraw, changed));
    tool->OnMouseMove(300, 50, redraw, changed, nullptr, nullptr, nullptr);
    ASSERT_TRUE(tool->OnMouseUp(300, 50, redraw, changed));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(tool->rotationCommitted);
    EXPECT_EQ(90.0f, tool->rotation);
    EXPECT_EQ(90.0f, tool->GetRotation());
    tool->SetRotation(90.0f);
    EXPECT_EQ(0.0f, tool->rotation);
}

TEST(StrokeEditTool, AWarpIsOneUndoStepOfItsElement)
{
    const PencilProperties record = PencilThroughSquareish();
    PencilStroke pencil(record);
    UndoList undo;
    pencil.SetUndoList(&undo);
    std::unique_ptr<StrokeEditTool> tool(static_cast<StrokeEditTool*>(pencil.CreateEditTool()));
    tool->SetScale(1.0f);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnCommand(kStrokeDistort, redraw, changed));
    const LRectF box = tool->GetBounds();
    ASSERT_TRUE(tool->OnMouseDown(tool->cornerX[2], tool->cornerY[2], redraw, changed));
    tool->OnMouseMove(box.right + 20, box.bottom + 30, redraw, changed, nullptr, nullptr, nullptr);
    ASSERT_TRUE(tool->OnMouseUp(box.right + 20, box.bottom + 30, redraw, changed));
    ASSERT_TRUE(pencil.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_EQ(1u, undo.GetCount());
    const PencilProperties after = pencil.GetProperties();
    const PathPoint* first = after.smoothed->First();
    const PathPoint* third = after.smoothed->GetPointAt(2);
    EXPECT_FALSE(first->position.Differs(LPointF{0, 0}));
    EXPECT_NEAR(100.0f + 20.0f, third->position.x, 0.5f);
    EXPECT_NEAR(100.0f + 30.0f, third->position.y, 0.5f);
    EXPECT_FALSE(tool->HasPendingChange());
    EXPECT_FALSE(tool->pointsWarped);

    undo.Undo();
    const PencilProperties undone = pencil.GetProperties();
    EXPECT_FALSE(undone.smoothed->GetPointAt(2)->position.Differs(LPointF{100, 100}));
}

} // namespace

namespace {

// A pencil over the square's anchors, unsmoothed, with its own edit tool at zoom 1.
struct WarpedPencil {
    PencilStroke pencil{[] {
        PencilProperties record;
        record.smoothing = 0;
        record.SetInputPath(PathThrough(kSquareish));
        record.RebuildSmoothedPath(false);
        return record;
    }()};
    UndoList undo;
    std::unique_ptr<StrokeEditTool> tool;

    explicit WarpedPencil(int mode)
    {
        InstallShapeElementKinds();
        pencil.SetUndoList(&undo);
        tool.reset(static_cast<StrokeEditTool*>(pencil.CreateEditTool()));
        tool->SetScale(1.0f);
        bool redraw = false, changed = false;
        tool->OnCommand(mode, redraw, changed);
    }

    // Drags the edge handle (5 left, 6 top, 7 right, 8 bottom) from its middle by (dx, dy), and the
    // element takes the warp as the editor does after each release.
    void DragEdge(int code, float dx, float dy)
    {
        const int ends[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
        const int* edge = ends[code - 5];
        const float x = (tool->cornerX[edge[0]] + tool->cornerX[edge[1]]) / 2;
        const float y = (tool->cornerY[edge[0]] + tool->cornerY[edge[1]]) / 2;
        Drag(code, x, y, dx, dy);
    }

    // Drags what lies at (x, y), which must be the hit code, by (dx, dy); the element takes it.
    void Drag(int code, float x, float y, float dx, float dy)
    {
        bool redraw = false, changed = false;
        ASSERT_EQ(code, tool->HitTestHandles(x, y));
        ASSERT_TRUE(tool->OnMouseDown(x, y, redraw, changed));
        tool->OnMouseMove(x + dx / 2, y + dy / 2, redraw, changed, nullptr, nullptr, nullptr);
        tool->OnMouseMove(x + dx, y + dy, redraw, changed, nullptr, nullptr, nullptr);
        ASSERT_TRUE(tool->OnMouseUp(x + dx, y + dy, redraw, changed));
        ASSERT_TRUE(changed);
        ASSERT_TRUE(pencil.ApplyEditTool(tool.get(), true, nullptr));
    }

    LPointF Point(int index) const { return pencil.GetProperties().smoothed->GetPointAt(index)->position; }
};

} // namespace

TEST(StrokeEditTool, WarpDragsGoOnFromTheLastThoughTheElementTakesEachOne)
{
    // Within one warp mode each drag starts from the points the last one left, measured against the
    // box the mode began with, even though the element took the last drag (and its box grew to the
    // warped points). A skewed edge follows the pointer from where it was: two drags end where one of
    // their sum does. A perspective edge spreads by the pointer's distance from the edge, which does
    // not move: the second drag alone decides.
    const struct {
        const char* name;
        int mode;
        int edge;
        LPointF first, second, single;
    } cases[] = {
            {"skew of the top edge", kStrokeSkew, 6, {20, 0}, {10, 0}, {30, 0}},
            {"skew of the left edge", kStrokeSkew, 5, {0, -15}, {0, -10}, {0, -25}},
            {"perspective of the left edge", kStrokePerspective, 5, {-10, 0}, {-5, 0}, {-5, 0}},
            {"perspective of the bottom edge", kStrokePerspective, 8, {0, 8}, {0, 4}, {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WarpedPencil once(c.mode);
        once.DragEdge(c.edge, c.single.x, c.single.y);
        WarpedPencil twice(c.mode);
        twice.DragEdge(c.edge, c.first.x, c.first.y);
        twice.DragEdge(c.edge, c.second.x, c.second.y);
        EXPECT_EQ(2u, twice.undo.GetCount());
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(once.Point(i).x, twice.Point(i).x, 0.01f);
            EXPECT_NEAR(once.Point(i).y, twice.Point(i).y, 0.01f);
        }
        // The drag moved something: a warp that did nothing would pass the comparison too.
        EXPECT_TRUE(once.Point(0).Differs(LPointF{0, 0}) || once.Point(3).Differs(LPointF{0, 100}));
    }
}

TEST(StrokeEditTool, TheWarpFrameMovesWithItsStroke)
{
    // A move of the box in distort mode takes the corners along; a corner dragged afterwards moves the
    // points by it from their new place.
    WarpedPencil distort(kStrokeDistort);
    const LRectF box = distort.tool->GetBounds();
    distort.Drag(HandleMove, 50, 0, 30, 40); // on the stroke's top
    EXPECT_NEAR(box.right + 30, distort.tool->cornerX[2], 0.01f);
    EXPECT_NEAR(box.bottom + 40, distort.tool->cornerY[2], 0.01f);
    EXPECT_NEAR(130.0f, distort.Point(2).x, 0.5f);
    EXPECT_NEAR(140.0f, distort.Point(2).y, 0.5f);
    distort.Drag(HandleBottomRight, distort.tool->cornerX[2], distort.tool->cornerY[2], 20, 30);
    EXPECT_NEAR(150.0f, distort.Point(2).x, 0.5f);
    EXPECT_NEAR(170.0f, distort.Point(2).y, 0.5f);
    EXPECT_NEAR(30.0f, distort.Point(0).x, 0.5f);
    EXPECT_NEAR(40.0f, distort.Point(0).y, 0.5f);
}

TEST(StrokeEditTool, TheLiveStrokeAndTheWarpPreviewDrawTheStrokesGradient)
{
    // A red-to-blue gradient across the box: the live stroke and the warped stroke both show red at the
    // left and blue at the right, not the paint's plain colour (black) along the whole stroke.
    GradientStyle gradient;
    gradient.Init(LPointF{0, 0}, LPointF{1, 0}, LColor::Opaque(RGB(255, 0, 0)), LColor::Opaque(RGB(0, 0, 255)));
    const auto redOrBlue = [](uint32_t pixel) {
        const int red = GetRValue(pixel), blue = GetBValue(pixel);
        return red > 160 && blue < 96 ? 'r' : blue > 160 && red < 96 ? 'b' : '?';
    };
    const auto paint = [&](StrokeEditTool& tool, bool live) {
        DibCanvas canvas(240, 120);
        LGraphics graphics;
        canvas.Attach(graphics);
        if (live)
            tool.DrawOutline(graphics, false);
        else
            tool.PaintFrame(graphics);
        graphics.ReleaseGdip();
        // Points on the diagonal from (10, 30) to (210, 70), away from the frame and the anchors.
        return std::string{redOrBlue(canvas.Pixel(40, 36)), redOrBlue(canvas.Pixel(180, 64))};
    };

    auto tool = ToolOver({{10, 30}, {210, 70}}, false);
    tool->stroke = PaintValue::FromGradient(gradient);
    EXPECT_EQ("rb", paint(*tool, true)) << "the live stroke";

    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnCommand(kStrokeDistort, redraw, changed));
    ASSERT_TRUE(tool->InWarpMode());
    EXPECT_EQ("rb", paint(*tool, false)) << "the warp preview";
}

TEST(StrokeEditTool, AWarpFillsAClosedOutlineWithItsElementsPaint)
{
    // A closed pen outline around (20, 20) to (120, 120), 12 wide, warped in distort mode over white.
    // Inside, the warp fills with the pen's fill, else its stroke paint (never an opaque black); a
    // pattern shows at the tool's opacity: at 128 it is half as strong over the white, in the fill
    // (the centre) and in the stroke (just outside the fill).
    LImage blue;
    blue.Create(kPixelFormatBGRA32, 4, 4);
    ASSERT_EQ(0, blue.Fill(0xFF0000FFu)); // opaque blue
    const PaintValue red = PaintValue::FromRgba(255, 0, 0, 255);
    const PaintValue green = PaintValue::FromRgba(0, 160, 0, 255);
    const PaintValue pattern = PaintValue::FromPattern(blue);
    const struct {
        const char* name;
        const PaintValue* stroke;
        const PaintValue* fill;
        uint8_t opacity;
        COLORREF inside;
        COLORREF edge;
    } cases[] = {
            {"a red outline", &red, nullptr, 255, RGB(255, 0, 0), RGB(255, 0, 0)},
            {"a green fill in a red outline", &red, &green, 255, RGB(0, 160, 0), RGB(255, 0, 0)},
            {"a pattern at full opacity", &pattern, nullptr, 255, RGB(0, 0, 255), RGB(0, 0, 255)},
            {"a pattern at half opacity", &pattern, nullptr, 128, RGB(127, 127, 255), RGB(127, 127, 255)},
    };
    InstallShapeElementKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PenProperties record;
        record.smoothing = 0;
        record.penType = kPenShapeOutline;
        record.width = 12;
        record.SetInputPath(PathThrough({{20, 20}, {120, 20}, {120, 120}, {20, 120}, {20, 20}}));
        record.RebuildSmoothedPath(false);
        record.SetStrokePaint(*c.stroke);
        record.SetFillPaint(c.fill);
        PenStroke pen(record);
        std::unique_ptr<StrokeEditTool> tool(static_cast<StrokeEditTool*>(pen.CreateEditTool()));
        ASSERT_TRUE(tool->IsCuttableShape());
        tool->SetScale(1.0f);
        tool->opacity = c.opacity;
        bool redraw = false, changed = false;
        ASSERT_TRUE(tool->OnCommand(kStrokeDistort, redraw, changed));
        DibCanvas canvas(160, 160);
        LGraphics graphics;
        canvas.Attach(graphics);
        tool->PaintFrame(graphics);
        graphics.ReleaseGdip();
        for (const auto& [where, expected] : {std::pair{POINT{70, 70}, c.inside}, std::pair{POINT{70, 17}, c.edge}}) {
            SCOPED_TRACE(where.y);
            const COLORREF pixel = canvas.Pixel(where.x, where.y);
            EXPECT_NEAR(GetRValue(expected), GetRValue(pixel), 3);
            EXPECT_NEAR(GetGValue(expected), GetGValue(pixel), 3);
            EXPECT_NEAR(GetBValue(expected), GetBValue(pixel), 3);
        }
    }
}

namespace {

// The tool the canvas keeps current follows its stroke when the stroke changed under it (an undo, say):
// the box and the anchors of a tool just made from the stroke, the chosen anchor kept by its index and
// point editing left as it was; a warp in progress, or a tool of another stroke, keeps what it has.
TEST(StrokeEditTool, AToolTakesItsStrokesAnchorsFromAFreshToolUnlessWarping)
{
    const PencilProperties record = PencilThroughSquareish();
    PencilStroke pencil(record);
    std::unique_ptr<StrokeEditTool> shown(static_cast<StrokeEditTool*>(pencil.CreateEditTool()));
    shown->SetPointEditMode(true);
    shown->selectedAnchor = 2;
    const LRectF before = shown->GetBounds();

    pencil.MoveBy(-40, -25, 0, 0, nullptr);
    std::unique_ptr<Tool> fresh(pencil.CreateEditTool());
    PencilStroke other(record);
    std::unique_ptr<Tool> foreign(other.CreateEditTool());
    EXPECT_FALSE(shown->FollowElementTool(*foreign));
    EXPECT_TRUE(shown->GetBounds().Equals(before));

    ASSERT_TRUE(shown->FollowElementTool(*fresh));
    EXPECT_TRUE(shown->GetBounds().Equals(fresh->GetBounds()));
    EXPECT_NEAR(before.left + 40, shown->GetBounds().left, 0.01f);
    ASSERT_EQ(4u, shown->anchors.GetPointCount());
    const auto closeTo = [](LPointF a, LPointF b) {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    };
    EXPECT_TRUE(closeTo(LPointF{140, 125}, AnchorAt(*shown, 2)));
    EXPECT_EQ(2, shown->selectedAnchor);
    EXPECT_TRUE(shown->pointEditMode);
    // Its warp preview starts from the new anchors.
    ASSERT_EQ(4u, shown->GetWarpPoints().size());
    EXPECT_TRUE(closeTo(LPointF{40, 25}, shown->GetWarpPoints()[0].position));

    // In a warp the frame measures from the box the warp began with: nothing is taken.
    bool redraw = false, changed = false;
    shown->SetPointEditMode(false);
    ASSERT_TRUE(shown->OnCommand(kStrokeSkew, redraw, changed));
    pencil.MoveBy(40, 25, 0, 0, nullptr);
    std::unique_ptr<Tool> back(pencil.CreateEditTool());
    EXPECT_FALSE(shown->FollowElementTool(*back));
    EXPECT_TRUE(closeTo(LPointF{140, 125}, AnchorAt(*shown, 2)));
}

} // namespace
