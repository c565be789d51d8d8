#include "targets/svgimport/SvgImportEffects.h"
#include "targets/svgimport/SvgImportPaints.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportValues.h"

#include "document/records/PaintValue.h"
#include "foundation/markup/LXmlNode.h"
#include "imaging/LImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A parsed fragment; Element() is its first element.
class XmlFragment {
public:
    explicit XmlFragment(const std::wstring& text)
    {
        wchar_t error[260] = {};
        m_document.Parse(text.c_str(), error);
    }
    const LXmlNode& Element() const
    {
        for (const LXmlNode* child = m_document.firstChild; child; child = child->next) {
            if (child->name)
                return *child;
        }
        return m_document;
    }

private:
    LXmlNode m_document;
};

struct PaintDeleter {
    void operator()(PaintValue* paint) const { DeletePaintValue(paint); }
};
using PaintHolder = std::unique_ptr<PaintValue, PaintDeleter>;

} // namespace

TEST(SvgImportValues, RgbColoursReadOnlyTheRgbFunctions)
{
    struct Case {
        const wchar_t* value;
        bool parses;
        uint32_t colour;
        uint8_t alpha;
    } cases[] = {
            {L"rgb(10,20,30)", true, 0x1E140Au, 77},     // the caller's alpha stays
            {L"rgba(10,20,30,40)", true, 0x1E140Au, 40}, // a whole-number alpha, not a fraction
            {L"RGB( 1 , 2 , 3 )", true, 0x030201u, 77},  // blanks and case do not matter
            {L"rgb(256,0,0)", true, 0x000000u, 77},      // only the low 8 bits are kept
            {L"#fff", false, 0x123456u, 77},
            {L"red", false, 0x123456u, 77},
            {L"none", false, 0x123456u, 77},
            {L"rgb(1,2)", false, 0x123456u, 77},
            {L"rgba(1,2,3,)", false, 0x123456u, 77},
            {L"rgb()", false, 0x123456u, 77},
    };
    for (const Case& c : cases) {
        LColor colour{0x123456u, 77};
        EXPECT_EQ(ParseRgbColourText(c.value, colour), c.parses) << c.value;
        EXPECT_EQ(colour.colour, c.colour) << c.value;
        EXPECT_EQ(colour.alpha, c.alpha) << c.value;
    }
}

TEST(SvgImportValues, FunctionArgumentsAndTransforms)
{
    LArray<float> values;
    ASSERT_TRUE(ParseFunctionArgs(L"translate(10 20)", L"translate", values));
    ASSERT_EQ(values.count, 1u);
    EXPECT_FLOAT_EQ(values[0], 1020.0f);
    EXPECT_FALSE(ParseFunctionArgs(L"scale(2,3)", L"rotate", values) && values.count > 1);

    XmlFragment element(L"<g transform=\"rotate(30) translate(5,6)\"/>");
    LPointF translation{0, 0}, scale{1, 1};
    float rotation = 0;
    ASSERT_TRUE(ReadTransform(element.Element(), translation, scale, rotation));
    EXPECT_FLOAT_EQ(rotation, 30.0f);
    EXPECT_FLOAT_EQ(translation.x, 5.0f);
    EXPECT_FLOAT_EQ(translation.y, 6.0f);
    EXPECT_FLOAT_EQ(scale.x, 1.0f); // not written: the caller's value stays

    XmlFragment plain(L"<g/>");
    EXPECT_FALSE(ReadTransform(plain.Element(), translation, scale, rotation));
}

TEST(SvgImportValues, AttributeReaders)
{
    XmlFragment element(L"<image width=\"120px\" x=\"-3.5e1\" list=\"1, 2,,3\" fill=\"url(#grad3)\" stroke=\"none\" "
                        L"empty=\"\" qib:stamp=\"pixel\"/>");
    const LXmlNode& node = element.Element();
    int32_t width = 0;
    EXPECT_TRUE(GetAttrInt(node, L"width", width, L"px"));
    EXPECT_EQ(width, 120);
    int32_t untouched = 9;
    EXPECT_FALSE(GetAttrInt(node, L"empty", untouched));
    EXPECT_FALSE(GetAttrInt(node, L"missing", untouched));
    EXPECT_EQ(untouched, 9);
    float x = 0;
    EXPECT_TRUE(GetAttrFloat(node, L"x", x));
    EXPECT_FLOAT_EQ(x, -35.0f);
    LArray<float> list;
    EXPECT_TRUE(GetAttrFloatList(node, L"list", list, L","));
    ASSERT_EQ(list.count, 3u);
    EXPECT_FLOAT_EQ(list[2], 3.0f);
    EXPECT_TRUE(IsStampKind(node, L"pixel"));
    EXPECT_FALSE(IsStampKind(node, L"pixe"));

    wchar_t function[kSvgImportTextSize], reference[kSvgImportTextSize];
    ASSERT_TRUE(GetUrlReference(node, L"fill", function, reference));
    EXPECT_STREQ(function, L"url");
    EXPECT_STREQ(reference, L"#grad3");
    ASSERT_TRUE(GetUrlReference(node, L"stroke", function, reference));
    EXPECT_STREQ(function, L"none");
    EXPECT_STREQ(reference, L"");
}

