// Pointer input on the canvas: Shift's square and angle constraints, drag directions, a box drag driven
// by posted messages handed over in notification 1 through the ledger of handed-out blocks, tools
// attached and made current (one tool per element, a group selected whole), and released keys
// announced once through the canvas clock.
#include "editor/canvas/CanvasView.h"
#include "editor/canvas/tests/CanvasInputFixture.h"
#include "testsupport/DialogFixture.h"

#include "document/bases/ElementGroup.h"
#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/records/EffectStyles.h"
#include "document/project/Layer.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/DragPreview.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/CpuScalerScope.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TestElementKind.h"
#include "text/elements/CurvedTextEditTool.h"
#include "ui/dialogs/TaskDialogEntry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(CanvasDragConstraints, ShiftHoldsBoxesSquareAndLinesToTheirAngles)
{
    struct Case {
        LPointF pointer;
        LPointF square;
    };
    const Case boxes[] = {
            {{30, 10}, {30, 30}},   // wider than high: the height follows
            {{10, 30}, {30, 30}},   // higher than wide: the width follows
            {{-30, 10}, {-30, 30}}, // the sign follows the pointer's side
            {{30, -10}, {30, -30}}, {{20, 20}, {20, 20}},
    };
    for (const Case& c : boxes) {
        const LPointF end = SquareBoxCorner(LPointF{0, 0}, c.pointer);
        EXPECT_FLOAT_EQ(c.square.x, end.x) << c.pointer.x << "," << c.pointer.y;
        EXPECT_FLOAT_EQ(c.square.y, end.y) << c.pointer.x << "," << c.pointer.y;
    }

    const float length = 50.0f;
    const double rad = 3.14159265358979323846 / 180.0;
    // 40 degrees: on the diagonal at the same length.
    LPointF end = ConstrainLineEnd(LPointF{10, 10}, LPointF{10 + length * static_cast<float>(std::cos(40 * rad)),
                                                            10 + length * static_cast<float>(std::sin(40 * rad))});
    EXPECT_NEAR(end.x - 10, end.y - 10, 1e-4);
    EXPECT_NEAR(length, std::hypot(end.x - 10, end.y - 10), 1e-3);
    // 135 degrees up and left keeps its quadrant.
    end = ConstrainLineEnd(LPointF{0, 0}, LPointF{-30, -31});
    EXPECT_NEAR(end.x, end.y, 1e-4);
    EXPECT_LT(end.x, 0.0f);
    // 25 degrees: horizontal; 70 degrees: vertical.
    end = ConstrainLineEnd(LPointF{0, 0}, LPointF{static_cast<float>(std::cos(25 * rad)) * length,
                                                  static_cast<float>(std::sin(25 * rad)) * length});
    EXPECT_FLOAT_EQ(0.0f, end.y);
    EXPECT_NEAR(length * std::cos(25 * rad), end.x, 1e-3);
    end = ConstrainLineEnd(LPointF{0, 0}, LPointF{10, 40});
    EXPECT_FLOAT_EQ(0.0f, end.x);
    EXPECT_FLOAT_EQ(40.0f, end.y);
}

