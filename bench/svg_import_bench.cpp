// Importing a general SVG document of 10,000 paths (curves, arcs, fills and strokes) into a project:
// the reading and the making of one pen stroke per path. Writes svg_import_paths.svg into the current
// folder for the peer, timed natively on the same file:
//   scripts/wine-exec.sh build/x64/bench/svg_import_bench.exe           (writes the file, times ours)
//   time rsvg-convert -w 16 -h 16 -o out.png svg_import_paths.svg       --paths-peer-ms=T
// The line prints our median time, the elements made, the reading alone, the peer's time and peer / ours (above 1: we are
// faster).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>

#include "BenchHarness.h"
#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgReader.h"
#include "document/elements/Element.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "targets/svgimport/SvgImport.h"
#include "targets/svgimport/SvgImportRequest.h"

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

bool WriteText(const char* name, const std::string& text)
{
    FILE* file = std::fopen(name, "wb");
    if (!file)
        return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && whole;
}

} // namespace

int main(int argc, char** argv)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    if (!WriteText("svg_import_paths.svg", PathsDocument())) {
        std::printf("cannot write the document\n");
        return 1;
    }
    size_t elements = 0;
    int result = -1;
    const double ms = bench::MedianMs(3, [&] {
        Project project(L"Untitled");
        SvgImportRequest request;
        request.path.Assign(L"svg_import_paths.svg");
        request.project = &project;
        ImportSvgFile(request, &result, nullptr);
        elements = 0;
        for (const Element* element = project.layers ? project.layers->elements : nullptr; element;
             element = element->next)
            ++elements;
    });
    const double readMs = bench::MedianMs(3, [&] {
        SvgReadState state;
        OpenSvgFile(nullptr, L"svg_import_paths.svg", &state);
    });
    std::printf("paths    result %d  elements %6zu  ours %9.1f ms (read %7.1f ms)", result, elements, ms, readMs);
    bench::EndLineWithPeer("rsvg-convert", bench::Option(argc, argv, "--paths-peer-ms"), ms);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
