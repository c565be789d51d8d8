// Transform handles and snapping: the hit test and cursors, resizing (Shift, the minimum size, a turned
// box), turning with the rotation snap, moving with the element and guide snaps.
#include "document/bases/SnapSettings.h"
#include "document/bases/Tool.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

class ToolTransform : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        SetToolKeyStateForTesting(0, 0);
    }
    void TearDown() override
    {
        SetToolKeyStateForTesting(-1, -1);
        SettingsTestRoot::TearDown();
    }

    static Tool* Box(Tool& tool, LRectF box, float rotation = 0)
    {
        tool.SetBounds(box, true);
        tool.SetRotation(rotation);
        tool.SetScale(1.0f);
        return &tool;
    }
    static void Press(Tool& tool, float x, float y)
    {
        bool redraw = false, changed = false;
        ASSERT_TRUE(tool.OnMouseDown(x, y, redraw, changed));
    }
    static bool Move(Tool& tool, float x, float y, const GuideNode* horizontal = nullptr,
                     const GuideNode* vertical = nullptr, const SelectionBox* boxes = nullptr)
    {
        // A move changes the tool's box only: it repaints, and the change waits for the release.
        bool redraw = false, changed = false;
        const bool taken = tool.OnMouseMove(x, y, redraw, changed, horizontal, vertical, boxes);
        EXPECT_FALSE(changed);
        EXPECT_EQ(0, tool.changed);
        return taken && redraw;
    }
};

struct CursorLog {
    static std::vector<ToolCursor>& Shown()
    {
        static std::vector<ToolCursor> shown;
        return shown;
    }
    static void Record(ToolCursor cursor) { Shown().push_back(cursor); }
};

TEST_F(ToolTransform, RotationSnapTable)
{
    const struct {
        bool snapping;
        bool expanded;
        float pointerAngle;
        float expected;
    } rows[] = {
            {true, false, 88.6f, 90.0f},    {true, false, 88.4f, 88.0f}, {true, false, -0.7f, 0.0f},
            {true, true, 45.3f, 45.0f},     {true, true, 29.2f, 30.0f},  {true, false, 44.6f, 45.0f},
            {false, false, 37.25f, 37.25f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pointerAngle);
        WriteSettingInt(L"Options", L"RotationSnapping", row.snapping ? 1 : 0);
        WriteSettingString(L"Software", L"SVar",
                           row.expanded ? L"QUORVELexpandedrotatesnapon" : L"QUORVELexpandedrotatesnapoff");
        Tool tool(L"box");
        Box(tool, LRectF{0, 0, 100, 100});
        // The rotation zone lies above the box (grown by its margin): press there.
        Press(tool, 50, -15);
        ASSERT_EQ(HandleRotate, tool.handle);
        // 0 degrees points straight up from the centre, 90 to the right.
        const double direction = (90.0 - row.pointerAngle) * kPi / 180.0;
        ASSERT_TRUE(Move(tool, static_cast<float>(50 + 200 * std::cos(direction)),
                         static_cast<float>(50 - 200 * std::sin(direction))));
        EXPECT_NEAR(row.expected, tool.rotation, 1e-3);
    }
}

TEST_F(ToolTransform, AMoveSnapsToAnotherElementsEdgesAndLeavesTheOtherAxisUnderThePointer)
{
    LRectF otherBox = {100, 200, 140, 240};
    SelectionBox other(otherBox, nullptr, false);
    const struct {
        float offset; // of the dragged left edge from the other's left edge
        float expectedLeft;
    } rows[] = {{2.7f, 99.7f}, {2.2f, 100.2f}, {50.0f, 150.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.offset);
        Tool tool(L"box");
        Box(tool, LRectF{0, 0, 20, 20});
        Press(tool, 10, 10);
        ASSERT_EQ(HandleMove, tool.handle);
        ASSERT_TRUE(Move(tool, 10 + 100 + row.offset, 10.3f, nullptr, nullptr, &other));
        EXPECT_NEAR(row.expectedLeft, tool.GetBounds().left, 1e-4);
        EXPECT_NEAR(10.3f, tool.centreY, 1e-5); // no y value within reach: exactly under the pointer
        EXPECT_EQ(row.offset < 5 ? 1u : 0u, tool.snapMatches.GetCount());
    }
    // The snap offset never adds up: the next move starts from the pointer again.
    Tool tool(L"box");
    Box(tool, LRectF{0, 0, 20, 20});
    Press(tool, 10, 10);
    Move(tool, 112.7f, 10, nullptr, nullptr, &other);
    Move(tool, 132.7f, 10, nullptr, nullptr, &other);
    // 20 units on from the unsnapped 102.7, snapped again by 3.
    EXPECT_NEAR(119.7f, tool.GetBounds().left, 1e-4);
    // The box of the tool's own element never counts.
    Tool own(L"box");
    Box(own, LRectF{0, 0, 20, 20});
    SelectionBox itself(LRectF{103, 0, 123, 20}, own.element, false);
    itself.element = reinterpret_cast<Element*>(&own); // a box of the same element as the tool
    own.element = itself.element;
    Press(own, 10, 10);
    Move(own, 112.7f, 10, nullptr, nullptr, &itself);
    EXPECT_NEAR(102.7f, own.GetBounds().left, 1e-4);
}

