// The fill and wand results on the editor frame: the wand's area (an area-selection widget) and the
// fill tool's area become a filled path as one undo step, and the widget that asked ends only once
// its own mouse handling is over, unless the editor keeps a widget pending.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "shell/documents/tests/AreaSelectionStandIn.h"

#include "elements/paths/FilledPathElement.h"
#include "tools/widgets/FillToolWidget.h"

#include <gtest/gtest.h>

using doctest::CountElements;

namespace {

// A wand whose area is a fixed rectangle.
class RectangleWand : public WandSelection {
public:
    explicit RectangleWand(const LRectF& area) : m_area(area)
    {
        m_outline.AddRectangle(area.left, area.top, area.right - area.left, area.bottom - area.top);
    }
    bool HasOutline() const override { return true; }
    bool OutlineContains(float x, float y) const override
    {
        return x >= m_area.left && x < m_area.right && y >= m_area.top && y < m_area.bottom;
    }
    void KeepOutlineCopy() override {}
    bool SelectAt(float, float, int) override { return false; }
    void PaintOutline(LGraphics&) override {}
    const LGdipPath* Outline() const override { return &m_outline; }

private:
    LRectF m_area;
    LGdipPath m_outline;
};

class EditorFillResultsTest : public doctest::DocumentFrameTest {
protected:
    Tool* SelectArea(const LRectF* area)
    {
        auto* widget = new doctest::RectangleAreaSelection(area);
        editor.Canvas()->SetToolWidget(widget);
        return widget;
    }
};

} // namespace

TEST_F(EditorFillResultsTest, TheWandsAreaBecomesAFilledPathAndItsWidgetEndsAfterwards)
{
    ASSERT_TRUE(NewRenderedProject());
    const LRectF area{50, 40, 150, 120};
    const uint32_t steps = CurrentProject()->history.GetCount();

    // A locked layer takes nothing; an area without an outline fills nothing.
    Tool* widget = SelectArea(&area);
    CurrentLayer()->locked = true;
    EXPECT_FALSE(editor.ApplyFillOrWand(widget));
    CurrentLayer()->locked = false;
    EXPECT_FALSE(editor.ApplyFillOrWand(SelectArea(nullptr)));
    EXPECT_EQ(CountElements(CurrentLayer()), 0);

    // The settings applied to the wand's widget fill its area: one step, a filled path of its box.
    widget = SelectArea(&area);
    editor.ApplySettingsToElement(widget, nullptr);
    ASSERT_EQ(CountElements(CurrentLayer()), 1);
    auto* filled = dynamic_cast<FilledPathElement*>(CurrentLayer()->elements);
    ASSERT_NE(filled, nullptr);
    LRectF bounds;
    filled->GetBounds(bounds);
    EXPECT_NEAR(bounds.left, area.left, 1.0f);
    EXPECT_NEAR(bounds.bottom, area.bottom, 1.0f);
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps + 1);
    // The widget stays until the messages of the moment are done, then it ends.
    EXPECT_EQ(editor.Canvas()->ToolWidget(), widget);
    Settled();
    EXPECT_EQ(editor.Canvas()->ToolWidget(), nullptr);

    // While the editor keeps a widget pending the canvas's widget stays.
    editor.KeepToolWidget(new doctest::RectangleAreaSelection(nullptr));
    widget = SelectArea(&area);
    EXPECT_TRUE(editor.ApplyFillOrWand(widget));
    Settled();
    EXPECT_EQ(editor.Canvas()->ToolWidget(), widget);
    EXPECT_EQ(CountElements(CurrentLayer()), 2);
}

TEST_F(EditorFillResultsTest, TheFillToolsClickFillsAndTheToolOutlivesItsOwnRelease)
{
    ASSERT_TRUE(NewRenderedProject());
    RectangleWand wand(LRectF{20, 20, 80, 70});
    auto* fill = new FillToolWidget(&wand, editor.Canvas());
    editor.Canvas()->SetToolWidget(fill);
    // The click outside the area asks nothing; inside it the request reaches the editor from the
    // tool's release, and the tool is still the canvas's when its release returns.
    bool redraw = false;
    bool changed = false;
    fill->OnMouseDown(5, 5, redraw, changed);
    EXPECT_FALSE(fill->OnMouseUp(5, 5, redraw, changed));
    EXPECT_EQ(CountElements(CurrentLayer()), 0);
    fill->OnMouseDown(40, 40, redraw, changed);
    EXPECT_TRUE(fill->OnMouseUp(40, 40, redraw, changed));
    EXPECT_EQ(CountElements(CurrentLayer()), 1);
    EXPECT_EQ(editor.Canvas()->ToolWidget(), fill);
    EXPECT_FALSE(fill->IsPressed());
    Settled();
    EXPECT_EQ(editor.Canvas()->ToolWidget(), nullptr);
}
