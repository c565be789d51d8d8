// The documents that pdf-interop.sh checks with qpdf and draws with pdftoppm: one scene of fills,
// strokes, clips, gradients, patterns and pictures written at 72 and at 150 dpi (200 x 200 pixels
// either way, so the script probes both renderings at the same pixels). Without
// QUORVEL_PDF_INTEROP_OUT the test is skipped.
#include "targets/pdf/PdfWriter.h"

#include "graphics/LGdipPath.h"
#include "graphics/LPenStyle.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/pdf/tests/JpegFixtures.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const bool kGdiplusPdfWriterInterop = RegisterGdiplusSession();

constexpr uint32_t kRedPdfWriterInterop = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBluePdfWriterInterop = 0xFF0000;

LGdipPath Rect(float x, float y, float w, float h)
{
    LGdipPath path;
    path.AddRectangle(x, y, w, h);
    return path;
}

void Gradient(LPaint& paint, int kind, LColor first, LColor last, float a, float b, float c, float d, bool mirror)
{
    paint.InitEmpty();
    paint.kind = kind;
    paint.mirror = mirror ? 1 : 0;
    paint.SetStopCount(2);
    paint.stopPositions.items[0] = 0.0f;
    paint.stopPositions.items[1] = 1.0f;
    paint.SetStopColor(0, first);
    paint.SetStopColor(1, last);
    paint.geometry[0] = a;
    paint.geometry[1] = b;
    paint.geometry[2] = c;
    paint.geometry[3] = d;
}

// The probes of pdf-interop.sh name these places; keep both in step.
void DrawScene(PdfWriter& writer)
{
    LPaint solid;
    // Row 1: opaque and half-transparent red, a green outline, a yellow fill clipped to a circle.
    writer.FillPath(solid.InitSolid(LColor{kRedPdfWriterInterop, 255}), Rect(10, 10, 40, 40));
    writer.FillPath(solid.InitSolid(LColor{kRedPdfWriterInterop, 128}), Rect(60, 10, 40, 40));
    writer.StrokePath(solid.InitSolid(LColor{kGreen, 255}), Rect(110, 10, 40, 40), 6.0f);
    LGdipPath circle;
    circle.AddCircle(175, 30, 15);
    writer.PushState();
    writer.ClipPath(circle);
    writer.FillPath(solid.InitSolid(LColor{0x00FFFF, 255}), Rect(155, 10, 40, 40));
    writer.PopState();

    // Row 2: a red-to-blue gradient across its box, and a mirrored one of half the box's width drawn in
    // a shifted frame (stretched to blue, red, blue, red).
    LPaint gradient;
    Gradient(gradient, LPaint::KindLinear, LColor{kRedPdfWriterInterop, 255}, LColor{kBluePdfWriterInterop, 255}, 10, 0,
             110, 0, true);
    writer.FillPath(gradient, Rect(10, 60, 100, 30));
    LMatrix4 shift;
    shift.SetIdentity();
    shift.m[12] = 110;
    writer.PushState();
    writer.ConcatMatrix(shift);
    Gradient(gradient, LPaint::KindLinear, LColor{kRedPdfWriterInterop, 255}, LColor{kBluePdfWriterInterop, 255}, 25, 0,
             55, 0, true);
    writer.FillPath(gradient, Rect(10, 60, 60, 30));
    writer.PopState();

    // Row 3: tiles of an 8 x 8 picture (red left half, blue right half), red fading out, a radial
    // gradient red at the centre and blue on and beyond its ellipse.
    LImage tile;
    tile.Create(kPixelFormatBGR24, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = tile.GetPixels() + static_cast<size_t>(y) * tile.rowStride0 + x * 3;
            p[0] = x < 4 ? 0 : 255;
            p[1] = 0;
            p[2] = x < 4 ? 255 : 0;
        }
    LPaint pattern;
    pattern.InitImage(tile);
    writer.FillPath(pattern, Rect(10, 100, 32, 16));
    Gradient(gradient, LPaint::KindLinear, LColor{kRedPdfWriterInterop, 255}, LColor{kRedPdfWriterInterop, 0}, 60, 0,
             120, 0, true);
    writer.FillPath(gradient, Rect(60, 100, 60, 30));
    Gradient(gradient, LPaint::KindRadial, LColor{kBluePdfWriterInterop, 255}, LColor{kRedPdfWriterInterop, 255}, 160,
             115, 30, 15, true);
    writer.FillPath(gradient, Rect(130, 100, 60, 30));

    // Row 4: a picture whose bottom half is transparent, JPEG bytes in RGB, CMYK and gray, a picture
    // encoded as JPEG, a dashed line.
    LImage halves;
    halves.Create(kPixelFormatBGRA32, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = halves.GetPixels() + static_cast<size_t>(y) * halves.rowStride0 + x * 4;
            p[0] = 0;
            p[1] = 255;
            p[2] = 0;
            p[3] = y < 2 ? 255 : 0;
        }
    writer.DrawImage(halves, 10, 150, 40, 40);
    writer.DrawJpegData(jpegfixtures::kRedBlue, sizeof(jpegfixtures::kRedBlue), 60, 150, 32, 16);
    writer.DrawJpegData(jpegfixtures::kRedBlueCmyk, sizeof(jpegfixtures::kRedBlueCmyk), 100, 150, 32, 16);
    writer.DrawJpegData(jpegfixtures::kGray, sizeof(jpegfixtures::kGray), 140, 150, 16, 16);
    LImage redBlue;
    redBlue.Create(kPixelFormatBGR24, 16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = redBlue.GetPixels() + static_cast<size_t>(y) * redBlue.rowStride0 + x * 3;
            p[0] = x < 8 ? 0 : 255;
            p[1] = 0;
            p[2] = x < 8 ? 255 : 0;
        }
    EXPECT_EQ(0, writer.DrawImageAsJpeg(redBlue, 160.0f, 170.0f, 32.0f, 16.0f, 95));
    LPenStyle dashes;
    dashes.InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinRound, 10, LPenStyle::DashDashDot);
    dashes.dashCap = LPenStyle::DashCapRound;
    LGdipPath line;
    line.AddLine(10, 195, 190, 195);
    writer.StrokePathStyled(solid.InitSolid(LColor{0, 255}), line, 2.0f, &dashes);
}

TEST(PdfWriterInterop, WritesTheProbedDocuments)
{
    const char* out = std::getenv("QUORVEL_PDF_INTEROP_OUT");
    if (!out)
        GTEST_SKIP() << "QUORVEL_PDF_INTEROP_OUT names no folder";
    for (unsigned dpi : {72u, 150u}) {
        const std::string name = std::string(out) + "\\scene" + std::to_string(dpi) + ".pdf";
        const std::wstring path(name.begin(), name.end());
        PdfWriter writer(path.c_str(), dpi);
        writer.SetPageSize(200, 200);
        writer.BeginPage();
        DrawScene(writer);
        writer.EndPage();
        // A second, blank page.
        writer.BeginPage();
        writer.EndPage();
        EXPECT_TRUE(writer.Finish()) << name;
    }
}

} // namespace
