// The stroke edit tool's changes written back into freehand strokes: anchors dragged, added and removed,
// rotations, flips and new boxes, each one undo step, and nothing written when nothing is pending.
#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "elements/ShapeElementKinds.h"
#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const bool kGdiplusWriteBack = RegisterGdiplusSession();

template <typename P>
P RecordThrough(const std::vector<LPointF>& points, P record = P())
{
    EditablePath path(640, 480);
    for (const LPointF& p : points)
        path.AddPoint(PathPoint::NewAt(p), false, false);
    record.smoothing = 0;
    record.SetInputPath(path);
    record.RebuildSmoothedPath(false);
    return record;
}

std::vector<LPointF> AnchorPositions(const EditablePath* path)
{
    std::vector<LPointF> out;
    for (PathPoint* p = path ? path->First() : nullptr; p; p = p->Next())
        out.push_back(p->position);
    return out;
}

void ExpectPositions(const std::vector<LPointF>& expected, const EditablePath* path, const char* what)
{
    const std::vector<LPointF> got = AnchorPositions(path);
    ASSERT_EQ(expected.size(), got.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(expected[i].x, got[i].x, 1e-3) << what << " anchor " << i;
        EXPECT_NEAR(expected[i].y, got[i].y, 1e-3) << what << " anchor " << i;
    }
}

std::wstring ActionName(const UndoAction* action)
{
    wchar_t name[kUndoNameSize] = {};
    action->GetName(name);
    return name;
}

const std::vector<LPointF> kFourAnchors = {{0, 0}, {30, 40}, {60, 0}, {90, 40}};

// A pen stroke in an undo list with its edit tool.
class PenWithTool {
public:
    explicit PenWithTool(const std::vector<LPointF>& points) : pen(RecordThrough<PenProperties>(points, Wide()))
    {
        pen.SetUndoList(&undo);
        tool.reset(static_cast<StrokeEditTool*>(pen.CreateEditTool()));
    }
    static PenProperties Wide()
    {
        PenProperties record;
        record.width = 4;
        return record;
    }
    bool HandBack() { return pen.ApplyEditTool(tool.get(), true, nullptr); }

    PenStroke pen;
    UndoList undo;
    std::unique_ptr<StrokeEditTool> tool;
};

class StrokeWriteBackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallShapeElementKinds(); }
};

TEST_F(StrokeWriteBackTest, DraggedAnchorIsOneNamedStepThatUndoes)
{
    PenWithTool fixture(kFourAnchors);
    StrokeEditTool& tool = *fixture.tool;
    tool.anchors.GetPointAt(2)->Offset(5, 7);
    tool.selectedAnchor = 2;
    tool.changedAnchor = 2;
    tool.pointChanged = true;
    tool.rotation = 12; // a move wins over a rotation and resets it

    ASSERT_TRUE(fixture.HandBack());
    const std::vector<LPointF> moved = {{0, 0}, {30, 40}, {65, 7}, {90, 40}};
    const PenProperties after = fixture.pen.GetProperties();
    ExpectPositions(moved, after.smoothed, "smoothed");
    ExpectPositions(moved, after.input, "input");
    EXPECT_FALSE(tool.pointChanged);
    EXPECT_EQ(0.0f, tool.GetRotation());
    LRectF box{};
    tool.GetBox(box);
    EXPECT_FALSE(box.Differs(after.GetPathBounds(4)));
    ExpectPositions(moved, &tool.anchors, "tool");

    ASSERT_EQ(1u, fixture.undo.GetCount());
    EXPECT_EQ(L"Pen Stroke Modification", ActionName(fixture.undo.GetAt(0)));
    fixture.undo.Undo();
    ExpectPositions(kFourAnchors, fixture.pen.GetProperties().smoothed, "undone");
    fixture.undo.Redo();
    ExpectPositions(moved, fixture.pen.GetProperties().smoothed, "redone");

    // The hand-back after it finds nothing pending.
    EXPECT_FALSE(fixture.HandBack());
    EXPECT_EQ(1u, fixture.undo.GetCount());
}

