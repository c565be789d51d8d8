#include "targets/pdf/PdfWriter.h"

#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/pdf/PdfGradientRamp.h"
#include "targets/pdf/tests/PdfTestSupport.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const bool kGdiplusPdfWriterGradient = RegisterGdiplusSession();

constexpr uint32_t kRedPdfWriterGradient = 0x0000FF;
constexpr uint32_t kBluePdfWriterGradient = 0xFF0000;

LGdipPath SquarePdfWriterGradient()
{
    LGdipPath path;
    path.AddRectangle(10, 20, 30, 40); // 10..40 x 20..60
    return path;
}

void MakeGradient(LPaint& paint, int kind, const std::vector<std::pair<float, LColor>>& stops, float a, float b,
                  float c, float d)
{
    paint.InitEmpty();
    paint.kind = kind;
    paint.SetStopCount(static_cast<uint32_t>(stops.size()));
    for (uint32_t i = 0; i < stops.size(); ++i) {
        paint.stopPositions.items[i] = stops[i].first;
        paint.SetStopColor(i, stops[i].second);
    }
    paint.geometry[0] = a;
    paint.geometry[1] = b;
    paint.geometry[2] = c;
    paint.geometry[3] = d;
}

TEST(PdfWriterGradients, TwoStopsWriteFunctionStitchingShadingAndPatternInOrder)
{
    // The axis spans the square's width, so the gradient is not stretched.
    LPaint paint;
    MakeGradient(paint, LPaint::KindLinear,
                 {{0.0f, LColor{kRedPdfWriterGradient, 255}}, {1.0f, LColor{kBluePdfWriterGradient, 255}}}, 10, 0, 40,
                 0);
    const PdfFile file = WritePage([&](PdfWriter& writer) { writer.FillPath(paint, SquarePdfWriterGradient()); });
    ASSERT_TRUE(file.xrefValid);
    // Flip stream 1, then the gradient's four objects, then the fill's content stream.
    ASSERT_GE(file.order.size(), 6u);
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5, 6}), std::vector<int>(file.order.begin(), file.order.begin() + 6));
    EXPECT_EQ("<</FunctionType 2 /Domain [0 1] /C0 [1.000000 0.000000 0.000000] /C1 [0.000000 0.000000 1.000000] /N "
              "1>>",
              file.objects.at(2));
    EXPECT_EQ("<</FunctionType 3 /Domain [0 1] /Functions [2 0 R ] /Bounds[] /Encode [0 1 ]>>", file.objects.at(3));
    EXPECT_EQ("<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [10.000000 0.000000 40.000000 0.000000] /Function 3 0 "
              "R /Extend [true true]>>",
              file.objects.at(4));
    EXPECT_EQ("<</Type /Pattern /Matrix [1.000000 0.000000 0.000000 -1.000000 0.000000 100.000000] /PatternType 2 "
              "/Shading 4 0 R>>",
              file.objects.at(5));
    EXPECT_EQ(0u, file.StreamData(6).find("q /Pattern cs /P5 scn  \r\n10.000000 20.000000 m "));
    EXPECT_TRUE(file.Has("/Pattern << /P5 5 0 R >> "));
}

TEST(PdfWriterGradients, TranslucentStopsAddASoftMask)
{
    LPaint paint;
    MakeGradient(paint, LPaint::KindLinear,
                 {{0.0f, LColor{kRedPdfWriterGradient, 255}},
                  {0.5f, LColor{0x00FF00, 128}},
                  {1.0f, LColor{kBluePdfWriterGradient, 255}}},
                 10, 0, 40, 0);
    const PdfFile file =
            WritePage([&](PdfWriter& writer) { writer.StrokePath(paint, SquarePdfWriterGradient(), 1.0f); });
    ASSERT_TRUE(file.xrefValid);
    // Two colour functions (2, 3), two alpha functions (4, 5), stitching 6, shading 7, pattern 8, alpha
    // stitching 9, gray shading 10, form 11, state 12, content 13.
    EXPECT_EQ("<</FunctionType 2 /Domain [0 1] /C0 [1.000000] /C1 [0.501961] /N 1>>", file.objects.at(4));
    EXPECT_EQ("<</FunctionType 2 /Domain [0 1] /C0 [0.501961] /C1 [1.000000] /N 1>>", file.objects.at(5));
    EXPECT_EQ("<</FunctionType 3 /Domain [0 1] /Functions [2 0 R 3 0 R ] /Bounds[0.500000 ] /Encode [0 1 0 1 ]>>",
              file.objects.at(6));
    EXPECT_EQ("<</FunctionType 3 /Domain [0 1] /Functions [4 0 R 5 0 R ] /Bounds[0.500000 ] /Encode [0 1 0 1 ]>>",
              file.objects.at(9));
    EXPECT_EQ(0u, file.objects.at(10).find("<</ShadingType 2 /ColorSpace /DeviceGray /Coords [10.000000"));
    EXPECT_EQ("<</Type /XObject /Subtype /Form /FormType 1 /Length 9 /BBox [0.000000 0.000000 200.000000 100.000000] "
              "/Resources <</Shading <</S10 10 0 R>> >> /Group <</S /Transparency /CS /DeviceGray>> >>\r\nstream\r\n"
              "/S10 sh\r\n\r\nendstream",
              file.objects.at(11));
    EXPECT_EQ("<</Type /ExtGState /ca 1 /CA 1 /BM /Normal /AIS false /SMask <</S /Luminosity /G 11 0 R /BC [1]>> >>",
              file.objects.at(12));
    EXPECT_NE(std::string::npos, file.StreamData(13).find("q /Pattern CS /P8 SCN /M12 gs \r\n"));
    EXPECT_TRUE(file.Has("/ExtGState << /M12 12 0 R  >> /Pattern << /P8 8 0 R >> "));
}

