// The canvas's selection-box records: one per listed element tool, kept in step with attaching,
// replacing, detaching, multiple selections and drags, and offered to a transform drag as its snap
// candidates.
#include "document/bases/ElementMultiSelectTool.h"
#include "editor/canvas/tests/CanvasInputFixture.h"

#include <gtest/gtest.h>

namespace {

struct BoxView {
    const Element* element;
    LRectF box;
    bool usable;
};

std::vector<BoxView> Boxes(const CanvasView& canvas)
{
    std::vector<BoxView> out;
    for (const SelectionBox* record = canvas.SelectionBoxes(); record; record = record->next)
        out.push_back(BoxView{record->element, record->box, record->usable != 0});
    return out;
}

const BoxView* BoxOf(const std::vector<BoxView>& boxes, const Element* element)
{
    for (const BoxView& view : boxes)
        if (view.element == element)
            return &view;
    return nullptr;
}

// A tool that keeps the snap candidates its moves were offered.
class CandidateTool : public Tool {
public:
    bool OnMouseMove(float, float, bool& needsRedraw, bool& changedOut, const void*, const void*,
                     const SelectionBox* boxes) override
    {
        needsRedraw = changedOut = false;
        offered.clear();
        for (const SelectionBox* box = boxes; box; box = box->next)
            offered.push_back(box->element);
        return true;
    }
    std::vector<const Element*> offered;
};

TEST_F(CanvasInputTest, EachListedToolHasOneBoxRecordThatFollowsReplacingAndDetaching)
{
    Tool* a = ToolFor(&first, nullptr, 0);
    Tool* b = ToolFor(&second, nullptr, 1);
    b->SetBounds(LRectF{100, 100, 150, 120}, true);
    canvas->AttachTool(a, false);
    canvas->AttachTool(b, false);
    std::vector<BoxView> boxes = Boxes(*canvas);
    ASSERT_EQ(2u, boxes.size());
    ASSERT_NE(nullptr, BoxOf(boxes, &second));
    EXPECT_EQ(100.0f, BoxOf(boxes, &second)->box.left);
    EXPECT_TRUE(BoxOf(boxes, &second)->usable);

    // A second tool for the element keeps one record, with the new tool's box.
    Tool* replacement = ToolFor(&second, nullptr, 1);
    replacement->SetBounds(LRectF{200, 100, 250, 120}, true);
    canvas->AttachTool(replacement, true);
    boxes = Boxes(*canvas);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(200.0f, BoxOf(boxes, &second)->box.left);

    // A detached tool's record is hidden and taken by the next one made.
    std::unique_ptr<Tool> detached(canvas->DetachTool(a));
    boxes = Boxes(*canvas);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(nullptr, BoxOf(boxes, &first));
    canvas->AttachTool(ToolFor(&third, nullptr, 2), false);
    boxes = Boxes(*canvas);
    EXPECT_EQ(2u, boxes.size());
    EXPECT_NE(nullptr, BoxOf(boxes, &third));

    // A hidden element's record takes no part in snapping.
    Tool* hidden = ToolFor(&first, nullptr, 0);
    hidden->elementVisible = 0;
    canvas->AttachTool(hidden, false);
    EXPECT_FALSE(BoxOf(Boxes(*canvas), &first)->usable);

    canvas->ClearTools();
    EXPECT_EQ(nullptr, canvas->SelectionBoxes());
}

TEST_F(CanvasInputTest, AMultipleSelectionTakesItsMembersBoxesAndGivesThemBackWhenItEnds)
{
    Tool* a = ToolFor(&first, nullptr, 0);
    Tool* b = ToolFor(&second, nullptr, 1);
    Tool* c = ToolFor(&third, nullptr, 2);
    c->SetBounds(LRectF{300, 200, 320, 220}, true);
    for (Tool* tool : {a, b, c})
        canvas->AttachTool(tool, false);
    canvas->SelectTools({a, b});
    ASSERT_NE(nullptr, canvas->CurrentTool());
    EXPECT_EQ(kMultiElementToolTypeId, canvas->CurrentTool()->GetKind());
    std::vector<BoxView> boxes = Boxes(*canvas);
    EXPECT_EQ(nullptr, BoxOf(boxes, &first));
    EXPECT_EQ(nullptr, BoxOf(boxes, &second));
    EXPECT_NE(nullptr, BoxOf(boxes, &third));

    // The members moved while selected: their records come back with their boxes now.
    a->SetBounds(LRectF{60, 60, 90, 90}, true);
    canvas->EndCurrentTool();
    boxes = Boxes(*canvas);
    ASSERT_NE(nullptr, BoxOf(boxes, &first));
    ASSERT_NE(nullptr, BoxOf(boxes, &second));
    EXPECT_EQ(60.0f, BoxOf(boxes, &first)->box.left);
    EXPECT_EQ(3u, boxes.size());
}

TEST_F(CanvasInputTest, TheMultipleSelectionFollowsTheDocumentsSelection)
{
    Tool* a = ToolFor(&first, nullptr, 0);
    Tool* b = ToolFor(&second, nullptr, 1);
    Tool* c = ToolFor(&third, nullptr, 2);
    b->SetBounds(LRectF{100, 100, 150, 120}, true);
    for (Tool* tool : {a, b, c})
        canvas->AttachTool(tool, false);
    canvas->SelectTools({a, b});
    ASSERT_NE(nullptr, canvas->CurrentTool());
    ASSERT_EQ(kMultiElementToolTypeId, canvas->CurrentTool()->GetKind());
    auto* multi = static_cast<ElementMultiSelectTool*>(canvas->CurrentTool());
    auto listed = [&] {
        std::vector<Tool*> out;
        for (Tool* tool = canvas->ElementTools(); tool; tool = tool->next)
            out.push_back(tool);
        return out;
    };

    // The second is no longer selected and the third is: the second goes back with its box record,
    // the third joins and its record goes; the bounds are announced again.
    owner.notes.clear();
    SelectedNode thirdNode = {nullptr, &third};
    SelectedNode firstNode = {&thirdNode, &first};
    canvas->OnSelectionChanged(&firstNode, true);
    EXPECT_EQ(multi, canvas->CurrentTool());
    EXPECT_EQ((std::vector<Tool*>{a, c}), multi->GetTools());
    EXPECT_EQ(std::vector<Tool*>{b}, listed());
    std::vector<BoxView> boxes = Boxes(*canvas);
    ASSERT_NE(nullptr, BoxOf(boxes, &second));
    EXPECT_EQ(100.0f, BoxOf(boxes, &second)->box.left);
    EXPECT_EQ(nullptr, BoxOf(boxes, &third));
    EXPECT_EQ(nullptr, BoxOf(boxes, &first));
    EXPECT_EQ(1, owner.Count(kCanvasNotifyToolBounds));

    // An empty selection sends every member back.
    canvas->OnSelectionChanged(nullptr, true);
    EXPECT_TRUE(multi->GetTools().empty());
    EXPECT_EQ(3u, listed().size());
    EXPECT_EQ(3u, Boxes(*canvas).size());
}

TEST_F(CanvasInputTest, ADragIsOfferedTheOtherElementsBoxesAndItsReleaseMovesItsOwnRecord)
{
    canvas->SetDrawingMode(CanvasMode::Select);
    Tool* other = ToolFor(&first, nullptr, 0);
    other->SetBounds(LRectF{200, 200, 240, 240}, true);
    auto* dragged = new CandidateTool();
    dragged->element = &second;
    dragged->stackIndex = 1;
    dragged->SetBounds(LRectF{10, 10, 50, 40}, true);
    canvas->AttachTool(other, false);
    canvas->AttachTool(dragged, true);
    canvas->PlacePointBox(5.0f, 6.0f, false);
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(30, 30));
    // Its own record is left out; the other element's and the placed point are offered.
    EXPECT_EQ((std::vector<const Element*>{&first, nullptr}), dragged->offered);

