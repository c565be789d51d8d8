// The canvas taking in the current layer's element tools anew: the new list replaces the old one, the
// current tool and the hovered one follow their elements, a multiple selection takes its members' new
// tools, the old tools go (none left behind), and a stroke burst holds the repaint back.
#include "document/bases/ElementMultiSelectTool.h"
#include "document/render/RenderQueueWorker.h"
#include "editor/canvas/tests/CanvasInputFixture.h"
#include "elements/images/ImageElement.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <gtest/gtest.h>

namespace {

// A tool that counts the live instances of its kind, and may say it is editing.
class CountedTool : public Tool {
public:
    explicit CountedTool(bool edits = false) : m_edits(edits) { ++live; }
    ~CountedTool() override { --live; }
    bool IsEditing() const override { return m_edits; }
    bool ReloadSnapshot() override
    {
        ++reloads;
        return true;
    }
    static int live;
    int reloads = 0;

private:
    bool m_edits;
};
int CountedTool::live = 0;

class CanvasElementToolsTest : public CanvasInputTest {
protected:
    void TearDown() override
    {
        CanvasInputTest::TearDown();
        EXPECT_EQ(0, CountedTool::live) << "tools left behind";
    }
    CountedTool* Counted(Element* element, int32_t stack, float left, bool edits = false)
    {
        auto* tool = new CountedTool(edits);
        tool->element = element;
        tool->stackIndex = stack;
        tool->SetBounds(LRectF{left, 10, left + 30, 40}, true);
        return tool;
    }
    // New tools for the elements, in stack order 0, 1, 2 ..., each 40 units right of the last.
    std::vector<Tool*> NewTools(std::initializer_list<Element*> elements, float left = 100)
    {
        std::vector<Tool*> tools;
        int32_t stack = 0;
        for (Element* element : elements) {
            tools.push_back(Counted(element, stack++, left));
            left += 40;
        }
        return tools;
    }
    // A freehand stroke on the page, which opens a stroke burst.
    void DrawStroke()
    {
        canvas->SetDrawingMode(CanvasMode::Freehand);
        SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
        SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(40, 30));
        SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(40, 30));
        uitest::Pump();
    }
    std::vector<Tool*> Listed() const
    {
        std::vector<Tool*> out;
        for (Tool* tool = canvas->ElementTools(); tool; tool = tool->next)
            out.push_back(tool);
        return out;
    }
    std::vector<const Element*> BoxElements() const
    {
        std::vector<const Element*> out;
        for (const SelectionBox* record = canvas->SelectionBoxes(); record; record = record->next)
            out.push_back(record->element);
        return out;
    }
};

TEST_F(CanvasElementToolsTest, TheNewListReplacesTheOldAndTheCurrentAndHoveredToolsFollowTheirElements)
{
    canvas->SetZoom(2.0f);
    CountedTool* oldFirst = Counted(&first, 0, 10);
    CountedTool* oldSecond = Counted(&second, 1, 50);
    canvas->AttachTool(oldFirst, false);
    canvas->AttachTool(oldSecond, true);
    canvas->SetHoverTool(oldFirst);
    // The picture an old tool holds passes to its successor.
    oldFirst->snapshot.Create(0, 4, 4);
    ASSERT_TRUE(oldFirst->snapshot.IsValid());

    // Handed in out of order: the list is in stacking order all the same.
    std::vector<Tool*> tools = NewTools({&first, &second, &third});
    std::swap(tools[0], tools[2]);
    const std::vector<Tool*> made = {tools[2], tools[1], tools[0]};
    canvas->RebuildElementTools(tools);

    EXPECT_TRUE(tools.empty());
    // The current tool stays itself in its successor's place; the old first tool and that successor went.
    const std::vector<Tool*> expected = {made[0], oldSecond, made[2]};
    EXPECT_EQ(expected, Listed());
    EXPECT_EQ(3, CountedTool::live);
    EXPECT_EQ(oldSecond, canvas->CurrentTool());
    EXPECT_EQ(made[0], canvas->HoverTool());
    EXPECT_TRUE(made[0]->snapshot.IsValid());
    for (Tool* tool : expected)
        EXPECT_FLOAT_EQ(0.5f, tool->scale);
    EXPECT_EQ((std::vector<const Element*>{&first, &second, &third}), BoxElements());
    EXPECT_FLOAT_EQ(180.0f, canvas->SelectionBoxes()->next->next->box.left);
    EXPECT_TRUE(selection.IsSelected(&second));

    // A click still reaches the new tools: the element under the point is hovered.
    canvas->SetHoverTool(nullptr);
    canvas->SetDrawingMode(CanvasMode::Select);
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, 0, At(2 * 110, 2 * 20));
    EXPECT_EQ(made[0], canvas->HoverTool());
}

