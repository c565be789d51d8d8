// Canvas repaint: a 4000 x 3000 project of 200 rectangles rendered whole (as the render thread does),
// then shown in a 1920 x 1080 canvas view: the paint that shows a new render (an element added in view;
// a new page colour, which changes every view pixel), a scroll step and a zoom step, through Direct3D 9 and through GDI+; each on one processor and on all.
// The peer's figures (python3-cairo drawing the same shapes, bench/canvas-repaint-bench.sh) are
// printed beside ours when given: --cairo-whole-ms=T --cairo-frame-ms=T.
//   scripts/wine-exec.sh build/x64/bench/canvas_repaint_bench.exe [--cairo-whole-ms=T --cairo-frame-ms=T]
//   [--gdi-only=1]
#include "BenchHarness.h"
#include "CanvasPopupHost.h"

#include "codecs/ImageFileCodecs.h"
#include "document/bases/ElementMultiSelectTool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeElementKinds.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "targets/raster/RasterTarget.h"

#include <windows.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kShapes = 200;

// The shapes both sides draw: the same linear congruential sequence as the peer script.
struct Shape {
    float x, y, w, h, stroke;
    uint8_t r, g, b, a;
};

std::vector<Shape> MakeShapes()
{
    std::vector<Shape> shapes;
    uint32_t state = 12345;
    auto next = [&state](uint32_t range) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % range;
    };
    for (int i = 0; i < kShapes; ++i) {
        Shape s;
        s.w = 50.0f + next(600);
        s.h = 50.0f + next(500);
        s.x = static_cast<float>(next(kWidth - 50));
        s.y = static_cast<float>(next(kHeight - 50));
        s.stroke = 1.0f + next(8);
        s.r = static_cast<uint8_t>(next(256));
        s.g = static_cast<uint8_t>(next(256));
        s.b = static_cast<uint8_t>(next(256));
        s.a = static_cast<uint8_t>(128 + next(128));
        shapes.push_back(s);
    }
    return shapes;
}

// extra: one more rectangle where the view shows the page when the frames are timed; ground: the page
// colour.
ProjectDocument* MakeDocument(bool extra, uint32_t ground = 0xFFFFFFFFu)
{
    auto* document = new ProjectDocument(L"bench");
    auto* project = new Project(L"bench", kWidth, kHeight, 72, ground, true);
    document->AddProject(project);
    for (const Shape& s : MakeShapes()) {
        RectangleProperties record;
        record.SetBounds(s.x, s.y, s.x + s.w, s.y + s.h);
        record.strokeWidth = s.stroke;
        const PaintValue fill = PaintValue::FromRgba(s.r, s.g, s.b, s.a);
        record.SetFillPaint(&fill);
        project->layers->AppendElement(new RectangleElement(record));
    }
    if (extra) {
        RectangleProperties record;
        record.SetBounds(900, 600, 1200, 800);
        record.strokeWidth = 4;
        const PaintValue fill = PaintValue::FromRgba(20, 140, 220, 255);
        record.SetFillPaint(&fill);
        project->layers->AppendElement(new RectangleElement(record));
    }
    return document;
}

void Render(ProjectDocument& document, LImage& out)
{
    RasterTarget target(kWidth, kHeight);
    target.GetImage()->Fill(document.currentProject->background);
    LNullTaskContext task;
    int result = 0;
    document.RenderProject(&result, &task, &target, nullptr, true, false);
    out.Free();
    out.TakeFrom(*target.GetImage());
}