TEST(PdfWriterGradients, PatternsFollowTheCurrentMatrixAndTheResolution)
{
    LPaint paint;
    MakeGradient(paint, LPaint::KindLinear,
                 {{0.0f, LColor{kRedPdfWriterGradient, 255}}, {1.0f, LColor{kBluePdfWriterGradient, 100}}}, 10, 0, 40,
                 0);
    LMatrix4 shift;
    shift.SetIdentity();
    shift.m[12] = 10;
    shift.m[13] = 5;
    const PdfFile file = WritePage(
            [&](PdfWriter& writer) {
                writer.PushState();
                writer.ConcatMatrix(shift);
                writer.FillPath(paint, SquarePdfWriterGradient());
                writer.PopState();
            },
            150);
    ASSERT_TRUE(file.xrefValid);
    // Object space through the shift, the flip at height 100 and the scale of 72 / 150.
    EXPECT_EQ(1, file.Count("/Matrix [0.480000 0.000000 0.000000 -0.480000 4.800000 45.600000] /PatternType 2"));
    // The mask's box is the page seen from the shifted space.
    EXPECT_EQ(1, file.Count("/BBox [-10.000000 -5.000000 190.000000 95.000000]"));
}

TEST(PdfWriterGradients, RadialGradientsStretchACircleIntoTheEllipse)
{
    LPaint paint;
    MakeGradient(paint, LPaint::KindRadial,
                 {{0.0f, LColor{kRedPdfWriterGradient, 255}}, {1.0f, LColor{kBluePdfWriterGradient, 0}}}, 50, 40, 20,
                 10);
    LPaint flat;
    MakeGradient(flat, LPaint::KindRadial,
                 {{0.0f, LColor{kRedPdfWriterGradient, 255}}, {1.0f, LColor{kBluePdfWriterGradient, 255}}}, 50, 40, 0,
                 10);
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.FillPath(paint, SquarePdfWriterGradient());
        writer.FillPath(flat, SquarePdfWriterGradient());
    });
    ASSERT_TRUE(file.xrefValid);
    EXPECT_EQ(1, file.Count("<</ShadingType 3 /ColorSpace /DeviceRGB /Coords [50.000000 80.000000 20.000000 "
                            "50.000000 80.000000 0] /Function"));
    EXPECT_EQ(1, file.Count("<</ShadingType 3 /ColorSpace /DeviceGray /Coords [50.000000 80.000000 20.000000"));
    EXPECT_EQ(1, file.Count("/Matrix [1.000000 0.000000 0.000000 -0.500000 0.000000 100.000000] /PatternType 2"));
    EXPECT_EQ(1, file.Count("stream\r\n1 0 0 0.500000 0 0 cm\r\n/S"));
    // An ellipse without width paints the colour of its outer stop.
    EXPECT_NE(std::string::npos, file.PageContent().find("q 1.000000 0.000000 0.000000 rg\r\n"));
    EXPECT_EQ(1, file.Count("/ShadingType 3 /ColorSpace /DeviceRGB"));
}

TEST(PdfWriterGradients, AnAxisWithoutLengthPaintsTheLastStop)
{
    LPaint paint;
    MakeGradient(paint, LPaint::KindLinear,
                 {{0.0f, LColor{kRedPdfWriterGradient, 255}}, {1.0f, LColor{kBluePdfWriterGradient, 255}}}, 20, 30, 20,
                 30);
    const PdfFile file = WritePage([&](PdfWriter& writer) { writer.FillPath(paint, SquarePdfWriterGradient()); });
    EXPECT_FALSE(file.Has("/Pattern"));
    EXPECT_NE(std::string::npos, file.PageContent().find("q 0.000000 0.000000 1.000000 rg\r\n10.000000 20.000000 m"));
}

