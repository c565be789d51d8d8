// Element tools after a commit: a layer of 500 rectangles gets one edit tool per element
// (Layer::CreateEditTools) and the canvas takes them in place of its list (CanvasView::RebuildElementTools,
// which repaints without laying the view again). Printed beside it, as the reference a rebuild that also
// lays the view again would add: the view laid from the project image with the live layer drawn over it
// at zoom 1 (CanvasView::RebuildViewImages), in a 1920 x 1080 view of a 4000 x 3000 page.
//   scripts/wine-exec.sh build/x64/bench/element_tools_rebuild_bench.exe
#include "BenchHarness.h"
#include "CanvasPopupHost.h"

#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeElementKinds.h"
#include "targets/raster/RasterTarget.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kElements = 500;

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int main()
{
    InstallShapeElementKinds();
    InstallRasterTargets();
    ProjectDocument document(L"bench");
    auto* project = new Project(L"bench", kWidth, kHeight, 72, 0xFFFFFFFFu, true);
    document.AddProject(project);
    Layer* layer = project->layers;
    uint32_t state = 12345;
    auto next = [&state](uint32_t range) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % range;
    };
    for (int i = 0; i < kElements; ++i) {
        RectangleProperties record;
        const float x = static_cast<float>(next(kWidth - 200));
        const float y = static_cast<float>(next(kHeight - 200));
        record.SetBounds(x, y, x + 20.0f + next(180), y + 20.0f + next(180));
        record.strokeWidth = 1.0f + next(6);
        const PaintValue fill = PaintValue::FromRgba(static_cast<uint8_t>(next(256)), 90, 160, 255);
        record.SetFillPaint(&fill);
        layer->AppendElement(new RectangleElement(record));
    }

    CanvasPopupHost host;
    HWND hostWindow = host.Create();
    CanvasView canvas(nullptr);
    if (!hostWindow || !canvas.Create(&host, 500, RECT{0, 0, 1920, 1080})) {
        std::printf("no window: run under the project's Wine session with a display\n");
        return 1;
    }
    canvas.SetDirect3DAllowedForTesting(false);
    Pump();
    LImage page;
    page.Create(0, kWidth, kHeight);
    page.Fill(0xFFFFFFFFu);
    canvas.SetPendingZoom(1.0f);
    canvas.SetLiveLayer(layer);
    canvas.SetCanvasImage(page, nullptr);
    Pump();

    std::printf("Element tools of a layer of %d rectangles, view %d x %d (machine shared, loaded)\n", kElements,
                canvas.width, canvas.height);
    std::vector<Tool*> tools;
    const double create = bench::BestMs(
            20, [&] { tools.clear(); },
            [&] {
                document.CreateLayerEditTools(layer, tools);
                for (Tool* tool : tools)
                    delete tool;
                tools.clear();
            });
    const double rebuild = bench::BestMs(
            20, [&] { document.CreateLayerEditTools(layer, tools); }, [&] { canvas.RebuildElementTools(tools); });
    const double lay = bench::BestMs(20, [&] { canvas.RebuildViewImages(); });
    std::printf("%-52s %9.3f ms\n", "tools made (Layer::CreateEditTools)", create);
    std::printf("%-52s %9.3f ms\n", "canvas takes them (RebuildElementTools)", rebuild);
    std::printf("%-52s %9.3f ms  (reference: not done by the rebuild)\n", "view laid again with the live layer", lay);
    canvas.ClearTools();
    return 0;
}
