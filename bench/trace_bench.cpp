// Tracing benchmark: shape-mode tracing (Auto Trace's, of a black-and-white picture) beside potrace on
// the same picture, and the vectorization pipeline at detail 50 on one worker and on all.
//   bench/trace-bench.sh runs potrace natively and this program with its figure:
//   trace_bench.exe colour.png blackwhite.png [--potrace-ms=N] [--model-folder=WINDOWS_FOLDER]
// Without the denoiser times the pipeline's steps after it; with it (given a folder for the model of zero
// weights, registered as the component) the whole pipeline, which runs the full network.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "BenchHarness.h"

#include "codecs/ImageFileCodecs.h"
#include "document/bases/Element.h"
#include "foundation/settings/LSettings.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"
#include "trace/ImageTracing.h"
#include "trace/TileTracer.h"
#include "trace/TracedRegion.h"
#include "trace/denoise/NeuralNet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool LoadAsBgra(const char* path, LImage& out)
{
    std::wstring wide(path, path + std::strlen(path));
    LImage loaded;
    if (!LImage::LoadFile(wide.c_str(), loaded) || !loaded.IsValid())
        return false;
    out.Create(0, loaded.format.width, loaded.format.height);
    return out.IsValid() && LImage::CopyRect(loaded, out, 0, 0, 0, 0, loaded.format.width, loaded.format.height) == 0;
}

uint32_t CountChain(Element* chain)
{
    uint32_t n = 0;
    for (; chain; chain = chain->next)
        ++n;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::printf("usage: trace_bench colour.png blackwhite.png [--potrace-ms=N]\n");
        return 1;
    }
    double potraceMs = 0.0;
    const char* modelFolder = nullptr;
    for (int i = 3; i < argc; ++i) {
        if (std::strncmp(argv[i], "--potrace-ms=", 13) == 0)
            potraceMs = std::atof(argv[i] + 13);
        else if (std::strncmp(argv[i], "--model-folder=", 15) == 0)
            modelFolder = argv[i] + 15;
    }
    // The denoiser's model component: a model of zero weights (as the build ships) in the folder given.
    if (modelFolder) {
        const std::wstring folder(modelFolder, modelFolder + std::strlen(modelFolder));
        NeuralNet net;
        LNullTaskContext quiet;
        if (!net.SetTileSize(30, 30) || !net.AddStandardLayers() ||
            net.SaveToFile(quiet, (folder + L"\\mldenoiser_float.nn").c_str()) != 0 ||
            !WriteRegistryString(HKEY_CURRENT_USER, L"Software\\Qib Software\\Components\\mldenoiser_float", L"Path",
                                 folder.c_str())) {
            std::printf("trace_bench: cannot write the denoiser model into %s\n", modelFolder);
            return 1;
        }
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    InstallImageFileCodecs();
    LImage colour, blackWhite;
    if (!LoadAsBgra(argv[1], colour) || !LoadAsBgra(argv[2], blackWhite)) {
        std::printf("trace_bench: cannot read the pictures\n");
        return 1;
    }
    std::printf("pictures %d x %d; %u threads\n", colour.format.width, colour.format.height, GetParallelThreadCount());
    LNullTaskContext task;

    uint32_t shapes = 0;
    const double shapeMs = bench::BestMs(3, [&] {
        TraceRequest request;
        request.detail = -1;
        Element* chain = nullptr;
        if (TracePaths(task, request, blackWhite, chain) == 0)
            shapes = CountChain(chain);
        DeleteTracedElements(chain);
    });
    std::printf("%-52s %10.1f ms  (%u shapes)\n", "shape mode (TracePaths, detail -1)", shapeMs, shapes);
    // Its first step alone: the whole picture's outlines, before they are reduced and filled.
    uint32_t outlines = 0;
    const double outlineMs = bench::BestMs(3, [&] {
        TraceRequest request;
        request.detail = -1;
        request.shapeMode = 1;
        TracedRegionList regions;
        if (TraceImageWhole(blackWhite, nullptr, task, request, regions) == 0)
            outlines = regions.Count();
    });
    std::printf("%-52s %10.1f ms  (%u outlines)\n", "  of which tracing the outlines (TraceImageWhole)", outlineMs,
                outlines);
    if (potraceMs > 0)
        std::printf("%-52s %10.1f ms  ratio %.2f (goal: at most 2)\n", "potrace -s (native, same picture)", potraceMs,
                    shapeMs / potraceMs);

    // Vectorization at detail 50: the pipeline's steps after noise reduction (blur and posterise by the
    // detail, tiles, elements) on a fresh copy each time, then the whole pipeline with the denoiser.
    LImage work;
    auto freshCopy = [&] {
        work.Create(0, colour.format.width, colour.format.height);
        LImage::CopyRect(colour, work, 0, 0, 0, 0, colour.format.width, colour.format.height);
    };
    for (const uint32_t limit : {1u, 0u}) {
        SetParallelWorkerLimit(limit);
        const char* workers = limit == 1 ? "one worker" : "all workers";
        const double reduceMs = bench::BestMs(3, freshCopy, [&] {
            BlurForDetail(task, work, 50);
            PosteriseImage(task, work, 50);
        });
        uint32_t paths = 0;
        const double pathsMs = bench::BestMs(
                3,
                [&] {
                    freshCopy();
                    BlurForDetail(task, work, 50);
                    PosteriseImage(task, work, 50);
                },
                [&] {
                    TraceRequest request;
                    request.detail = 50;
                    Element* unused = nullptr;
                    if (TracePaths(task, request, work, unused) == 0)
                        paths = CountChain(request.elements);
                    DeleteTracedElements(request.elements);
                });
        const double ms = reduceMs + pathsMs;
        std::printf("%-52s %10.1f ms  (%u paths)",
                    (std::string("vectorization 50 without denoiser, ") + workers).c_str(), ms, paths);
        if (potraceMs > 0)
            std::printf("  ratio to potrace %.2f", ms / potraceMs);
        std::printf("\n%-52s %10.1f ms\n%-52s %10.1f ms\n", "  blur and posterise", reduceMs,
                    "  tiles and elements (TracePaths)", pathsMs);
    }
    // With the denoiser (the build's model of zero weights, which runs the whole network), once each.
    if (modelFolder) {
        for (const uint32_t limit : {1u, 0u}) {
            SetParallelWorkerLimit(limit);
            uint32_t paths = 0;
            const double ms = bench::BestMs(1, [&] {
                TraceRequest request;
                request.image = &colour;
                request.detail = 50;
                if (TraceImage(task, request) == 0)
                    paths = CountChain(request.elements);
                DeleteTracedElements(request.elements);
            });
            std::printf("%-52s %10.1f ms  (%u paths)\n",
                        (std::string("vectorization 50 with denoiser (TraceImage), ") +
                         (limit == 1 ? "one worker" : "all workers"))
                                .c_str(),
                        ms, paths);
        }
    }
    SetParallelWorkerLimit(0);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
