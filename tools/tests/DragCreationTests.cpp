#include "document/history/UndoAction.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/EditCycle.h"
#include "editor/selection/SelectedElementSet.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/RecoveryFolderSession.h"
#include "testsupport/SettingsTestRoot.h"
#include "foundation/settings/LSettings.h"
#include "tools/DragCreation.h"
#include "tools/LayerPanelLink.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <new>
#include <string>

namespace {

// Edits in this test program write recovery copies: they go to a scratch folder of its own.
const bool kRecoveryFolderDragCreation = RegisterRecoveryFolderSession();

const bool kGdiplusDragCreation = RegisterGdiplusSession();

// The editor as creation sees it: one document of 400 x 300 with one layer, a canvas object without a
// window, the registry and the layers panel.
class CreationEditor : public DragCreationHost {
public:
    SelectedElementSet selection;
    CanvasView canvas{&selection};
    ToolPanelHost host{0, 0};
    ToolRegistry registry{&canvas, &host, &selection, nullptr};
    LayerPanelLink layers{selection, registry};
    DragElementCreator creator{*this};
    ProjectDocument document{L"Test"};
    float zoom = 1.0f;
    float visibleWidth = 300.0f;
    float visibleHeight = 150.0f;
    std::wstring message;

    CreationEditor()
    {
        document.AddProject(new Project(L"Test", 400, 300, 72, 0xFFFFFFFF, true));
        layers.ShowLayer(Current().layers, Current().layers);
    }
    ~CreationEditor() override { registry.ClearTools(); }

    Project& Current() { return *document.currentProject; }
    Layer* Layer0() { return Current().layers; }

    // A drag of the key from a to b in project units (the path carries the project's size).
    bool Drag(const wchar_t* key, LPointF a, LPointF b)
    {
        registry.SelectToolByKey(key);
        EditablePath* path = new EditablePath(400, 300);
        for (LPointF point : {a, b}) {
            auto* anchor = new PathPoint;
            anchor->InitAtPoint(point);
            path->AddPoint(anchor, false, false);
        }
        EditablePath* mirrored = nullptr;
        const bool result = creator.CreateElementFromDrag(path, mirrored);
        delete path;
        return result;
    }
    // The newest element of the current layer.
    Element* Newest()
    {
        Element* last = nullptr;
        for (Element* element = selection.CurrentLayer()->elements; element; element = element->next)
            last = element;
        return last;
    }
    std::wstring NewestStepName()
    {
        wchar_t name[kUndoNameSize] = {};
        UndoAction* action = Current().history.GetAt(0);
        if (action)
            action->GetName(name);
        return name;
    }
    LRectF NewestBox()
    {
        Element* element = Newest();
        if (auto* rectangle = dynamic_cast<RectangleElement*>(element))
            return rectangle->GetProperties().bounds;
        if (auto* ellipse = dynamic_cast<EllipseElement*>(element))
            return ellipse->GetProperties().bounds;
        return LRectF{0, 0, 0, 0};
    }

    ProjectDocument* CurrentDocument() override { return &document; }
    ProjectDocument* BeginEdit(std::unique_ptr<EditGuard>&) override { return &document; }
    Layer* CurrentLayer() override { return selection.CurrentLayer(); }
    bool CheckLayerUnlocked() override
    {
        Layer* layer = selection.CurrentLayer();
        if (layer && layer->locked)
            message = L"The current layer is locked and cannot be modified.";
        return layer && !layer->locked;
    }
    void RefreshSelectionState() override { layers.RefreshSelectionState(&document); }
    Layer* AddLayerForCreation(UndoActionGroup* group) override
    {
        Layer* layer = new Layer(L"Layer 2");
        Current().AddLayer(layer, true, group, false);
        document.SetCurrentLayer(layer);
        layers.ShowLayer(Current().layers, layer);
        return layer;
    }
    void RefreshLayer(Layer* layer) override { layers.Refresh(layer); }
    void SelectElement(Tool* tool, bool add) override { registry.SelectElement(tool, add); }
    float CanvasZoom() override { return zoom; }
    void GetVisibleSize(float& width, float& height) override
    {
        width = visibleWidth;
        height = visibleHeight;
    }
    ToolPanelHost* PanelHost() override { return &host; }
    const wchar_t* ToolKey() override { return registry.CurrentKey(); }
    int MirrorMode() override { return mirror; }
    EditablePath* TakeMirroredPath() override
    {
        EditablePath* path = collectedMirror;
        collectedMirror = nullptr;
        return path;
    }

