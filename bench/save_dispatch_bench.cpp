// A save of a 4000 x 3000 project of three layers through the save dispatcher as a project file: each
// layer rendered into its bitmap and stored PNG-encoded in the file (value 2081), the file written all
// or nothing. The peer is ImageMagick's convert writing the same three layer pictures as PNG files,
// timed natively by bench/save_dispatch_peer.sh on the layer pictures this program leaves as BMP files
// (uncompressed, so reading them costs convert little):
//   scripts/wine-exec.sh build/x64/bench/save_dispatch_bench.exe        (times ours, writes the layers)
//   bench/save_dispatch_peer.sh
//   scripts/wine-exec.sh build/x64/bench/save_dispatch_bench.exe --convert-peer-ms=T
// The ratio printed is peer / ours (above 1: we are faster).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BenchHarness.h"
#include "codecs/ImageFileCodecs.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "elements/RectangleElement.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "targets/raster/RasterTarget.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

void AddRectangle(Layer* layer, float left, float top, float right, float bottom, uint32_t colour, uint8_t alpha)
{
    RectangleProperties record;
    record.bounds = {left, top, right, bottom};
    record.strokeWidth = 4;
    PaintValue fill;
    fill.colour = colour;
    fill.alpha = alpha;
    record.SetFillPaint(&fill);
    layer->AppendElement(new RectangleElement(record));
}

// Three layers: a full-canvas backdrop with a grid of tiles, a band of large translucent boxes, and
// scattered small boxes, so the PNG encoder meets flat areas, edges and transparency.
void BuildProject(Project& project)
{
    Layer* backdrop = new Layer(L"Backdrop");
    AddRectangle(backdrop, 0, 0, kWidth, kHeight, 0x00F0E0D0u, 255);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            AddRectangle(backdrop, x * 250.0f + 10, y * 250.0f + 10, x * 250.0f + 240, y * 250.0f + 240,
                         0x00102030u * static_cast<uint32_t>((x + y) % 7 + 1), 255);
    project.AppendLayer(backdrop);
    Layer* band = new Layer(L"Band");
    for (int i = 0; i < 20; ++i)
        AddRectangle(band, i * 190.0f, 500.0f + i * 40, i * 190.0f + 600, 1500.0f + i * 40, 0x004080C0u + i, 128);
    project.AppendLayer(band);
    Layer* scatter = new Layer(L"Scatter");
    uint32_t state = 12345;
    for (int i = 0; i < 400; ++i) {
        state = state * 1664525u + 1013904223u;
        float x = static_cast<float>((state >> 8) % (kWidth - 80));
        state = state * 1664525u + 1013904223u;
        float y = static_cast<float>((state >> 8) % (kHeight - 80));
        AddRectangle(scatter, x, y, x + 60, y + 60, state & 0xFFFFFFu, 200);
    }
    project.AppendLayer(scatter);
}

} // namespace

int main(int argc, char** argv)
{
    double peerMs = 0;
    for (int i = 1; i < argc; ++i)
        if (!strncmp(argv[i], "--convert-peer-ms=", 18))
            peerMs = atof(argv[i] + 18);

    InstallImageFileCodecs();
    InstallRasterTargets();
    ProjectDocument document(L"bench");
    Project* project = new Project(L"bench", kWidth, kHeight, 72, 0xFFFFFFFFu, false);
    document.AddProject(project);
    BuildProject(*project);

    LNullTaskContext task;
    bool saved = true;
    const double ours = bench::MedianMs(3, [&] {
        SaveRequest request;
        InitSaveRequest(&document, request);
        request.progress = &task;
        wcscpy(request.path, L"save_bench.qvl");
        wcscpy(request.extension, L".qvl");
        // Each save renders every layer afresh, as after an edit.
        for (Layer* layer = project->layers; layer; layer = layer->next)
            layer->bitmap.Free();
        saved = SaveByExtension(request) && saved;
    });
    if (!saved) {
        std::printf("the save failed\n");
        return 1;
    }
    std::printf("%-48s %10.1f ms\n", "dispatcher .qvl save, 3 layers 4000x3000", ours);

    // The layer pictures for the peer (the project writer lets go of them once written).
    int rendered = 0;
    document.RenderLayerBitmaps(&rendered, &task);
    int index = 1;
    for (Layer* layer = project->layers; layer; layer = layer->next, ++index) {
        wchar_t name[64];
        _snwprintf(name, 64, L"save_bench_layer%d.bmp", index);
        if (!layer->bitmap.IsValid() || !LImage::SaveToFile(layer->bitmap, name))
            std::printf("layer %d could not be written for the peer\n", index);
    }
    if (peerMs > 0)
        std::printf("%-48s %10.1f ms   ratio peer/ours %.2f\n", "convert, 3 layers to PNG", peerMs, peerMs / ours);
    else
        std::printf("run bench/save_dispatch_peer.sh, then this program with --convert-peer-ms=T\n");
    DeleteFileW(L"save_bench.qvl");
    return 0;
}