TEST(CanvasDragConstraints, DragDirectionsByQuadrant)
{
    struct Case {
        LPointF end;
        int direction;
    };
    const Case cases[] = {{{5, 5}, 1}, {{5, -5}, 3}, {{5, 0}, 2}, {{-5, -5}, 2},
                          {{0, 0}, 2}, {{-5, 5}, 0}, {{0, 5}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.direction, DragDirection(LPointF{0, 0}, c.end)) << c.end.x << "," << c.end.y;
}

TEST(HandedOutBlocksTest, OnlyBlocksHandedOutAreTakenAndTheRestAreFreed)
{
    static int freed = 0;
    freed = 0;
    auto freeCount = [](void* block) {
        ++freed;
        delete static_cast<int*>(block);
    };
    int stranger = 0;
    {
        HandedOutBlocks blocks;
        int* a = new int(1);
        int* b = new int(2);
        int* c = new int(3);
        ASSERT_TRUE(blocks.Add(a, freeCount));
        ASSERT_TRUE(blocks.Add(b, freeCount));
        ASSERT_TRUE(blocks.Add(c, freeCount));
        EXPECT_FALSE(blocks.Add(nullptr, freeCount));
        EXPECT_FALSE(blocks.Take(&stranger));
        EXPECT_TRUE(blocks.Take(a));
        EXPECT_FALSE(blocks.Take(a)); // taken once only
        delete a;
        blocks.FreeIfUntaken(b);
        EXPECT_EQ(1, freed);
        EXPECT_EQ(1u, blocks.Count());
    }
    EXPECT_EQ(2, freed); // c with the ledger
}

TEST_F(CanvasInputTest, PostedPressMovesAndReleaseDragABoxHandedOverOnce)
{
    canvas->SetDrawingMode(CanvasMode::Box);
    HWND window = canvas->Handle();
    // Shift from the message flags holds the box square: (0, 0) to (30, 10) ends at (30, 30).
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, At(35, 25));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(50, 30));
    PostMessageW(window, WM_LBUTTONUP, MK_SHIFT, At(50, 30));
    uitest::Pump();
    ASSERT_EQ(1, owner.Count(kCanvasNotifyDragFinished));
    ASSERT_EQ(2u, owner.anchors.size());
    EXPECT_FLOAT_EQ(20.0f, owner.anchors[0].x);
    EXPECT_FLOAT_EQ(20.0f, owner.anchors[0].y);
    EXPECT_FLOAT_EQ(50.0f, owner.anchors[1].x);
    EXPECT_FLOAT_EQ(50.0f, owner.anchors[1].y);
    EXPECT_GE(owner.Count(kCanvasNotifyDragDirection), 2);
    EXPECT_EQ(nullptr, canvas->DragPath());
    // Only the last pointer report's point and colour may still be held (until the next report).
    const size_t reportBlocks = owner.Count(kCanvasNotifyPointerMoved) > 0 ? 2u : 0u;
    EXPECT_EQ(reportBlocks, canvas->HandOffs().Count());
    // The preview stays until the next image shows the element.
    EXPECT_EQ(DragPreview::Shape, canvas->CurrentDragPreview().kind);
    LImage image;
    image.Create(0, 400, 300);
    image.Fill(0xFFFFFFFFu);
    canvas->SetCanvasImage(image, nullptr);
    EXPECT_EQ(DragPreview::None, canvas->CurrentDragPreview().kind);
}

TEST_F(CanvasInputTest, AClickGivesTwoEqualAnchorsAndAnUntakenPathIsFreedWithItsPreview)
{
    canvas->SetDrawingMode(CanvasMode::Line);
    owner.takePaths = false;
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(40, 40));
    SendMessageW(canvas->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(90, 40));
    EXPECT_EQ(DragPreview::Line, canvas->CurrentDragPreview().kind);
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(90, 40));
    EXPECT_EQ(1, owner.Count(kCanvasNotifyDragFinished));
    EXPECT_EQ(0u, canvas->HandOffs().Count());
    EXPECT_EQ(DragPreview::None, canvas->CurrentDragPreview().kind);

    owner.takePaths = true;
    canvas->SetDrawingMode(CanvasMode::Circle);
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(60, 60));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(60, 60));
    ASSERT_EQ(2u, owner.anchors.size());
    EXPECT_FLOAT_EQ(owner.anchors[0].x, owner.anchors[1].x);
    EXPECT_FLOAT_EQ(owner.anchors[0].y, owner.anchors[1].y);
}

