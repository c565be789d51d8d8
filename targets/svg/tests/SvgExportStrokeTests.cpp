// Freehand and custom-brush strokes of the SVG export target.
#include "targets/svg/SvgExportTarget.h"

#include "targets/svg/tests/SvgTestSupport.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/PathPoint.h"
#include "foundation/memory/LMemory.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kImageCodecsSvgExportStroke = RegisterImageCodecsSession();

// Two anchors: (0,0) with its outgoing control at (1,2), and (5,6) with its incoming one at (3,4).
class TwoAnchors {
public:
    TwoAnchors()
    {
        m_first = PathPoint::NewWithHandles({0, 0}, {0, 0}, {1, 2});
        m_second = PathPoint::NewWithHandles({5, 6}, {3, 4}, {5, 6});
        m_first->next = m_second;
    }
    ~TwoAnchors()
    {
        LFree(m_first);
        LFree(m_second);
    }
    TwoAnchors(const TwoAnchors&) = delete;
    TwoAnchors& operator=(const TwoAnchors&) = delete;
    PathPoint* Get() const { return m_first; }

private:
    PathPoint* m_first;
    PathPoint* m_second;
};

StrokeRenderParams ParamsSvgExportStroke(float width, uint8_t alpha, int dash = 0)
{
    StrokeRenderParams params;
    params.fill.strokeWidth = width;
    params.fill.stroke = PaintValue::FromRgba(10, 20, 30, alpha);
    params.penStyle.dashStyle = dash;
    params.seed = 7;
    return params;
}

class SvgStrokes : public testing::Test {
protected:
    void SetUp() override { target.BeginLayerGroup(L"L"); }
    std::string Body() const { return SvgBody(target); }

    SvgExportTarget target{200, 100};
    TwoAnchors anchors;
    int status = -1;
};

// A brush paint source of one colour, as the stroke elements hand the custom brush.
class ColourSource : public BrushPaintSource {
public:
    ColourSource(COLORREF colour, uint8_t alpha) : m_colour(colour), m_alpha(alpha) {}
    COLORREF GetColour() const override { return m_colour; }
    uint8_t GetAlpha() const override { return m_alpha; }
    bool HasContent() const override { return true; }
    Gdiplus::GpBrush* CreateBrush(float, float, float, float) const override { return nullptr; }

private:
    COLORREF m_colour;
    uint8_t m_alpha;
};

} // namespace

TEST_F(SvgStrokes, ThinStrokeIsOnePlainPathWithItsSegmentList)
{
    StrokeRenderParams params = ParamsSvgExportStroke(1.0f, 255);
    target.DrawFreehandStroke(&status, nullptr, 9, anchors.Get(), &params, nullptr);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body, "<g class=\"L\"><path d=\"M0,0 C1,2 3,4 5,6\" fill=\"none\" "
                               "qib:path=\"0.0,0.0,1.0,2.0,3.0,4.0 5.0,6.0,\" qib:path-opacity=\"255\" "
                               "qib:stamp=\"brush\" stroke=\"rgb(10,20,30)\" stroke-linecap=\"round\" "
                               "stroke-linejoin=\"round\" stroke-opacity=\"1.000\" stroke-width=\"1\"/></g>"))
            << body;
    EXPECT_EQ(0u, CountOf(body, "<symbol"));

    // A marker's plain stroke has butt caps and no join.
    target.DrawFreehandStroke(&status, nullptr, 8, anchors.Get(), &params, nullptr);
    EXPECT_TRUE(Contains(Body(), "qib:stamp=\"marker\" stroke=\"rgb(10,20,30)\" stroke-linecap=\"butt\" "
                                 "stroke-opacity=\"1.000\" stroke-width=\"1\"/>"))
            << Body();
}