// Paints what the canvas invalidated at once, with the scroll bars beside it (child windows of the host).
void PaintNow(CanvasView& canvas)
{
    RedrawWindow(GetParent(canvas.Handle()), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Paints the whole window again.
void PaintWhole(CanvasView& canvas)
{
    RedrawWindow(canvas.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int main(int argc, char** argv)
{
    InstallImageFileCodecs();
    InstallShapeElementKinds();
    InstallRasterTargets();
    const double cairoWholeMs = bench::Option(argc, argv, "--cairo-whole-ms");
    const double cairoFrameMs = bench::Option(argc, argv, "--cairo-frame-ms");
    // --gdi-only=1 leaves out the Direct3D 9 rows (the program's path under Wine is GDI).
    const bool gdiOnly = bench::Option(argc, argv, "--gdi-only") > 0;

    std::unique_ptr<ProjectDocument> document(MakeDocument(false));
    LImage rendered;
    // The renders a frame takes in: with one rectangle more (an added element), and on another page
    // colour (every pixel of the view changed).
    LImage renderedAdded;
    LImage renderedGround;
    {
        std::unique_ptr<ProjectDocument> added(MakeDocument(true));
        Render(*added, renderedAdded);
        std::unique_ptr<ProjectDocument> ground(MakeDocument(false, 0xFFF0E0D0u));
        Render(*ground, renderedGround);
    }

    // The canvas in a popup host of 1920 x 1080 client pixels.
    CanvasPopupHost host;
    HWND hostWindow = host.Create();
    CanvasView canvas(nullptr);
    if (!hostWindow ||
        !canvas.Create(&host, 500,
                       RECT{0, 0, 1920 + GetSystemMetrics(SM_CXVSCROLL), 1080 + GetSystemMetrics(SM_CYHSCROLL)})) {
        std::printf("no window: run under the project's Wine session with a display\n");
        return 1;
    }
    Pump();
    std::printf("Canvas repaint, 4000 x 3000 project of %d rectangles, view %d x %d (machine shared, loaded)\n",
                kShapes, canvas.width, canvas.height);

    // The first frame makes the Direct3D 9 device.
    {
        Render(*document, rendered);
        LImage copy;
        copy.CopyFrom(rendered);
        canvas.SetPendingZoom(1.0f);
        canvas.SetCanvasImage(copy, nullptr);
        const double first = bench::MedianMs(1, [&] { PaintWhole(canvas); });
        std::printf("%-44s %9.2f ms (path %d)\n", "first frame (device made)", first, canvas.LastPresentPath());
    }

    const DWORD_PTR allProcessors = [] {
        DWORD_PTR process = 0, system = 0;
        GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
        return process;
    }();
    for (const bool one : {true, false}) {
        SetProcessAffinityMask(GetCurrentProcess(), one ? (allProcessors & (~allProcessors + 1)) : allProcessors);
        SetParallelWorkerLimit(one ? 1 : 0);
        std::printf("-- %s\n", one ? "one processor" : "all processors");
        const double whole = bench::MedianMs(3, [&] { Render(*document, rendered); });
        std::printf("%-44s %9.2f ms", "whole render (render thread's pass)", whole);
        if (cairoWholeMs > 0)
            std::printf("   cairo %8.2f ms   ratio %.2f", cairoWholeMs, whole / cairoWholeMs);
        std::printf("\n");
        for (const bool direct3d : {true, false}) {
            if (direct3d && gdiOnly)
                continue;
            canvas.SetDirect3DAllowedForTesting(direct3d);
            const char* path = direct3d ? "D3D9" : "GDI+";
            char label[96];
            // A new render arrives and is taken in and shown: the render with one element more and the
            // one before it in turn (an element added, then taken away again), and in a second row renders
            // on two page colours, so that every pixel of the view changes. The render's image is handed
            // over, not copied: the copy is made before the timing.
            LImage copy;
            int turn = 0;
            copy.CopyFrom(rendered);
            canvas.SetCanvasImage(copy, nullptr);
            const double shown = bench::MedianMs(
                    9,
                    [&] {
                        Pump(); // the message loop between frames: the old render is given up
                        copy.CopyFrom(++turn % 2 ? renderedAdded : rendered);
                    },
                    [&] {
                        canvas.SetCanvasImage(copy, nullptr);
                        PaintNow(canvas);
                    });
            std::snprintf(label, sizeof(label), "%s: frame showing an added element", path);
            std::printf("%-44s %9.2f ms (path %d)", label, shown, canvas.LastPresentPath());
            if (cairoFrameMs > 0)
                std::printf("   cairo %8.2f ms   ratio %.2f", cairoFrameMs, shown / cairoFrameMs);
            std::printf("\n");
            const double takenIn = bench::MedianMs(
                    9,
                    [&] {
                        Pump(); // the message loop between frames: the old render is given up
                        copy.CopyFrom(++turn % 2 ? renderedAdded : rendered);
                    },
                    [&] { canvas.SetCanvasImage(copy, nullptr); });
            std::snprintf(label, sizeof(label), "%s:   of which taking the render in", path);
            std::printf("%-44s %9.2f ms\n", label, takenIn);
            const double newGround = bench::MedianMs(
                    9,
                    [&] {
                        Pump();
                        copy.CopyFrom(++turn % 2 ? renderedGround : rendered);
                    },
                    [&] {
                        canvas.SetCanvasImage(copy, nullptr);
                        PaintNow(canvas);
                    });
            std::snprintf(label, sizeof(label), "%s: frame with every view pixel changed", path);
            std::printf("%-44s %9.2f ms", label, newGround);
            if (cairoFrameMs > 0)
                std::printf("   cairo %8.2f ms   ratio %.2f", cairoFrameMs, newGround / cairoFrameMs);
            std::printf("\n");
            const double rebuild = bench::MedianMs(5, [&] { canvas.RebuildViewImages(); });
            std::snprintf(label, sizeof(label), "%s:   of which the view image", path);
            std::printf("%-44s %9.2f ms\n", label, rebuild);
            const double present = bench::MedianMs(5, [&] { PaintWhole(canvas); });
            std::snprintf(label, sizeof(label), "%s:   of which presenting", path);
            std::printf("%-44s %9.2f ms\n", label, present);
            int step = 0;
            const double scrolled = bench::MedianMs(9, [&] {
                canvas.ScrollToX(200 + 40 * (++step % 20));
                canvas.ApplyScroll();
                PaintNow(canvas);
            });
            std::snprintf(label, sizeof(label), "%s: scroll step", path);
            std::printf("%-44s %9.2f ms\n", label, scrolled);
            const float zooms[] = {0.5f, 0.75f, 1.0f, 2.0f};
            const double zoomed = bench::MedianMs(9, [&] {
                canvas.SetZoom(zooms[++step % 4]);
                PaintNow(canvas);
            });
            std::snprintf(label, sizeof(label), "%s: zoom step", path);
            std::printf("%-44s %9.2f ms\n", label, zoomed);
            const double zoomSet = bench::MedianMs(
                    9, [&] { PaintNow(canvas); }, [&] { canvas.SetZoom(zooms[++step % 4]); });
            std::snprintf(label, sizeof(label), "%s:   of which the zoom and the bars", path);
            std::printf("%-44s %9.2f ms\n", label, zoomSet);
            const double zoomPaint = bench::MedianMs(
                    9, [&] { canvas.SetZoom(zooms[++step % 4]); }, [&] { PaintNow(canvas); });
            std::snprintf(label, sizeof(label), "%s:   of which the paint", path);
            std::printf("%-44s %9.2f ms\n", label, zoomPaint);
            canvas.SetZoom(1.0f);
        }
        // The live layer: the render holds only the page (its one layer is split off) and the canvas
        // draws the layer's 200 rectangles itself into what the view shows.
        {
            canvas.SetDirect3DAllowedForTesting(false);
            std::unique_ptr<ProjectDocument> live(MakeDocument(false));
            Layer* layer = live->currentProject->layers;
            LImage page;
            page.Create(0, kWidth, kHeight);
            page.Fill(live->currentProject->background);
            LImage copy;
            copy.CopyFrom(page);
            canvas.SetLiveLayer(layer);
            canvas.SetCanvasImage(copy, nullptr);
            PaintWhole(canvas);
            const double shownLive = bench::MedianMs(
                    9,
                    [&] {
                        Pump();
                        copy.CopyFrom(page);
                    },
                    [&] {
                        canvas.SetCanvasImage(copy, nullptr);
                        PaintNow(canvas);
                    });
            std::printf("%-44s %9.2f ms\n", "live layer: frame showing a new render", shownLive);
            const LRectF box = {900, 600, 1200, 800};
            const double refreshed = bench::MedianMs(9, [&] {
                canvas.RefreshLiveLayer(&box);
                PaintNow(canvas);
            });
            std::printf("%-44s %9.2f ms\n", "live layer: element's box laid again", refreshed);
            int liveStep = 0;
            const double scrolledLive = bench::MedianMs(9, [&] {
                canvas.ScrollToX(200 + 40 * (++liveStep % 20));
                canvas.ApplyScroll();
                PaintNow(canvas);
            });
            std::printf("%-44s %9.2f ms\n", "live layer: scroll step", scrolledLive);
            const float liveZooms[] = {0.5f, 0.75f, 1.0f, 2.0f};
            const double zoomedLive = bench::MedianMs(9, [&] {
                canvas.SetZoom(liveZooms[++liveStep % 4]);
                PaintNow(canvas);
            });
            std::printf("%-44s %9.2f ms\n", "live layer: zoom step (layer scaled)", zoomedLive);
            // Once the steps rest the layer is drawn at the new zoom (the refine timer's work).
            const double refinedLive = bench::MedianMs(
                    5,
                    [&] {
                        canvas.SetZoom(liveZooms[++liveStep % 4]);
                        PaintNow(canvas);
                    },
                    [&] {
                        canvas.RefineLiveLayer();
                        PaintNow(canvas);
                    });
            std::printf("%-44s %9.2f ms\n", "live layer: refine after the steps rest", refinedLive);
            // A move drag of one shape and of a group of 20: each frame shows the dragged elements as
            // their preview (vectors below zoom 8, the snapshot at 8), not rendered again.
            // The last row centres the view on the group's first member instead of the group's box,
            // which at zoom 8 shows none of the members.
            struct DragRow {
                int members;
                float zoom;
                bool onMember;
            };
            for (const DragRow row : {DragRow{1, 1.0f, false}, DragRow{1, 8.0f, false}, DragRow{20, 1.0f, false},
                                      DragRow{20, 8.0f, false}, DragRow{20, 8.0f, true}}) {
                const int members = row.members;
                const float zoom = row.zoom;
                {
                    canvas.SetZoom(zoom);
                    Tool* dragged = nullptr;
                    if (members == 1) {
                        dragged = layer->elements->CreateEditTool();
                    } else {
                        auto* multi = new ElementMultiSelectTool();
                        Element* element = layer->elements;
                        for (int i = 0; i < members && element; ++i, element = element->next)
                            multi->AddMember(element->CreateEditTool());
                        dragged = multi;
                    }
                    std::vector<Tool*> previewed = {dragged};
                    if (members > 1)
                        previewed = static_cast<ElementMultiSelectTool*>(dragged)->GetTools();
                    for (Tool* tool : previewed) {
                        // The cached rendering the snapshot form draws.
                        const LRectF box = tool->GetBoundsWithMargin();
                        tool->snapshot.Create(0, static_cast<int32_t>(box.right - box.left) + 1,
                                              static_cast<int32_t>(box.bottom - box.top) + 1);
                        tool->snapshot.Fill(0xC01C8CDCu);
                    }
                    canvas.SetOwnTool(dragged);
                    float x = (dragged->GetBounds().left + dragged->GetBounds().right) * 0.5f;
                    const float y = (dragged->GetBounds().top + dragged->GetBounds().bottom) * 0.5f;
                    // The dragged box's centre (or its first member's) in the middle of the view, so that
                    // each frame paints it.
                    const LRectF shown = row.onMember ? previewed[0]->GetBounds() : dragged->GetBounds();
                    const float shownX = (shown.left + shown.right) * 0.5f;
                    const float shownY = (shown.top + shown.bottom) * 0.5f;
                    canvas.ScrollToX(canvas.ScrollX() + canvas.PageOriginX() + static_cast<int>(shownX * zoom) -
                                     canvas.width / 2);
                    canvas.ScrollToY(canvas.ScrollY() + canvas.PageOriginY() + static_cast<int>(shownY * zoom) -
                                     canvas.height / 2);
                    canvas.ApplyScroll();
                    PaintWhole(canvas);
                    bool redraw = false, changed = false;
                    dragged->OnMouseDown(x, y, redraw, changed);
                    const double frame = bench::MedianMs(15, [&] {
                        x += 3.0f / zoom;
                        canvas.MoveCurrentTool(x, y, redraw, changed);
                        canvas.InvalidateToolOverlay(dragged);
                        PaintNow(canvas);
                    });
                    char label[96];
                    std::snprintf(label, sizeof(label), "move-drag frame, %d shape%s, zoom %g (%s)%s", members,
                                  members > 1 ? "s" : "", zoom,
                                  previewed[0]->vectorPreviewMark ? "vectors" : "snapshot",
                                  row.onMember ? ", on a member" : "");
                    // How many dragged elements the frames showed: the view's pixels their previews touch.
                    int onScreen = 0;
                    for (Tool* tool : previewed) {
                        const LRectF box = tool->GetBoundsWithMargin();
                        const float left = box.left * zoom + canvas.PageOriginX();
                        const float top = box.top * zoom + canvas.PageOriginY();
                        const float right = box.right * zoom + canvas.PageOriginX();
                        const float bottom = box.bottom * zoom + canvas.PageOriginY();
                        onScreen += right > 0 && bottom > 0 && left < canvas.width && top < canvas.height;
                    }
                    std::printf("%-44s %9.2f ms   goal 16 ms   (%d of %d on screen)\n", label, frame, onScreen,
                                static_cast<int>(previewed.size()));
                    const double painted = bench::MedianMs(
                            15,
                            [&] {
                                x += 3.0f / zoom;
                                canvas.MoveCurrentTool(x, y, redraw, changed);
                                canvas.InvalidateToolOverlay(dragged);
                            },
                            [&] { PaintNow(canvas); });
                    std::printf("%-44s %9.2f ms\n", "  of which the paint", painted);
                    canvas.EndCurrentTool();
                }
            }
            canvas.SetZoom(1.0f);
            canvas.SetLiveLayer(nullptr);
            copy.CopyFrom(rendered);
            canvas.SetCanvasImage(copy, nullptr);
        }
    }
    SetProcessAffinityMask(GetCurrentProcess(), allProcessors);
    DestroyWindow(canvas.Handle());
    DestroyWindow(hostWindow);
    return 0;
}