    int mirror = 0;
    EditablePath* collectedMirror = nullptr; // what the canvas collected, handed over once
};

bool BoxIs(const LRectF& box, float left, float top, float right, float bottom)
{
    if (box.left == left && box.top == top && box.right == right && box.bottom == bottom)
        return true;
    std::printf("box %g %g %g %g\n", box.left, box.top, box.right, box.bottom);
    return false;
}

} // namespace

TEST(DragCreation, RectangleSnapsToPixelCentresAndIsSelectedAsOneStep)
{
    CreationEditor editor;
    EXPECT_TRUE(editor.Drag(L"rectangle", {10.2f, 10.2f}, {20.7f, 20.7f}));
    ASSERT_NE(editor.Newest(), nullptr);
    EXPECT_STREQ(editor.Newest()->GetTypeKey(), L"rectangle");
    const LRectF box = editor.NewestBox();
    EXPECT_TRUE(BoxIs(box, 10.5f, 10.5f, 20.5f, 20.5f))
            << box.left << " " << box.top << " " << box.right << " " << box.bottom;
    EXPECT_EQ(editor.NewestStepName(), L"Rectangle Creation");
    EXPECT_EQ(editor.Current().history.GetCount(), 1u);
    // Its tool is current and the set holds it alone.
    ASSERT_NE(editor.registry.ActiveTool(), nullptr);
    EXPECT_TRUE(editor.registry.ActiveTool()->IsForElement(editor.Newest()));
    EXPECT_EQ(editor.canvas.CurrentTool(), editor.registry.ActiveTool());
    EXPECT_EQ(editor.selection.CountSelected(), 1u);
    EXPECT_TRUE(editor.selection.IsSelected(editor.Newest()));
    EXPECT_EQ(255, editor.Newest()->layerOpacity);
    // A second shape takes the selection over; on a half-opaque layer it keeps that opacity, and its
    // tool drags it at that opacity.
    editor.Layer0()->opacity = 128;
    EXPECT_TRUE(editor.Drag(L"rounded rectangle", {50, 50}, {80, 60}));
    EXPECT_STREQ(editor.Newest()->GetTypeKey(), L"rounded rectangle");
    EXPECT_EQ(editor.selection.CountSelected(), 1u);
    EXPECT_TRUE(editor.selection.IsSelected(editor.Newest()));
    EXPECT_TRUE(editor.registry.ActiveTool()->IsForElement(editor.Newest()));
    EXPECT_EQ(128, editor.Newest()->layerOpacity);
    EXPECT_EQ(128, editor.registry.ActiveTool()->opacity);
}

TEST(DragCreation, FlatDragsAndClicks)
{
    CreationEditor editor;
    // A flat drag: a rectangle one high (whole edges move to the pixel centres after them). The same
    // drag with the ellipse is a click: the last shape's size (its bounds with the stroke, 51 x 2).
    EXPECT_TRUE(editor.Drag(L"rectangle", {10, 40}, {60, 40}));
    EXPECT_TRUE(BoxIs(editor.NewestBox(), 10.5f, 40.5f, 60.5f, 41.5f));
    EXPECT_TRUE(editor.Drag(L"ellipse", {100, 100}, {160, 100}));
    EXPECT_TRUE(BoxIs(editor.NewestBox(), 74.5f, 99.5f, 125.5f, 101.5f));

    CreationEditor fresh;
    // The first click: a third of the visible canvas (300 x 150) centred on it.
    EXPECT_TRUE(fresh.Drag(L"rectangle", {200, 150}, {200, 150}));
    EXPECT_TRUE(BoxIs(fresh.NewestBox(), 150.5f, 125.5f, 250.5f, 175.5f));
    // The next click: the last shape's size (101 x 51 with its stroke).
    EXPECT_TRUE(fresh.Drag(L"rectangle", {100, 100}, {100.5f, 100.5f}));
    EXPECT_TRUE(BoxIs(fresh.NewestBox(), 49.5f, 74.5f, 150.5f, 125.5f));
    // After a shape wider than 0.9 of the view, a third again.
    EXPECT_TRUE(fresh.Drag(L"rectangle", {0, 0}, {290, 20}));
    EXPECT_TRUE(fresh.Drag(L"rectangle", {200, 150}, {200, 150}));
    EXPECT_TRUE(BoxIs(fresh.NewestBox(), 150.5f, 125.5f, 250.5f, 175.5f));
    // A circle's click takes equal half sizes from the height.
    EXPECT_TRUE(fresh.Drag(L"circle", {200, 150}, {200, 150}));
    EXPECT_STREQ(fresh.Newest()->GetTypeKey(), L"circle");
    const LRectF circle = fresh.NewestBox();
    EXPECT_FLOAT_EQ(circle.Width(), circle.Height());

    // At zoom 8 and more a drag of one image pixel is a click; below it is a drag.
    bool noWidth = false;
    bool noHeight = false;
    IsClickWithoutDrag(LRectF{0, 0, 1, 1}, 8.0f, noWidth, noHeight);
    EXPECT_TRUE(noWidth && noHeight);
    IsClickWithoutDrag(LRectF{0, 0, 1, 1}, 4.0f, noWidth, noHeight);
    EXPECT_FALSE(noWidth || noHeight);
    IsClickWithoutDrag(LRectF{0, 0, 2, 0.25f}, 4.0f, noWidth, noHeight);
    EXPECT_FALSE(noWidth);
    EXPECT_TRUE(noHeight);
}