TEST_F(CanvasElementToolsTest, TheCurrentToolStaysItselfTakesItsElementsBoxWhenIdleAndEndsWhenItsElementWent)
{
    const struct {
        const char* name;
        bool edits;
        bool drags;
        bool elementStays;
        float left; // of the current tool's box after the rebuild
    } cases[] = {{"idle", false, false, true, 140.0f},
                 {"editing", true, false, true, 50.0f},
                 {"dragging", false, true, true, 50.0f},
                 {"element gone", false, false, false, 0.0f},
                 {"editing, element gone", true, false, false, 0.0f}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        CountedTool* current = Counted(&second, 1, 50, row.edits);
        canvas->AttachTool(Counted(&first, 0, 10), false);
        canvas->AttachTool(current, true);
        current->dragging = row.drags ? 1 : 0;
        std::vector<Tool*> tools = row.elementStays ? NewTools({&first, &second}) : NewTools({&first});
        canvas->RebuildElementTools(tools);
        const std::vector<Tool*> listed = Listed();
        if (row.elementStays) {
            ASSERT_EQ(2u, listed.size());
            EXPECT_EQ(current, canvas->CurrentTool());
            EXPECT_EQ(current, listed[1]);
            EXPECT_EQ(2, CountedTool::live); // its successor went in its place
            // Idle, it shows its element's box as the successor made from the element has it (after an
            // undo, say); while it holds an edit or a drag, its own.
            EXPECT_FLOAT_EQ(row.left, current->GetBounds().left);
            EXPECT_FLOAT_EQ(row.left, canvas->SelectionBoxes()->next->box.left);
            current->dragging = 0;
        } else {
            EXPECT_EQ(nullptr, canvas->CurrentTool());
            EXPECT_EQ(1u, listed.size());
            EXPECT_EQ(1, CountedTool::live);
        }
        canvas->ClearTools();
    }
}

TEST_F(CanvasElementToolsTest, AMultipleSelectionTakesItsMembersNewToolsAndEndsWithoutAny)
{
    Tool* a = Counted(&first, 0, 10);
    Tool* b = Counted(&second, 1, 50);
    Tool* c = Counted(&third, 2, 90);
    for (Tool* tool : {a, b, c})
        canvas->AttachTool(tool, false);
    canvas->SelectTools({a, b});
    Tool* multi = canvas->CurrentTool();
    ASSERT_NE(nullptr, multi);
    ASSERT_EQ(kMultiElementToolTypeId, multi->GetKind());

    // The second element went: the group keeps the first's new tool; the third stays listed.
    std::vector<Tool*> tools = NewTools({&first, &third});
    const std::vector<Tool*> made = tools;
    canvas->RebuildElementTools(tools);
    ASSERT_EQ(multi, canvas->CurrentTool());
    EXPECT_EQ(std::vector<Tool*>{made[0]}, static_cast<ElementMultiSelectTool*>(multi)->GetTools());
    EXPECT_EQ(std::vector<Tool*>{made[1]}, Listed());
    EXPECT_EQ(2, CountedTool::live);
    EXPECT_EQ(std::vector<const Element*>{&third}, BoxElements());

    // None of its elements is left: the selection ends and its members go back to nothing.
    tools = NewTools({&third});
    canvas->RebuildElementTools(tools);
    EXPECT_EQ(nullptr, canvas->CurrentTool());
    EXPECT_EQ(1u, Listed().size());
    EXPECT_EQ(1, CountedTool::live);
}

TEST_F(CanvasElementToolsTest, DuringAStrokeBurstTheRepaintWaitsForTheNextImage)
{
    DrawStroke();
    ASSERT_TRUE(canvas->IsStrokeBurstOpen());
    const int paints = canvas->PaintCount();
    std::vector<Tool*> tools = NewTools({&first});
    canvas->RebuildElementTools(tools);
    uitest::Pump();
    EXPECT_TRUE(canvas->IsRepaintDeferred());
    EXPECT_EQ(paints, canvas->PaintCount());
    EXPECT_EQ(1u, Listed().size());
    ShowWhitePage(*canvas, 400, 300);
    EXPECT_FALSE(canvas->IsRepaintDeferred());
    canvas->EndStrokeBurst();

    // Outside a burst the canvas repaints at once.
    const int before = canvas->PaintCount();
    tools = NewTools({&first, &second});
    canvas->RebuildElementTools(tools);
    uitest::Pump();
    EXPECT_FALSE(canvas->IsRepaintDeferred());
    EXPECT_LT(before, canvas->PaintCount());
}