TEST_F(CanvasInputTest, ASecondToolForAnElementReplacesTheFirstAndAGroupIsSelectedWhole)
{
    ElementGroup group(7, false, false, nullptr);
    Tool* a = ToolFor(&first, &group, 0);
    Tool* b = ToolFor(&second, nullptr, 1);
    Tool* c = ToolFor(&third, &group, 2);
    canvas->AttachTool(c, false);
    canvas->AttachTool(a, false);
    canvas->AttachTool(b, true);
    EXPECT_EQ(b, canvas->CurrentTool());
    EXPECT_EQ(1u, selection.CountSelected());
    EXPECT_TRUE(selection.IsSelected(&second));
    // Listed by stacking order.
    ASSERT_EQ(a, canvas->ElementTools());
    EXPECT_EQ(b, a->next);
    EXPECT_EQ(c, b->next);

    Tool* replacement = ToolFor(&second, nullptr, 1);
    canvas->AttachTool(replacement, true); // b is deleted
    int listed = 0;
    for (Tool* tool = canvas->ElementTools(); tool; tool = tool->next)
        ++listed;
    EXPECT_EQ(3, listed);
    EXPECT_EQ(replacement, canvas->CurrentTool());

    canvas->MakeToolCurrent(a);
    EXPECT_EQ(a, canvas->CurrentTool());
    EXPECT_EQ(2u, selection.CountSelected());
    EXPECT_TRUE(selection.IsSelected(&first));
    EXPECT_TRUE(selection.IsSelected(&third));
    a->groupMemberEdit = 1; // editing one member selects that member alone
    canvas->MakeToolCurrent(c);
    canvas->MakeToolCurrent(a);
    EXPECT_EQ(1u, selection.CountSelected());

    // A click on a member selects the whole group: the topmost tool under the pointer is c.
    a->groupMemberEdit = 0;
    canvas->EndCurrentTool();
    canvas->SetDrawingMode(CanvasMode::Select);
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(20, 20));
    EXPECT_EQ(c, canvas->CurrentTool());
    EXPECT_EQ(2u, selection.CountSelected());
    EXPECT_TRUE(selection.IsSelected(&first));
    EXPECT_TRUE(selection.IsSelected(&third));
}

// A tool of the kind given that answers whether it edits.
class EditingKindTool : public Tool {
public:
    EditingKindTool(int32_t toolKind, bool edits) : m_toolKind(toolKind), m_edits(edits) {}
    int32_t GetKind() const override { return m_toolKind; }
    bool IsEditing() const override { return m_edits; }

private:
    int32_t m_toolKind;
    bool m_edits;
};

