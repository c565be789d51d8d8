// The documents that pdf-export-interop.sh reads with qpdf, pdftotext, pdffonts, pdftoppm and fontTools: a
// scene of shapes, a drop shadow, a gradient, a picture, an opacity group and text in two faces (with a Greek word) drawn
// through the PDF export target and, for comparison, through the raster target into a PNG; and a second
// document with a shadow, a bevel, a glow group and an erase clip. Without QUORVEL_PDF_EXPORT_INTEROP_OUT the test is
// skipped.
#include "targets/pdf/PdfExportTarget.h"

#include "document/strokes/EraseStroke.h"
#include "targets/raster/RasterTarget.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const bool kGdiplusPdfExportInterop = RegisterGdiplusSession();
const bool kCodecsPdfExportInterop = RegisterImageCodecsSession();

// GDI+ and poppler place the text lines about a pixel apart, so the page leaves room around the scene
// for the average to measure the drawing rather than the share of the page the text covers.
constexpr int kSceneWidth = 400;
constexpr int kSceneHeight = 260;

void DrawInteropScene(DrawTarget& target)
{
    int status = 0;
    target.DrawBackground(&status, 0xFFFFFFFF);
    PaintValue red = PaintValue::FromRgba(220, 30, 30, 255);
    PaintValue blue = PaintValue::FromRgba(30, 30, 200, 255);
    GradientStyle ramp;
    ramp.Init(LPointF{0, 0}, LPointF{1, 0}, LColor{0x00FF00, 255}, LColor{0xFF0000, 255});
    PaintValue gradient = PaintValue::FromGradient(ramp);

    RectRecord rect;
    rect.Init();
    rect.strokeWidth = 4;
    rect.stroke = blue;
    rect.fill = &red;
    rect.bounds = LRectF{10, 10, 110, 70};
    ShadowStyle shadow;
    rect.shadow = &shadow;
    target.CastRectShadow(&status, nullptr, &rect);
    rect.shadow = nullptr;
    target.FillRect(&status, nullptr, &rect);
    rect.fill = &gradient;
    rect.strokeWidth = 0;
    rect.bounds = LRectF{130, 10, 290, 70};
    target.FillRect(&status, nullptr, &rect);

    FillRecord ellipse;
    ellipse.Init();
    ellipse.strokeWidth = 3;
    ellipse.stroke = red;
    ellipse.fill = &blue;
    ellipse.bounds = LRectF{10, 90, 90, 150};
    target.FillEllipse(&status, nullptr, &ellipse);

    LImage picture;
    picture.Create(0, 40, 40);
    picture.Fill(0xFF20A0E0);
    target.DrawImage(&status, nullptr, &picture, 110, 90, 40, 40);

    DrawTarget* group = target.BeginOpacityGroup(128);
    RectRecord faded;
    faded.Init();
    faded.strokeWidth = 0;
    faded.fill = &red;
    faded.bounds = LRectF{160, 90, 220, 150};
    group->FillRect(&status, nullptr, &faded);
    target.EndOpacityGroup();

    FillRecord text;
    text.Init();
    text.stroke = PaintValue::FromRgba(0, 0, 0, 255);
    text.bounds = LRectF{10, 155, 290, 180};
    target.DrawText(&status, nullptr, L"Hello Liberation", 16, false, false, false, L"Liberation Sans", 0, &text);
    text.bounds = LRectF{10, 178, 290, 200};
    target.DrawText(&status, nullptr, L"DejaVu \x03BA\x03CC\x03C3\x03BC\x03BF\x03C2", 16, false, false, false,
                    L"DejaVu Sans", 0, &text);
}

void DrawEffectsScene(PdfExportTarget& target)
{
    int status = 0;
    target.DrawBackground(&status, 0xFFFFFFFF);
    PaintValue green = PaintValue::FromRgba(30, 160, 30, 255);
    LPointF box[] = {{40, 40}, {160, 40}, {160, 120}, {40, 120}};
    LRectF bounds{40, 40, 160, 120};
    ShadowStyle shadow;
    target.CastPolygonShadow(&status, nullptr, box, 4, &bounds, 2, true, &shadow);
    FillRecord record;
    record.Init();
    record.fill = &green;
    record.strokeWidth = 2;
    target.FillPolygon(&status, nullptr, &record, box, 4);
    float bevel = 4;
    target.BevelFilledPolygon(&status, nullptr, record.strokeWidth, &record.stroke, &green, box, 4, &bounds, &bevel);

    GlowStyle glow;
    DrawTarget* glowing = target.BeginOuterGlow(glow);
    RectRecord rect;
    rect.Init();
    rect.fill = &green;
    rect.strokeWidth = 0;
    rect.bounds = LRectF{200, 40, 260, 100};
    glowing->FillRect(&status, nullptr, &rect);
    target.EndOuterGlow(&status, nullptr);

    EraseStroke erase;
    erase.area = 1;
    erase.outline.AddRectangle(200, 120, 30, 60);
    erase.transform.SetIdentity();
    target.BeginEraseClip(&erase);
    rect.bounds = LRectF{190, 110, 280, 190};
    target.FillRect(&status, nullptr, &rect);
    target.EndEraseClip(&erase);
}

} // namespace

TEST(PdfExportInterop, WritesTheInteropDocuments)
{
    const char* out = std::getenv("QUORVEL_PDF_EXPORT_INTEROP_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "QUORVEL_PDF_EXPORT_INTEROP_OUT names no folder";
    const std::wstring folder(out, out + std::strlen(out));
    {
        PdfExportTarget target(kSceneWidth, kSceneHeight, 72);
        DrawInteropScene(target);
        EXPECT_TRUE(target.WriteFile((folder + L"\\scene.pdf").c_str()));
    }
    {
        RasterTarget raster(kSceneWidth, kSceneHeight);
        DrawInteropScene(raster);
        EXPECT_TRUE(raster.WriteFile((folder + L"\\scene.png").c_str()));
    }
    {
        PdfExportTarget target(300, 200, 72);
        DrawEffectsScene(target);
        EXPECT_TRUE(target.WriteFile((folder + L"\\effects.pdf").c_str()));
    }
}