TEST(SvgImportPaints, GradientDefinitions)
{
    XmlFragment linear(L"<linearGradient x1=\"0%\" x2=\"100%\">"
                       L"<stop offset=\"0%\" stop-color=\"rgb(0,0,255)\" stop-opacity=\"1\"/>"
                       L"<stop offset=\"50%\" stop-color=\"rgb(255,0,0)\"/>"
                       L"<stop stop-color=\"rgb(0,255,0)\"/>"
                       L"</linearGradient>");
    PaintHolder paint(ReadGradientPaint(linear.Element()));
    ASSERT_TRUE(paint && paint->IsGradient());
    const GradientStyle& line = *paint->gradient;
    EXPECT_EQ(line.radial, 0);
    EXPECT_FLOAT_EQ(line.start.x, 0.0f);
    EXPECT_FLOAT_EQ(line.end.x, 1.0f);
    EXPECT_FLOAT_EQ(line.end.y, 0.0f);
    ASSERT_EQ(line.stopCount, 3u); // the stop without an offset is skipped
    EXPECT_EQ(line.stopColours[0].colour, 0xFF0000u);
    EXPECT_EQ(line.stopColours[0].alpha, 255);
    EXPECT_FLOAT_EQ(line.stopPositions[1], 0.5f);
    EXPECT_EQ(line.stopColours[1].colour, 0x0000FFu);
    EXPECT_EQ(line.stopColours[1].alpha, 0); // no "stop-opacity": transparent

    XmlFragment radial(L"<radialGradient cx=\"50%\" cy=\"25%\">"
                       L"<stop offset=\"0%\" stop-color=\"rgb(0,0,0)\" stop-opacity=\"1\"/>"
                       L"<stop offset=\"100%\" stop-color=\"rgb(255,255,255)\" stop-opacity=\"1\"/>"
                       L"</radialGradient>");
    PaintHolder round(ReadGradientPaint(radial.Element()));
    ASSERT_TRUE(round && round->IsGradient());
    EXPECT_EQ(round->gradient->radial, 1);
    EXPECT_FLOAT_EQ(round->gradient->start.y, 0.25f);
    EXPECT_EQ(round->gradient->stopColours[0].colour, 0xFFFFFFu);
    EXPECT_EQ(round->gradient->stopColours[1].colour, 0x000000u);
    EXPECT_FLOAT_EQ(round->gradient->stopPositions[0], 0.0f);
    EXPECT_FLOAT_EQ(round->gradient->stopPositions[1], 1.0f);

    XmlFragment other(L"<pattern/>");
    EXPECT_EQ(ReadGradientPaint(other.Element()), nullptr);
}

