// Times the band-worker pixel work on a 4000 x 3000 image, on one worker and on all cores: the cost of
// handing out and joining an empty loop, conversions from 32-bit in bands, compositing in each blend mode
// (from a fresh copy of the layer every run), the box blur at radius 2, 20 and 200, both colour
// quantisers to 256 colours, and mirror, flip and half turn.
//   scripts/wine-exec.sh build/x64/bench/bands_bench.exe [--conversions] [--bands-per-worker=K] [--runs=N]
// The workers follow the process's affinity mask: `taskset -c 2,3 scripts/wine-exec.sh ...` times 2 cores.
// The conversions and the copy on all workers hand out the parallel loop's own bands (kParallelBandsPerThread
// a worker), or K a worker with --bands-per-worker, which the workers take as they become free (a worker
// that the system holds up then delays fewer rows).
// The conversions and the copy print the median and the best of N runs (3 unless --runs is given), the
// median speed-up of N pairs of calls (one worker, then all, whose workers have gone to sleep during the
// call on one, as between the calls of a program), and one call's bands on all workers: the thread that
// ran each band, when it started after the call began and how long it took, so that bands that did not
// run side by side, or a slow processor, show.
#include <windows.h>

#include <cstdio>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "BandJob.h"
#include "BenchHarness.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "foundation/system/SystemInfo.h"
#include "imaging/convert/ConvertKernels.h"
#include "imaging/ops/BandBlur.h"
#include "imaging/ops/BlendModes.h"
#include "imaging/LImage.h"
#include "imaging/ops/MedianCutQuantiser.h"
#include "imaging/ops/MirrorKernels.h"
#include "imaging/ops/OctreeQuantiser.h"
#include "imaging/PixelFormat.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kRepetitions = 3;

// A photo-like picture: smooth gradients with a little noise, so colours repeat as in real images.
void FillPicture(LImage& image, uint32_t seed)
{
    uint32_t state = seed;
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = image.GetPixels() + y * image.rowStride0;
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            uint32_t noise = state >> 28;
            row[4 * x] = uint8_t(x * 255 / kWidth);
            row[4 * x + 1] = uint8_t(y * 255 / kHeight);
            row[4 * x + 2] = uint8_t(((x + y) / 28 + noise) & 255);
            row[4 * x + 3] = uint8_t(128 + (x & 127));
        }
    }
}

void Line(const char* name, double one, double all)
{
    std::printf("%-28s %9.1f ms  %9.1f ms  x%.2f\n", name, one, all, one / all);
    std::fflush(stdout);
}

double OnWorkers(uint32_t workers, const std::function<void()>& prepare, const std::function<void()>& body)
{
    uint32_t previous = SetParallelWorkerLimit(workers);
    double ms = bench::MedianMs(kRepetitions, prepare, body);
    SetParallelWorkerLimit(previous);
    return ms;
}

// The median and the best of runs timed calls of body on the given number of workers (0: all).
std::pair<double, double> MedianAndBestOnWorkers(uint32_t workers, int runs, const std::function<void()>& body)
{
    uint32_t previous = SetParallelWorkerLimit(workers);
    const double median = bench::MedianMs(runs, body);
    const double best = bench::BestMs(runs, body);
    SetParallelWorkerLimit(previous);
    return {median, best};
}

// The median of runs speed-ups, each one call on one worker against the next call on all: the pairs run
// close together in time, so a change in the machine's load between them weighs less than between two
// series. The workers sleep during the one-worker call, so each call on all of them wakes them first.
double PairedSpeedUp(int runs, const std::function<void()>& one, const std::function<void()>& all)
{
    auto timed = [](uint32_t workers, const std::function<void()>& body) {
        const uint32_t previous = SetParallelWorkerLimit(workers);
        const auto start = std::chrono::steady_clock::now();
        body();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        SetParallelWorkerLimit(previous);
        return ms;
    };
    timed(1, one);
    timed(0, all);
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i) {
        const double oneMs = timed(1, one);
        ratios.push_back(oneMs / timed(0, all));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

double OnWorkers(uint32_t workers, const std::function<void()>& body)
{
    return OnWorkers(
            workers, [] {}, body);
}

// Microseconds per loop of a job with nothing to do, on all workers, over many loops in a row.
double EmptyLoopMicroseconds(int loops)
{
    LNullTaskContext context;
    BandJob job([](int32_t, int32_t) {});
    RunParallelFor(context, job, kHeight); // starts the workers
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < loops; ++i)
        RunParallelFor(context, job, kHeight);
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / loops;
}

