// Writing a one-page PDF of 10,000 paths (opaque fills, outlines, translucent fills, linear gradients;
// ellipses and pentagons) and 100 pictures of 64 x 64 with alpha, 1920 x 1080 at 72 dpi, through
// PdfWriter. Writes the same drawing as pdf_bench_shapes.txt into the current folder, from which
// bench/pdf_writer_peer.py has python3-cairo draw it to a PDFSurface natively and prints the option for a
// second run:
//   scripts/wine-exec.sh build/x64/bench/pdf_writer_bench.exe           (writes the list, times ours)
//   bench/pdf_writer_peer.py pdf_bench_shapes.txt
//   scripts/wine-exec.sh build/x64/bench/pdf_writer_bench.exe --cairo-peer-ms=T
// Ours ("writer") is the writer's construction, every drawing call and Finish, over paths built
// beforehand; "paths and writer" also builds the GDI+ paths inside the timing, as cairo builds its paths
// inside its drawing. Cairo's is the surface, the drawing and finish (cairo compresses its streams; the
// writer compresses nothing). The ratio is cairo / ours: above 1, the writer is faster.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/pdf/PdfWriter.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPaths = 10000;
constexpr int kPictures = 100;
constexpr int kPictureSize = 64;

enum Mode { Fill, Stroke, Translucent, Gradient };

struct Shape {
    bool ellipse;
    float x, y, w, h;
    Mode mode;
    LColor first, second;
    float width;
};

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

std::vector<Shape> MakeShapes()
{
    Random random;
    std::vector<Shape> shapes;
    for (int i = 0; i < kPaths; ++i) {
        Shape s{};
        s.ellipse = random.Next() % 2 == 0;
        s.w = random.Between(8, 160);
        s.h = random.Between(8, 120);
        s.x = random.Between(0, kWidth - s.w);
        s.y = random.Between(0, kHeight - s.h);
        const uint32_t pick = random.Next() % 20;
        s.mode = pick < 8 ? Fill : pick < 14 ? Stroke : pick < 17 ? Translucent : Gradient;
        s.first = LColor{random.Next() & 0xFFFFFF, static_cast<uint8_t>(s.mode == Translucent ? 128 : 255)};
        s.second = LColor{random.Next() & 0xFFFFFF, 255};
        s.width = random.Between(1, 6);
        shapes.push_back(s);
    }
    return shapes;
}

// Pentagon corners in the box, as the peer script draws them.
void Pentagon(const Shape& s, LPointF* points)
{
    points[0] = {s.x + s.w * 0.5f, s.y};
    points[1] = {s.x + s.w, s.y + s.h * 0.38f};
    points[2] = {s.x + s.w * 0.81f, s.y + s.h};
    points[3] = {s.x + s.w * 0.19f, s.y + s.h};
    points[4] = {s.x, s.y + s.h * 0.38f};
}

void BuildPath(const Shape& s, LGdipPath& path)
{
    if (s.ellipse) {
        path.AddEllipse(s.x + s.w / 2, s.y + s.h / 2, s.w / 2, s.h / 2);
    } else {
        LPointF points[5];
        Pentagon(s, points);
        path.AddLines(points, 5);
        path.CloseFigure();
    }
}

uint32_t Hex(LColor c)
{
    const uint32_t r = c.colour & 0xFF, g = (c.colour >> 8) & 0xFF, b = (c.colour >> 16) & 0xFF;
    return r << 24 | g << 16 | b << 8 | c.alpha;
}

// Picture (x, y): red x * 4, green y * 4, blue 128, alpha (x + y) * 2, as the peer script makes it.
void MakePicture(LImage& picture)
{
    picture.Create(kPixelFormatBGRA32, kPictureSize, kPictureSize);
    for (int y = 0; y < kPictureSize; ++y)
        for (int x = 0; x < kPictureSize; ++x) {
            uint8_t* p = picture.GetPixels() + static_cast<size_t>(y) * picture.rowStride0 + x * 4;
            p[0] = 128;
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = static_cast<uint8_t>(x * 4);
            p[3] = static_cast<uint8_t>((x + y) * 2);
        }
}

