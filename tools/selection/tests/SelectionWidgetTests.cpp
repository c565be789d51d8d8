#include "editor/canvas/tests/CanvasInputFixture.h"

#include "document/history/UndoAction.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "imaging/PixelFormat.h"
#include "tools/selection/SelectionToolMakers.h"
#include "tools/selection/ShapeSelectWidgets.h"
#include "tools/selection/WandSelectWidget.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <vector>

namespace {

// Ctrl and Alt held for the widgets while it lives.
struct WidgetKeys {
    WidgetKeys(int control, int alt) { SelectionWidget::SetKeysForTesting(control, alt); }
    ~WidgetKeys() { SelectionWidget::SetKeysForTesting(-1, -1); }
};

// The editor's part in the hand-over of undo steps: each one is taken from the canvas's ledger while
// its notification is handled, as the editor takes it.
struct TakenSteps {
    CanvasView* canvas = nullptr;
    std::vector<std::unique_ptr<UndoAction>> steps;
    std::vector<LPARAM> emptyBefore;
};

LRESULT CALLBACK TakeSteps(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data)
{
    auto* taken = reinterpret_cast<TakenSteps*>(data);
    if (message == WM_APP_NOTIFY_BASE + kCanvasNotifyToolUndoAction && taken->canvas &&
        taken->canvas->HandOffs().Take(reinterpret_cast<void*>(wparam))) {
        taken->steps.emplace_back(reinterpret_cast<UndoAction*>(wparam));
        taken->emptyBefore.push_back(lparam);
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

// The canvas's 400 x 300 page with an area selection widget of the key as its tool widget; the
// undo steps the widget hands out are taken from the canvas's ledger as the editor takes them.
class SelectionWidgetTest : public CanvasInputTest {
protected:
    void SetUp() override
    {
        CanvasInputTest::SetUp();
        previousMakers = GetCanvasToolMakers();
        InstallSelectionToolMakers();
        canvas->SetDrawingMode(CanvasMode::Widget);
        taken.canvas = canvas.get();
        ASSERT_TRUE(SetWindowSubclass(owner.Handle(), TakeSteps, 1, reinterpret_cast<DWORD_PTR>(&taken)));
    }
    void TearDown() override
    {
        RemoveWindowSubclass(owner.Handle(), TakeSteps, 1);
        canvas->SetToolWidget(nullptr);
        SetCanvasToolMakers(previousMakers);
        CanvasInputTest::TearDown();
    }
    SelectionWidget* Use(const wchar_t* key)
    {
        canvas->SetToolWidget(GetCanvasToolMakers().areaSelection(key, *canvas));
        return dynamic_cast<SelectionWidget*>(canvas->ToolWidget());
    }
    // A press, a move and a release of the widget at canvas points.
    void Drag(Tool& tool, float x0, float y0, float x1, float y1)
    {
        bool redraw = false, changed = false;
        tool.OnMouseDown(x0, y0, redraw, changed);
        tool.OnMouseMove(x1, y1, redraw, changed, nullptr, nullptr, nullptr);
        tool.OnMouseUp(x1, y1, redraw, changed);
    }
    // The newest undo step the editor took, and whether the selection was empty before it.
    std::unique_ptr<UndoAction> TakeNewestStep(LPARAM* emptyBefore = nullptr)
    {
        if (taken.steps.empty())
            return nullptr;
        std::unique_ptr<UndoAction> step = std::move(taken.steps.back());
        if (emptyBefore)
            *emptyBefore = taken.emptyBefore.back();
        taken.steps.pop_back();
        taken.emptyBefore.pop_back();
        return step;
    }
    static LRectF Bounds(const SelectionWidget& widget)
    {
        LRectF bounds{-1, -1, -1, -1};
        widget.GetSelectionBounds(bounds);
        return bounds;
    }

    CanvasToolMakers previousMakers;
    TakenSteps taken;
};

// Exact for outlines traced from masks; shapes drawn at pixel middles may keep their half pixels where
// GDI+ joins outlines itself, or lose them where the union is traced from a mask.
void ExpectBounds(const LRectF& expected, const LRectF& actual, float tolerance = 0.0f)
{
    EXPECT_NEAR(expected.left, actual.left, tolerance);
    EXPECT_NEAR(expected.top, actual.top, tolerance);
    EXPECT_NEAR(expected.right, actual.right, tolerance);
    EXPECT_NEAR(expected.bottom, actual.bottom, tolerance);
}

} // namespace

TEST_F(SelectionWidgetTest, ARectangleDragSelectsAClickEmptiesAndEachIsOneUndoStep)
{
    SelectionWidget* widget = Use(L"rectselect");
    ASSERT_NE(nullptr, widget);
    EXPECT_EQ(400, widget->canvasWidth);
    EXPECT_EQ(kSelectionWidgetKind, widget->GetKind());
    EXPECT_STREQ(L"selectionwidget", widget->GetName());

    // A click on an empty selection still records a step, marked as starting from none.
    bool redraw = false, changed = false;
    widget->OnMouseDown(50, 50, redraw, changed);
    EXPECT_TRUE(widget->OnMouseUp(50, 50, redraw, changed));
    EXPECT_TRUE(changed);
    LPARAM emptyBefore = -1;
    std::unique_ptr<UndoAction> step = TakeNewestStep(&emptyBefore);
    ASSERT_NE(nullptr, step);
    EXPECT_EQ(1, emptyBefore);
    wchar_t name[kUndoNameSize];
    step->GetName(name);
    EXPECT_STREQ(L"Area Selection Change", name);

    Drag(*widget, 10, 20, 110, 70);
    ExpectBounds(LRectF{10.5f, 20.5f, 110.5f, 70.5f}, Bounds(*widget), 0.5f);
    step = TakeNewestStep(&emptyBefore);
    ASSERT_NE(nullptr, step);
    EXPECT_EQ(1, emptyBefore);

    // A drag inside moves the selection to where the button goes up.
    Drag(*widget, 40, 40, 60, 45);
    ExpectBounds(LRectF{30.5f, 25.5f, 130.5f, 75.5f}, Bounds(*widget), 0.5f);
    step = TakeNewestStep(&emptyBefore);
    ASSERT_NE(nullptr, step);
    EXPECT_EQ(0, emptyBefore);
    // Undoing the move brings the selection back.
    step->Undo();
    ExpectBounds(LRectF{10.5f, 20.5f, 110.5f, 70.5f}, Bounds(*widget), 0.5f);
    step->Redo();
    ExpectBounds(LRectF{30.5f, 25.5f, 130.5f, 75.5f}, Bounds(*widget), 0.5f);

    // A click outside empties it; the step starts from a selection.
    widget->OnMouseDown(300, 250, redraw, changed);
    widget->OnMouseUp(300, 250, redraw, changed);
    EXPECT_FALSE(widget->outline.HasPoints());
    step = TakeNewestStep(&emptyBefore);
    ASSERT_NE(nullptr, step);
    EXPECT_EQ(0, emptyBefore);
    // Nothing stays in the ledger; a step nobody takes is freed by the widget.
    EXPECT_EQ(0u, canvas->HandOffs().Count());
    RemoveWindowSubclass(owner.Handle(), TakeSteps, 1);
    widget->OnMouseDown(300, 250, redraw, changed);
    widget->OnMouseUp(300, 250, redraw, changed);
    EXPECT_EQ(0u, canvas->HandOffs().Count());
}

TEST_F(SelectionWidgetTest, CtrlAddsAltSubtractsAndTheEllipseAndLassoDrawTheirShapes)
{
    SelectionWidget* widget = Use(L"rectselect");
    ASSERT_NE(nullptr, widget);
    Drag(*widget, 10, 10, 50, 50);
    {
        WidgetKeys control(1, 0);
        Drag(*widget, 100, 10, 150, 60);
    }
    ExpectBounds(LRectF{10.5f, 10.5f, 150.5f, 60.5f}, Bounds(*widget), 0.5f);
    EXPECT_TRUE(widget->SelectionContains(30, 30));
    EXPECT_TRUE(widget->SelectionContains(120, 30));
    EXPECT_FALSE(widget->SelectionContains(75, 30));
    {
        WidgetKeys alt(0, 1);
        Drag(*widget, 0, 0, 200, 30); // outside the selection at its start
    }
    EXPECT_FALSE(widget->SelectionContains(30, 20));
    EXPECT_TRUE(widget->SelectionContains(30, 40));
    EXPECT_TRUE(widget->SelectionContains(120, 40));

    // The ellipse replaces the selection with the ellipse in the dragged box.
    widget = Use(L"ellipseselect");
    ASSERT_NE(nullptr, widget);
    Drag(*widget, 100, 100, 200, 150);
    EXPECT_TRUE(widget->SelectionContains(150.5f, 125.5f));
    EXPECT_FALSE(widget->SelectionContains(102, 102)); // the box's corner lies outside the ellipse

    // A lasso of moves encloses their polygon; one along a line encloses nothing and empties.
    widget = Use(L"lasso");
    ASSERT_NE(nullptr, widget);
    bool redraw = false, changed = false;
    widget->OnMouseDown(20, 20, redraw, changed);
    widget->OnMouseMove(120, 20, redraw, changed, nullptr, nullptr, nullptr);
    widget->OnMouseMove(120, 120, redraw, changed, nullptr, nullptr, nullptr);
    widget->OnMouseUp(20, 120, redraw, changed);
    EXPECT_TRUE(widget->SelectionContains(60, 60));
    EXPECT_FALSE(widget->SelectionContains(150, 60));
    widget->OnMouseDown(200, 200, redraw, changed);
    widget->OnMouseMove(250, 200, redraw, changed, nullptr, nullptr, nullptr);
    widget->OnMouseUp(300, 200, redraw, changed);
    EXPECT_FALSE(widget->outline.HasPoints());
}

TEST_F(SelectionWidgetTest, ContractingExpandingAndInverting)
{
    SelectionWidget* widget = Use(L"rectselect");
    ASSERT_NE(nullptr, widget);
    LGdipPath square;
    square.AddRectangle(20, 20, 10, 10);
    widget->SetOutline(square);
    widget->Contract(2);
    ExpectBounds(LRectF{22, 22, 28, 28}, Bounds(*widget));
    widget->SetOutline(square);
    widget->Expand(2);
    ExpectBounds(LRectF{18, 18, 32, 32}, Bounds(*widget));
    // Each adjustment is one step; nothing for 0.
    const size_t notes = owner.notes.size();
    widget->Contract(0);
    widget->Expand(-3);
    EXPECT_EQ(notes, owner.notes.size());

    // An empty selection inverted selects the canvas; inverted again the flag clears, the outline stays.
    widget->ResetSelectionPath();
    widget->Invert();
    EXPECT_TRUE(widget->IsSelectionInverted());
    ExpectBounds(LRectF{0, 0, 400, 300}, Bounds(*widget));
    EXPECT_TRUE(widget->SelectionContains(5, 5));
    widget->Invert();
    EXPECT_FALSE(widget->IsSelectionInverted());
    ExpectBounds(LRectF{0, 0, 400, 300}, Bounds(*widget));

    // A selection inverted holds the canvas around it, and comes back when inverted again.
    widget->inverted = false;
    widget->SetOutline(square);
    widget->Invert();
    EXPECT_FALSE(widget->SelectionContains(25, 25));
    EXPECT_TRUE(widget->SelectionContains(5, 5));
    widget->Invert();
    ExpectBounds(LRectF{20, 20, 30, 30}, Bounds(*widget));
}

TEST_F(SelectionWidgetTest, WandToleranceTable)
{
    // Bands of red, dark red (200) and blue; the wand over a copy of the picture.
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            reinterpret_cast<uint32_t*>(picture.GetPixels() + y * picture.format.stride0)[x] =
                    x < 130 ? 0xFFFF0000u : (x < 260 ? 0xFFC80000u : 0xFF0000FFu);
    WandSettings settings;
    settings.image = &picture;
    settings.tolerance = 0;
    Tool* made = GetCanvasToolMakers().wandWidget(L"wand", *canvas, settings, nullptr);
    canvas->SetToolWidget(made);
    auto* wand = dynamic_cast<WandSelectWidget*>(made);
    ASSERT_NE(nullptr, wand);
    EXPECT_EQ(kWandOptionPanelId, wand->GetOptionPanelId());

    bool redraw = false, changed = false;
    auto click = [&](float x, float y) {
        wand->OnMouseDown(x, y, redraw, changed);
        return wand->OnMouseUp(x, y, redraw, changed);
    };
    EXPECT_TRUE(click(50, 50)); // neither replaces
    ExpectBounds(LRectF{0, 0, 130, 300}, Bounds(*wand));
    {
        WidgetKeys control(1, 0);
        EXPECT_TRUE(click(300, 50)); // Ctrl adds
    }
    ExpectBounds(LRectF{0, 0, 400, 300}, Bounds(*wand));
    EXPECT_FALSE(wand->SelectionContains(200, 50));
    {
        // Alt takes away what the wand finds: from dark red at 25% (a reach of 63) both reds.
        WidgetKeys alt(0, 1);
        wand->tolerance = 25;
        EXPECT_TRUE(click(200, 50));
    }
    ExpectBounds(LRectF{260, 0, 400, 300}, Bounds(*wand));
    wand->tolerance = 0;
    EXPECT_TRUE(click(50, 50));
    ExpectBounds(LRectF{0, 0, 130, 300}, Bounds(*wand));
    // A press inside the selection moves it instead.
    bool moved = false;
    wand->OnMouseDown(50, 50, redraw, changed);
    wand->OnMouseMove(60, 50, redraw, changed, nullptr, nullptr, nullptr);
    moved = wand->OnMouseUp(60, 50, redraw, changed);
    EXPECT_TRUE(moved);
    ExpectBounds(LRectF{10, 0, 140, 300}, Bounds(*wand), 0.5f);
    // Progress went to the editor in thousandths, ending at 1000.
    int lastProgress = -1;
    for (const auto& note : owner.notes)
        if (note.code == kCanvasNotifyProgress)
            lastProgress = static_cast<int>(note.wparam);
    EXPECT_EQ(1000, lastProgress);

    // A click off the canvas only lets the selection go; a wand without a picture fails.
    EXPECT_TRUE(click(450, 50));
    EXPECT_FALSE(wand->outline.HasPoints());
    WandSelectWidget blind(canvas.get(), nullptr);
    EXPECT_FALSE(blind.FloodSelect(LPointF{10, 10}, true));
}

TEST_F(SelectionWidgetTest, TheFillToolFillsWhatTheWandFindsAndANewToolKeepsTheSelection)
{
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 400, 300);
    picture.Fill(0xFFFFFFFFu);
    for (int y = 100; y < 150; ++y)
        for (int x = 100; x < 180; ++x)
            reinterpret_cast<uint32_t*>(picture.GetPixels() + y * picture.format.stride0)[x] = 0xFF000000u;
    WandSettings settings;
    settings.image = &picture;
    settings.tolerance = 20;
    auto* fill = dynamic_cast<FillToolWidget*>(GetCanvasToolMakers().wandWidget(L"fill", *canvas, settings, nullptr));
    ASSERT_NE(nullptr, fill);
    canvas->SetToolWidget(fill);
    bool redraw = false, changed = false;
    fill->OnMouseDown(120, 120, redraw, changed);
    EXPECT_TRUE(fill->OnMouseUp(120, 120, redraw, changed));
    ASSERT_NE(nullptr, fill->Outline());
    LRectF area{};
    fill->Outline()->GetBoundsRect(area);
    ExpectBounds(LRectF{100, 100, 180, 150}, area);
    EXPECT_EQ(1, owner.Count(kNotifyFillRequest));

    // A rectangle selection handed to the next widget stays selected there.
    SelectionWidget* rect = Use(L"rectselect");
    ASSERT_NE(nullptr, rect);
    Drag(*rect, 10, 10, 50, 50);
    auto* lasso = dynamic_cast<SelectionWidget*>(GetCanvasToolMakers().areaSelection(L"lasso", *canvas));
    ASSERT_NE(nullptr, lasso);
    rect->CopySelectionTo(*lasso);
    ExpectBounds(Bounds(*rect), Bounds(*lasso));
    canvas->SetToolWidget(lasso);
}
