// Importing SVG into a project: a general document of 10,000 paths (curves, arcs, fills and strokes),
// read and made one pen stroke per path; and the program's own SVG of an exported project of 10,000
// shapes (rectangles, some with shadows or gradients, rounded rectangles, triangles,
// polygons, lines, pen strokes), rebuilt element by element. Writes svg_import_paths.svg and
// svg_import_shapes.svg into the current folder for the peer, timed natively on the same files:
//   scripts/wine-exec.sh build/x64/bench/svg_import_bench.exe           (writes the files, times ours)
//   time rsvg-convert -w 16 -h 16 -o out.png svg_import_paths.svg       --paths-peer-ms=T
//   time rsvg-convert -w 16 -h 16 -o out.png svg_import_shapes.svg      --shapes-peer-ms=T
// (bench/svg-import-bench.sh does all three.) Each line prints our median time, the elements made, the
// peer's time and peer / ours (above 1: we are faster).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>

#include "BenchHarness.h"
#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgReader.h"
#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/paths/PathPoint.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/freehand/PenStroke.h"
#include "foundation/threads/LNullTaskContext.h"
#include "targets/svg/SvgExportTarget.h"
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

// 10,000 elements of the kinds the export writes most, on one layer of 1920 x 1080, with a fixed
// generator.
void AddShapes(Layer& layer)
{
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const auto between = [&](float low, float high) { return low + (high - low) * (next() % 10000) / 10000.0f; };
    for (int i = 0; i < 10000; ++i) {
        const float x = between(0, 1800), y = between(0, 1000), w = between(8, 120), h = between(8, 80);
        const PaintValue fill = PaintValue::FromRgba(next() & 255, next() & 255, next() & 255, 255);
        const PaintValue stroke = PaintValue::FromRgba(next() & 255, next() & 255, next() & 255, 255);
        Element* element = nullptr;
        switch (i % 7) {
        case 0:
        case 1: {
            RectangleProperties record;
            record.SetBounds(x, y, x + w, y + h);
            record.SetFillPaint(&fill);
            record.stroke = stroke;
            record.strokeWidth = 2;
            record.cornerRadius = i % 7 == 1 ? 6.0f : 0.0f;
            if (i % 49 == 0) {
                ShadowStyle shadow;
                record.ShadowHolder::Set(&shadow);
            }
            element = new RectangleElement(record);
            break;
        }
        case 2: {
            // Gradient rectangles where ellipses once were (their export overflowed the stack under Wine),
            // kept so that figures stay comparable.
            RectangleProperties record;
            record.SetBounds(x, y, x + w, y + h);
            GradientStyle gradient;
            gradient.Init({0, 0}, {1, 1}, fill.GetColour(), stroke.GetColour());
            const PaintValue graded = PaintValue::FromGradient(gradient);
            record.SetFillPaint(&graded);
            element = new RectangleElement(record);
            break;
        }
        case 3: {
            TriangleProperties record;
            record.SetBounds(x, y, x + w, y + h);
            record.corner = i % 4;
            record.SetFillPaint(&fill);
            element = new TriangleElement(record);
            break;
        }
        case 4: {
            PolygonProperties record;
            record.SetBounds(x, y, x + w, y + h);
            record.SetSideCount(3 + i % 6);
            record.stroke = stroke;
            element = new PolygonElement(record);
            break;
        }
        case 5: {
            LineProperties record;
            record.SetPoints({x, y}, {x + w, y + h});
            record.stroke = stroke;
            record.strokeWidth = 3;
            element = new LineElement(record);
            break;
        }
        default: {
            PenProperties record;
            record.smoothing = 0;
            EditablePath path(1920, 1080);
            for (int k = 0; k < 4; ++k) {
                const LPointF p{x + k * w / 3, y + (k % 2) * h};
                path.AddPoint(PathPoint::NewWithHandles(p, {p.x - 5, p.y}, {p.x + 5, p.y}), false, false);
            }
            record.SetInputPath(path);
            record.smoothed = new EditablePath(path);
            record.width = 1;
            record.stroke = stroke;
            element = new PenStroke(record);
            break;
        }
        }
        layer.AppendElement(element);
    }
}

// The exported project as the SVG save writes it (images embedded, erase strokes as masks).
bool WriteShapesDocument(const wchar_t* name)
{
    Project project(L"Shapes", 1920, 1080, 72, 0xFFFFFFFFu, false);
    auto* layer = new Layer(L"Shapes");
    AddShapes(*layer);
    project.AppendLayer(layer);
    SvgExportTarget target(project.width, project.height);
    int status = 0;
    target.DrawBackground(&status, project.background);
    LNullTaskContext task;
    if (project.Render(&status, &task, &target, nullptr, false, true) != 0) {
        std::printf("drawing the project failed: %d\n", status);
        return false;
    }
    return target.WriteFile(name);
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

    if (!WriteShapesDocument(L"svg_import_shapes.svg")) {
        std::printf("cannot write the exported project\n");
        return 1;
    }
    const double ownMs = bench::MedianMs(3, [&] {
        Project project(L"Untitled");
        SvgImportRequest request;
        request.path.Assign(L"svg_import_shapes.svg");
        request.project = &project;
        ImportSvgFile(request, &result, nullptr);
        elements = 0;
        for (const Element* element = project.layers ? project.layers->elements : nullptr; element;
             element = element->next)
            ++elements;
    });
    std::printf("own      result %d  elements %6zu  ours %9.1f ms", result, elements, ownMs);
    bench::EndLineWithPeer("rsvg-convert", bench::Option(argc, argv, "--shapes-peer-ms"), ownMs);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