TEST_F(ToolTransform, GuidesCatchEdgesMiddlesAndDraggedPoints)
{
    GuideNode second{nullptr, 0, 52};
    GuideNode first{&second, 0, 49};
    LPointF point = {10, 50.5f};
    // The first guide within reach is kept, the second taken when nearer.
    ASSERT_TRUE(SnapPointToGuides(point, 5, &first, nullptr));
    EXPECT_EQ(49.0f, point.y);
    EXPECT_EQ(10.0f, point.x);

    Tool tool(L"box");
    GuideNode vertical{nullptr, 0, 30};
    const struct {
        LRectF box;
        float expectedLeft;
    } rows[] = {{{27, 0, 47, 10}, 30}, {{6, 0, 26, 10}, 10}, {{18, 0, 38, 10}, 20}, {{50, 0, 70, 10}, 50}};
    for (const auto& row : rows) {
        LRectF box = row.box;
        SnapRectToGuides(tool, box, nullptr, 5, &vertical);
        EXPECT_EQ(row.expectedLeft, box.left);
        EXPECT_EQ(row.expectedLeft + 20, box.right);
    }
}

TEST_F(ToolTransform, ResizingKeepsTheOppositeSideAndNeverFlips)
{
    {
        // The top-left corner dragged past the bottom-right one stops at the minimum size.
        Tool tool(L"box");
        tool.minWidth = tool.minHeight = 1;
        Box(tool, LRectF{0, 0, 20, 10});
        Press(tool, -5, -5);
        ASSERT_EQ(HandleTopLeft, tool.handle);
        ASSERT_TRUE(Move(tool, 100, 100));
        const LRectF box = tool.GetBounds();
        EXPECT_FLOAT_EQ(19, box.left);
        EXPECT_FLOAT_EQ(9, box.top);
        EXPECT_FLOAT_EQ(20, box.right);
        EXPECT_FLOAT_EQ(10, box.bottom);
    }
    {
        // Shift keeps the ratio with the opposite corner in place; released, the box goes free.
        Tool tool(L"box");
        Box(tool, LRectF{0, 0, 40, 20});
        Press(tool, 45, 25);
        ASSERT_EQ(HandleBottomRight, tool.handle);
        SetToolKeyStateForTesting(1, 0);
        Move(tool, 65, 25);
        LRectF box = tool.GetBounds();
        EXPECT_FLOAT_EQ(0, box.left);
        EXPECT_FLOAT_EQ(60, box.right);
        EXPECT_FLOAT_EQ(30, box.bottom);
        SetToolKeyStateForTesting(0, 0);
        Move(tool, 65, 45);
        box = tool.GetBounds();
        EXPECT_FLOAT_EQ(60, box.right);
        EXPECT_FLOAT_EQ(40, box.bottom);
    }
    {
        // A box without height keeps a ratio all the same (its height counts as 1).
        Tool tool(L"box");
        Box(tool, LRectF{0, 0, 40, 0});
        Press(tool, 45, 5);
        SetToolKeyStateForTesting(1, 0);
        Move(tool, 85, 5);
        EXPECT_TRUE(std::isfinite(tool.height));
        SetToolKeyStateForTesting(0, 0);
    }
}

TEST_F(ToolTransform, ATurnedBoxResizesAlongItsAxesWithTheFixedCornerInPlace)
{
    Tool tool(L"box");
    Box(tool, LRectF{100, 100, 160, 140}, 30);
    const LPointF centre = {tool.centreX, tool.centreY};
    const LPointF fixed = RotatePointAbout(LPointF{160, 140}, centre, 30);
    // The top-left corner on screen, a little outside.
    const LPointF corner = RotatePointAbout(LPointF{96, 96}, centre, 30);
    Press(tool, corner.x, corner.y);
    ASSERT_EQ(HandleTopLeft, tool.handle);
    ASSERT_TRUE(Move(tool, corner.x - 30, corner.y + 5));
    const LRectF box = tool.GetBounds();
    const LPointF after = RotatePointAbout(LPointF{box.right, box.bottom}, LPointF{tool.centreX, tool.centreY}, 30);
    EXPECT_NEAR(fixed.x, after.x, 1e-3);
    EXPECT_NEAR(fixed.y, after.y, 1e-3);
    EXPECT_GT(tool.width, 60.0f);
}

