// Shapes, lines, paths, images and text of the SVG export target.
#include "targets/svg/SvgExportTarget.h"

#include "targets/svg/tests/SvgTestSupport.h"

#include "document/drawing/DrawingRecords.h"
#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LGdipPath.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kImageCodecsSvgExportShape = RegisterImageCodecsSession();

class SvgShapes : public testing::Test {
protected:
    void SetUp() override { target.BeginLayerGroup(L"L"); }
    std::string Body() const { return SvgBody(target); }

    SvgExportTarget target{200, 100};
    int status = -1;
};

FillRecord Record(float left, float top, float right, float bottom)
{
    FillRecord record;
    record.Init();
    record.bounds = {left, top, right, bottom};
    return record;
}

} // namespace

TEST_F(SvgShapes, TranslucentWideOutlineMasksThePolygonsFill)
{
    LPointF points[3] = {{10, 10}, {50.4f, 10}, {30, 40.5f}};
    FillRecord record = Record(10, 10, 50.4f, 40.5f);
    PaintValue red = PaintValue::FromRgba(255, 0, 0, 255);
    record.fill = &red;
    record.strokeWidth = 2.5f;
    record.stroke = PaintValue::FromRgba(0, 0, 255, 128);
    target.FillPolygon(&status, nullptr, &record, points, 3);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body,
                         "<defs><polygon id=\"maskingElement0\" points=\"10,10 50,10 30,41 \"/><mask "
                         "id=\"fillpathmask1\" maskUnits=\"userSpaceOnUse\"><use fill=\"#FFFFFF\" stroke=\"#000000\" "
                         "stroke-linecap=\"butt\" stroke-linejoin=\"miter\" stroke-width=\"2.500\" "
                         "xlink:href=\"#maskingElement0\"/></mask></defs>"))
            << body;
    EXPECT_TRUE(Contains(body, "<polygon fill=\"none\" points=\"10,10 50,10 30,41 \" "
                               "qib:bounds=\"10.000,10.000,50.400,40.500\" qib:colorstroke=\"rgba(0,0,255,128)\" "
                               "qib:penfill=\"rgba(255,0,0,255)\" stroke=\"rgb(0,0,255)\" stroke-miterlimit=\"10\" "
                               "stroke-opacity=\"0.502\" stroke-width=\"3\"/>"))
            << body;
    EXPECT_TRUE(Contains(body,
                         "<polygon fill=\"rgb(255,0,0)\" fill-opacity=\"1.000\" id=\"fillpath2\" "
                         "mask=\"url(#fillpathmask1)\" points=\"10,10 50,10 30,41 \" qib:accessory=\"fillmask\"/>"))
            << body;

    // An opaque outline: one polygon with fill and stroke.
    SvgExportTarget plain(100, 100);
    record.stroke = PaintValue::FromRgba(0, 0, 255, 255);
    plain.FillPolygon(&status, nullptr, &record, points, 3);
    const std::string one = SvgBody(plain);
    EXPECT_EQ(1u, CountOf(one, "<polygon"));
    EXPECT_FALSE(Contains(one, "<defs>"));
    EXPECT_TRUE(Contains(one, "fill=\"rgb(255,0,0)\" fill-opacity=\"1.000\" points=")) << one;

    // Without a fill paint nothing is written.
    SvgExportTarget none(100, 100);
    record.fill = nullptr;
    none.FillPolygon(&status, nullptr, &record, points, 3);
    EXPECT_EQ(kDrawNotDrawn, status);
    EXPECT_FALSE(Contains(SvgBody(none), "<polygon"));
}

TEST_F(SvgShapes, GradientsWriteWholePercentagesAndRadialStopsInReverse)
{
    GradientStyle radial;
    radial.Init({0.25f, 0.5f}, {1, 1}, LColor{0x0000FF, 255}, LColor{0xFF0000, 64});
    radial.radial = 1;
    PaintValue fill = PaintValue::FromGradient(radial);
    FillRecord record = Record(0, 0, 100, 50);
    record.fill = &fill;
    target.FillEllipse(&status, nullptr, &record);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(
            body, "<ellipse cx=\"50\" cy=\"25\" fill=\"url(#grad0)\" qib:colorstroke=\"rgba(0,0,0,255)\" rx=\"50\""))
            << body;
    EXPECT_TRUE(Contains(body, "<radialGradient cx=\"25%\" cy=\"50%\" fx=\"25%\" fy=\"50%\" id=\"grad0\" r=\"50%\">"
                               "<stop offset=\"0%\" stop-color=\"rgb(0,0,255)\" stop-opacity=\"0.251\"/>"
                               "<stop offset=\"100%\" stop-color=\"rgb(255,0,0)\" stop-opacity=\"1.000\"/>"))
            << body;
    EXPECT_EQ(1u, target.GetIdCounter());

    // The last paint's number answers "gradient" in SetNodeAttribute.
    target.SetNodeAttribute(L"qib:penfill", L"gradient", nullptr, nullptr, 1);
    EXPECT_TRUE(Contains(Body(), "qib:penfill=\"url(#grad0)\""));
}