// The picture's pixel as 0xRRGGBB.
uint32_t PicturePixel(LImage& picture, int x, int y)
{
    const uint8_t* row = picture.GetPixels() + static_cast<size_t>(y) * picture.rowStride0;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// A drag preview of a shape filled and outlined blue from one corner to the other (page pixels).
DragPreview BlueShapePreview(LPointF from, LPointF to)
{
    DragPreview preview;
    preview.kind = DragPreview::Shape;
    preview.from = from;
    preview.to = to;
    preview.stroke = LColor{RGB(0, 0, 255), 255};
    preview.fill = LColor{RGB(0, 0, 255), 255};
    return preview;
}

TEST_F(CanvasInputTest, ANewElementToolTakesItsPictureFromWhatTheCanvasShows)
{
    // The page shows a red box where the tools' boxes are (10, 10) - (50, 40); a kept drag preview
    // fills its right half blue.
    LImage page;
    page.Create(0, 400, 300);
    page.Fill(0xFFFFFFFFu);
    for (int y = 10; y < 40; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(page.GetPixels() + static_cast<size_t>(y) * page.rowStride0);
        for (int x = 10; x < 50; ++x)
            row[x] = 0xFFFF0000u; // B, G, R, A bytes: red
    }
    canvas->SetCanvasImage(page, nullptr);
    uitest::Pump();
    canvas->SetDragPreview(BlueShapePreview(LPointF{30, 10}, LPointF{50, 40}));

    Tool* tool = ToolFor(&first);
    canvas->AttachTool(tool, false);
    ASSERT_TRUE(tool->snapshot.IsValid());
    EXPECT_EQ(40, tool->snapshot.format.width);
    EXPECT_EQ(30, tool->snapshot.format.height);
    EXPECT_EQ(0xFF0000u, PicturePixel(tool->snapshot, 5, 15));
    EXPECT_EQ(0x0000FFu, PicturePixel(tool->snapshot, 30, 15));

    // A second tool for the element takes no picture; nor do path tools and selections.
    Tool* again = ToolFor(&first);
    canvas->AttachTool(again, false);
    EXPECT_FALSE(again->snapshot.IsValid());
    for (int32_t kind : {kBezierToolKind, kMultiElementToolTypeId, kCropToolKind}) {
        auto* other = new EditingKindTool(kind, false);
        other->element = &second;
        other->SetBounds(LRectF{10, 10, 50, 40}, true);
        canvas->AttachTool(other, false);
        EXPECT_FALSE(other->snapshot.IsValid()) << kind;
    }

    // At half the zoom the picture keeps one pixel a canvas unit (resampled by the drawing scaler the
    // program installs at start-up).
    CpuScalerScope scaler;
    canvas->ClearDragPreview();
    canvas->SetZoom(0.5f);
    canvas->RebuildViewImages();
    Tool* zoomed = ToolFor(&third);
    canvas->AttachTool(zoomed, false);
    ASSERT_TRUE(zoomed->snapshot.IsValid());
    EXPECT_EQ(40, zoomed->snapshot.format.width);
    EXPECT_EQ(30, zoomed->snapshot.format.height);
    EXPECT_EQ(0xFF0000u, PicturePixel(zoomed->snapshot, 20, 15));
}

// An element that draws its box filled green.
class GreenBoxElement : public TestElement {
public:
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override
    {
        PaintValue green = PaintValue::FromRgba(0, 255, 0, 255);
        RectRecord record;
        record.Init();
        record.bounds = GetProperties().box;
        record.fill = &green;
        return target->FillRect(status, task, &record);
    }
};

TEST_F(CanvasInputTest, ImageAndTextToolsDrawTheirOwnPictureAndAColouriseToolCutsTheProjectImage)
{
    // The project image is red under the box (10, 10) - (50, 40); the view shows a blue drag preview
    // over it, which only the other kinds would take.
    LImage page;
    page.Create(0, 400, 300);
    page.Fill(0xFFFF0000u);
    canvas->SetCanvasImage(page, nullptr);
    uitest::Pump();
    canvas->SetDragPreview(BlueShapePreview(LPointF{10, 10}, LPointF{50, 40}));

    TestRecord record;
    record.box = LRectF{10, 10, 50, 40};
    struct Row {
        ElementTypeId kind;
        uint32_t expected;
    } rows[] = {{ElementTypeId::Image, 0x00FF00u},        {ElementTypeId::RichText, 0x00FF00u},
                {ElementTypeId::Text, 0x00FF00u},         {ElementTypeId::CurvedText, 0x00FF00u},
                {ElementTypeId::EffectsImage, 0xFF0000u}, {ElementTypeId::Rectangle, 0x0000FFu}};
    std::vector<std::unique_ptr<GreenBoxElement>> elements;
    for (const Row& row : rows) {
        elements.push_back(std::make_unique<GreenBoxElement>());
        elements.back()->SetProperties(record, false, nullptr);
        auto* tool = new EditingKindTool(static_cast<int32_t>(row.kind), false);
        tool->element = elements.back().get();
        tool->SetBounds(record.box, true);
        canvas->AttachTool(tool, false);
        ASSERT_TRUE(tool->snapshot.IsValid()) << static_cast<int>(row.kind);
        EXPECT_EQ(40, tool->snapshot.format.width);
        EXPECT_EQ(30, tool->snapshot.format.height);
        EXPECT_EQ(row.expected, PicturePixel(tool->snapshot, 20, 15)) << static_cast<int>(row.kind);
    }
    canvas->ClearTools();
}

TEST_F(CanvasInputTest, TextToolsThatEditKeepTheSpaceBarAndCtrlForTyping)
{
    // The page fits the view: no space panning, but Ctrl adds to a selection among several tools.
    canvas->AttachTool(ToolFor(&second, nullptr, 1), false);
    auto* plain = new EditingKindTool(-1, false);
    plain->element = &first;
    plain->SetBounds(LRectF{10, 10, 50, 40}, true);
    canvas->AttachTool(plain, true);
    EXPECT_TRUE(canvas->MayPan());
    EXPECT_FALSE(canvas->OnKeyPress(VK_SPACE));
    EXPECT_TRUE(canvas->OnKeyPress(VK_CONTROL | kKeyCtrl));
    EXPECT_TRUE(canvas->IsAdding());
    canvas->OnKeyUp(VK_CONTROL);

    // A page larger than the view pans unless a text tool is editing its text.
    canvas->SetZoom(4.0f);
    uitest::Pump();
    const struct {
        int32_t kind;
        bool editing;
        bool mayPan;
    } cases[] = {{16, true, false},
                 {16, false, true},
                 {19, true, false},
                 {kCurvedTextToolKind, true, false},
                 {kBezierToolKind, true, true}};
    for (const auto& row : cases) {
        auto* tool = new EditingKindTool(row.kind, row.editing);
        tool->element = &first;
        tool->SetBounds(LRectF{10, 10, 50, 40}, true);
        canvas->AttachTool(tool, true);
        ASSERT_EQ(tool, canvas->CurrentTool());
        EXPECT_EQ(row.mayPan, canvas->MayPan()) << row.kind;
        EXPECT_EQ(row.mayPan, canvas->OnKeyPress(VK_SPACE)) << row.kind;
        canvas->OnKeyUp(VK_SPACE);
        EXPECT_EQ(row.mayPan, canvas->OnKeyPress(VK_CONTROL | kKeyCtrl)) << row.kind;
        canvas->OnKeyUp(VK_CONTROL);
    }
}

TEST_F(CanvasInputTest, TheVisiblePageRectStartsAtTheWindowsCornerAndSpansTheShownPage)
{
    // The 400 x 300 page centred in the 600 x 400 view at zoom 1: its origin at (100, 50).
    LRectF visible = canvas->GetVisiblePageRect();
    EXPECT_FLOAT_EQ(-100.0f, visible.left);
    EXPECT_FLOAT_EQ(-50.0f, visible.top);
    EXPECT_FLOAT_EQ(300.0f, visible.right);
    EXPECT_FLOAT_EQ(250.0f, visible.bottom);
    // At zoom 4 the window shows a part of the page: its client size (less the scroll bars) in canvas
    // units.
    canvas->SetZoom(4.0f);
    uitest::Pump();
    visible = canvas->GetVisiblePageRect();
    EXPECT_FLOAT_EQ(-canvas->PageOriginX() / 4.0f, visible.left);
    EXPECT_FLOAT_EQ(-canvas->PageOriginY() / 4.0f, visible.top);
    EXPECT_FLOAT_EQ(canvas->width / 4.0f, visible.right - visible.left);
    EXPECT_FLOAT_EQ(canvas->height / 4.0f, visible.bottom - visible.top);
    EXPECT_LT(canvas->width / 4.0f, 400.0f);
}

TEST_F(CanvasInputTest, APressInSelectModeSelectsTheTopmostToolAndDragsIt)
{
    canvas->SetDrawingMode(CanvasMode::Select);
    Tool* low = ToolFor(&first, nullptr, 0);
    Tool* high = ToolFor(&second, nullptr, 1);
    canvas->AttachTool(low, false);
    canvas->AttachTool(high, false);
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    EXPECT_EQ(high, canvas->CurrentTool());
    EXPECT_TRUE(selection.IsSelected(&second));
    EXPECT_EQ(1, high->dragging); // the new tool took the same press
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(20, 20));
    // A press on empty space ends the tool.
    SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(300, 250));
    SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(300, 250));
    EXPECT_EQ(nullptr, canvas->CurrentTool());
}

