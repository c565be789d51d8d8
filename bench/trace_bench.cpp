// Tracing benchmark: shape-mode tracing (Auto Trace's, of a black-and-white picture) beside potrace on
// the same picture, and the vectorization pipeline at detail 50 on one worker and on all.
//   bench/trace-bench.sh runs potrace natively and this program with its figure:
//   trace_bench.exe colour.png blackwhite.png [--potrace-ms=N]
// The noise reduction step is timed inside the pipeline as it stands in this build (the denoiser's
// entry is a pass-through until it is linked in), so "without the denoiser" and "with" time the same.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "BenchHarness.h"

#include "codecs/ImageFileCodecs.h"
#include "document/bases/Element.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"
#include "trace/ImageTracing.h"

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
    for (int i = 3; i < argc; ++i) {
        if (std::strncmp(argv[i], "--potrace-ms=", 13) == 0)
            potraceMs = std::atof(argv[i] + 13);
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
    if (potraceMs > 0)
        std::printf("%-52s %10.1f ms  ratio %.2f (goal: at most 2)\n", "potrace -s (native, same picture)", potraceMs,
                    shapeMs / potraceMs);

    for (const uint32_t limit : {1u, 0u}) {
        SetParallelWorkerLimit(limit);
        uint32_t paths = 0;
        const double ms = bench::BestMs(3, [&] {
            TraceRequest request;
            request.image = &colour;
            request.detail = 50;
            if (TraceImage(task, request) == 0)
                paths = CountChain(request.elements);
            DeleteTracedElements(request.elements);
        });
        const std::string name = std::string("vectorization detail 50, ") + (limit == 1 ? "one worker" : "all workers");
        std::printf("%-52s %10.1f ms  (%u paths)", name.c_str(), ms, paths);
        if (potraceMs > 0)
            std::printf("  ratio to potrace %.2f", ms / potraceMs);
        std::printf("\n");
    }
    SetParallelWorkerLimit(0);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