TEST_F(SvgShapes, ShadowUseScalesAndMovesItsSource)
{
    ShadowStyle shadow;
    shadow.size = 0;
    shadow.offsetX = 0;
    shadow.offsetY = 0;
    LRectF bounds = {20, 10, 60, 50};
    target.CastEllipseShadow(&status, nullptr, &bounds, 1.0f, true, &shadow);
    EXPECT_EQ(kDrawDone, status);
    std::string body = Body();
    EXPECT_TRUE(Contains(body, "<use filter=\"url(#filter0)\" href=\"#shadowsource-0\" "
                               "transform=\"scale(1.000000), translate(0.000000, 0.000000)\"/><filter"))
            << body;
    // The blur reads the coloured silhouette the matrix makes.
    EXPECT_TRUE(Contains(body, "<feColorMatrix in=\"SourceGraphic\" result=\"shadowColour\" type=\"matrix\" "
                               "values=\"0 0 0 0 0.000 0 0 0 0 0.000 0 0 0 0 0.000 0 0 0 0.749 0\"/>"
                               "<feGaussianBlur in=\"shadowColour\" stdDeviation=\"2\"/>"))
            << body;

    // A shadow 10% larger, 5% right and down, of a 40 x 40 box at (20, 10).
    shadow.size = 10;
    shadow.offsetX = 5;
    shadow.offsetY = 5;
    target.CastEllipseShadow(&status, nullptr, &bounds, 1.0f, true, &shadow);
    EXPECT_TRUE(Contains(Body(), "transform=\"scale(1.100000), translate(-1.818182, -0.909091)\"")) << Body();

    // A stop request after the filter is made: the use stays, the filter does not.
    StoppedContext stopped;
    target.CastEllipseShadow(&status, &stopped, &bounds, 1.0f, true, &shadow);
    EXPECT_EQ(kDrawCancelled, status);
    EXPECT_EQ(3u, CountOf(Body(), "<use "));
    EXPECT_EQ(2u, CountOf(Body(), "<filter "));
}

TEST_F(SvgShapes, LineCapsAreStrokeCapsOrShapes)
{
    PaintValue paint = PaintValue::FromRgba(0, 128, 0, 255);
    target.DrawLine(&status, nullptr, 4.0f, &paint, 2, 2, 0, 1, 2, 30, 2);
    EXPECT_EQ(kDrawDone, status);
    EXPECT_TRUE(Contains(Body(), "<line fill-opacity=\"1.000\" qib:dashstyle=\"0\" qib:endcap=\"2\" "
                                 "qib:startcap=\"2\" stroke=\"rgb(0,128,0)\" stroke-linecap=\"round\" "
                                 "stroke-opacity=\"1.000\" stroke-width=\"4\" x1=\"1.00\" x2=\"30.00\" y1=\"2.00\" "
                                 "y2=\"2.00\"/>"))
            << Body();
    EXPECT_EQ(0u, CountOf(Body(), "<circle"));

    SvgExportTarget dashed(100, 100);
    dashed.DrawLine(&status, nullptr, 4.0f, &paint, 2, 2, 1, 1, 2, 30, 2);
    const std::string body = SvgBody(dashed);
    EXPECT_EQ(2u, CountOf(body, "<circle"));
    EXPECT_TRUE(Contains(body, "<circle cx=\"1\" cy=\"2\" fill=\"rgb(0,128,0)\" qib:accessory=\"linecap\" "
                               "r=\"2.000\"/>"))
            << body;
    EXPECT_TRUE(Contains(body, "stroke-dasharray=\"12.000,4.000\""));
    EXPECT_FALSE(Contains(body, "stroke-linecap"));

    // Patterned styles take the dash table; an arrow turns with the line.
    SvgExportTarget patterned(100, 100);
    patterned.DrawLine(&status, nullptr, 2.0f, &paint, 0, 4, 7, 10, 10, 10, 40);
    const std::string arrow = SvgBody(patterned);
    EXPECT_TRUE(Contains(arrow, "stroke-dasharray=\"4.000,2.000,8.000,2.000\"")) << arrow;
    EXPECT_TRUE(Contains(arrow, "<polygon fill=\"rgb(0,128,0)\" points=\"10.000,38.000 12.000,40.000 10.000,42.000\" "
                                "qib:accessory=\"linecap\" transform=\"translate(10.000,40.000) rotate(90.0) "
                                "translate(-10.000,-40.000)\"/>"))
            << arrow;
}

TEST_F(SvgShapes, LineFromRightToLeftReversesItsGradient)
{
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 0}, LColor{0x0000FF, 255}, LColor{0x00FF00, 255});
    PaintValue paint = PaintValue::FromGradient(gradient);
    target.DrawLine(&status, nullptr, 2.0f, &paint, 0, 0, 0, 10, 10, 0, 10);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body, "stroke=\"url(#strokeGrad0)\"")) << body;
    EXPECT_TRUE(Contains(body, "<stop offset=\"0%\" stop-color=\"rgb(0,255,0)\" stop-opacity=\"1.000\"/><stop "
                               "offset=\"100%\" stop-color=\"rgb(255,0,0)\""))
            << body;
}