TEST(DragCreation, LinesAndTriangles)
{
    CreationEditor editor;
    // Equal ends create nothing.
    EXPECT_FALSE(editor.Drag(L"line", {10, 10}, {10, 10}));
    EXPECT_EQ(editor.Newest(), nullptr);
    EXPECT_TRUE(editor.Drag(L"line", {10.2f, 10}, {40, 30}));
    auto* line = dynamic_cast<LineElement*>(editor.Newest());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetProperties().start.x, 10.2f); // no snapping
    EXPECT_EQ(line->GetProperties().end.y, 30.0f);
    EXPECT_EQ(editor.NewestStepName(), L"Line Creation");
    ASSERT_NE(editor.registry.ActiveTool(), nullptr);
    EXPECT_TRUE(editor.registry.ActiveTool()->IsForElement(line));

    // The right angle lies where the drag ended.
    const struct {
        LPointF from;
        LPointF to;
        int32_t corner;
    } cases[] = {{{10, 10}, {50, 50}, 1}, {{10, 50}, {50, 10}, 3}, {{50, 10}, {10, 50}, 0}, {{50, 50}, {10, 10}, 2}};
    for (const auto& row : cases) {
        EXPECT_TRUE(editor.Drag(L"triangle", row.from, row.to));
        auto* triangle = dynamic_cast<TriangleElement*>(editor.Newest());
        ASSERT_NE(triangle, nullptr);
        EXPECT_EQ(triangle->GetProperties().corner, row.corner);
    }
    // Stroke keys and other keys create nothing here.
    EXPECT_FALSE(editor.Drag(L"pencil", {10, 10}, {50, 50}));
    EXPECT_FALSE(editor.Drag(L"rectselect", {10, 10}, {50, 50}));
    EXPECT_EQ(editor.Current().history.GetCount(), 5u);
}

TEST(DragCreation, LockedAndHiddenLayers)
{
    CreationEditor editor;
    editor.Layer0()->locked = true;
    EXPECT_FALSE(editor.Drag(L"rectangle", {10, 10}, {50, 50}));
    EXPECT_EQ(editor.message, L"The current layer is locked and cannot be modified.");
    EXPECT_EQ(editor.Layer0()->elements, nullptr);
    EXPECT_EQ(editor.Current().history.GetCount(), 0u);

    editor.Layer0()->locked = false;
    editor.Layer0()->visible = false;
    EXPECT_TRUE(editor.Drag(L"rectangle", {10, 10}, {50, 50}));
    EXPECT_EQ(editor.Layer0()->elements, nullptr);
    Layer* added = editor.Layer0()->next;
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(editor.selection.CurrentLayer(), added);
    ASSERT_NE(added->elements, nullptr);
    EXPECT_EQ(editor.Current().history.GetCount(), 1u);
    EXPECT_EQ(editor.NewestStepName(), L"Create Element");
    // Undo takes the shape and the layer away together.
    editor.Current().history.Undo();
    EXPECT_EQ(editor.Layer0()->next, nullptr);
}

TEST(DragCreation, InvisibleShapesAreRefusedWithAHint)
{
    ToolPanelHost host(0, 0);
    std::wstring hint;
    host.SetHintSink([](void* context, const wchar_t* text) { *static_cast<std::wstring*>(context) = text; }, &hint);
    const PaintValue black;
    const PaintValue clear = PaintValue::FromRgba(0, 0, 0, 0);
    const PaintValue red = PaintValue::FromRgba(255, 0, 0, 255);
    const struct {
        const PaintValue* stroke;
        float width;
        const PaintValue* fill;
        bool shows;
        const wchar_t* hint;
    } cases[] = {
            {&black, 1, nullptr, true, L""},
            {&clear, 1, nullptr, false, L"Trying to create invisible element. Please adjust color opacity"},
            {&clear, 1, &clear, false, L"Trying to create invisible element. Please adjust color opacity"},
            {&black, 0, nullptr, false, L"Trying to create an empty shape element"},
            {&black, 0, &red, true, L""},
            {&clear, 3, &red, true, L""},
    };
    for (const auto& row : cases) {
        hint.clear();
        EXPECT_EQ(CheckShapeVisible(*row.stroke, row.width, row.fill, &host), row.shows);
        EXPECT_EQ(hint, row.hint);
    }
    // Default records show: an ellipse drag makes its element without a hint.
    CreationEditor editor;
    EXPECT_TRUE(editor.Drag(L"ellipse", {10, 10}, {50, 50}));
    EXPECT_EQ(editor.host.LastHint(), nullptr);
}

