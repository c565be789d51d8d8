// What the canvas paints apart from the render: the tools' overlay and the drag preview go over the
// view without laying it again; the live layer is drawn by the canvas between the split render's
// lower and upper images and shows as the whole render does.
#include "editor/canvas/CanvasView.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/PaintedCanvas.h"

#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeElementKinds.h"
#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LGraphics.h"
#include "graphics/MagnifiedImageDraw.h"
#include "targets/raster/RasterTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A tool that paints its box red as its frame and blue as its hover outline.
class BoxFrameTool : public Tool {
public:
    void PaintFrame(LGraphics& graphics) override
    {
        const LRectF box = GetBounds();
        graphics.FillRectColour(RGB(255, 0, 0), box.left, box.top, box.right - box.left, box.bottom - box.top);
    }
    void DrawOutline(LGraphics& graphics, bool highlight) override
    {
        if (!highlight)
            return;
        const LRectF box = GetBounds();
        graphics.FillRectColour(RGB(0, 0, 255), box.left, box.top, box.right - box.left, box.bottom - box.top);
    }
};

class CanvasLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::InitControls();
        InstallShapeElementKinds();
        InstallRasterTargets();
        dialog = uitest::CreateDemo(owner, demo);
        ASSERT_NE(nullptr, dialog);
        SetWindowPos(dialog, nullptr, 0, 0, 900, 700, SWP_NOZORDER);
        ShowWindow(dialog, SW_SHOW);
        canvas = std::make_unique<CanvasView>(nullptr);
        ASSERT_TRUE(canvas->Create(&owner, 500, RECT{0, 0, 600, 400}));
        canvas->SetDirect3DAllowedForTesting(false);
        uitest::Pump();
    }
    void TearDown() override
    {
        canvas.reset();
        DestroyWindow(dialog);
        uitest::Pump();
    }
    // A 400 x 300 page of one colour at zoom 1, centred in the view.
    void GivePage(uint32_t pixel)
    {
        LImage image;
        image.Create(0, 400, 300);
        image.Fill(pixel);
        canvas->SetPendingZoom(1.0f);
        canvas->SetCanvasImage(image, nullptr);
        uitest::Pump();
        Paint();
    }
    // Paints into the DIB of the client size as the window would.
    void Paint()
    {
        if (painted)
            painted->Repaint(*canvas);
        else
            painted = std::make_unique<PaintedCanvas>(*canvas);
    }
    // The painted pixel at a canvas point, 0xRRGGBB.
    uint32_t At(float x, float y) const
    {
        const int wx = canvas->PageOriginX() + static_cast<int>(x * canvas->Zoom());
        const int wy = canvas->PageOriginY() + static_cast<int>(y * canvas->Zoom());
        return painted->Rgb(wx, wy);
    }

    LDialog owner;
    uitest::DialogTemplate demo{8, L"Canvas"};
    HWND dialog = nullptr;
    std::unique_ptr<CanvasView> canvas;
    std::unique_ptr<PaintedCanvas> painted;
};

TEST_F(CanvasLayerTest, ToolOverlaysPaintOverTheViewWithoutLayingItAgain)
{
    GivePage(0xFFFFFFFFu);
    ASSERT_TRUE(canvas->HasViewImage());
    const int64_t laid = canvas->LaidPixelCount();
    BoxFrameTool tool;
    tool.SetBounds(LRectF{100, 100, 140, 130}, true);
    canvas->SetCurrentTool(&tool);
    EXPECT_FLOAT_EQ(1.0f, tool.scale);
    Paint();
    EXPECT_EQ(0xFF0000u, At(120, 115));
    EXPECT_EQ(0xFFFFFFu, At(200, 200));
    // The tool moves: the old place shows the view again, the new one the frame.
    canvas->InvalidateToolOverlay(&tool);
    tool.SetBounds(LRectF{200, 180, 240, 210}, false);
    canvas->InvalidateToolOverlay(&tool);
    Paint();
    EXPECT_EQ(0xFFFFFFu, At(120, 115));
    EXPECT_EQ(0xFF0000u, At(220, 195));
    // The hovered element's tool paints its outline; without tools nothing is over the view.
    BoxFrameTool hovered;
    hovered.SetBounds(LRectF{20, 20, 60, 60}, true);
    canvas->SetHoverTool(&hovered);
    Paint();
    EXPECT_EQ(0x0000FFu, At(40, 40));
    canvas->SetHoverTool(nullptr);
    canvas->SetCurrentTool(nullptr);
    Paint();
    EXPECT_EQ(0xFFFFFFu, At(40, 40));
    EXPECT_EQ(0xFFFFFFu, At(220, 195));
    EXPECT_EQ(laid, canvas->LaidPixelCount());
}

