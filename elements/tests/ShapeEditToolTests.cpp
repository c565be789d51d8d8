// The shape edit tools and the multiple selection over them: which tool each kind makes, how far the
// frame stands off sharp corners, a box taken back as one named step, and a group resize that fits its
// members and goes back in one step.
#include "document/bases/ElementMultiSelectTool.h"
#include "document/history/UndoAction.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeEditTools.h"
#include "elements/TriangleElement.h"
#include "elements/paths/FilledPathElement.h"
#include "elements/paths/ShapeEditTool.h"
#include "graphics/LGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

RectangleProperties RectangleAt(float left, float top, float right, float bottom)
{
    RectangleProperties record;
    record.bounds = {left, top, right, bottom};
    record.strokeWidth = 3;
    return record;
}

std::wstring NameOf(const UndoAction* action)
{
    wchar_t name[kUndoNameSize] = {};
    action->GetName(name);
    return name;
}

TEST(ShapeEditTool, RectanglesMakeAShapeEditToolThatFramesTheirBox)
{
    RectangleElement plain(RectangleAt(10, 20, 110, 80));
    RoundedRectangleElement rounded(RectangleAt(0, 0, 50, 50));
    std::unique_ptr<Tool> tool(plain.CreateEditTool());
    auto* edit = dynamic_cast<ShapeEditTool*>(tool.get());
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(2, edit->GetKind());
    EXPECT_EQ(0, edit->roundedRectangle);
    EXPECT_EQ(3u, edit->strokeWidth);
    EXPECT_EQ(1.0f, edit->minWidth);
    EXPECT_TRUE(edit->GetBounds().Equals(LRectF{10, 20, 110, 80}));
    EXPECT_EQ(&plain.cacheHandle, edit->renderCache);
    std::unique_ptr<Tool> roundedTool(rounded.CreateEditTool());
    EXPECT_EQ(1, static_cast<ShapeEditTool*>(roundedTool.get())->roundedRectangle);
}

// A rectangle whose record asks for no transform preview (the project's background picture) carries
// the flag on its tool, and the canvas shows no preview of it while it is dragged; others show one.
TEST(ShapeEditTool, ARecordThatAsksForNoPreviewLeavesItsDragWithoutOne)
{
    for (const uint8_t background : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(background);
        RectangleProperties record = RectangleAt(10, 20, 110, 80);
        record.background = background;
        RectangleElement element(record);
        std::unique_ptr<Tool> tool(element.CreateEditTool());
        EXPECT_EQ(background, static_cast<ShapeEditTool*>(tool.get())->noPreviewFlag);
        EXPECT_FALSE(tool->ShowsTransformPreview());
        tool->dragging = 1;
        EXPECT_EQ(background == 0, tool->ShowsTransformPreview());
    }
}

// A filled path's tool draws from the element's render cache like a rectangle's.
TEST(ShapeEditTool, AFilledPathsToolTakesItsElementsRenderCache)
{
    FilledPathProperties record;
    record.path.AddRectangle(0, 0, 40, 30);
    FilledPathElement element(record);
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    ASSERT_NE(nullptr, dynamic_cast<ShapeEditTool*>(tool.get()));
    EXPECT_EQ(&element.cacheHandle, tool->renderCache);
    EXPECT_TRUE(tool->GetBounds().Equals(LRectF{0, 0, 40, 30}));
}

TEST(ShapeEditTool, ADraggedBoxIsOneRectangleModificationStep)
{
    RectangleElement element(RectangleAt(0, 0, 40, 20));
    UndoList undo;
    element.SetUndoList(&undo);
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    tool->SetScale(1);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool->OnMouseDown(20, 10, redraw, changed));
    tool->OnMouseMove(50, 40, redraw, changed, nullptr, nullptr, nullptr);
    ASSERT_TRUE(tool->OnMouseUp(50, 40, redraw, changed));
    ASSERT_TRUE(changed);
    EXPECT_TRUE(element.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_TRUE(element.GetProperties().bounds.Equals(LRectF{30, 30, 70, 50}));
    ASSERT_EQ(1u, undo.GetCount());
    EXPECT_EQ(L"Rectangle Modification", NameOf(undo.GetAt(0)));
    // The same box again changes nothing and records nothing; another element's tool is refused.
    EXPECT_FALSE(element.ApplyEditTool(tool.get(), true, nullptr));
    RectangleElement other(RectangleAt(0, 0, 5, 5));
    EXPECT_FALSE(other.ApplyEditTool(tool.get(), true, nullptr));
    EXPECT_EQ(1u, undo.GetCount());
}