TEST(PdfWriterGradients, ImagePaintsBecomeTilingPatternsAtTheBox)
{
    LImage picture;
    picture.Create(kPixelFormatBGR24, 4, 3);
    ASSERT_TRUE(picture.IsValid());
    picture.Fill(0xFF336699u);
    LPaint paint;
    paint.InitImage(picture);
    const PdfFile file = WritePage([&](PdfWriter& writer) {
        writer.FillPath(paint, SquarePdfWriterGradient());
        writer.StrokePath(paint, SquarePdfWriterGradient(), 2.0f);
    });
    ASSERT_TRUE(file.xrefValid);
    const std::vector<int> patterns = file.Find("/PatternType 1 /PaintType 1 /TilingType 2 /BBox [0 0 4 3] /XStep 4 "
                                                "/YStep 3 /Resources<</XObject<</IMG_000001 ");
    ASSERT_EQ(1u, patterns.size());
    const std::string& fill = file.objects.at(patterns[0]);
    EXPECT_NE(std::string::npos,
              fill.find("/Matrix [1.000000 0.000000 0.000000 -1.000000 10.000000 80.000000] "
                        "/Length 34>>\r\nstream\r\nq 4 0 0 -3 0 3 cm /IMG_000001 Do Q\r\nendstream"));
    // A stroke has no box: the tiles start at the page's corner.
    EXPECT_EQ(1, file.Count("/Matrix [1.000000 0.000000 0.000000 -1.000000 0.000000 100.000000] /Length 34>>"));
    const std::string drawn = file.PageContent();
    EXPECT_NE(std::string::npos, drawn.find("q /Pattern cs /P" + std::to_string(patterns[0]) + " scn\r\n"));
    EXPECT_NE(std::string::npos, drawn.find("q /Pattern CS /P"));
    EXPECT_TRUE(file.Has("/ProcSet [/PDF /ImageC ] /XObject << /IMG_000001 "));

    // A paint without a picture draws nothing.
    LImage none;
    LPaint empty;
    empty.InitImage(none);
    const PdfFile nothing = WritePage([&](PdfWriter& writer) { writer.FillPath(empty, SquarePdfWriterGradient()); });
    EXPECT_FALSE(nothing.Has("/Pattern"));
    EXPECT_FALSE(nothing.Has(" f Q"));
}

TEST(PdfWriterGradients, AThinEllipseGetsItsBoxWithoutFlattening)
{
    // Wine's GDI+ flattening overflowed the stack on this ellipse when the box was its flattened bounds.
    LGdipPath ellipse;
    ellipse.AddEllipse(1200.367f + 61.7905f, 988.616f + 4.745f, 61.7905f, 4.745f);
    LPaint paint;
    MakeGradient(paint, LPaint::KindLinear,
                 {{0.0f, LColor{kRedPdfWriterGradient, 255}}, {1.0f, LColor{kBluePdfWriterGradient, 255}}}, 1200.367f,
                 988.616f, 1323.948f, 988.616f);
    const PdfFile file = WritePage([&](PdfWriter& writer) { writer.FillPath(paint, ellipse); }, 72, 1920, 1080);
    ASSERT_TRUE(file.xrefValid);
    // The box is the hull of the ellipse's points: its width is the axis, so nothing is repeated.
    EXPECT_EQ(1, file.Count("/Coords [1200.366943 988.616028 1323.947998 988.616028]"));
}

struct Stop {
    float position;
    uint32_t colour;
};

void FillRamp(GradientRamp& ramp, const std::vector<Stop>& stops)
{
    for (const Stop& stop : stops)
        ramp.Add(stop.position, LColor{stop.colour, 255});
}