TEST_F(SvgShapes, PatternsBesideTheFileShareOneFileImagesDoNot)
{
    LImage picture;
    picture.Create(0, 8, 4);
    picture.Fill(0xFF102030u);
    PaintValue pattern = PaintValue::FromPattern(picture);
    ASSERT_NE(nullptr, pattern.pattern);
    RectRecord record;
    record.Init();
    record.bounds = {5, 6, 25, 26};
    record.fill = &pattern;
    target.FillRect(&status, nullptr, &record);
    EXPECT_EQ(kDrawDone, status);
    target.FillRect(&status, nullptr, &record);
    target.DrawImage(&status, nullptr, &picture, 0, 0, 8, 4);
    target.DrawImage(&status, nullptr, &picture, 0, 0, 8, 4);
    EXPECT_EQ(3u, target.GetImageCounter());
    const std::string body = Body();
    EXPECT_EQ(2u, CountOf(body, "xlink:href=\"0.png\""));
    EXPECT_TRUE(Contains(body, "<pattern height=\"4\" id=\"Pattern0\" patternUnits=\"userSpaceOnUse\" width=\"8\" "
                               "x=\"5.0\" y=\"6.0\"><image height=\"4px\" preserveAspectRatio=\"none\" width=\"8px\" "
                               "xlink:href=\"0.png\"/></pattern>"))
            << body;

    // Embedded, the picture is a base64 PNG.
    SvgExportTarget embedded(50, 50);
    embedded.SetEmbedImages(true);
    embedded.DrawImage(&status, nullptr, &picture, 0, 0, 8, 4);
    EXPECT_TRUE(Contains(SvgBody(embedded), "xlink:href=\"data:image/png;base64,iVBORw0KGgo"));
    EXPECT_EQ(0u, embedded.GetImageCounter());
}

TEST_F(SvgShapes, BevelFilterAndFilledPathWithPixelCells)
{
    float bevel = 3.0f;
    RectRecord record;
    record.Init();
    record.bounds = {0, 0, 10, 10};
    record.bevel = &bevel;
    record.cornerRadius = 2.5f;
    target.BevelRect(&status, nullptr, &record);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body, "<rect fill-opacity=\"0\" filter=\"url(#filter0)\" height=\"10\" rx=\"2.50\" "
                               "stroke=\"rgb(0,0,0)\" stroke-opacity=\"1.000\" stroke-width=\"1\" width=\"10\""))
            << body;
    EXPECT_TRUE(Contains(body,
                         "<filter height=\"300%\" id=\"filter0\" width=\"300%\" x=\"-100%\" y=\"-100%\">"
                         "<feGaussianBlur in=\"SourceAlpha\" result=\"blur\" stdDeviation=\"3.000000\"/>"
                         "<feSpecularLighting in=\"blur\" kernelUnitLength=\"1\" lighting-color=\"white\" "
                         "result=\"specular\" specularConstant=\"1\" specularExponent=\"30\" surfaceScale=\"-2\">"
                         "<feDistantLight azimuth=\"45\" elevation=\"45\"/></feSpecularLighting>"
                         "<feComposite in=\"specular\" in2=\"SourceGraphic\" operator=\"in\" result=\"specOut\"/>"))
            << body;

    PixelCell second(3, 4, 0x00FF00, 255);
    PixelCell first(1, 2, 0x0000FF, 128);
    first.next = &second;
    target.FillPixelCells(&status, &first);
    EXPECT_EQ(kDrawDone, status);
    const std::string cells = Body();
    EXPECT_TRUE(Contains(cells, "d=\" M1.0,2.0 L2.0,2.0 L2.0,3.0 L1.0,3.0 L1.0,2.0 Z\" fill=\"rgb(255,0,0)\" "
                                "fill-opacity=\"0.502\""))
            << cells;
    EXPECT_EQ(2u, CountOf(cells, "qib:pixelpathid=\"0\" qib:stamp=\"pixel\""));
    EXPECT_TRUE(Contains(cells, "qib:path=\"1.0,2.0,1.0,2.0,2.0,2.0 2.0,2.0,2.0,2.0,2.0,3.0 "));
}

TEST_F(SvgShapes, TextIsATspanInItsBoxWithEscapedContent)
{
    FillRecord record = Record(10, 20, 110, 60);
    record.stroke = PaintValue::FromRgba(1, 2, 3, 255);
    target.DrawText(&status, nullptr, L"A & B\x01 ", 16, true, false, false, L"Arial", 2, &record);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body, "<text dy=\"")) << body;
    EXPECT_TRUE(Contains(body, "fill=\"rgb(1,2,3)\" fill-opacity=\"1.000\" font-family=\"Arial\" font-size=\"16\" "
                               "font-weight=\"bold\" height=\"40.0\" text-anchor=\"end\" width=\"100.0\" x=\"10.0\" "
                               "y=\"20.0\"><tspan x=\"11"))
            << body;
    EXPECT_TRUE(Contains(body, "\">A &amp; B </tspan></text>")) << body;
}