TEST_F(SvgStrokes, UntexturedPenIsAPlainPathWithItsDashes)
{
    StrokeRenderParams params = ParamsSvgExportStroke(4.0f, 255, 2);
    params.softness = 3;
    target.DrawFreehandStroke(&status, nullptr, 11, anchors.Get(), &params, nullptr);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body,
                         "<filter height=\"300%\" id=\"filter0\" width=\"300%\" x=\"-100%\" y=\"-100%\">"
                         "<feGaussianBlur in=\"SourceGraphic\" result=\"blur\" stdDeviation=\"3\"/></filter><path"))
            << body;
    EXPECT_TRUE(Contains(body, "filter=\"url(#filter0)\" qib:path=")) << body;
    EXPECT_TRUE(Contains(body, "qib:stamp=\"pen\" stroke=\"rgb(10,20,30)\" stroke-dasharray=\"4.000,4.000\" "
                               "stroke-linejoin=\"round\""))
            << body;
    EXPECT_FALSE(Contains(body, "stroke-linecap"));
    EXPECT_EQ(1u, target.GetIdCounter());
}

TEST_F(SvgStrokes, WideStrokesAreStampsOfOneSymbol)
{
    StrokeRenderParams params = ParamsSvgExportStroke(4.0f, 128);
    target.DrawFreehandStroke(&status, nullptr, 0, anchors.Get(), &params, nullptr);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body, "<symbol id=\"Symbol0\"><path d=\" M4.00,2.00")) << body;
    EXPECT_TRUE(Contains(body, "fill=\"rgb(10,20,30)\" fill-opacity=\"1.000\" stroke-linecap=\"round\" "
                               "stroke-width=\"0\"/></symbol>"))
            << body;
    EXPECT_TRUE(Contains(body, "<g filter=\"url(#filter1)\" qib:brush-type=\"0\" qib:grouptype=\"stamp\" "
                               "qib:path=\"0.0,0.0,1.0,2.0,3.0,4.0 5.0,6.0,\" qib:path-opacity=\"128\" "
                               "qib:stamp=\"pen\" qib:stampwidth=\"4.000000\" stroke=\"rgb(10,20,30)\" "
                               "stroke-width=\"0\"><use x=\"-2.0\" xlink:href=\"#Symbol0\" y=\"-2.0\"/>"))
            << body;
    // Stamps every half pixel along a curve of about 8.6 pixels.
    const size_t uses = CountOf(body, "<use ");
    EXPECT_GE(uses, 12u);
    EXPECT_LE(uses, 20u);
    EXPECT_TRUE(Contains(body, "<feComponentTransfer><feFuncR type=\"identity\"/><feFuncG type=\"identity\"/>"
                               "<feFuncB type=\"identity\"/><feFuncA amplitude=\"0.502\" type=\"gamma\"/>"))
            << body;
}

TEST_F(SvgStrokes, CrayonWritesTwoStampStrokesAndRotationsRepeat)
{
    StrokeRenderParams params = ParamsSvgExportStroke(6.0f, 255);
    target.DrawFreehandStroke(&status, nullptr, 4, anchors.Get(), &params, nullptr);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_EQ(2u, CountOf(body, "<symbol"));
    EXPECT_EQ(2u, CountOf(body, "qib:grouptype=\"stamp\""));
    EXPECT_LT(body.find("qib:brush-type=\"6\""), body.find("qib:brush-type=\"5\""));
    EXPECT_TRUE(Contains(body, "transform=\"rotate(")) << "the type 6 stamps turn at random";

    // The generator is seeded from the stroke: the same stroke is written the same way again.
    SvgExportTarget again(200, 100);
    again.BeginLayerGroup(L"L");
    again.DrawFreehandStroke(&status, nullptr, 4, anchors.Get(), &params, nullptr);
    EXPECT_EQ(body, SvgBody(again));

    // Types the SVG target does not write, and a stroke without anchors.
    for (int type : {-1, 5, 6, 10, 12, 13}) {
        target.DrawFreehandStroke(&status, nullptr, type, anchors.Get(), &params, nullptr);
        EXPECT_EQ(kDrawNotDrawn, status) << type;
    }
    SvgExportTarget empty(10, 10);
    empty.DrawFreehandStroke(&status, nullptr, 9, nullptr, &params, nullptr);
    EXPECT_EQ(kDrawNotDrawn, status);
    EXPECT_EQ(1u, CountOf(SvgBody(empty), "<symbol")) << "the symbol stays behind";
    EXPECT_EQ(0u, CountOf(SvgBody(empty), "<g "));
}