    // A release that changed the tool moves its record.
    Tool* base = ToolFor(&third, nullptr, 2);
    canvas->AttachTool(base, true);
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    ASSERT_EQ(base, canvas->CurrentTool());
    for (int x = 22; x <= 60; x += 2)
        SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(x, 20));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(60, 20));
    const LRectF moved = base->GetBounds();
    ASSERT_NE(10.0f, moved.left);
    EXPECT_EQ(moved.left, BoxOf(Boxes(*canvas), &third)->box.left);
}

TEST_F(CanvasInputTest, PointBoxesReuseHiddenRecordsAndResetEmptiesTheList)
{
    Tool* a = ToolFor(&first, nullptr, 0);
    canvas->AttachTool(a, false);
    canvas->AttachTool(ToolFor(&second, nullptr, 1), false);
    std::unique_ptr<Tool> detached(canvas->DetachTool(a));
    canvas->PlacePointBox(7.0f, 8.0f, false);
    std::vector<BoxView> boxes = Boxes(*canvas);
    ASSERT_EQ(2u, boxes.size()); // the hidden record was taken
    const BoxView* point = BoxOf(boxes, nullptr);
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(7.0f, point->box.left);
    EXPECT_EQ(8.0f, point->box.bottom);
    EXPECT_TRUE(point->usable);

    canvas->PlacePointBox(1.0f, 2.0f, true);
    boxes = Boxes(*canvas);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(1.0f, boxes[0].box.left);
}

TEST_F(CanvasInputTest, ARemovedToolAndAZoomUnderACurrentToolTellTheFloatingWindow)
{
    Tool* a = ToolFor(&first, nullptr, 0);
    canvas->AttachTool(a, true);
    const int before = owner.Count(kCanvasNotifyToolPress);
    std::unique_ptr<Tool> removed(canvas->RemoveElementTool(a));
    EXPECT_EQ(a, removed.get());
    EXPECT_EQ(nullptr, canvas->CurrentTool());
    EXPECT_EQ(nullptr, canvas->ElementTools());
    EXPECT_EQ(nullptr, BoxOf(Boxes(*canvas), &first));
    ASSERT_EQ(before + 1, owner.Count(kCanvasNotifyToolPress));
    EXPECT_EQ(1u, owner.notes.back().wparam);
    // A tool that is not listed is not removed and nothing is sent.
    EXPECT_EQ(nullptr, canvas->RemoveElementTool(a));
    EXPECT_EQ(before + 1, owner.Count(kCanvasNotifyToolPress));

    // The view laid again at a new zoom: 121 with 0 while a tool is current, nothing without one.
    canvas->SetZoom(2.0f);
    UpdateWindow(canvas->Handle());
    EXPECT_EQ(before + 1, owner.Count(kCanvasNotifyToolPress));
    canvas->AttachTool(ToolFor(&second, nullptr, 1), true);
    canvas->SetZoom(1.0f);
    UpdateWindow(canvas->Handle());
    ASSERT_EQ(before + 2, owner.Count(kCanvasNotifyToolPress));
    EXPECT_EQ(0u, owner.notes.back().wparam);
}

} // namespace