TEST_F(CanvasLayerTest, DragPreviewsPaintTheirKindIntoTheDraggedBox)
{
    GivePage(0xFFFFFFFFu);
    const int64_t laid = canvas->LaidPixelCount();
    LImage blue;
    blue.Create(0, 2, 2);
    blue.Fill(0xFF0000FFu); // A, R, G, B
    const std::vector<LPointF> triangle = {{50, 0}, {100, 100}, {0, 100}};
    struct Case {
        const char* name;
        int kind;
        LPointF from, to;
        float radius;
        bool withTriangle;
        LPointF inside;
        uint32_t insideColour;
        LPointF outside; // a point of the box the preview leaves as the page
    } cases[] = {
            {"line", DragPreview::Line, {50, 50}, {150, 50}, 0, false, {100, 50}, 0xFF0000u, {100, 60}},
            {"box", DragPreview::Shape, {100, 100}, {200, 160}, 0, false, {150, 130}, 0x00FF00u, {210, 130}},
            // Dragged up and left: the box is the same.
            {"box backwards", DragPreview::Shape, {200, 160}, {100, 100}, 0, false, {150, 130}, 0x00FF00u, {90, 90}},
            {"outline", DragPreview::Shape, {100, 100}, {200, 200}, 0, true, {150, 190}, 0x00FF00u, {104, 104}},
            {"rounded", DragPreview::Shape, {100, 100}, {200, 200}, 30, false, {150, 150}, 0x00FF00u, {101, 101}},
            {"picture", DragPreview::Picture, {100, 100}, {140, 140}, 0, false, {120, 120}, 0x0000FFu, {150, 150}},
    };
    for (const Case& c : cases) {
        DragPreview preview;
        preview.kind = c.kind;
        preview.from = c.from;
        preview.to = c.to;
        preview.stroke = LColor{RGB(255, 0, 0), 255};
        preview.strokeWidth = c.kind == DragPreview::Line ? 6.0f : 2.0f;
        preview.fill = LColor{RGB(0, 255, 0), 255};
        preview.cornerRadius = c.radius;
        if (c.withTriangle)
            preview.outline = triangle;
        preview.picture = &blue;
        canvas->SetDragPreview(preview);
        const RECT covered = canvas->DragPreviewWindowRect(preview);
        EXPECT_LT(covered.left, covered.right) << c.name;
        Paint();
        EXPECT_EQ(c.insideColour, At(c.inside.x, c.inside.y)) << c.name;
        EXPECT_EQ(0xFFFFFFu, At(c.outside.x, c.outside.y)) << c.name;
    }
    // The crop frame: two tones on the edge, the page inside.
    DragPreview crop;
    crop.kind = DragPreview::CropFrame;
    crop.from = {100, 100};
    crop.to = {200, 200};
    canvas->SetDragPreview(crop);
    Paint();
    EXPECT_EQ(0xFFFFFFu, At(150, 150));
    uint32_t edge[40];
    bool dark = false;
    for (int i = 0; i < 40; ++i) {
        edge[i] = At(110.0f + i, 100.0f);
        dark = dark || edge[i] == 0;
    }
    EXPECT_TRUE(dark);
    canvas->ClearDragPreview();
    EXPECT_EQ(DragPreview::None, canvas->CurrentDragPreview().kind);
    Paint();
    EXPECT_EQ(0xFFFFFFu, At(120, 100));
    EXPECT_EQ(laid, canvas->LaidPixelCount());
}

