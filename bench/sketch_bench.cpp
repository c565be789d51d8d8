// The sketch effect (SketchEffectJob) on a 4000 x 3000 picture, beside ImageMagick's colour-dodge
// sketch recipe on the same PNG ("-colorspace gray ( +clone -negate -blur 0x15 ) -compose color-dodge
// -composite"), timed natively by bench/sketch-bench.sh less the time convert takes to read the PNG.
// Ours is the whole job (texture decoding and resampling, both blurs, tones, curve and the three
// compositions), the picture already in memory. The ratio is peer / ours (above 1: we are faster).
//   bench/sketch-bench.sh   (makes the picture, times the peer, runs this program)
//   scripts/wine-exec.sh build/x64/bench/sketch_bench.exe PICTURE.png [--write] [--magick-sketch-ms=T]
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "BenchHarness.h"
#include "codecs/ImageFileCodecs.h"
#include "elements/sketch/SketchEffectJob.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"

namespace {

constexpr int kRuns = 3;

// Prints the time of each step of one run: where the time goes.
class StepClock : public LNullTaskContext {
public:
    void SetProgress(double fraction) override
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_started)
            std::printf("  from %.2f: %7.1f ms\n", m_last,
                        std::chrono::duration<double, std::milli>(now - m_time).count());
        m_started = true;
        m_last = fraction;
        m_time = now;
    }

private:
    bool m_started = false;
    double m_last = 0;
    std::chrono::steady_clock::time_point m_time;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-') {
        std::printf("usage: sketch_bench.exe PICTURE.png [--write] [--magick-sketch-ms=T]\n");
        return 2;
    }
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    InstallImageFileCodecs();

    wchar_t path[MAX_PATH];
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, path, MAX_PATH);
    LImage picture;
    if (!LImage::LoadFile(path, picture) || !picture.IsValid()) {
        std::printf("cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("sketch of a %d x %d picture (machine shared and loaded)\n", picture.format.width,
                picture.format.height);
    SketchEffectJob job(0);
    LImage sketch;
    int result = 0;
    for (int run = 0; run < 2 && result == 0; ++run) {
        StepClock steps;
        std::printf("%s run, by stage:\n", run == 0 ? "first" : "second");
        result = job.Run(steps, picture, sketch);
        steps.SetProgress(1.0);
    }
    if (result != 0) {
        std::printf("the sketch failed: %d\n", result);
        return 1;
    }
    LNullTaskContext context;
    const double ms = bench::BestMs(kRuns, [&] { result = job.Run(context, picture, sketch); });
    std::printf("%-34s %10.1f ms", "sketch (best of 3)", ms);
    bench::EndLineWithPeer("convert dodge", bench::Option(argc, argv, "--magick-sketch-ms"), ms);

    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write") == 0) {
            const bool written = LImage::SaveToFile(sketch, L"sketch_bench_out.png");
            std::printf("sketch_bench_out.png %s\n", written ? "written" : "NOT written");
        }
    }
    bench::KeepAlive(sketch);
    sketch.Free();
    Gdiplus::GdiplusShutdown(token);
    return result;
}