// One call's bands as they ran: the thread, start and end in microseconds after the call began.
struct BandTrace {
    DWORD thread = 0;
    int32_t first = 0;
    double start = 0, end = 0;
};

template <typename Body>
class TracedBandJob : public LParallelJob {
public:
    TracedBandJob(Body body, std::vector<BandTrace>& trace) : m_body(body), m_trace(trace) {}
    void Begin() { m_start = std::chrono::steady_clock::now(); }
    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        const double start = Since();
        m_body(first, end);
        BandTrace band{GetCurrentThreadId(), first, start, Since()};
        std::lock_guard<std::mutex> hold(m_lock);
        m_trace.push_back(band);
        return LWaitDone;
    }

private:
    double Since() const
    {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - m_start).count();
    }
    std::mutex m_lock;
    Body m_body;
    std::vector<BandTrace>& m_trace;
    std::chrono::steady_clock::time_point m_start;
};

// Runs body's bands once on all workers and prints each band's thread, start and length.
template <typename Body>
void PrintBandTrace(const Body& body, const std::function<void(LParallelJob&)>& run)
{
    std::vector<BandTrace> trace;
    TracedBandJob<Body> job(body, trace);
    run(job); // the workers are awake and the pages touched
    trace.clear();
    job.Begin();
    run(job);
    std::sort(trace.begin(), trace.end(), [](const BandTrace& a, const BandTrace& b) { return a.first < b.first; });
    std::printf("    bands (* the caller):");
    for (const BandTrace& band : trace)
        std::printf(" [row %d, thread %lu%s, %.0f-%.0f us]", band.first, static_cast<unsigned long>(band.thread),
                    band.thread == GetCurrentThreadId() ? "*" : "", band.start, band.end);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // --conversions stops after the empty loop and the conversions (for runs under taskset on few cores).
    bool conversionsOnly = false;
    for (int i = 1; i < argc; ++i)
        conversionsOnly = conversionsOnly || std::strcmp(argv[i], "--conversions") == 0;
    const uint32_t cores = GetUsableProcessorCount();
    const uint32_t bandsPerWorker = std::max(1u, uint32_t(bench::Option(argc, argv, "--bands-per-worker")));
    // The conversions and the copy: one band on one worker, else bandsPerWorker bands a worker.
    auto onBands = [&](LParallelJob& job, bool one) {
        LNullTaskContext context;
        if (bandsPerWorker == 1 || one)
            RunParallelFor(context, job, kHeight);
        else
            RunParallelForOn(context, job, kHeight, bandsPerWorker * cores);
    };
    const int runs = std::max(kRepetitions, int(bench::Option(argc, argv, "--runs")));
    // Prints the median of the runs on one worker and on all and, after it, the best run of each.
    auto timeBands = [&](const char* name, LParallelJob& job, uint8_t* written) {
        auto body = [&](bool one) {
            return [&, one] {
                onBands(job, one);
                bench::KeepAlive(written[0]);
            };
        };
        const auto one = MedianAndBestOnWorkers(1, runs, body(true));
        const auto all = MedianAndBestOnWorkers(0, runs, body(false));
        const double paired = PairedSpeedUp(runs, body(true), body(false));
        std::printf("%-28s %9.1f ms  %9.1f ms  x%.2f   best %.1f ms  %.1f ms  x%.2f   paired x%.2f\n", name, one.first,
                    all.first, one.first / all.first, one.second, all.second, one.second / all.second, paired);
        std::fflush(stdout);
    };
    std::printf("4000 x 3000, 32-bit; median of %d runs (conversions and copy: %d); 1 worker, %u workers, speed-up;"
                " %u band(s) a worker\n",
                kRepetitions, runs, cores, bandsPerWorker == 1 ? kParallelBandsPerThread : bandsPerWorker);
    LImage base, top, work;
    base.Create(kPixelFormatBGRA32, kWidth, kHeight);
    top.Create(kPixelFormatBGRA32, kWidth, kHeight);
    work.Create(kPixelFormatBGRA32, kWidth, kHeight);
    if (!base.IsValid() || !top.IsValid() || !work.IsValid()) {
        std::printf("out of memory\n");
        return 1;
    }
    FillPicture(base, 1);
    FillPicture(top, 7);
    const size_t bytes = size_t(base.GetByteSize());

    const int emptyLoops = 10000;
    std::printf("empty loop on %u workers: %.1f us per call (%d calls in a row)\n", cores,
                EmptyLoopMicroseconds(emptyLoops), emptyLoops);

    for (int to : {kPixelFormatBGR24, kPixelFormat565, kPixelFormatRGBA32}) {
        LImage converted;
        converted.Create(to, kWidth, kHeight);
        RowConverter convert = GetRowConverter(kPixelFormatBGRA32, to);
        if (!converted.IsValid() || !convert)
            continue;
        const uint8_t* from = base.GetPixels();
        uint8_t* into = converted.GetPixels();
        const intptr_t fromStride = base.rowStride0, intoStride = converted.rowStride0;
        auto rows = [=](int32_t first, int32_t end) {
            for (int32_t y = first; y < end; ++y)
                convert(from + y * fromStride, kWidth, into + y * intoStride);
        };
        BandJob job(rows);
        char name[64];
        std::snprintf(name, sizeof name, "convert 0 -> %d", to);
        timeBands(name, job, into);
        PrintBandTrace(rows, [&](LParallelJob& traced) { onBands(traced, false); });
    }

    {
        // The memory's ceiling for the passes above: the same bands copying the picture (48 MB read and
        // 48 MB written). A conversion that one worker runs as fast as this gains nothing on more.
        const uint8_t* from = base.GetPixels();
        uint8_t* into = work.GetPixels();
        const intptr_t stride = base.rowStride0;
        auto rows = [=](int32_t first, int32_t end) {
            FastCopy(into + first * stride, from + first * stride, size_t(end - first) * size_t(stride));
        };
        BandJob job(rows);
        timeBands("copy (memory ceiling)", job, into);
        PrintBandTrace(rows, [&](LParallelJob& traced) { onBands(traced, false); });
    }

    if (conversionsOnly)
        return 0;
    for (int mode = 0; mode <= 10; ++mode) {
        char name[64];
        std::snprintf(name, sizeof name, "blend %ls",
                      mode < kBlendModeNameCount ? kBlendModeNames[mode].name : L"(10)");
        auto body = [&] {
            ComposeWithBlendMode(top, work, mode);
            bench::KeepAlive(work.GetPixels()[0]);
        };
        auto freshLayer = [&] { std::memcpy(work.GetPixels(), base.GetPixels(), bytes); };
        Line(name, OnWorkers(1, freshLayer, body), OnWorkers(0, freshLayer, body));
    }

    LNullTaskContext context;
    for (uint32_t passes : {1u, 3u}) {
        for (uint32_t radius : {2u, 20u, 200u}) {
            char name[64];
            std::snprintf(name, sizeof name, "box blur r%u, %u pass%s", radius, passes, passes > 1 ? "es" : "");
            double ms[2];
            for (int i = 0; i < 2; ++i) {
                BandBlurParams params;
                params.image = &work;
                params.radius = radius;
                params.workerCount = i == 0 ? 1 : cores;
                params.passes = passes;
                ms[i] = bench::MedianMs(kRepetitions, [&] { RunBandWorkers(context, params); });
            }
            Line(name, ms[0], ms[1]);
        }
    }

    struct Transform {
        const char* name;
        int (*copy)(LImage&, LImage&);
        int (*inPlace)(LImage&);
    } transforms[] = {{"mirror", MirrorImage32, MirrorInPlace32},
                      {"flip", FlipImage, FlipInPlace},
                      {"half turn", HalfTurnImage32, HalfTurnInPlace32}};
    for (const Transform& t : transforms) {
        char name[64];
        std::snprintf(name, sizeof name, "%s copy", t.name);
        auto copy = [&] { t.copy(base, work); };
        Line(name, OnWorkers(1, copy), OnWorkers(0, copy));
        std::snprintf(name, sizeof name, "%s in place", t.name);
        auto inPlace = [&] { t.inPlace(work); };
        Line(name, OnWorkers(1, inPlace), OnWorkers(0, inPlace));
    }

    // The quantisers run on the caller's thread; the palette builder's part (histogram, tree filling)
    // is written out here the plain way.
    const int pixels = kWidth * kHeight;
    uint8_t* plain = nullptr;
    AllocatePlainEntries(plain, uint32_t(pixels));
    std::vector<uint8_t> bgr(size_t(pixels) * 3);
    for (int i = 0; i < pixels; ++i)
        std::memcpy(&bgr[size_t(i) * 3], base.GetPixels() + size_t(i) * 4, 3);
    double plainMs = bench::MedianMs(kRepetitions, [&] {
        std::memcpy(plain, bgr.data(), bgr.size());
        MedianCutQuantiser q;
        q.entries = plain;
        q.entryCount = uint32_t(pixels);
        q.CutPlain(context, 256);
        bench::KeepAlive(q.boxes);
    });
    std::printf("%-28s %9.1f ms  (all %d pixels as entries)\n", "median cut plain, 256", plainMs, pixels);

    std::vector<uint32_t> histogram(1u << 24);
    uint8_t* weighted = nullptr;
    uint32_t distinct = 0;
    double histogramMs = bench::MedianMs(kRepetitions, [&] {
        std::fill(histogram.begin(), histogram.end(), 0u);
        for (int i = 0; i < pixels; ++i) {
            const uint8_t* p = &bgr[size_t(i) * 3];
            ++histogram[p[0] | p[1] << 8 | p[2] << 16];
        }
        distinct = 0;
        for (uint32_t c = 0; c < histogram.size(); ++c)
            distinct += histogram[c] != 0;
        AllocateWeightedEntries(weighted, distinct);
        uint8_t* e = weighted;
        for (uint32_t c = 0; c < histogram.size(); ++c) {
            if (!histogram[c])
                continue;
            uint32_t w = histogram[c];
            const uint8_t entry[7] = {uint8_t(c),      uint8_t(c >> 8),  uint8_t(c >> 16), uint8_t(w),
                                      uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
            std::memcpy(e, entry, 7);
            e += 7;
        }
    });
    double weightedMs = bench::MedianMs(kRepetitions, [&] {
        MedianCutQuantiser q;
        q.entries = weighted;
        q.entryCount = distinct;
        q.CutWeighted(context, 256);
        bench::KeepAlive(q.boxes);
    });
    std::printf("%-28s %9.1f ms  (+ %.1f ms histogram of %u colours)\n", "median cut weighted, 256", weightedMs,
                histogramMs, distinct);

    uint32_t leaves = 0;
    double octreeMs = bench::MedianMs(kRepetitions, [&] {
        LOctreeColourNodeFactory root;
        root.target = 256;
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t* row = base.GetPixels() + y * base.rowStride0;
            for (int x = 0; x < kWidth; ++x) {
                LOctreeColourKey key;
                key.blue = row[4 * x], key.green = row[4 * x + 1], key.red = row[4 * x + 2];
                if (root.Insert(key, 0) && ++root.leafCount > root.target + 256)
                    root.Reduce();
            }
        }
        root.Reduce();
        ColourPalette palette;
        palette.Allocate(root.leafCount);
        uint32_t index = 0;
        root.CollectPalette(palette, index);
        leaves = palette.count;
    });
    std::printf("%-28s %9.1f ms  (%u colours)\n", "octree, 256", octreeMs, leaves);
    LFree(plain);
    LFree(weighted);
    return 0;
}