RectangleElement* MakeBox(float l, float t, float r, float b, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    RectangleProperties record;
    record.SetBounds(l, t, r, b);
    record.strokeWidth = 1;
    const PaintValue fill = PaintValue::FromRgba(red, green, blue, alpha);
    record.SetFillPaint(&fill);
    return new RectangleElement(record);
}

void RenderPass(ProjectDocument& document, Layer* split, bool below, LImage& out, uint32_t ground)
{
    RasterTarget target(400, 300);
    target.GetImage()->Fill(ground);
    LNullTaskContext task;
    int result = 0;
    document.RenderProject(&result, &task, &target, split, below, false);
    out.Free();
    out.TakeFrom(*target.GetImage());
}

TEST_F(CanvasLayerTest, TheLiveLayerShowsBetweenTheSplitImagesAsTheWholeRenderDoes)
{
    ProjectDocument document(L"live");
    auto* project = new Project(L"live", 400, 300, 72, 0xFFFFFFFFu, true);
    document.AddProject(project);
    Layer* bottom = project->layers;
    auto* live = new Layer(L"live");
    auto* top = new Layer(L"top");
    project->AppendLayer(live);
    project->AppendLayer(top);
    bottom->AppendElement(MakeBox(20, 20, 200, 150, 255, 0, 0, 255));
    live->AppendElement(MakeBox(100, 80, 300, 250, 0, 0, 255, 255));
    top->AppendElement(MakeBox(250, 200, 380, 280, 0, 255, 0, 128));

    LImage whole;
    RenderPass(document, nullptr, true, whole, 0xFFFFFFFFu);
    LImage lower;
    LImage upper;
    RenderPass(document, live, true, lower, 0xFFFFFFFFu);
    RenderPass(document, live, false, upper, 0);
    canvas->SetLiveLayer(live);
    canvas->SetPendingZoom(1.0f);
    canvas->SetCanvasImage(lower, &upper);
    Paint();
    ASSERT_TRUE(canvas->HasViewImage());
    // Points on each layer alone and where they overlap, compared with the whole render.
    const LPointF points[] = {{50, 50}, {150, 100}, {250, 150}, {275, 225}, {350, 260}, {390, 10}};
    for (const LPointF& p : points) {
        const uint8_t* w =
                whole.GetPixels() + static_cast<size_t>(p.y) * whole.rowStride0 + static_cast<size_t>(p.x) * 4;
        const uint32_t expected = (w[2] << 16) | (w[1] << 8) | w[0];
        const uint32_t shown = At(p.x, p.y);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR((expected >> shift) & 0xFF, (shown >> shift) & 0xFF, 3) << p.x << ", " << p.y;
    }

    // A new element of the live layer shows once its box is laid again, without a render; only that
    // box is laid.
    live->AppendElement(MakeBox(20, 200, 80, 280, 255, 255, 0, 255));
    const int64_t laid = canvas->LaidPixelCount();
    const LRectF box = {20, 200, 80, 280};
    canvas->RefreshLiveLayer(&box);
    Paint();
    EXPECT_EQ(0xFFFF00u, At(50, 240));
    EXPECT_LT(canvas->LaidPixelCount() - laid, 70 * 90);
    EXPECT_GT(canvas->LaidPixelCount() - laid, 0);

    // Another current layer: the canvas stops drawing the old one until the next split render.
    canvas->OnCurrentLayerChanged();
    EXPECT_EQ(nullptr, canvas->LiveLayer());
}

// The mean difference per channel of two view images of one size (B, G, R), and how many pixels differ
// by more than the bound in some channel.
struct ViewDifference {
    double mean = 0;
    int64_t beyond = 0;
};