TEST(DragCreation, StarsAndBubblesAreOutlinedPenStrokes)
{
    // The star: five outer corners turned half a turn (the bottom corner comes to the top), with the
    // crossings of the diagonals between them, closed.
    std::unique_ptr<EditablePath> star(BuildStarOutline(LRectF{0, 0, 100, 100}, 400, 300));
    ASSERT_TRUE(star);
    ASSERT_EQ(star->GetPointCount(), 11u);
    EXPECT_TRUE(star->First()->position.x == star->Last()->position.x &&
                star->First()->position.y == star->Last()->position.y);
    float top = 1e9f;
    float innerRadius = 0;
    for (int32_t i = 0; i < 11; ++i) {
        const LPointF p = star->GetPointAt(i)->position;
        top = std::min(top, p.y);
        if (i % 2 == 1)
            innerRadius = std::max(innerRadius, std::hypot(p.x - 50.0f, p.y - 50.0f));
    }
    EXPECT_NEAR(top, 0.0f, 0.01f);
    EXPECT_LT(innerRadius, 30.0f); // the inner points lie well inside the corners' circle of 50

    // The bubble: nine anchors with the tail's tip a quarter of the height below the box.
    std::unique_ptr<EditablePath> bubble(BuildBubbleOutline(LRectF{0, 0, 80, 40}, 1, 400, 300));
    ASSERT_TRUE(bubble);
    ASSERT_EQ(bubble->GetPointCount(), 9u);
    EXPECT_FLOAT_EQ(bubble->GetPointAt(5)->position.y, 50.0f);
    EXPECT_FLOAT_EQ(bubble->GetPointAt(5)->position.x, 50.0f);
    std::unique_ptr<EditablePath> tipAtSeven(BuildBubbleOutline(LRectF{0, 0, 80, 40}, 3, 400, 300));
    EXPECT_FLOAT_EQ(tipAtSeven->GetPointAt(6)->position.y, 50.0f);
    std::unique_ptr<EditablePath> noTail(BuildBubbleOutline(LRectF{0, 0, 80, 40}, 7, 400, 300));
    EXPECT_EQ(noTail->GetPointCount(), 4u);

    CreationEditor editor;
    EXPECT_TRUE(editor.Drag(L"star", {10.2f, 10}, {60.2f, 50}));
    EXPECT_STREQ(editor.Newest()->GetTypeKey(), L"star");
    EXPECT_EQ(editor.NewestStepName(), L"Star Element Creation");
    // The star keeps the box size as the last shape size (no snapping).
    EXPECT_FLOAT_EQ(editor.creator.lastShapeWidth, 50.0f);
    EXPECT_FLOAT_EQ(editor.creator.lastShapeHeight, 40.0f);
    EXPECT_TRUE(editor.Drag(L"bubble", {100, 100}, {180, 140}));
    EXPECT_STREQ(editor.Newest()->GetTypeKey(), L"bubble");
    EXPECT_TRUE(editor.registry.ActiveTool() && editor.registry.ActiveTool()->IsForElement(editor.Newest()));
}