TEST(SvgImportPaints, FillsAndStrokeGradientReferences)
{
    XmlFragment group(L"<g>"
                      L"<linearGradient id=\"strokeGrad2\"><stop offset=\"0%\" stop-color=\"rgb(9,9,9)\"/>"
                      L"</linearGradient>"
                      L"<linearGradient id=\"grad1\"/>"
                      L"<path fill=\"url(#strokeGrad2)\" stroke=\"url(#strokeGrad2)\"/>"
                      L"<path fill=\"url(#grad1)\"/>"
                      L"<path fill=\"none\" qib:penfill=\"rgba(0,0,255,128)\" fill-opacity=\"0.2\"/>"
                      L"<path fill=\"rgb(1,2,3)\" fill-opacity=\"0.5\"/>"
                      L"<path fill=\"red\"/>"
                      L"</g>");
    const LXmlNode& g = group.Element();
    const LXmlNode* paths[5] = {};
    int n = 0;
    for (const LXmlNode* child = g.firstChild; child; child = child->next) {
        if (child->name && std::wstring(child->name) == L"path" && n < 5)
            paths[n++] = child;
    }
    ASSERT_EQ(n, 5);
    SvgImportRequest request;

    EXPECT_EQ(ReadFillPaint(request, *paths[0], &g), nullptr);
    PaintHolder stroke(ReadStrokeGradientPaint(*paths[0], &g));
    ASSERT_TRUE(stroke && stroke->IsGradient());
    EXPECT_EQ(stroke->gradient->stopColours[0].colour, 0x090909u);

    PaintHolder gradient(ReadFillPaint(request, *paths[1], &g));
    EXPECT_TRUE(gradient && gradient->IsGradient());
    EXPECT_EQ(ReadStrokeGradientPaint(*paths[1], &g), nullptr);

    PaintHolder penFill(ReadFillPaint(request, *paths[2], &g));
    ASSERT_TRUE(penFill);
    EXPECT_EQ(penFill->colour, 0xFF0000u);
    EXPECT_EQ(penFill->alpha, 128); // "fill-opacity" only replaces an opaque alpha

    PaintHolder half(ReadFillPaint(request, *paths[3], &g));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->colour, 0x030201u);
    EXPECT_EQ(half->alpha, 128);

    EXPECT_EQ(ReadFillPaint(request, *paths[4], &g), nullptr);
}

TEST(SvgImportPaints, PatternImagesOpenOnlyPlainNamesBesideTheFile)
{
    SvgImportRequest request;
    request.path.Assign(L"C:\\nowhere\\in.svg");
    for (const wchar_t* href : {L"../x.png", L"C:\\x.png", L"\\\\host\\s\\x.png", L"sub\\x.png", L"x.png"}) {
        const std::wstring text = std::wstring(L"<pattern><image xlink:href=\"") + href + L"\"/></pattern>";
        XmlFragment pattern(text);
        EXPECT_EQ(ReadPatternPaint(pattern.Element(), request), nullptr) << href;
    }
    XmlFragment empty(L"<pattern><rect/></pattern>");
    EXPECT_EQ(ReadPatternPaint(empty.Element(), request), nullptr);
    XmlFragment notPng(L"<image xlink:href=\"data:image/png;base64,R0lGODlhAQABAAAAACw=\"/>");
    LImage image;
    EXPECT_FALSE(DecodeImageHref(notPng.Element(), image));
}

TEST(SvgImportEffects, ShadowAndGlows)
{
    XmlFragment element(L"<rect qib:shadow-size=\"20\" qib:shadow-ofsx=\"-3\" qib:shadow-color=\"rgba(1,2,3,100)\" "
                        L"qib:outerglow=\"7.5, rgb(0,255,0)\" qib:bevelemboss=\"4\"/>");
    ShadowStyle shadow;
    shadow.blur = 99;
    ASSERT_TRUE(ReadShadowAttributes(element.Element(), shadow));
    EXPECT_EQ(shadow.size, 20);
    EXPECT_EQ(shadow.offsetX, -3);
    EXPECT_EQ(shadow.offsetY, 0);
    EXPECT_EQ(shadow.colour, 0x030201u);
    EXPECT_EQ(shadow.alpha, 100);
    EXPECT_EQ(shadow.blur, 99u);

    // Only the outer glow is written: the first glow stays as it was.
    GlowHolder glows;
    GlowStyle previous;
    previous.size = 3.0f;
    glows.SetFirst(&previous);
    ReadShapeGlows(element.Element(), glows);
    ASSERT_NE(glows.first, nullptr);
    EXPECT_FLOAT_EQ(glows.first->size, 3.0f);
    ASSERT_NE(glows.second, nullptr);
    EXPECT_FLOAT_EQ(glows.second->size, 7.5f);
    EXPECT_EQ(glows.second->colour, 0x00FF00u);
    EXPECT_TRUE(HasEffectAttributes(element.Element()));

    XmlFragment bare(L"<rect qib:innerglow=\",rgb(1,1,1)\"/>");
    GlowStyle glow;
    EXPECT_FALSE(ReadGlow(bare.Element(), glow, true));
    EXPECT_FALSE(ReadShadowAttributes(bare.Element(), shadow));
    EXPECT_TRUE(HasEffectAttributes(bare.Element()));
}