TEST_F(StrokeWriteBackTest, AddedAndRemovedAnchorsFollowTheTool)
{
    struct Case {
        const char* name;
        int32_t selected;               // the tool's selected anchor after its edit
        int32_t changed;                // the tool's changed-anchor index
        int32_t remove;                 // the tool anchor removed, or -1
        int32_t insertAfter;            // the tool anchor a new one follows (-2: none, -1: at the front)
        std::vector<LPointF> positions; // the record's anchors afterwards
    };
    const Case cases[] = {
            {"insert in the middle", 2, 2, -1, 1, {{0, 0}, {30, 40}, {45, 20}, {60, 0}, {90, 40}}},
            {"append after the last", 4, 4, -1, 3, {{0, 0}, {30, 40}, {60, 0}, {90, 40}, {45, 20}}},
            {"insert at the front", 0, 0, -1, -1, {{45, 20}, {0, 0}, {30, 40}, {60, 0}, {90, 40}}},
            {"delete the changed index", -1, 1, 1, -2, {{0, 0}, {60, 0}, {90, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PenWithTool fixture(kFourAnchors);
        StrokeEditTool& tool = *fixture.tool;
        if (c.remove >= 0)
            tool.anchors.RemovePointAt(static_cast<uint32_t>(c.remove));
        if (c.insertAfter >= -1) {
            PathPoint* after = c.insertAfter >= 0 ? tool.anchors.GetPointAt(c.insertAfter) : nullptr;
            tool.anchors.InsertPointAfter(PathPoint::NewAt({45, 20}), after);
        }
        tool.selectedAnchor = c.selected;
        tool.changedAnchor = c.changed;
        tool.pointChanged = true;
        ASSERT_TRUE(fixture.HandBack());
        ExpectPositions(c.positions, fixture.pen.GetProperties().smoothed, "smoothed");
        ExpectPositions(c.positions, fixture.pen.GetProperties().input, "input");
        ASSERT_EQ(1u, fixture.undo.GetCount());
        fixture.undo.Undo();
        ExpectPositions(kFourAnchors, fixture.pen.GetProperties().smoothed, "undone");
    }
}

TEST_F(StrokeWriteBackTest, SplitSegmentTakesTheNeighboursControlPoints)
{
    PenWithTool fixture(kFourAnchors);
    StrokeEditTool& tool = *fixture.tool;
    // The tool split the segment between anchors 1 and 2 and pulled their handles in.
    PathPoint* before = tool.anchors.GetPointAt(1);
    PathPoint* after = tool.anchors.GetPointAt(2);
    before->outgoing = {35, 35};
    after->incoming = {55, 5};
    tool.anchors.InsertPointAfter(PathPoint::NewWithHandles({45, 20}, {40, 25}, {50, 15}), before);
    tool.selectedAnchor = 2;
    tool.changedAnchor = 2;
    tool.pointChanged = true;
    ASSERT_TRUE(fixture.HandBack());

    const PenProperties record = fixture.pen.GetProperties();
    for (const EditablePath* path : {record.smoothed, record.input}) {
        ASSERT_EQ(5u, path->GetPointCount());
        EXPECT_TRUE(path->GetPointAt(1)->outgoing.Equals({35, 35}));
        EXPECT_TRUE(path->GetPointAt(2)->incoming.Equals({40, 25}));
        EXPECT_TRUE(path->GetPointAt(2)->outgoing.Equals({50, 15}));
        EXPECT_TRUE(path->GetPointAt(3)->incoming.Equals({55, 5}));
    }
}

TEST_F(StrokeWriteBackTest, EditedPointListIsCopiedOver)
{
    PenWithTool fixture(kFourAnchors);
    StrokeEditTool& tool = *fixture.tool;
    for (PathPoint* p = tool.anchors.First(); p; p = p->Next())
        p->Offset(0, 10);
    tool.pointListEdited = true;
    tool.pointChanged = true;
    tool.dragging = true;
    ASSERT_TRUE(fixture.HandBack());
    const std::vector<LPointF> lowered = {{0, 10}, {30, 50}, {60, 10}, {90, 50}};
    ExpectPositions(lowered, fixture.pen.GetProperties().smoothed, "smoothed");
    ExpectPositions(lowered, fixture.pen.GetProperties().input, "input");
    EXPECT_FALSE(tool.pointListEdited);
    EXPECT_FALSE(tool.pointChanged);
    EXPECT_FALSE(tool.dragging);
    EXPECT_EQ(1u, fixture.undo.GetCount());
}

// An erase stroke through (x, y) at the origin of its own frame; where the record's frame puts it.
LPointF ErasePoint(const PenProperties& record, LPointF at)
{
    float x = at.x, y = at.y;
    record.head->transform.TransformPoint(x, y);
    return {x, y};
}

TEST_F(StrokeWriteBackTest, RotationTurnsPathsAndEraseStrokes)
{
    PenProperties record = RecordThrough<PenProperties>({{0, 0}, {100, 0}, {100, 50}}, PenWithTool::Wide());
    EditablePath centre(0, 0);
    centre.AddPoint(PathPoint::NewAt({100, 0}), false, false);
    centre.AddPoint(PathPoint::NewAt({0, 0}), false, false);
    static_cast<EraseMaskList&>(record).AddStroke(EraseStroke(centre, 3, 0, 0, 255, nullptr, nullptr, false, false));
    PenStroke pen(record);
    UndoList undo;
    pen.SetUndoList(&undo);
    std::unique_ptr<StrokeEditTool> tool(static_cast<StrokeEditTool*>(pen.CreateEditTool()));
    LRectF box{};
    tool->GetBox(box);
    const float cx = (box.left + box.right) * 0.5f, cy = (box.top + box.bottom) * 0.5f;
    const auto turned = [&](LPointF p) {
        const double a = 30 * 0.01745329251, x = p.x - cx, y = p.y - cy;
        return LPointF{static_cast<float>(cx + x * std::cos(a) - y * std::sin(a)),
                       static_cast<float>(cy + x * std::sin(a) + y * std::cos(a))};
    };

    tool->rotation = 30;
    tool->rotationCommitted = true;
    ASSERT_TRUE(pen.ApplyEditTool(tool.get(), true, nullptr));
    const PenProperties after = pen.GetProperties();
    const std::vector<LPointF> expected = {turned({0, 0}), turned({100, 0}), turned({100, 50})};
    ExpectPositions(expected, after.smoothed, "smoothed");
    ExpectPositions(expected, after.input, "input");
    const LPointF erased = ErasePoint(after, {100, 0});
    EXPECT_NEAR(turned({100, 0}).x, erased.x, 1e-3);
    EXPECT_NEAR(turned({100, 0}).y, erased.y, 1e-3);
    // Committed: the tool is back at 0 with the new box as its reference.
    EXPECT_EQ(0.0f, tool->GetRotation());
    EXPECT_FALSE(tool->rotationCommitted);
    LRectF now{}, reference{};
    tool->GetBox(now);
    tool->GetReferenceBox(reference);
    EXPECT_FALSE(now.Differs(after.GetPathBounds(4)));
    EXPECT_FALSE(now.Differs(reference));
    ASSERT_EQ(1u, undo.GetCount());
    undo.Undo();
    ExpectPositions({{0, 0}, {100, 0}, {100, 50}}, pen.GetProperties().smoothed, "undone");

    // An uncommitted angle is written too, and only reset.
    undo.Redo();
    tool->rotation = -30;
    ASSERT_TRUE(pen.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_EQ(0.0f, tool->GetRotation());
}

TEST_F(StrokeWriteBackTest, FlipMirrorsOnceAndTogglesTheTool)
{
    PenProperties record = RecordThrough<PenProperties>({{10, 0}, {40, 20}}, PenWithTool::Wide());
    EditablePath centre(0, 0);
    centre.AddPoint(PathPoint::NewAt({10, 0}), false, false);
    static_cast<EraseMaskList&>(record).AddStroke(EraseStroke(centre, 3, 0, 0, 255, nullptr, nullptr, false, false));
    PenStroke pen(record);
    std::unique_ptr<StrokeEditTool> tool(static_cast<StrokeEditTool*>(pen.CreateEditTool()));
    LRectF box{};
    tool->GetBox(box);
    const float cx = (box.left + box.right) * 0.5f;

    tool->flipPending = true;
    tool->flipHorizontal = true;
    ASSERT_TRUE(pen.ApplyEditTool(tool.get(), false, nullptr));
    const PenProperties after = pen.GetProperties();
    ExpectPositions({{2 * cx - 10, 0}, {2 * cx - 40, 20}}, after.smoothed, "smoothed");
    EXPECT_EQ(1, after.flippedHorizontally);
    EXPECT_NEAR(2 * cx - 10, ErasePoint(after, {10, 0}).x, 1e-3);
    EXPECT_FALSE(tool->flipPending);
    EXPECT_TRUE(tool->flippedHorizontally);
    EXPECT_FALSE(tool->flippedVertically);
    // No new flip: nothing more is written.
    EXPECT_FALSE(pen.ApplyEditTool(tool.get(), false, nullptr));
    EXPECT_EQ(1, pen.GetProperties().flippedHorizontally);
}

TEST_F(StrokeWriteBackTest, NewBoxFitsThePathsInOneGroup)
{
    PenWithTool fixture(kFourAnchors);
    StrokeEditTool& tool = *fixture.tool;
    EXPECT_FALSE(fixture.HandBack()); // nothing pending
    EXPECT_EQ(0u, fixture.undo.GetCount());

    LRectF box{};
    tool.GetBox(box);
    tool.SetBox(box.left + 10, box.top, box.right + 10 + box.Width(), box.bottom, true);
    ASSERT_TRUE(fixture.HandBack());
    // The paths are mapped from their bounds onto the box: twice as wide, 10 further right.
    std::vector<LPointF> fitted;
    for (const LPointF& p : kFourAnchors)
        fitted.push_back({(p.x - box.left) * 2 + box.left + 10, p.y});
    ExpectPositions(fitted, fixture.pen.GetProperties().smoothed, "smoothed");
    ExpectPositions(fitted, fixture.pen.GetProperties().input, "input");
    // One group, named after the element, holding the erase-stroke refit and the path change.
    ASSERT_EQ(1u, fixture.undo.GetCount());
    auto* group = static_cast<UndoActionGroup*>(fixture.undo.GetAt(0));
    EXPECT_EQ(L"Pen Stroke Modification", ActionName(group));
    ASSERT_TRUE(group->head);
    EXPECT_TRUE(group->head->next);
    fixture.undo.Undo();
    ExpectPositions(kFourAnchors, fixture.pen.GetProperties().smoothed, "undone");
}

TEST_F(StrokeWriteBackTest, PaintedKindsAndMissingPaths)
{
    // The spray goes through the marker's record kind; its width is its size.
    SprayProperties spray = RecordThrough<SprayProperties>(kFourAnchors);
    spray.size = 6;
    SprayPaintStroke stroke(spray);
    std::unique_ptr<StrokeEditTool> tool(static_cast<StrokeEditTool*>(stroke.CreateEditTool()));
    tool->anchors.GetPointAt(0)->Offset(-5, 0);
    tool->selectedAnchor = 0;
    tool->changedAnchor = 0;
    tool->pointChanged = true;
    ASSERT_TRUE(stroke.ApplyEditTool(tool.get(), false, nullptr));
    EXPECT_EQ(-5.0f, stroke.GetProperties().smoothed->First()->position.x);
    EXPECT_EQ(6.0f, tool->handleSize);

    // Without a path an anchor change cannot be written: false, and the tool keeps its change.
    BrushStroke empty{BrushProperties()};
    std::unique_ptr<StrokeEditTool> other(static_cast<StrokeEditTool*>(empty.CreateEditTool()));
    other->anchors.AddPoint(PathPoint::NewAt({1, 1}), false, false);
    other->selectedAnchor = 0;
    other->changedAnchor = 0;
    other->pointChanged = true;
    EXPECT_FALSE(empty.ApplyEditTool(other.get(), false, nullptr));
    EXPECT_TRUE(other->pointChanged);
    EXPECT_EQ(nullptr, empty.GetProperties().smoothed);
}

} // namespace