// The tool the canvas keeps current takes its element's geometry from a tool just made from the element
// (after an undo, say): box, angle, stroke width, margin and what the kind's outline needs; a tool of
// another element is refused and nothing is taken.
TEST(ShapeEditTool, AToolTakesTheGeometryOfAFreshToolOfItsOwnElementOnly)
{
    RectangleElement rectangle(RectangleAt(0, 0, 40, 20));
    std::unique_ptr<Tool> shown(rectangle.CreateEditTool());
    RectangleProperties moved = RectangleAt(30, 10, 90, 50);
    moved.strokeWidth = 9;
    moved.rotation = 30;
    rectangle.SetProperties(moved, false, nullptr);
    std::unique_ptr<Tool> fresh(rectangle.CreateEditTool());
    RectangleElement other(RectangleAt(0, 0, 5, 5));
    std::unique_ptr<Tool> foreign(other.CreateEditTool());
    EXPECT_FALSE(shown->FollowElementTool(*foreign));
    EXPECT_TRUE(shown->GetBounds().Equals(LRectF{0, 0, 40, 20}));

    ASSERT_TRUE(shown->FollowElementTool(*fresh));
    EXPECT_TRUE(shown->GetBounds().Equals(LRectF{30, 10, 90, 50}));
    EXPECT_FLOAT_EQ(30.0f, shown->GetRotation());
    EXPECT_EQ(9u, shown->strokeWidth);
    EXPECT_FLOAT_EQ(fresh->GetMargin(), shown->GetMargin());

    PolygonProperties record;
    record.SetBounds(0, 0, 50, 50);
    PolygonElement polygon(record);
    std::unique_ptr<Tool> polygonShown(polygon.CreateEditTool());
    record.SetSideCount(8);
    record.strokeWidth = 12;
    polygon.SetProperties(record, false, nullptr);
    std::unique_ptr<Tool> polygonFresh(polygon.CreateEditTool());
    ASSERT_TRUE(polygonShown->FollowElementTool(*polygonFresh));
    EXPECT_EQ(8, static_cast<PolygonEditTool*>(polygonShown.get())->sides);
    EXPECT_FLOAT_EQ(polygonFresh->GetMargin(), polygonShown->GetMargin());
}

TEST(ShapeEditTool, FramesStandOffTheSharpestStrokedCorner)
{
    LGraphics graphics; // no device: the frame is measured, not drawn
    // An equilateral triangle with a 10-unit stroke: 5 / sin 60 + 5 / tan 60.
    const LPointF equilateral[3] = {{0, 0}, {100, 0}, {50, static_cast<float>(50 * std::sqrt(3.0))}};
    const float angle = SmallestCornerAngle(equilateral, 3);
    EXPECT_NEAR(kPi / 3, angle, 1e-5);
    Tool tool(L"shape");
    tool.strokeWidth = 10;
    tool.PaintTransformFrame(graphics, 3, angle);
    EXPECT_NEAR(8.66f, tool.miterExtension, 0.01f);
    // The ellipse's frame makes no room for corners.
    EllipseEditTool ellipse(false, 5);
    ellipse.strokeWidth = 10;
    ellipse.PaintFrame(graphics);
    EXPECT_EQ(0.0f, ellipse.miterExtension);
    // A thin right triangle (a 10-degree corner) pushes far out; a polygon never beyond 1 radian.
    TriangleEditTool triangle(15);
    triangle.strokeWidth = 10;
    triangle.SetBounds(LRectF{0, 0, static_cast<float>(100 / std::tan(10 * kPi / 180)), 100}, true);
    triangle.PaintFrame(graphics);
    EXPECT_NEAR(57.1f, triangle.miterExtension, 0.2f);
    PolygonEditTool polygon(15);
    polygon.strokeWidth = 10;
    polygon.sides = 5;
    polygon.SetBounds(LRectF{0, 0, 400, 10}, true);
    polygon.PaintFrame(graphics);
    EXPECT_NEAR(9.15f, polygon.miterExtension, 0.01f);
    polygon.SetBounds(LRectF{0, 0, 100, 100}, true);
    polygon.PaintFrame(graphics);
    EXPECT_LT(polygon.miterExtension, 9.15f);
}

// Two rectangles side by side under one multiple selection.
class GroupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetToolKeyStateForTesting(0, 0);
        left.SetUndoList(&undo);
        right.SetUndoList(&undo);
        multi.AddMember(left.CreateEditTool());
        multi.AddMember(right.CreateEditTool());
        multi.SetScale(1);
    }
    void TearDown() override { SetToolKeyStateForTesting(-1, -1); }

    // Drags from one point to another on the group box; true when the release reported a change.
    bool Drag(float x0, float y0, float x1, float y1)
    {
        bool redraw = false, changed = false;
        if (!multi.OnMouseDown(x0, y0, redraw, changed))
            return false;
        multi.OnMouseMove(x1, y1, redraw, changed, nullptr, nullptr, nullptr);
        return multi.OnMouseUp(x1, y1, redraw, changed) && changed;
    }
    LRectF Member(int index) { return multi.GetTools()[index]->GetBounds(); }

    UndoList undo;
    RectangleElement left{RectangleAt(0, 0, 40, 20)};
    RectangleElement right{RectangleAt(60, 0, 100, 20)};
    ElementMultiSelectTool multi;
};

