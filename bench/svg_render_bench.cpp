// Reading and rendering SVG documents of 10,000 elements at 2000 x 2000: one of paths (curves, arcs,
// fills and strokes) and one of text. Writes svg_bench_paths.svg and svg_bench_text.svg into the
// current folder for the peer, timed natively on the same files:
//   scripts/wine-exec.sh build/x64/bench/svg_render_bench.exe        (writes the files, times ours)
//   time rsvg-convert -w 2000 -h 2000 -o out.png svg_bench_paths.svg   --paths-peer-ms=T
//   time rsvg-convert -w 2000 -h 2000 -o out.png svg_bench_text.svg    --text-peer-ms=T
// Each line prints our median time (read and render), the reading alone, the peer's time and peer / ours
// (above 1: we are faster).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchHarness.h"
#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgRenderer.h"
#include "imaging/LImage.h"

namespace {

std::string PathsDocument()
{
    std::string text =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\" viewBox=\"0 0 1000 1000\">\n";
    char line[400];
    for (int i = 0; i < 10000; ++i) {
        const int x = (i * 37) % 950, y = (i * 91) % 950;
        std::snprintf(line, sizeof(line),
                      "<path id=\"p%d\" d=\"M%d %d c10 -20 30 -20 40 0 s20 30 0 40 a15 10 30 0 1 -30 -10 q-10 -10 "
                      "-10 -30 z\" fill=\"#%06x\" stroke=\"#203040\" stroke-width=\"1.5\"/>\n",
                      i, x, y, (i * 2654435761u) & 0xFFFFFF);
        text += line;
    }
    return text + "</svg>\n";
}

std::string TextDocument()
{
    std::string text =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\" viewBox=\"0 0 1000 1000\">\n";
    char line[300];
    for (int i = 0; i < 10000; ++i) {
        std::snprintf(line, sizeof(line),
                      "<text id=\"t%d\" x=\"%d\" y=\"%d\" font-size=\"12\" fill=\"#%06x\">Text %d</text>\n", i,
                      (i * 37) % 950, 12 + (i * 91) % 980, (i * 2654435761u) & 0xFFFFFF, i);
        text += line;
    }
    return text + "</svg>\n";
}

bool WriteText(const char* name, const std::string& text)
{
    FILE* file = std::fopen(name, "wb");
    if (!file)
        return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && whole;
}

void Run(const char* label, const wchar_t* path, double peerMs)
{
    uint32_t items = 0;
    const double readMs = bench::MedianMs(3, [&] {
        SvgReadState state;
        OpenSvgFile(nullptr, path, &state);
        items = state.CountItems();
    });
    int32_t width = 0;
    const double ms = bench::MedianMs(3, [&] {
        SvgReadState state;
        OpenSvgFile(nullptr, path, &state);
        SvgRenderRequest request;
        request.width = 2000;
        request.height = 2000;
        LImage image;
        RenderSvgToImage(image, nullptr, state, request);
        width = image.format.width;
    });
    std::printf("%-8s items %6u  image %d  ours %9.1f ms (read %7.1f ms)", label, items, width, ms, readMs);
    bench::EndLineWithPeer("peer", peerMs, ms);
}

} // namespace

int main(int argc, char** argv)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    if (!WriteText("svg_bench_paths.svg", PathsDocument()) || !WriteText("svg_bench_text.svg", TextDocument())) {
        std::printf("cannot write the documents\n");
        return 1;
    }
    Run("paths", L"svg_bench_paths.svg", bench::Option(argc, argv, "--paths-peer-ms"));
    Run("text", L"svg_bench_text.svg", bench::Option(argc, argv, "--text-peer-ms"));
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