TEST_F(SvgStrokes, CustomBrushBlursByItsHardness)
{
    CustomBrushStyle style;
    style.size = 10.0f;
    style.hardness = 0.5f;
    style.spacing = 0.5f;
    style.roundness = 0.75f;
    style.flipHorizontally = true;
    style.seed = 7; // the counters carry count, count fade and seed
    ColourSource stroke(0x0000FF, 255);
    ColourSource stamp(0x00FF00, 128);
    style.secondPaint = &stroke;
    style.fillPaint = &stamp;
    LImage picture;
    picture.Create(0, 40, 20);
    picture.Fill(0xFF000000u);
    style.stampImage = &picture;
    target.DrawCustomBrushStroke(&status, nullptr, nullptr, &style, anchors.Get(), nullptr, nullptr);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body, "<symbol id=\"Symbol0\"><image height=\"10px\" preserveAspectRatio=\"none\" "
                               "width=\"20px\" x=\"0\" xlink:href=\"data:image/png;base64,"))
            << body;
    EXPECT_TRUE(Contains(body, "<feGaussianBlur in=\"SourceGraphic\" result=\"blur\" stdDeviation=\"5\"/>")) << body;
    EXPECT_TRUE(Contains(body, "<g fill=\"rgb(255,0,0)\" filter=\"url(#filter1)\" qib:counters=\"1 0 7\" "
                               "qib:flipxy=\"0 1\" qib:jitterattr=\"0.000000 0.000000 0.000000 0.000000\" "
                               "qib:jitterxy=\"0 0\" qib:path=\"0.0,0.0,1.0,2.0,3.0,4.0 5.0,6.0,\" "
                               "qib:pressure=\"0 0 0 0 0 0 0\" qib:stamp=\"custombrush\" qib:stampid=\"Symbol0\" "
                               "qib:strokeattr=\"1.000000 10.000000 0.750000 0.000000 0.500000 0.500000\" "
                               "qib:strokecolor=\"rgb(0,255,0)\" qib:usecolor=\"0\" stroke-width=\"0\"><use "
                               "x=\"-10.0\" xlink:href=\"#Symbol0\" y=\"-10.0\"/>"))
            << body;

    // A hard brush has no filter; a stroke without anchors keeps the empty list's value.
    SvgExportTarget hard(200, 100);
    style.hardness = 1.0f;
    hard.DrawCustomBrushStroke(&status, nullptr, nullptr, &style, nullptr, nullptr, nullptr);
    EXPECT_EQ(kDrawDone, status);
    EXPECT_FALSE(Contains(SvgBody(hard), "<filter"));
    EXPECT_TRUE(Contains(SvgBody(hard), "qib:path=\"0.0,0.0,\""));
}

TEST_F(SvgStrokes, PenFillAndBevelledStroke)
{
    PaintValue stroke = PaintValue::FromRgba(0, 0, 0, 255);
    PaintValue fill = PaintValue::FromRgba(255, 255, 0, 200);
    target.FillFreehandShape(&status, nullptr, anchors.Get(), 3.0f, &stroke, &fill, {0, 0, 5, 6}, LPenStyle());
    EXPECT_EQ(kDrawDone, status);
    EXPECT_TRUE(Contains(Body(), "<path d=\"M0,0 C1,2 3,4 5,6\" fill=\"rgb(255,255,0)\" fill-opacity=\"0.784\" "
                                 "fill-rule=\"evenodd\" qib:accessory=\"pathfill\""))
            << Body();

    float bevel = 2.0f;
    LRectF bounds = {0, 0, 5, 6};
    target.BevelFreehandStroke(&status, nullptr, 0, nullptr, anchors.Get(), 1.0f, stroke, &bevel, &bounds, nullptr);
    EXPECT_EQ(kDrawDone, status);
    const std::string body = Body();
    EXPECT_TRUE(Contains(body, "<path d=\"M0,0 C1,2 3,4 5,6\" fill=\"none\" filter=\"url(#filter0)\"")) << body;
    EXPECT_TRUE(Contains(body, "qib:path-opacity=\"255\" qib:stamp=\"pen\"")) << body;
    EXPECT_LT(body.find("filter=\"url(#filter0)\""), body.find("<filter height=\"300%\" id=\"filter0\""));
}