TEST_F(CanvasElementToolsTest, QueuedRendersReachEveryListedToolCloseTheBurstAndWaitForADrag)
{
    DrawStroke();
    ASSERT_TRUE(canvas->IsStrokeBurstOpen());
    const HWND view = canvas->Handle();
    std::vector<Tool*> tools = NewTools({&first, &second, &third});
    canvas->RebuildElementTools(tools);
    ASSERT_TRUE(canvas->IsRepaintDeferred());
    const std::vector<Tool*> listed = Listed();
    ASSERT_EQ(3u, listed.size());
    owner.notes.clear();

    // A listed tool that is not current takes its render; an element no tool is for goes to the editor.
    const LPARAM stranger = 0x7700;
    canvas->OnNotify(kRenderQueueElementReady, nullptr, reinterpret_cast<LPARAM>(&second));
    canvas->OnNotify(kRenderQueueElementReady, nullptr, stranger);
    canvas->OnNotify(kRenderQueueDone, nullptr, 0);
    EXPECT_EQ(0, static_cast<CountedTool*>(listed[0])->reloads);
    EXPECT_EQ(1, static_cast<CountedTool*>(listed[1])->reloads);
    EXPECT_EQ(0, static_cast<CountedTool*>(listed[2])->reloads);
    std::vector<WPARAM> progress;
    std::vector<WPARAM> rendered;
    for (const RecordingOwner::Note& note : owner.notes) {
        if (note.code == kCanvasNotifyProgress)
            progress.push_back(note.wparam);
        if (note.code == kCanvasNotifyElementRendered)
            rendered.push_back(note.wparam);
    }
    EXPECT_EQ((std::vector<WPARAM>{500, 1000}), progress);
    EXPECT_EQ((std::vector<WPARAM>{static_cast<WPARAM>(stranger)}), rendered);
    // The reload closes the burst, shows what it held back and is announced last.
    EXPECT_FALSE(canvas->IsStrokeBurstOpen());
    EXPECT_FALSE(canvas->IsRepaintDeferred());
    EXPECT_EQ(1, owner.Count(kCanvasNotifyBurstEnded));
    ASSERT_FALSE(owner.notes.empty());
    EXPECT_EQ(kCanvasNotifyRefreshed, owner.notes.back().code);

    // Without any reload nothing is rebuilt or announced.
    owner.notes.clear();
    canvas->OnNotify(kRenderQueueElementReady, nullptr, stranger);
    canvas->OnNotify(kRenderQueueDone, nullptr, 0);
    EXPECT_EQ(1, owner.Count(kCanvasNotifyElementRendered));
    EXPECT_EQ(0, owner.Count(kCanvasNotifyRefreshed));

    // After a change of layer the view waits for the layer's image, not for a render of an element.
    canvas->OnCurrentLayerChanged();
    uitest::Pump();
    const int paints = canvas->PaintCount();
    canvas->OnNotify(kRenderQueueElementReady, nullptr, reinterpret_cast<LPARAM>(&third));
    canvas->OnNotify(kRenderQueueDone, nullptr, 0);
    uitest::Pump();
    EXPECT_EQ(1, static_cast<CountedTool*>(listed[2])->reloads);
    EXPECT_EQ(paints, canvas->PaintCount());
    ShowWhitePage(*canvas, 400, 300);

    // While a stroke is being drawn the renders wait.
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, At(40, 30));
    ASSERT_NE(nullptr, canvas->DragPath());
    canvas->OnNotify(kRenderQueueElementReady, nullptr, reinterpret_cast<LPARAM>(&first));
    canvas->OnNotify(kRenderQueueDone, nullptr, 0);
    EXPECT_TRUE(canvas->IsRefreshDeferred());
    EXPECT_EQ(0, static_cast<CountedTool*>(listed[0])->reloads);
    SendMessageW(view, WM_LBUTTONUP, 0, At(40, 30));
    canvas->ProcessQueuedRefresh();
    EXPECT_EQ(1, static_cast<CountedTool*>(listed[0])->reloads);
    canvas->EndStrokeBurst();
}

// A picture whose image has not arrived keeps what its tool shows: its tool is not told to reload, yet it
// is a tool on the canvas, so the editor is not told of a missing one; a loaded picture beside it reloads.
TEST_F(CanvasElementToolsTest, AQueuedPictureStillLoadingLeavesItsToolAlone)
{
    LImage none;
    ImageElement arriving(none);
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 4, 4);
    ImageElement loaded(picture);
    ASSERT_TRUE(arriving.IsImageLoading());
    std::vector<Tool*> tools = NewTools({&arriving, &loaded});
    canvas->RebuildElementTools(tools);
    const std::vector<Tool*> listed = Listed();
    ASSERT_EQ(2u, listed.size());

    const struct {
        const char* name;
        std::vector<const Element*> queued;
        int arrivingReloads, loadedReloads;
        bool refreshed;
    } rows[] = {{"both", {&arriving, &loaded}, 0, 1, true}, {"the loading one alone", {&arriving}, 0, 1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        owner.notes.clear();
        for (const Element* element : row.queued)
            canvas->OnNotify(kRenderQueueElementReady, nullptr, reinterpret_cast<LPARAM>(element));
        canvas->OnNotify(kRenderQueueDone, nullptr, 0);
        EXPECT_EQ(row.arrivingReloads, static_cast<CountedTool*>(listed[0])->reloads);
        EXPECT_EQ(row.loadedReloads, static_cast<CountedTool*>(listed[1])->reloads);
        EXPECT_EQ(0, owner.Count(kCanvasNotifyElementRendered));
        EXPECT_EQ(static_cast<int>(row.queued.size()), owner.Count(kCanvasNotifyProgress));
        EXPECT_EQ(row.refreshed ? 1 : 0, owner.Count(kCanvasNotifyRefreshed));
    }
    canvas->ClearTools();
}

} // namespace