void WriteList(const std::vector<Shape>& shapes)
{
    FILE* list = std::fopen("pdf_bench_shapes.txt", "w");
    if (!list)
        return;
    for (const Shape& s : shapes) {
        static const char* const kModes[] = {"fill", "stroke", "fill", "gradient"};
        std::fprintf(list, "%s %.3f %.3f %.3f %.3f %s %08x %08x %.3f\n", s.ellipse ? "ellipse" : "pentagon", s.x, s.y,
                     s.w, s.h, kModes[s.mode], Hex(s.first), Hex(s.second), s.width);
    }
    for (int i = 0; i < kPictures; ++i)
        std::fprintf(list, "image %d %d\n", (i * 97) % (kWidth - kPictureSize), (i * 53) % (kHeight - kPictureSize));
    std::fclose(list);
}

void Draw(PdfWriter& writer, const std::vector<Shape>& shapes, const std::vector<LGdipPath>* built, LImage& picture)
{
    LPaint paint;
    LGdipPath local;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        const LGdipPath* path = built ? &(*built)[i] : nullptr;
        if (!path) {
            local.Reset();
            BuildPath(s, local);
            path = &local;
        }
        switch (s.mode) {
        case Fill:
        case Translucent:
            writer.FillPath(paint.InitSolid(s.first), *path);
            break;
        case Stroke:
            writer.StrokePath(paint.InitSolid(s.first), *path, s.width);
            break;
        case Gradient:
            paint.InitEmpty();
            paint.kind = LPaint::KindLinear;
            paint.SetStopCount(2);
            paint.stopPositions.items[0] = 0;
            paint.stopPositions.items[1] = 1;
            paint.SetStopColor(0, s.first);
            paint.SetStopColor(1, s.second);
            paint.geometry[0] = s.x;
            paint.geometry[1] = s.y;
            paint.geometry[2] = s.x + s.w;
            paint.geometry[3] = s.y;
            writer.FillPath(paint, *path);
            break;
        }
    }
    for (int i = 0; i < kPictures; ++i)
        writer.DrawImage(picture, static_cast<float>((i * 97) % (kWidth - kPictureSize)),
                         static_cast<float>((i * 53) % (kHeight - kPictureSize)), static_cast<float>(kPictureSize),
                         static_cast<float>(kPictureSize));
}

void WriteOnce(const wchar_t* path, const std::vector<Shape>& shapes, const std::vector<LGdipPath>* built,
               LImage& picture, bool& ok)
{
    PdfWriter writer(path, 72u);
    writer.SetPageSize(kWidth, kHeight);
    writer.BeginPage();
    Draw(writer, shapes, built, picture);
    writer.EndPage();
    ok = writer.Finish();
}

} // namespace

int main(int argc, char** argv)
{
    double cairoMs = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--cairo-peer-ms=", 16) == 0)
            cairoMs = std::atof(argv[i] + 16);

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    {
        const std::vector<Shape> shapes = MakeShapes();
        WriteList(shapes);
        std::vector<LGdipPath> built(shapes.size());
        for (size_t i = 0; i < shapes.size(); ++i)
            BuildPath(shapes[i], built[i]);
        LImage picture;
        MakePicture(picture);

        const wchar_t* path = L"pdf_bench_ours.pdf";
        bool ok = true;
        const double writerMs = bench::BestMs(5, [&] { WriteOnce(path, shapes, &built, picture, ok); });
        const double allMs = bench::BestMs(5, [&] { WriteOnce(path, shapes, nullptr, picture, ok); });
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExW(path, GetFileExInfoStandard, &data);
        std::printf("pdf_writer_bench: %d paths and %d pictures of %d x %d, one %d x %d page%s\n", kPaths, kPictures,
                    kPictureSize, kPictureSize, kWidth, kHeight, ok ? "" : " (FINISH FAILED)");
        std::printf("%-40s %10.3f ms  (%.1f MB written)\n", "writer (paths built beforehand)", writerMs,
                    data.nFileSizeLow / 1e6);
        std::printf("%-40s %10.3f ms\n", "paths and writer", allMs);
        if (cairoMs > 0) {
            std::printf("%-40s %10.3f ms\n", "cairo PDFSurface (peer)", cairoMs);
            std::printf("ratio cairo / writer: %.2f; cairo / paths and writer: %.2f\n", cairoMs / writerMs,
                        cairoMs / allMs);
        } else {
            std::printf("peer: run bench/pdf_writer_peer.py pdf_bench_shapes.txt, then again with --cairo-peer-ms=T\n");
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