TEST_F(CanvasInputTest, BoundsBelowOneUnitAreNotAnnounced)
{
    Tool* tool = ToolFor(&first);
    canvas->AttachTool(tool, false);
    const int before = owner.Count(kCanvasNotifyToolBounds);
    tool->SetBounds(LRectF{10, 10, 10.5f, 40}, true);
    canvas->AnnounceToolBounds(tool, 1);
    EXPECT_EQ(before, owner.Count(kCanvasNotifyToolBounds));
    tool->SetBounds(LRectF{10, 10, 11, 40}, true);
    canvas->AnnounceToolBounds(tool, 1);
    EXPECT_EQ(before + 1, owner.Count(kCanvasNotifyToolBounds));
}

TEST_F(CanvasInputTest, QuickKeyReleasesOfOneToolAreAnnouncedOnceThroughTheClock)
{
    ManualClock clock;
    canvas->SetClockForTesting(&clock);
    auto* tool = new KeyTool();
    tool->element = &first;
    tool->SetBounds(LRectF{0, 0, 20, 20}, true);
    canvas->AttachTool(tool, true);
    const int before = owner.Count(kCanvasNotifyToolChanged);
    EXPECT_TRUE(canvas->OnToolKeyUp(VK_LEFT));
    EXPECT_TRUE(canvas->OnToolKeyUp(VK_LEFT));
    EXPECT_TRUE(canvas->OnToolKeyUp(VK_LEFT));
    EXPECT_EQ(before, owner.Count(kCanvasNotifyToolChanged));
    ASSERT_EQ(3u, clock.started.size());
    EXPECT_EQ(kToolKeyDelay, clock.delay);
    SendMessageW(canvas->Handle(), WM_TIMER, kToolKeyTimer, 0);
    EXPECT_EQ(before + 1, owner.Count(kCanvasNotifyToolChanged));
    SendMessageW(canvas->Handle(), WM_TIMER, kToolKeyTimer, 0);
    EXPECT_EQ(before + 1, owner.Count(kCanvasNotifyToolChanged));
    canvas->SetClockForTesting(nullptr);
}