TEST_F(GroupFixture, GroupResizeFitsMembers)
{
    EXPECT_TRUE(multi.GetBounds().Equals(LRectF{0, 0, 100, 20}));
    EXPECT_EQ(20, multi.GetKind());
    EXPECT_STREQ(L"elementmultiselect", multi.GetName());
    // The right edge dragged to double the width doubles both members and the right one's offset.
    ASSERT_TRUE(Drag(104, 10, 204, 10));
    EXPECT_TRUE(Member(0).Equals(LRectF{0, 0, 80, 20}));
    EXPECT_TRUE(Member(1).Equals(LRectF{120, 0, 200, 20}));
    for (Tool* member : multi.GetTools())
        EXPECT_EQ(1, member->changed);
    // Each member's change goes into one named step, which undoes them all.
    auto* step = new UndoActionGroup(L"Multiple Selection modification");
    for (Tool* member : multi.GetTools())
        EXPECT_TRUE((member->element == &left ? left : right).ApplyEditTool(member, true, step));
    undo.Add(step);
    ASSERT_EQ(1u, undo.GetCount());
    EXPECT_TRUE(right.GetProperties().bounds.Equals(LRectF{120, 0, 200, 20}));
    undo.Undo();
    EXPECT_TRUE(left.GetProperties().bounds.Equals(LRectF{0, 0, 40, 20}));
    EXPECT_TRUE(right.GetProperties().bounds.Equals(LRectF{60, 0, 100, 20}));
}

TEST_F(GroupFixture, TheLeftEdgeOntoTheRightMakesEveryMemberOneUnitWide)
{
    ASSERT_TRUE(Drag(-4, 10, 150, 10));
    EXPECT_GE(multi.width, 0.0f); // never inside out
    for (int i = 0; i < 2; ++i) {
        const LRectF box = Member(i);
        EXPECT_FLOAT_EQ(1.0f, box.right - box.left);
        EXPECT_FLOAT_EQ(20.0f, box.bottom - box.top);
    }
}

TEST_F(GroupFixture, CtrlHeldLeavesEveryBoxAndTheRotationZoneTurnsTheGroupBoxOnly)
{
    bool redraw = false, changed = false;
    ASSERT_TRUE(multi.OnMouseDown(50, 10, redraw, changed));
    SetToolKeyStateForTesting(0, 1);
    EXPECT_TRUE(multi.OnMouseMove(90, 10, redraw, changed, nullptr, nullptr, nullptr));
    EXPECT_FALSE(changed);
    EXPECT_TRUE(multi.GetBounds().Equals(LRectF{0, 0, 100, 20}));
    EXPECT_TRUE(Member(0).Equals(LRectF{0, 0, 40, 20}));
    EXPECT_EQ(multi.GetTools()[1], multi.hoveredMember);
    SetToolKeyStateForTesting(0, 0);
    multi.OnMouseUp(90, 10, redraw, changed);

    ASSERT_TRUE(Drag(50, -15, 200, 10));
    EXPECT_NE(0.0f, multi.rotation);
    for (Tool* member : multi.GetTools())
        EXPECT_EQ(0.0f, member->rotation);
    EXPECT_TRUE(Member(1).Equals(LRectF{60, 0, 100, 20}));
}

TEST_F(GroupFixture, CapabilitiesHoldWhenEveryMemberHasThem)
{
    EXPECT_TRUE(multi.UsesFillColour());
    EXPECT_TRUE(multi.SharesAnEffect());
    class RichTextTool : public Tool {
    public:
        RichTextTool() { kind = 16; }
    };
    multi.AddMember(new RichTextTool());
    EXPECT_FALSE(multi.UsesStrokeColour());
    EXPECT_TRUE(multi.SupportsDropShadow());
    EXPECT_FALSE(multi.SupportsGlow());
    // A member taken out at a point is the caller's; the group box shrinks to the rest.
    std::unique_ptr<Tool> taken(multi.RemoveMemberAt(80, 10));
    ASSERT_NE(nullptr, taken);
    EXPECT_TRUE(taken->IsForElement(&right));
    EXPECT_EQ(nullptr, multi.RemoveMemberAt(500, 500));
}

} // namespace