ViewDifference CompareViews(LImage& a, LImage& b, int bound)
{
    ViewDifference result;
    if (a.format.width != b.format.width || a.format.height != b.format.height) {
        result.mean = 255;
        return result;
    }
    int64_t sum = 0;
    for (int y = 0; y < a.format.height; ++y) {
        const uint8_t* p = a.GetPixels() + static_cast<size_t>(y) * a.rowStride0;
        const uint8_t* q = b.GetPixels() + static_cast<size_t>(y) * b.rowStride0;
        for (int x = 0; x < a.format.width; ++x) {
            bool over = false;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int(p[4 * x + c]) - int(q[4 * x + c]));
                sum += d;
                over = over || d > bound;
            }
            result.beyond += over ? 1 : 0;
        }
    }
    result.mean = double(sum) / (3.0 * a.format.width * a.format.height);
    return result;
}

TEST_F(CanvasLayerTest, AZoomStepShowsTheLiveLayerScaledUntilItIsDrawnAtTheNewZoom)
{
    ProjectDocument document(L"live");
    auto* project = new Project(L"live", 400, 300, 72, 0xFFFFFFFFu, true);
    document.AddProject(project);
    auto* live = new Layer(L"live");
    project->AppendLayer(live);
    project->layers->AppendElement(MakeBox(10, 10, 390, 290, 200, 200, 200, 255));
    live->AppendElement(MakeBox(100, 80, 300, 250, 0, 0, 255, 255));
    live->AppendElement(MakeBox(40, 40, 140, 120, 255, 0, 0, 160));
    LImage lower;
    RenderPass(document, live, true, lower, 0xFFFFFFFFu);
    canvas->SetLiveLayer(live);
    canvas->SetPendingZoom(1.0f);
    canvas->SetCanvasImage(lower, nullptr);
    Paint();
    ASSERT_TRUE(canvas->HasViewImage());
    EXPECT_FALSE(canvas->IsLiveRefinePending());

    struct Step {
        float zoom;
        double meanBound; // the scaled frame against the drawn one, per channel
    } steps[] = {{0.5f, 2.0}, {1.5f, 6.0}, {1.0f, 6.0}};
    for (const Step& step : steps) {
        canvas->SetZoom(step.zoom);
        Paint();
        ASSERT_TRUE(canvas->HasViewImage());
        EXPECT_TRUE(canvas->IsLiveRefinePending()) << step.zoom;
        LImage scaled;
        scaled.CopyFrom(canvas->ViewImage());
        // The refine lands: the layer drawn at the zoom, as a canvas that drew it there from the start.
        canvas->RefineLiveLayer();
        EXPECT_FALSE(canvas->IsLiveRefinePending());
        Paint();
        LImage refined;
        refined.CopyFrom(canvas->ViewImage());
        canvas->SetLiveLayer(nullptr);
        canvas->SetLiveLayer(live);
        Paint();
        const ViewDifference exact = CompareViews(refined, canvas->ViewImage(), 0);
        EXPECT_EQ(0, exact.beyond) << step.zoom;
        const ViewDifference approximate = CompareViews(scaled, refined, 48);
        EXPECT_LT(approximate.mean, step.meanBound) << step.zoom;
        // Only pixels along the edges and outlines of the boxes differ much.
        EXPECT_LT(approximate.beyond, canvas->width * canvas->height / 25) << step.zoom;
    }

    // A change of the layer while it shows scaled is drawn at the zoom where it changed.
    canvas->SetZoom(0.75f);
    Paint();
    ASSERT_TRUE(canvas->IsLiveRefinePending());
    live->AppendElement(MakeBox(20, 200, 80, 280, 255, 255, 0, 255));
    const LRectF box = {20, 200, 80, 280};
    canvas->RefreshLiveLayer(&box);
    Paint();
    EXPECT_EQ(0xFFFF00u, At(50, 240));
    // A new render at the same zoom keeps the scaled layer until the refine.
    LImage again;
    RenderPass(document, live, true, again, 0xFFFFFFFFu);
    canvas->SetCanvasImage(again, nullptr);
    Paint();
    EXPECT_TRUE(canvas->IsLiveRefinePending());
    // The refine timer draws it.
    SendMessageW(canvas->Handle(), WM_TIMER, kLiveRefineTimer, 0);
    EXPECT_FALSE(canvas->IsLiveRefinePending());
    Paint();
    EXPECT_EQ(0xFFFF00u, At(50, 240));
    EXPECT_EQ(0x0000FFu, At(200, 200));
}

} // namespace

