// Drawing 300 pen strokes (round tips, type 0, and square tips, type 8, widths 8 to 30, wavy cubic paths
// of 8 anchors) at 1920 x 1080 through RasterTarget's freehand stroke on the processor. Writes the
// strokes into the current folder as freehand_bench_strokes.txt, whose cairo time
// bench/freehand_stroke_peer.py measures natively (the same stamps along the same curves into an image
// surface) and prints as an option for a second run:
//   scripts/wine-exec.sh build/x64/bench/freehand_stroke_bench.exe           (writes the file, times ours)
//   bench/freehand_stroke_peer.py freehand_bench_strokes.txt
//   scripts/wine-exec.sh build/x64/bench/freehand_stroke_bench.exe --cairo-peer-ms=T
// Ours is the target's construction and the 300 strokes; cairo's the surface and the same strokes. The
// ratio is cairo / ours (above 1: we are faster).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <vector>

#include "BenchHarness.h"
#include "document/drawing/DrawingRecords.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "targets/raster/RasterTarget.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStrokes = 300;
constexpr int kAnchors = 8;

class Random {
public:
    uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    float Between(float low, float high) { return low + (high - low) * (Next() % 10000) / 10000.0f; }

private:
    uint32_t m_state = 4242;
};

struct Stroke {
    EditablePath path{kWidth, kHeight};
    StrokeRenderParams params;
    int tip = 0;
};

// Wavy strokes across the canvas: anchors 40 to 120 apart with control points a third of the way to
// their neighbours, turned by up to 40 units.
std::vector<Stroke*> MakeStrokes()
{
    Random random;
    std::vector<Stroke*> strokes;
    for (int i = 0; i < kStrokes; ++i) {
        auto* s = new Stroke();
        s->tip = i % 2 == 0 ? 0 : 8;
        const float width = random.Between(8, 30);
        LPointF p{random.Between(0, kWidth - 400), random.Between(0, kHeight)};
        LPointF previous = p;
        for (int k = 0; k < kAnchors; ++k) {
            const LPointF next{p.x + random.Between(40, 120), p.y + random.Between(-60, 60)};
            const LPointF in{p.x - (p.x - previous.x) / 3, p.y - (p.y - previous.y) / 3 + random.Between(-40, 40)};
            const LPointF out{p.x + (next.x - p.x) / 3, p.y + (next.y - p.y) / 3 + random.Between(-40, 40)};
            s->path.AddPoint(PathPoint::NewWithHandles(p, in, out), false, false);
            previous = p;
            p = next;
        }
        s->params.fill.strokeWidth = width;
        s->params.fill.bounds = s->path.GetBounds(width);
        s->params.fill.stroke = PaintValue::FromColour(LColor{random.Next() & 0xFFFFFF, 255});
        strokes.push_back(s);
    }
    return strokes;
}

bool WriteStrokes(const std::vector<Stroke*>& strokes)
{
    FILE* file = std::fopen("freehand_bench_strokes.txt", "wb");
    if (!file)
        return false;
    for (const Stroke* s : strokes) {
        const uint32_t c = s->params.fill.stroke.colour;
        std::fprintf(file, "%d %.4f %02x%02x%02x", s->tip, s->params.fill.strokeWidth, c & 0xFF, (c >> 8) & 0xFF,
                     (c >> 16) & 0xFF);
        for (PathPoint* a = s->path.First(); a; a = a->Next())
            std::fprintf(file, " %.4f %.4f %.4f %.4f %.4f %.4f", a->position.x, a->position.y, a->incoming.x,
                         a->incoming.y, a->outgoing.x, a->outgoing.y);
        std::fprintf(file, "\n");
    }
    return std::fclose(file) == 0;
}

int Draw(const std::vector<Stroke*>& strokes, int onlyTip = -1)
{
    RasterTarget target(kWidth, kHeight);
    int failures = 0;
    for (Stroke* s : strokes) {
        if (onlyTip >= 0 && s->tip != onlyTip)
            continue;
        int status = 0;
        target.DrawFreehandStroke(&status, nullptr, s->tip, s->path.First(), &s->params, nullptr);
        failures += status != 0;
    }
    bench::KeepAlive(target.GetImage());
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    std::vector<Stroke*> strokes = MakeStrokes();
    if (!WriteStrokes(strokes)) {
        std::printf("cannot write the stroke file\n");
        return 1;
    }
    int failures = 0;
    const double ms = bench::MedianMs(3, [&] { failures = Draw(strokes); });
    std::printf("RasterTarget freehand: %d strokes at %d x %d  %9.1f ms  (%d not drawn)\n", kStrokes, kWidth, kHeight,
                ms, failures);
    std::printf("  round tips   %9.1f ms\n", bench::MedianMs(3, [&] { Draw(strokes, 0); }));
    std::printf("  square tips  %9.1f ms\n", bench::MedianMs(3, [&] { Draw(strokes, 8); }));
    const double cairoMs = bench::Option(argc, argv, "--cairo-peer-ms");
    if (cairoMs > 0)
        std::printf("cairo        %9.1f ms  cairo / ours %.2f\n", cairoMs, cairoMs / ms);
    for (Stroke* s : strokes)
        delete s;
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