// A rich-text tool whose key releases change it.
class RichKeyTool : public KeyTool {
public:
    int32_t GetKind() const override { return static_cast<int32_t>(ElementTypeId::RichText); }
};

// The outline a rich text prepared for its drag preview.
struct PreparedOutline : Tool::Owned {
    explicit PreparedOutline(bool& gone) : m_gone(gone) {}
    ~PreparedOutline() override { m_gone = true; }
    bool& m_gone;
};

TEST_F(CanvasInputTest, ARichTextsKeyReleaseDropsItsPreparedOutlineAndAnnouncesAnotherToolsChangeFirst)
{
    ManualClock clock;
    canvas->SetClockForTesting(&clock);
    auto* other = new KeyTool();
    other->element = &second;
    other->SetBounds(LRectF{0, 0, 20, 20}, true);
    canvas->AttachTool(other, true);
    canvas->OnToolKeyUp(VK_LEFT); // other's change waits for the timer
    auto* rich = new RichKeyTool();
    rich->element = &first;
    rich->SetBounds(LRectF{30, 0, 50, 20}, true);
    bool gone = false;
    rich->previewObject = new PreparedOutline(gone);
    canvas->AttachTool(rich, true);
    const size_t before = owner.notes.size();
    EXPECT_TRUE(canvas->OnToolKeyUp('A'));
    EXPECT_TRUE(gone);
    EXPECT_EQ(nullptr, rich->previewObject);
    // The waiting change of the other tool is announced now, the rich text's when the keys rest.
    std::vector<WPARAM> announced;
    for (size_t i = before; i < owner.notes.size(); ++i)
        if (owner.notes[i].code == kCanvasNotifyToolChanged)
            announced.push_back(owner.notes[i].wparam);
    EXPECT_EQ((std::vector<WPARAM>{reinterpret_cast<WPARAM>(other)}), announced);
    const int changes = owner.Count(kCanvasNotifyToolChanged);
    SendMessageW(canvas->Handle(), WM_TIMER, kToolKeyTimer, 0);
    ASSERT_EQ(changes + 1, owner.Count(kCanvasNotifyToolChanged));
    EXPECT_EQ(reinterpret_cast<WPARAM>(rich), owner.notes.back().wparam);
    canvas->SetClockForTesting(nullptr);
}

// The title and text of the last task dialog shown (answered OK).
std::wstring g_dialogTitle;
std::wstring g_dialogText;

HRESULT WINAPI RecordTaskDialog(const TASKDIALOGCONFIG* config, int* button, int*, BOOL*)
{
    g_dialogTitle = config->pszWindowTitle ? config->pszWindowTitle : L"";
    g_dialogText = config->pszContent ? config->pszContent : L"";
    if (button)
        *button = IDOK;
    return S_OK;
}