TEST_F(ToolTransform, HandlesAndCursorsByPlace)
{
    auto* previous = SetToolCursorHook(CursorLog::Record);
    Tool tool(L"box");
    Box(tool, LRectF{0, 0, 100, 50}, 60);
    // The right edge's midpoint, turned with the box: 60 + 45 is past one quarter turn.
    const LPointF right = RotatePointAbout(LPointF{104, 25}, LPointF{50, 25}, 60);
    EXPECT_EQ(HandleRight, tool.HitTestTransformHandle(right.x, right.y));
    CursorLog::Shown().clear();
    tool.UpdateTransformCursor(right.x, right.y);
    ASSERT_EQ(1u, CursorLog::Shown().size());
    EXPECT_EQ(ToolCursor::SizeNs, CursorLog::Shown()[0]);
    SetToolCursorHook(previous);

    Tool plain(L"box");
    Box(plain, LRectF{0, 0, 100, 50});
    EXPECT_EQ(HandleMove, plain.HitTestTransformHandle(50, 25));
    EXPECT_EQ(HandleTop, plain.HitTestTransformHandle(50, -6));
    EXPECT_EQ(HandleNone, plain.HitTestTransformHandle(50, 80));
    // Corners only: an edge is a place to move from, and there is no rotation zone.
    plain.cornersOnly = 1;
    EXPECT_EQ(HandleMove, plain.HitTestTransformHandle(50, 2));
    EXPECT_EQ(HandleNone, plain.HitTestTransformHandle(50, -15));
    EXPECT_EQ(HandleTopLeft, plain.HitTestTransformHandle(1, 1));
}

TEST_F(ToolTransform, AFrameElementsToolIgnoresDragsAndAPressWithoutAMoveChangesNothing)
{
    Tool frame(L"frame");
    frame.kind = 28;
    Box(frame, LRectF{0, 0, 100, 50});
    Press(frame, 50, 25);
    EXPECT_FALSE(Move(frame, 80, 40));
    EXPECT_FLOAT_EQ(50, frame.centreX);

    Tool tool(L"box");
    Box(tool, LRectF{0, 0, 100, 50});
    Press(tool, 104, 54);
    bool redraw = false, changed = true;
    EXPECT_FALSE(tool.OnMouseUp(104, 54, redraw, changed));
    EXPECT_TRUE(redraw);
    EXPECT_FALSE(changed);
}

TEST_F(ToolTransform, SnapSettingsAreReadAtEveryPress)
{
    Tool tool(L"box");
    Box(tool, LRectF{0, 0, 100, 50});
    Press(tool, 50, 25);
    EXPECT_EQ(1, tool.snapToElements);
    EXPECT_EQ(5, tool.snapDistances[0]);
    EXPECT_EQ(1, tool.snapToGuides);
    EXPECT_EQ(2, tool.snapDistances[2]);
    WriteSettingInt(L"Options", L"MoveSnapping", 0);
    WriteSettingInt(L"Options", L"RulerDisplay", 0);
    WriteSettingInt(L"Options", L"RotationSnappingValue", 5);
    Press(tool, 50, 25);
    EXPECT_EQ(1, tool.snapDistances[0]); // at least 1
    EXPECT_EQ(0, tool.snapToGuides);
    EXPECT_EQ(5, tool.snapDistances[2]);

    // Guides need both the rulers and "MoveResizeSnapping"; a switch that is off reads no distance.
    WriteSettingInt(L"Options", L"RulerDisplay", 1);
    WriteSettingInt(L"Options", L"GridSnapping", 0);
    SnapSettings read = SnapSettings::Read();
    EXPECT_TRUE(read.guides);
    EXPECT_EQ(1, read.guideDistance);
    WriteSettingInt(L"Options", L"MoveResizeSnapping", 0);
    WriteSettingInt(L"Options", L"RotationSnapping", 0);
    read = SnapSettings::Read();
    EXPECT_FALSE(read.guides);
    EXPECT_EQ(0, read.guideDistance);
    EXPECT_FALSE(read.rotation);
    EXPECT_EQ(0, read.rotationDegrees);
}

} // namespace