TEST(PdfWriterGradients, StretchingOverABox)
{
    constexpr uint32_t a = 0xAAAAAA;
    constexpr uint32_t b = 0xBBBBBB;
    constexpr uint32_t c = 0xCCCCCC;
    struct Case {
        const char* name;
        LRectF box;
        double axis[4];
        bool mirror;
        std::vector<Stop> in;
        bool stretched;
        double newAxis[4];
        std::vector<Stop> out;
    } cases[] = {
            {"axis covers the box",
             {10, 0, 40, 10},
             {10, 5, 40, 5},
             true,
             {{0, a}, {1, b}},
             true,
             {10, 5, 40, 5},
             {{0, a}, {1, b}}},
            {"twice as wide, mirrored",
             {0, 0, 60, 10},
             {15, 5, 45, 5},
             true,
             {{0, a}, {1, b}},
             true,
             {-15, 5, 75, 5},
             {{0, b}, {1 / 3.0f, a}, {2 / 3.0f, b}, {1, a}}},
            {"twice as wide, repeated",
             {0, 0, 60, 10},
             {15, 5, 45, 5},
             false,
             {{0, a}, {1, b}},
             true,
             {-15, 5, 75, 5},
             {{0, a}, {1 / 3.0f, b}, {1 / 3.0f, a}, {2 / 3.0f, b}, {2 / 3.0f, a}, {1, b}}},
            {"vertical, after only",
             {0, 0, 10, 40},
             {5, 0, 5, 20},
             true,
             {{0, a}, {0.5f, c}, {1, b}},
             true,
             {5, 0, 5, 40},
             {{0, a}, {0.25f, c}, {0.5f, b}, {0.75f, c}, {1, a}}},
            {"diagonal",
             {0, 0, 10, 10},
             {0, 0, 5, 5},
             true,
             {{0, a}, {1, b}},
             true,
             {0, 0, 10, 10},
             {{0, a}, {0.5f, b}, {1, a}}},
            {"empty box", {0, 0, 0, 10}, {0, 0, 5, 0}, true, {{0, a}, {1, b}}, false, {}, {}},
            {"axis without length", {0, 0, 10, 10}, {3, 3, 3, 3}, true, {{0, a}, {1, b}}, false, {}, {}},
            {"one stop", {0, 0, 10, 10}, {0, 0, 5, 0}, true, {{0, a}}, false, {}, {}},
            // 6000 repetitions of 3 stops would be 12001 stops.
            {"too many", {0, 0, 6000, 10}, {0, 5, 1, 5}, true, {{0, a}, {0.5f, c}, {1, b}}, false, {}, {}},
    };
    for (const Case& k : cases) {
        GradientRamp in;
        FillRamp(in, k.in);
        GradientRamp out;
        double newAxis[4] = {};
        ASSERT_EQ(k.stretched, ExpandLinearGradient(k.box, k.axis, k.mirror, in, newAxis, out)) << k.name;
        if (!k.stretched) {
            EXPECT_EQ(0u, out.Count()) << k.name;
            continue;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(k.newAxis[i], newAxis[i], 1e-9) << k.name;
        ASSERT_EQ(k.out.size(), out.Count()) << k.name;
        for (uint32_t i = 0; i < out.Count(); ++i) {
            EXPECT_NEAR(k.out[i].position, out.positions[i], 1e-6) << k.name << " stop " << i;
            EXPECT_EQ(k.out[i].colour, out.colours[i].colour) << k.name << " stop " << i;
        }
    }
}

TEST(PdfWriterGradients, TooManyRepetitionsAreWrittenUnstretched)
{
    LPaint paint;
    MakeGradient(paint, LPaint::KindLinear,
                 {{0.0f, LColor{kRedPdfWriterGradient, 255}},
                  {0.5f, LColor{0x00FF00, 255}},
                  {1.0f, LColor{kBluePdfWriterGradient, 255}}},
                 0, 0, 1, 0);
    LGdipPath wide;
    wide.AddRectangle(-3000, 0, 6000, 10);
    const PdfFile file = WritePage([&](PdfWriter& writer) { writer.FillPath(paint, wide); });
    EXPECT_EQ(1, file.Count("/Coords [0.000000 0.000000 1.000000 0.000000]"));
    EXPECT_EQ(2, file.Count("<</FunctionType 2 "));
}

TEST(PdfWriterGradients, StopsAreMadeFitForAStitchingFunction)
{
    LPaint paint;
    MakeGradient(paint, LPaint::KindLinear,
                 {{0.2f, LColor{1, 255}}, {0.1f, LColor{2, 255}}, {1.5f, LColor{3, 200}}, {0.9f, LColor{4, 255}}}, 0, 0,
                 1, 0);
    GradientRamp ramp;
    ASSERT_TRUE(ramp.SetFrom(paint));
    // A flat start at 0, positions held rising and inside 0..1.
    const std::vector<float> positions = {0.0f, 0.2f, 0.2f, 1.0f, 1.0f};
    const std::vector<uint32_t> colours = {1, 1, 2, 3, 4};
    ASSERT_EQ(positions.size(), ramp.Count());
    for (uint32_t i = 0; i < ramp.Count(); ++i) {
        EXPECT_FLOAT_EQ(positions[i], ramp.positions[i]) << i;
        EXPECT_EQ(colours[i], ramp.colours[i].colour) << i;
    }
    EXPECT_TRUE(ramp.HasTransparency());

    MakeGradient(paint, LPaint::KindLinear, {{0.0f, LColor{1, 255}}, {0.6f, LColor{2, 255}}}, 0, 0, 1, 0);
    ASSERT_TRUE(ramp.SetFrom(paint));
    ASSERT_EQ(3u, ramp.Count());
    EXPECT_FLOAT_EQ(1.0f, ramp.positions[2]);
    EXPECT_EQ(2u, ramp.colours[2].colour);
    EXPECT_FALSE(ramp.HasTransparency());
}

} // namespace