TEST_F(CanvasInputTest, DeletingAPointOfATwoPointCurvedTextExplainsItselfAndKeepsThePath)
{
    auto* curved = new CurvedTextEditTool(&second);
    curved->path.AddPoint(PathPoint::NewAt({10, 10}), false, false);
    curved->path.AddPoint(PathPoint::NewAt({60, 30}), false, false);
    canvas->AttachTool(curved, true);
    ASSERT_EQ(curved, canvas->CurrentTool());
    SetTaskDialogIndirectForTesting(RecordTaskDialog);
    g_dialogTitle.clear();
    // Without a current point nothing is said.
    curved->hoveredPoint = nullptr;
    EXPECT_FALSE(canvas->OnCommand(1));
    EXPECT_TRUE(g_dialogTitle.empty());
    curved->hoveredPoint = curved->path.First();
    EXPECT_FALSE(canvas->OnCommand(1));
    RestoreTaskDialogIndirect();
    EXPECT_EQ(L"Delete Point", g_dialogTitle);
    EXPECT_EQ(L"Curved Paths must have a minimum of two points.", g_dialogText);
    EXPECT_EQ(2u, curved->path.GetPointCount());
    canvas->ClearTools();
}

TEST_F(CanvasInputTest, TheWheelSendsNotchesAndSpacePansOnlyAPageLargerThanTheView)
{
    SendMessageW(canvas->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(100, 100));
    ASSERT_EQ(1, owner.Count(kCanvasNotifyWheel));
    for (const auto& note : owner.notes) {
        if (note.code == kCanvasNotifyWheel) {
            EXPECT_EQ(-2, static_cast<int>(static_cast<intptr_t>(note.wparam)));
        }
    }
    // A turn that leaves the zoom runs the scroll step after the notches: the owner hears of it.
    ASSERT_EQ(kCanvasNotifyScrolled, owner.notes.back().code);
    // The 400 x 300 page fits the 600 x 400 view at zoom 1.
    EXPECT_FALSE(canvas->OnKeyPress(VK_SPACE));
    canvas->SetZoom(4.0f);
    uitest::Pump();
    EXPECT_TRUE(canvas->OnKeyPress(VK_SPACE));
    EXPECT_TRUE(canvas->IsPanning());
    EXPECT_EQ(1, owner.Count(kCanvasNotifyPan));
    canvas->OnKeyUp(VK_SPACE);
    EXPECT_FALSE(canvas->IsPanning());
    EXPECT_EQ(2, owner.Count(kCanvasNotifyPan));
}

} // namespace

namespace {

TEST_F(CanvasInputTest, TheWheelZoomKeepsTheCanvasPointUnderThePointer)
{
    // From a page that fits the view to one larger than it, and further.
    const float zooms[] = {2.0f, 3.0f};
    const int x = canvas->PageOriginX() + 300;
    const int y = canvas->PageOriginY() + 200;
    const float cx = canvas->ClientToCanvasX(x);
    const float cy = canvas->ClientToCanvasY(y);
    for (float zoom : zooms) {
        owner.wheelZoom = zoom;
        POINT screen = {x, y};
        ClientToScreen(canvas->Handle(), &screen);
        SendMessageW(canvas->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
        UpdateWindow(canvas->Handle());
        uitest::Pump();
        EXPECT_FLOAT_EQ(zoom, canvas->Zoom());
        EXPECT_NEAR(cx, canvas->ClientToCanvasX(x), 1.0f);
        EXPECT_NEAR(cy, canvas->ClientToCanvasY(y), 1.0f);
    }
}

} // namespace

namespace {

TEST_F(CanvasInputTest, EmptySpaceOfAnEmptyLayerHintsOnEveryThirdClickThreeTimesInAll)
{
    Layer empty(L"Empty");
    selection.SetLayers(&empty, &empty);
    canvas->SetDrawingMode(CanvasMode::Select);
    std::vector<int> hintedAt;
    for (int click = 1; click <= 12; ++click) {
        const int before = owner.Count(kCanvasNotifyLayerMessage);
        SendMessageW(canvas->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(200, 150));
        SendMessageW(canvas->Handle(), WM_LBUTTONUP, 0, At(200, 150));
        if (owner.Count(kCanvasNotifyLayerMessage) > before)
            hintedAt.push_back(click);
    }
    EXPECT_EQ((std::vector<int>{3, 6, 9}), hintedAt);
    EXPECT_EQ(3, ReadSettingInt(L"Settings", L"EmptyLayerClicks", 0));
    selection.SetLayers(&layer, &layer);
}

} // namespace
