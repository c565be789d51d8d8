// The raster target's pixel passes on 1920 x 1080: a blend layer's Multiply rows on the parallel row
// loop (alone and as the whole EndBlendLayer), the canvas's colour-mode composition in bands, and the
// band dispatcher's straight-alpha over pass, beside cairo (pixman) doing the nearest operation on
// the same size, timed natively:
//   /usr/bin/python3 bench/raster_passes_cairo.py      prints the options below
//   scripts/wine-exec.sh build/x64/bench/raster_passes_bench.exe --cairo-multiply-ms=T --cairo-color-ms=T
//       --cairo-over-ms=T
// cairo runs on one thread; the passes here use every processor (their band workers), except the lines
// marked "1 thread": the row kernels on the calling thread, on the fastest path and on the plain loops.
#include "BenchHarness.h"

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"
#include "imaging/ops/BlendModes.h"
#include "imaging/ops/CompositeRows.h"
#include "targets/raster/CanvasComposeDispatcher.h"
#include "targets/raster/RasterBandDispatcher.h"
#include "targets/raster/RasterMaskBlendJob.h"
#include "targets/raster/RasterTarget.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRuns = 20;

void FillPseudoRandom(LImage& image, uint32_t seed)
{
    uint32_t state = seed * 2654435761u + 1;
    uint8_t* pixels = image.GetPixels();
    const size_t bytes = size_t(image.rowStride0) * image.format.height;
    for (size_t i = 0; i < bytes; ++i) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = uint8_t(state >> 24);
    }
}

void Line(const char* label, double ms, double peerMs)
{
    std::printf("%-34s %8.2f ms", label, ms);
    bench::EndLineWithPeer("cairo", peerMs, ms);
}

} // namespace

int main(int argc, char** argv)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    LImage backdrop, source, result, paint;
    for (LImage* image : {&backdrop, &source, &result, &paint})
        image->Create(0, kWidth, kHeight);
    FillPseudoRandom(backdrop, 1);
    FillPseudoRandom(source, 2);
    FillPseudoRandom(paint, 3);

    LNullTaskContext task;
    RasterMaskBlendJob job(backdrop, source, result, kBlendMultiply, 255);
    Line("blend layer rows, Multiply", bench::MedianMs(kRuns, [&] { RunParallelFor(task, job, kHeight); }),
         bench::Option(argc, argv, "--cairo-multiply-ms"));

    // One thread against cairo's one thread: the row kernels alone, on the best path and on the plain
    // per-pixel loops they replace.
    const double peerMultiply = bench::Option(argc, argv, "--cairo-multiply-ms");
    const double peerOver = bench::Option(argc, argv, "--cairo-over-ms");
    const CompositeRowPath best = GetCompositeRowPath();
    const CompositeRowPath paths[] = {best, CompositeRowPath::Avx2, CompositeRowPath::Plain};
    for (int i = 0; i < 3; ++i) {
        // The AVX2 rows beside a better path; a path the processor cannot run is left out.
        const CompositeRowPath path = paths[i];
        if ((i == 1 && path == best) || !ForceCompositeRowPath(path))
            continue;
        const char* name = path == CompositeRowPath::Avx512  ? "AVX-512"
                           : path == CompositeRowPath::Avx2  ? "AVX2"
                           : path == CompositeRowPath::Sse41 ? "SSE4.1"
                                                             : "plain";
        char label[64];
        std::snprintf(label, sizeof label, "Multiply rows, 1 thread, %s", name);
        Line(label, bench::MedianMs(kRuns, [&] { job.Process(task, 0, kHeight); }), peerMultiply);
        std::snprintf(label, sizeof label, "straight over, 1 thread, %s", name);
        Line(label, bench::MedianMs(kRuns, [&] { LImage::DrawOverStraight(source, result, 0, 0, kWidth, kHeight); }),
             peerOver);
        std::snprintf(label, sizeof label, "premultiplied over, 1 thread, %s", name);
        Line(label,
             bench::MedianMs(kRuns, [&] { LImage::DrawOverPremultiplied(source, result, 0, 0, kWidth, kHeight); }),
             peerOver);
    }
    StopForcingCompositeRowPath();

    RasterTarget target(kWidth, kHeight);
    const LRectF bounds{0, 0, float(kWidth), float(kHeight)};
    Line("EndBlendLayer, Multiply",
         bench::MedianMs(
                 kRuns,
                 [&] {
                     DrawTarget* layer = target.BeginBlendLayer(kBlendMultiply, &backdrop, bounds);
                     LImage::CopyRect(source, *layer->GetImage(), 0, 0, 0, 0, kWidth, kHeight);
                 },
                 [&] { target.EndBlendLayer(&task); }),
         bench::Option(argc, argv, "--cairo-multiply-ms"));

    LImage sourceCopy, resultCopy;
    sourceCopy.Create(0, kWidth, kHeight);
    resultCopy.Create(0, kWidth, kHeight);
    Line("canvas colour composition",
         bench::MedianMs(
                 kRuns,
                 [&] {
                     LImage::CopyRect(source, sourceCopy, 0, 0, 0, 0, kWidth, kHeight);
                     LImage::CopyRect(backdrop, resultCopy, 0, 0, 0, 0, kWidth, kHeight);
                 },
                 [&] {
                     CanvasComposeDispatcher compose(nullptr, paint, sourceCopy, resultCopy, 200);
                     compose.RunHere();
                 }),
         bench::Option(argc, argv, "--cairo-color-ms"));

    Line("band pass, straight-alpha over",
         bench::MedianMs(kRuns,
                         [&] {
                             RasterBandDispatcher over(source, result, nullptr, 2);
                             over.RunHere();
                         }),
         bench::Option(argc, argv, "--cairo-over-ms"));
    {
        // The same over in bands straight on the parallel loop, without the dispatcher's band objects.
        class OverBands : public LParallelJob {
        public:
            OverBands(LImage& source, LImage& destination) : m_source(source), m_destination(destination) {}
            LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
            {
                LImage::DrawOverStraight(m_source, m_destination, first, first, kWidth, end - first);
                return LWaitDone;
            }

        private:
            LImage& m_source;
            LImage& m_destination;
        } job(source, result);
        Line("parallel loop, straight-alpha over", bench::MedianMs(kRuns, [&] { RunParallelFor(task, job, kHeight); }),
             bench::Option(argc, argv, "--cairo-over-ms"));
    }
    // What a pass costs besides its pixels: a dispatcher made and destroyed around an empty image (it takes
    // its stop event from the passes' stock and hands out no band).
    LImage empty;
    Line("band pass object alone",
         bench::MedianMs(kRuns,
                         [&] {
                             RasterBandDispatcher none(empty, result, nullptr, 2);
                             none.RunHere();
                         }),
         0);
    const uint32_t colour = 0xFF204080u;
    Line("band pass, colour where drawn",
         bench::MedianMs(kRuns,
                         [&] {
                             RasterBandDispatcher paintWhere(source, result, &colour, 0);
                             paintWhere.RunHere();
                         }),
         0);
    bench::KeepAlive(result);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