// A moved element at zoom 8 shows its snapshot (half transparent, at opacity 128): painted on the
// window it goes through the canvas's memory buffer and shows as it does painted on memory pixels,
// the page blended with a quarter of red, and nothing past the snapshot's edge.
TEST_F(CanvasLayerTest, ASnapshotPreviewShowsOnTheWindowAsOnMemoryPixels)
{
    GivePage(0xFFFFFFFFu);
    std::unique_ptr<ProjectDocument> document(new ProjectDocument(L"preview"));
    auto* project = new Project(L"preview", 400, 300, 72, 0xFFFFFFFFu, true);
    document->AddProject(project);
    project->layers->AppendElement(MakeBox(100, 100, 140, 130, 0, 0, 255, 255));
    Tool* tool = project->layers->elements->CreateEditTool();
    ASSERT_NE(nullptr, tool);
    const LRectF box = tool->GetBoundsWithMargin();
    tool->snapshot.Create(0, static_cast<int32_t>(box.right - box.left) + 1,
                          static_cast<int32_t>(box.bottom - box.top) + 1);
    ASSERT_TRUE(tool->snapshot.IsValid());
    tool->snapshot.Fill(0x80FF0000u); // A, R, G, B: red at half alpha
    tool->opacity = 128;
    canvas->SetZoom(8.0f);
    canvas->SetOwnTool(tool);
    // The element's centre in the middle of the view; a drag 2 units right.
    canvas->ScrollToX(canvas->ScrollX() + canvas->PageOriginX() + 120 * 8 - canvas->width / 2);
    canvas->ScrollToY(canvas->ScrollY() + canvas->PageOriginY() + 115 * 8 - canvas->height / 2);
    canvas->ApplyScroll();
    uitest::Pump();
    bool redraw = false, changed = false;
    tool->OnMouseDown(120, 115, redraw, changed);
    canvas->MoveCurrentTool(122, 115, redraw, changed);
    ASSERT_TRUE(tool->ShowsTransformPreview());
    Paint();
    // On the window: painted through the paint message, read back from the window's DC.
    const uint64_t direct = DirectlyCompositedAreaForTesting();
    RedrawWindow(canvas->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(DirectlyCompositedAreaForTesting(), direct);
    DibCanvas shown(canvas->width, canvas->height);
    HDC window = GetDC(canvas->Handle());
    BitBlt(shown.dc, 0, 0, canvas->width, canvas->height, window, 0, 0, SRCCOPY);
    ReleaseDC(canvas->Handle(), window);
    EXPECT_FALSE(tool->vectorPreviewMark);
    // Half of the snapshot's half alpha: white less a quarter in green and blue.
    const uint32_t memory = At(121, 115);
    EXPECT_NEAR(255, static_cast<int>(memory >> 16 & 0xFF), 1);
    EXPECT_NEAR(191, static_cast<int>(memory >> 8 & 0xFF), 1);
    EXPECT_NEAR(191, static_cast<int>(memory & 0xFF), 1);
    // Inside the moved box, clear of its frame (which the tool paints over the preview afterwards),
    // both paints agree.
    int worst = 0;
    for (float y = 104; y < 127; y += 0.5f) {
        for (float x = 106; x < 138; x += 0.5f) {
            const uint32_t a = At(x, y);
            const uint32_t b = shown.Pixel(canvas->PageOriginX() + static_cast<int>(x * 8),
                                           canvas->PageOriginY() + static_cast<int>(y * 8));
            const uint32_t rgb = (b & 0xFF) << 16 | (b & 0xFF00) | (b >> 16 & 0xFF);
            for (int shift : {0, 8, 16})
                worst = std::max(worst,
                                 std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF)));
        }
    }
    EXPECT_LE(worst, 1);
    // Beyond the snapshot the page shows (its box with the margin, moved 2 units right).
    EXPECT_EQ(0xFFFFFFu, At(box.right + 3.5f, 115));
    canvas->EndCurrentTool();
}
