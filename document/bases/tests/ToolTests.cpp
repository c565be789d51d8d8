// The tool base: names and kinds, the box, hit tests in the turned frame, the arrow-key nudge, the end of
// a drag, the handle frame's bands and the capability tests by kind.
#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "testsupport/LayerTestElement.h"

#include <gtest/gtest.h>

namespace {

class KindTool : public Tool {
public:
    explicit KindTool(int32_t toolKind) { kind = toolKind; }
};

TEST(ToolBase, AnEmptyKeyIsFixmeOfKindMinusOne)
{
    for (const wchar_t* key : {static_cast<const wchar_t*>(nullptr), L""}) {
        Tool tool(key);
        EXPECT_STREQ(L"fixme", tool.GetName());
        EXPECT_STREQ(L"fixme", tool.GetDisplayName());
        EXPECT_EQ(-1, tool.GetKind());
        EXPECT_EQ(-1, tool.stackIndex);
    }
    Tool crop(L"crop");
    EXPECT_STREQ(L"crop", crop.GetName());
    ElementMultiSelectTool multi;
    EXPECT_EQ(kMultiElementToolTypeId, multi.GetKind());
    EXPECT_EQ(kTopmostStackIndex, multi.stackIndex);
}

TEST(ToolBase, AnElementToolTakesItsElementsKeyAndHasNoBoxYet)
{
    LayerTestElement element(3);
    element.visible = false;
    Tool tool(&element, 1, 1, true, true, 4, false);
    EXPECT_STREQ(LayerTestElement::kTypeKey, tool.GetName());
    EXPECT_EQ(90, tool.GetKind());
    EXPECT_EQ(0, tool.elementVisible);
    EXPECT_TRUE(tool.IsForElement(&element));
    EXPECT_EQ(-1.0f, tool.width);
    const LRectF box = tool.GetBounds();
    EXPECT_FLOAT_EQ(-1.0f, box.right - box.left);
    EXPECT_FLOAT_EQ(0.0f, (box.left + box.right) / 2);
    // Two tools without element stand for the same (no) element.
    Tool a(L"a"), b(L"b");
    EXPECT_TRUE(a.IsSameElement(b));
    EXPECT_FALSE(a.IsSameElement(tool));
}

TEST(ToolBase, HitTestIncludesTheEdgesAndWorksInTheTurnedFrame)
{
    Tool tool(L"box");
    tool.SetBounds(LRectF{0, 0, 100, 20}, true);
    EXPECT_TRUE(tool.HitTest(0, 0));
    EXPECT_TRUE(tool.HitTest(100, 20));
    EXPECT_FALSE(tool.HitTest(50, 30));
    tool.SetRotation(30);
    // Along the turned long axis, 40 units from the centre: outside the unturned rectangle's height.
    const double angle = 30 * 3.14159265358979 / 180;
    const float x = static_cast<float>(50 + 40 * std::cos(angle));
    const float y = static_cast<float>(10 + 40 * std::sin(angle));
    EXPECT_GT(y, 20.0f);
    EXPECT_TRUE(tool.HitTest(x, y));
    EXPECT_FALSE(tool.HitTest(100, 0)); // the unturned corner lies outside now
}

TEST(ToolBase, ArrowKeysMoveOneCanvasUnitAtEveryZoom)
{
    for (float zoom : {0.25f, 4.0f}) {
        Tool tool(L"box");
        tool.SetBounds(LRectF{10, 10, 30, 20}, true);
        tool.SetScale(1.0f / zoom);
        const struct {
            int key;
            float dx, dy;
        } keys[] = {{37, -1, 0}, {38, 0, -1}, {39, 1, 0}, {40, 0, 1}};
        for (const auto& k : keys) {
            const float x = tool.centreX, y = tool.centreY;
            bool redraw = false, changed = false;
            EXPECT_TRUE(tool.OnKeyDown(k.key, redraw, changed));
            EXPECT_TRUE(redraw && changed);
            EXPECT_FLOAT_EQ(x + k.dx, tool.centreX);
            EXPECT_FLOAT_EQ(y + k.dy, tool.centreY);
            EXPECT_FLOAT_EQ(tool.GetBounds().left, tool.boundsAtStart.left);
        }
        bool redraw = true, changed = true;
        EXPECT_FALSE(tool.OnKeyDown('A', redraw, changed));
        EXPECT_FALSE(redraw || changed);
    }
}

TEST(ToolBase, APressWithoutMovingOrATurnBackIsNoChange)
{
    Tool tool(L"box");
    tool.SetBounds(LRectF{0, 0, 10, 10}, true);
    bool redraw = false, changed = true;
    ASSERT_TRUE(tool.OnMouseDown(5, 5, redraw, changed));
    EXPECT_FALSE(tool.OnMouseUp(5, 5, redraw, changed));
    EXPECT_TRUE(redraw);
    EXPECT_FALSE(changed);

    ASSERT_TRUE(tool.OnMouseDown(5, 5, redraw, changed));
    tool.rotation = 45; // turned during the drag and back
    tool.rotation = 0;
    EXPECT_FALSE(tool.OnMouseUp(5, 5, redraw, changed));
    EXPECT_FALSE(changed);

    ASSERT_TRUE(tool.OnMouseDown(5, 5, redraw, changed));
    EXPECT_TRUE(tool.OnMouseMove(8, 6, redraw, changed, nullptr, nullptr, nullptr));
    EXPECT_TRUE(tool.OnMouseUp(8, 6, redraw, changed));
    EXPECT_TRUE(changed);
    EXPECT_FLOAT_EQ(3.0f, tool.boundsAtStart.left);
}

// A drag changes the element once: the moves repaint the tool's box and report no change (the element
// would take one undo step per move), the release reports the whole drag.
TEST(ToolBase, ADragReportsItsChangeOnceAtTheRelease)
{
    Tool tool(L"box");
    tool.SetBounds(LRectF{0, 0, 10, 10}, true);
    tool.SetScale(1.0f);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool.OnMouseDown(5, 5, redraw, changed));
    for (float x : {7.0f, 9.0f, 12.0f}) {
        redraw = false;
        changed = true;
        EXPECT_TRUE(tool.OnMouseMove(x, 5, redraw, changed, nullptr, nullptr, nullptr));
        EXPECT_TRUE(redraw);
        EXPECT_FALSE(changed) << x;
        EXPECT_EQ(0, tool.changed); // set only once the drag has ended (the drag preview freezes on it)
        EXPECT_FLOAT_EQ(x - 5.0f, tool.GetBounds().left);
    }
    EXPECT_TRUE(tool.OnMouseUp(12, 5, redraw, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(1, tool.changed);
    EXPECT_FLOAT_EQ(7.0f, tool.boundsAtStart.left);
}

TEST(ToolBase, TheHandleFrameBandIs25PixelsForRichTextAnd37AndAHalfOtherwise)
{
    const struct {
        int32_t kind;
        float grow; // band + half the stroke, rounded up to a whole unit, + 6
    } cases[] = {{16, 26 + 6}, {2, 38 + 6}};
    for (const auto& c : cases) {
        KindTool tool(c.kind);
        tool.moveBand = 1;
        tool.SetBounds(LRectF{0, 0, 100, 100}, true);
        const LRectF frame = tool.GetHandleFrame(1.0f);
        EXPECT_FLOAT_EQ(-c.grow, frame.left) << c.kind;
        EXPECT_FLOAT_EQ(100 + c.grow, frame.right) << c.kind;
    }
    KindTool plain(2);
    plain.cornersOnly = 1;
    plain.SetBounds(LRectF{0, 0, 100, 100}, true);
    EXPECT_FLOAT_EQ(-3.0f, plain.GetHandleFrame(2.0f).left); // 6 screen pixels at zoom 2
}

TEST(ToolBase, CapabilitiesFollowTheKind)
{
    const struct {
        int32_t kind;
        bool stroke, fill, shadow, bevel, glow, cuttable, editable;
    } cases[] = {
            {2, true, true, true, true, true, true, true},        {1, true, false, false, false, false, false, true},
            {11, false, false, false, false, false, false, true}, {17, false, true, false, false, false, true, true},
            {16, true, false, true, true, false, false, true},    {26, true, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        KindTool tool(c.kind);
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.stroke, tool.UsesStrokeColour());
        EXPECT_EQ(c.fill, tool.UsesFillColour());
        EXPECT_EQ(c.shadow, tool.SupportsDropShadow());
        EXPECT_EQ(c.bevel, tool.SupportsBevelEmboss());
        EXPECT_EQ(c.glow, tool.SupportsGlow());
        EXPECT_EQ(c.cuttable, tool.IsCuttableShape());
        EXPECT_EQ(c.editable, tool.HasEditableBounds());
    }
    float values[6];
    GetAlignmentValues(0, 10, 20, 30, values);
    EXPECT_FLOAT_EQ(10.0f, values[1]);
    EXPECT_FLOAT_EQ(20.0f, values[4]);
}

} // namespace