namespace {

// The canvas's reflection of a two-anchor drag (page pixels of a 400 x 300 page).
EditablePath* MirroredDrag(LPointF a, LPointF b)
{
    auto* path = new EditablePath(400, 300);
    path->mirroredCopy = 1;
    for (LPointF point : {a, b}) {
        auto* anchor = new PathPoint;
        anchor->InitAtPoint(point);
        path->AddPoint(anchor, false, false);
    }
    return path;
}

int CountElements(Layer* layer)
{
    int count = 0;
    for (Element* element = layer ? layer->elements : nullptr; element; element = element->next)
        ++count;
    return count;
}

TEST(DragCreation, MirrorDrawingMakesTheShapeAndItsTwinAsOneStepUnselected)
{
    CreationEditor editor;
    editor.mirror = 2; // a vertical axis at x = 200: left to right
    editor.collectedMirror = MirroredDrag({390, 10}, {340, 50});
    EXPECT_TRUE(editor.Drag(L"star", {10, 10}, {60, 50}));
    EXPECT_EQ(nullptr, editor.collectedMirror); // taken
    EXPECT_EQ(2, CountElements(editor.Layer0()));
    EXPECT_EQ(1u, editor.Current().history.GetCount());
    EXPECT_EQ(editor.NewestStepName(), L"Mirrored Element Creation");
    LRectF twin = {0, 0, 0, 0};
    editor.Newest()->GetBounds(twin);
    EXPECT_GT(twin.left, 330.0f);
    EXPECT_LT(twin.right, 400.0f);
    EXPECT_EQ(nullptr, editor.registry.ActiveTool()); // mirrored shapes stay unselected

    // The polygon's twin has its corners mirrored about its own box.
    editor.collectedMirror = MirroredDrag({390, 110}, {330, 170});
    EXPECT_TRUE(editor.Drag(L"polygon", {10, 110}, {70, 170}));
    auto* polygon = dynamic_cast<PolygonElement*>(editor.Newest());
    ASSERT_NE(nullptr, polygon);
    const PolygonProperties& mirrored = polygon->GetProperties();
    PolygonProperties plain;
    plain.SetSideCount(mirrored.sides);
    plain.SetBounds(mirrored.bounds.left, mirrored.bounds.top, mirrored.bounds.right, mirrored.bounds.bottom);
    plain.FlipCorners(true);
    ASSERT_EQ(plain.corners.count, mirrored.corners.count);
    for (uint32_t i = 0; i < plain.corners.count; ++i)
        EXPECT_FLOAT_EQ(plain.corners[i].x, mirrored.corners[i].x) << i;
    EXPECT_EQ(4, CountElements(editor.Layer0()));
    EXPECT_EQ(2u, editor.Current().history.GetCount());

    // Without a mirror mode the collected path is not asked for.
    editor.mirror = 0;
    editor.collectedMirror = MirroredDrag({390, 210}, {340, 250});
    EXPECT_TRUE(editor.Drag(L"star", {10, 210}, {60, 250}));
    EXPECT_EQ(5, CountElements(editor.Layer0()));
    delete editor.collectedMirror;
    editor.collectedMirror = nullptr;
}

// The exact-size question of "wb7l": asked for a click without a drag (never for a drag, nor for a
// mirrored twin), its answer centred on the click; a refusal makes nothing.
class DragCreationSizeQuery : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        WriteSettingString(L"Software", L"SVar", L"wb7l");
        previous = SetShapeSizeQuery(&Answer);
        asked = 0;
        accept = true;
    }
    void TearDown() override
    {
        SetShapeSizeQuery(previous);
        SettingsTestRoot::TearDown();
    }
    static bool Answer(const wchar_t*, bool, int, float& width, float& height)
    {
        ++asked;
        width = 40.0f;
        height = 20.0f;
        return accept;
    }
    static int asked;
    static bool accept;
    ShapeSizeQuery previous = nullptr;
};
int DragCreationSizeQuery::asked = 0;
bool DragCreationSizeQuery::accept = true;

TEST_F(DragCreationSizeQuery, AskedForAClickOnlyAndCentredOnIt)
{
    CreationEditor editor;
    // A drag keeps its drawn box and asks nothing, mirrored or not.
    EXPECT_TRUE(editor.Drag(L"rectangle", {100, 100}, {160, 140}));
    EXPECT_EQ(0, asked);
    EXPECT_TRUE(BoxIs(editor.NewestBox(), 100.5f, 100.5f, 160.5f, 140.5f));
    editor.mirror = 2;
    editor.collectedMirror = MirroredDrag({300, 100}, {240, 140});
    EXPECT_TRUE(editor.Drag(L"ellipse", {100, 100}, {160, 140}));
    EXPECT_EQ(0, asked);
    editor.mirror = 0;

    // A click asks once; the answer is centred on the click.
    EXPECT_TRUE(editor.Drag(L"rectangle", {200, 200}, {200, 200}));
    EXPECT_EQ(1, asked);
    EXPECT_TRUE(BoxIs(editor.NewestBox(), 180.5f, 190.5f, 220.5f, 210.5f));

    // A refused size makes nothing.
    accept = false;
    const int before = CountElements(editor.Layer0());
    EXPECT_FALSE(editor.Drag(L"rectangle", {10, 10}, {10, 10}));
    EXPECT_EQ(before, CountElements(editor.Layer0()));
    EXPECT_EQ(2, asked);
}

} // namespace
