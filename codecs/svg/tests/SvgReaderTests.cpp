#include "codecs/svg/SvgReader.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const bool kGdiplusSvgReader = RegisterGdiplusSession();

struct Loaded {
    int result = -1;
    SvgReadState state;
    std::vector<const SvgItem*> items;
};

void Load(const std::string& text, Loaded& out)
{
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(text.data(), text.size());
    out.result = LoadSvgFromMemory(*stream, &out.state, nullptr);
    stream->Release();
    for (const SvgItem* item = out.state.head; item; item = item->next)
        out.items.push_back(item);
}

std::string Svg(const std::string& body, const std::string& attributes = "")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">" + body + "</svg>";
}

template <typename T>
const T& As(const SvgItem* item)
{
    return *static_cast<const T*>(item);
}

} // namespace

TEST(SvgReader, DocumentSize)
{
    struct Case {
        std::string text;
        float width, height;
    } cases[] = {
            {Svg("", "viewBox=\"0 0 50 40\""), 50, 40},
            {Svg("<rect x=\"0\" y=\"0\" width=\"500\" height=\"500\"/>", "width=\"200\" height=\"100\""), 200, 100},
            {Svg("<rect x=\"10\" y=\"10\" width=\"30.4\" height=\"20\" stroke-width=\"0\"/>"), 40, 30},
            {"", 0, 0},
            {Svg("", "width=\"-5\" height=\"1e30\""), 0, 0},
            {Svg("", "width=\"2in\" height=\"50%\" viewBox=\"0 0 10 300\""), 192, 150},
    };
    for (const Case& c : cases) {
        Loaded loaded;
        Load(c.text, loaded);
        EXPECT_EQ(0, loaded.result) << c.text;
        EXPECT_EQ(c.width, loaded.state.width) << c.text;
        EXPECT_EQ(c.height, loaded.state.height) << c.text;
        EXPECT_EQ(32, loaded.state.bitsPerPixel);
    }
}

TEST(SvgReader, DamagedXmlFailsWholeAndSaysWhere)
{
    const std::string whole =
            Svg("<rect width=\"5\" height=\"5\"/><g><circle r=\"4\"/></g>", "width=\"40\" height=\"30\"");
    const std::string damaged[] = {
            whole.substr(0, whole.find("<g>") + 3),         // cut after a whole shape
            whole.substr(0, whole.find("<circle") + 4),     // cut inside a tag
            Svg("<g><rect width=\"5\" height=\"5\"/></a>"), // closed by the wrong tag
            Svg("<text>fish & chips</text>"),               // a bare ampersand
    };
    for (const std::string& text : damaged) {
        Loaded loaded;
        Load(text, loaded);
        EXPECT_EQ(2, loaded.result) << text;
        SvgReader reader;
        EXPECT_EQ(2, reader.LoadXmlFromBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size())) << text;
        EXPECT_NE(0, reader.parseError[0]) << text;
    }
    Loaded loaded;
    Load(whole, loaded);
    EXPECT_EQ(0, loaded.result);
    EXPECT_EQ(2u, loaded.items.size());
}

TEST(SvgReader, ShapesBecomeItemsWithTheirStyle)
{
    Loaded loaded;
    Load(Svg("<g id=\"grp\" r=\"7\" fill=\"red\" stroke=\"#00f\" stroke-width=\"3\">"
             "<circle cx=\"10\" cy=\"20\"/>"
             "<rect id=\"box\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" rx=\"1\" fill-opacity=\"0.5\"/>"
             "<ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"3\" fill=\"none\"/>"
             "<line x1=\"9\" y1=\"8\" x2=\"1\" y2=\"2\" stroke-dasharray=\"4 2\"/>"
             "<polygon points=\"10,10 20,20 30,10\"/><polygon points=\"10 10 20 20 30\"/>"
             "<polyline points=\"-1 -2 -3 -4\"/>"
             "<path d=\"M0 0 L10 10\" transform=\"translate(5 5)\"/></g>"),
         loaded);
    ASSERT_EQ(0, loaded.result);
    ASSERT_EQ(7u, loaded.items.size());
    const auto& circle = As<SvgCircleItem>(loaded.items[0]);
    EXPECT_EQ(kSvgCircle, circle.kind);
    EXPECT_EQ(7.0f, circle.r.value);
    EXPECT_STREQ(L"grp", circle.id);
    EXPECT_EQ(LPaint::KindSolid, circle.fillPaint.kind);
    EXPECT_EQ((LColor{0x0000FF, 255}), circle.fillPaint.colour);
    EXPECT_EQ((LColor{0xFF0000, 255}), circle.strokePaint.colour);
    EXPECT_EQ(3.0f, circle.strokeWidth);
    EXPECT_EQ(3.0f, circle.boxLeft);
    EXPECT_EQ(27.0f, circle.boxBottom);

    const auto& rect = As<SvgRectItem>(loaded.items[1]);
    EXPECT_STREQ(L"box", rect.id);
    EXPECT_EQ(1.0f, rect.rx.value);
    EXPECT_EQ(4.0f, rect.boxRight);
    EXPECT_NEAR(127.0f / 255.0f, rect.fillOpacity, 1e-6);

    EXPECT_EQ(LPaint::KindNone, As<SvgEllipseItem>(loaded.items[2]).fillPaint.kind);

    const auto& line = As<SvgLineItem>(loaded.items[3]);
    EXPECT_EQ(9.0f, line.boxLeft);
    EXPECT_EQ(2.0f, line.boxBottom);
    ASSERT_EQ(2, line.dashCount);
    EXPECT_EQ(5, line.dashStyle);

    const auto& polygon = As<SvgPointsItem>(loaded.items[4]);
    EXPECT_EQ(kSvgPolygon, polygon.kind);
    EXPECT_EQ(3u, polygon.CountPoints());
    EXPECT_EQ(10.0f, polygon.boxLeft);
    EXPECT_EQ(10.0f, polygon.boxTop);
    EXPECT_EQ(30.0f, polygon.boxRight);
    EXPECT_EQ(20.0f, polygon.boxBottom);

    const auto& polyline = As<SvgPointsItem>(loaded.items[5]);
    EXPECT_EQ(kSvgPolyline, polyline.kind);
    EXPECT_EQ(-1.0f, polyline.boxRight);
    EXPECT_EQ(-2.0f, polyline.boxBottom);

    const auto& path = As<SvgPathItem>(loaded.items[6]);
    EXPECT_EQ(2u, path.CountSegments());
    EXPECT_EQ(5.0f, path.transform.m[12]);
}

TEST(SvgReader, AttributeOrderAndDeclarations)
{
    Loaded loaded;
    Load(Svg("<rect width=\"1\" height=\"1\" fill=\"red\" fill-opacity=\"0.5\"/>"
             "<rect width=\"1\" height=\"1\" style=\"fill: red ; \" fill-opacity=\"0.5\"/>"
             "<rect width=\"1\" height=\"1\" fill=\"red\" opacity=\"0.5\" stroke=\"blue\"/>"
             "<rect width=\"1\" height=\"1\" FILL=\"blue\"/>"
             "<rect width=\"50%\" height=\"1\"/>"
             "<rect/>"
             "<rect width=\"1\" height=\"1\" style=\"" +
                     std::string(600, 'x') + ":" + std::string(600, 'y') + ";fill:blue\"/>",
             "width=\"200\" height=\"100\""),
         loaded);
    ASSERT_EQ(7u, loaded.items.size());
    EXPECT_EQ(127, As<SvgRectItem>(loaded.items[0]).fillPaint.colour.alpha);
    EXPECT_EQ(255, As<SvgRectItem>(loaded.items[1]).fillPaint.colour.alpha);
    EXPECT_EQ(127, As<SvgRectItem>(loaded.items[2]).fillPaint.colour.alpha);
    EXPECT_EQ(1.0f, As<SvgRectItem>(loaded.items[2]).strokeOpacity);
    EXPECT_EQ((LColor{0, 255}), As<SvgRectItem>(loaded.items[3]).fillPaint.colour);
    EXPECT_EQ(0.0f, As<SvgRectItem>(loaded.items[4]).width.value);
    EXPECT_EQ(200.0f, As<SvgRectItem>(loaded.items[5]).width.value);
    EXPECT_EQ(100.0f, As<SvgRectItem>(loaded.items[5]).height.value);
    EXPECT_EQ((LColor{0xFF0000, 255}), As<SvgRectItem>(loaded.items[6]).fillPaint.colour);
}

TEST(SvgReader, DefinitionsAndReferences)
{
    struct Case {
        const char* body;
        int result;
        std::vector<int32_t> kinds;
    } cases[] = {
            {"<defs><rect id=\"r\" width=\"2\" height=\"2\"/></defs><use xlink:href=\"#r\"/>", 0, {kSvgRectangle}},
            {"<defs><rect id=\"r\" width=\"2\" height=\"2\"/></defs>", 0, {}},
            {"<use xlink:href=\"#later\"/><rect id=\"later\"/>", 2, {kSvgRectangle}},
            {"<defs><g id=\"two\"><circle r=\"1\"/><circle r=\"2\"/></g></defs><use xlink:href=\"#two\"/>",
             0,
             {kSvgCircle, kSvgCircle}},
            {"<symbol id=\"s\"><circle r=\"1\"/></symbol><use xlink:href=\"#s\"/>", 0, {kSvgCircle}},
            {"<defs><g id=\"g\"><path id=\"p\" d=\"M0 0 L1 1\"/></g></defs><use xlink:href=\"#g\"/>", 0, {kSvgPath}},
            {"<defs><g id=\"g\"><path id=\"p\" d=\"M0 0 L1 1\"/></g></defs><use xlink:href=\"#p\"/>", 2, {}},
            {"<linearGradient id=\"lg\"><stop offset=\"0\"/></linearGradient><mask id=\"m\"><rect/></mask>", 0, {}},
            // A use of a use draws nothing, so a self-reference ends at once.
            {"<use id=\"self\" xlink:href=\"#self\"/>", 0, {}},
            {"<g id=\"loop\"><use xlink:href=\"#loop\"/></g>", 2, {}},
            {"<rect clip-path=\"url(#missing)\"/>", 2, {kSvgRectangle}},
    };
    for (const Case& c : cases) {
        Loaded loaded;
        Load(Svg(c.body), loaded);
        EXPECT_EQ(c.result, loaded.result) << c.body;
        std::vector<int32_t> kinds;
        for (const SvgItem* item : loaded.items)
            kinds.push_back(item->kind);
        EXPECT_EQ(c.kinds, kinds) << c.body;
    }
}

TEST(SvgReader, ClipPathsAreCollectedIntoItems)
{
    Loaded loaded;
    Load(Svg("<clipPath id=\"c\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></clipPath>"
             "<g clip-path=\"url(#c)\"><circle cx=\"5\" cy=\"5\" r=\"20\"/></g><circle r=\"1\"/>"),
         loaded);
    ASSERT_EQ(0, loaded.result);
    // The clipPath met outside defs draws its rectangle; the clipped circle carries the clip.
    ASSERT_EQ(3u, loaded.items.size());
    EXPECT_EQ(kSvgRectangle, loaded.items[0]->kind);
    EXPECT_GT(loaded.items[1]->clipPath.PointCount(), 0);
    EXPECT_EQ(0, loaded.items[2]->clipPath.PointCount());

    Loaded cycle;
    Load(Svg("<clipPath id=\"a\" clip-path=\"url(#b)\"><rect/></clipPath>"
             "<clipPath id=\"b\" clip-path=\"url(#a)\"><rect/></clipPath><rect clip-path=\"url(#a)\"/>"),
         cycle);
    EXPECT_EQ(2, cycle.result);
}

TEST(SvgReader, StyleSheetRules)
{
    Loaded loaded;
    Load(Svg("<style>.a { fill: red } .a { fill: blue } rect { fill: green } rect.b, *.c { stroke: #00ff00 }</style>"
             "<style type=\"text/other\">.a { fill: #123456 }</style>"
             "<rect class=\"a\" width=\"1\" height=\"1\"/><rect class=\"b\" width=\"1\" height=\"1\"/>"
             "<circle class=\"c b\" r=\"1\"/>"),
         loaded);
    ASSERT_EQ(0, loaded.result);
    ASSERT_EQ(3u, loaded.items.size());
    EXPECT_EQ((LColor{0x0000FF, 255}), As<SvgRectItem>(loaded.items[0]).fillPaint.colour);
    // A bare element rule never applies; element and class does.
    EXPECT_EQ((LColor{0, 255}), As<SvgRectItem>(loaded.items[1]).fillPaint.colour);
    EXPECT_EQ(LPaint::KindSolid, As<SvgRectItem>(loaded.items[1]).strokePaint.kind);
    EXPECT_EQ((LColor{0x00FF00, 255}), As<SvgRectItem>(loaded.items[1]).strokePaint.colour);
    EXPECT_EQ((LColor{0x00FF00, 255}), As<SvgCircleItem>(loaded.items[2]).strokePaint.colour);
}

TEST(SvgReader, GradientsBecomePaints)
{
    std::string many = "<linearGradient id=\"many\">";
    for (int i = 0; i < 25; ++i)
        many += "<stop offset=\"" + std::to_string(i / 24.0) + "\"/>";
    many += "</linearGradient>";
    Loaded loaded;
    Load(Svg("<defs><linearGradient id=\"lg\"><stop offset=\"0\" stop-color=\"red\"/>"
             "<stop offset=\"50%\" stop-color=\"blue\" stop-opacity=\"0.5\"/></linearGradient>"
             "<radialGradient id=\"rg\" xlink:href=\"#lg\"/><linearGradient id=\"one\"><stop/></linearGradient>" +
             many +
             "</defs>"
             "<rect x=\"10\" y=\"20\" width=\"100\" height=\"50\" fill=\"url(#lg)\"/>"
             "<circle cx=\"100\" cy=\"100\" r=\"10\" fill=\"url(#rg)\"/>"
             "<rect width=\"1\" height=\"1\" fill=\"url(#one)\"/><rect width=\"1\" height=\"1\" fill=\"url(#many)\"/>"
             "<rect width=\"1\" height=\"1\" fill=\"url(#unknown)\"/>"),
         loaded);
    ASSERT_EQ(0, loaded.result);
    ASSERT_EQ(5u, loaded.items.size());
    const LPaint& linear = As<SvgRectItem>(loaded.items[0]).fillPaint;
    EXPECT_EQ(LPaint::KindLinear, linear.kind);
    // Bounding-box units: x2 = 100 % of the box width, from the box's corner.
    EXPECT_EQ(10.0f, linear.geometry[0]);
    EXPECT_EQ(20.0f, linear.geometry[1]);
    EXPECT_EQ(110.0f, linear.geometry[2]);
    ASSERT_EQ(2u, linear.stopCount);
    EXPECT_EQ(0.5f, linear.stopPositions.items[1]);
    EXPECT_EQ((LColor{0x0000FF, 255}), linear.stopColours[0]);
    EXPECT_EQ((LColor{0xFF0000, 128}), linear.stopColours[1]);

    const LPaint& radial = As<SvgCircleItem>(loaded.items[1]).fillPaint;
    EXPECT_EQ(LPaint::KindRadial, radial.kind);
    EXPECT_EQ(2u, radial.stopCount);

    EXPECT_EQ(0u, As<SvgRectItem>(loaded.items[2]).fillPaint.stopCount);
    EXPECT_EQ(20u, As<SvgRectItem>(loaded.items[3]).fillPaint.stopCount);
    // An unknown server leaves the inherited black fill.
    EXPECT_EQ(LPaint::KindSolid, As<SvgRectItem>(loaded.items[4]).fillPaint.kind);

    Loaded cycle;
    Load(Svg("<linearGradient id=\"a\" xlink:href=\"#b\"/><linearGradient id=\"b\" xlink:href=\"#a\"/>"
             "<rect width=\"1\" height=\"1\" fill=\"url(#a)\"/>"),
         cycle);
    EXPECT_EQ(2, cycle.result);
}

TEST(SvgReader, HostileDocumentsEndQuickly)
{
    std::string chain = "<defs><rect id=\"u0\" width=\"1\" height=\"1\"/>";
    for (int i = 1; i <= 30; ++i) {
        chain += "<g id=\"u" + std::to_string(i) + "\"><use xlink:href=\"#u" + std::to_string(i - 1) +
                 "\"/><use xlink:href=\"#u" + std::to_string(i - 1) + "\"/></g>";
    }
    chain += "</defs><use xlink:href=\"#u30\"/>";
    Loaded doubling;
    Load(Svg(chain), doubling);
    EXPECT_EQ(2, doubling.result);
    EXPECT_LE(doubling.items.size(), 1000000u);

    // Single chains: 20 nested references are read, 40 are too deep.
    for (int levels : {20, 40}) {
        std::string single = "<defs><rect id=\"v0\" width=\"1\" height=\"1\"/>";
        for (int i = 1; i <= levels; ++i)
            single += "<g id=\"v" + std::to_string(i) + "\"><use xlink:href=\"#v" + std::to_string(i - 1) + "\"/></g>";
        single += "</defs><use xlink:href=\"#v" + std::to_string(levels) + "\"/>";
        Loaded chainLoaded;
        Load(Svg(single), chainLoaded);
        EXPECT_EQ(levels == 20 ? 0 : 2, chainLoaded.result) << levels;
        EXPECT_EQ(levels == 20 ? 1u : 0u, chainLoaded.items.size()) << levels;
    }

    Loaded entities;
    Load("<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>" +
                 Svg("<text>&c;</text><rect width=\"1\" height=\"1\"/>"),
         entities);
    EXPECT_EQ(0, entities.result);
    // The text keeps the reference unexpanded: one short run beside the rectangle.
    ASSERT_EQ(2u, entities.items.size());
    ASSERT_EQ(kSvgText, entities.items[0]->kind);
    const SvgItem* run = As<SvgTextItem>(entities.items[0]).runHead;
    ASSERT_NE(nullptr, run);
    EXPECT_LT(std::wcslen(As<SvgTextRun>(run).text), 10u);

    std::string deep;
    for (int i = 0; i < 250; ++i)
        deep += "<g>";
    deep += "<rect width=\"1\" height=\"1\"/>";
    for (int i = 0; i < 250; ++i)
        deep += "</g>";
    Loaded nested;
    Load(Svg(deep), nested);
    EXPECT_EQ(0, nested.result);
    EXPECT_EQ(1u, nested.items.size());
}

TEST(SvgReader, ImageReferencesStayInsideTheDocument)
{
    // A 1 x 1 PNG.
    const std::string png =
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
    Loaded loaded;
    Load(Svg("<image x=\"1\" y=\"2\" width=\"3\" height=\"4\" xlink:href=\"data:image/png;base64," + png +
             "\"/>"
             "<image width=\"3\" height=\"4\" xlink:href=\"C:\\x.png\"/>"
             "<image width=\"3\" height=\"4\" xlink:href=\"\\\\host\\s\\x.png\"/>"
             "<image width=\"3\" height=\"4\" xlink:href=\"../x.png\"/>"
             "<image width=\"3\" height=\"4\" xlink:href=\"file:///c:/x.png\"/>"
             "<image width=\"3\" height=\"4\" xlink:href=\"http://example.com/x.png\"/>"),
         loaded);
    EXPECT_EQ(0, loaded.result);
    ASSERT_EQ(1u, loaded.items.size());
    const auto& image = As<SvgImageItem>(loaded.items[0]);
    EXPECT_EQ(kSvgImage, image.kind);
    EXPECT_EQ(4.0f, image.boxRight);
    ASSERT_GT(image.pngSize, 8u);
    EXPECT_EQ(0, std::memcmp(image.png, "\x89PNG", 4));
}

class SvgFiles : public ScratchFolderTest {};

TEST_F(SvgFiles, OpenReadsRelativePicturesBelowTheDocumentOnly)
{
    LBuffer png;
    ASSERT_TRUE(DecodeBase64Text(png,
                                 L"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAA"
                                 L"AABJRU5ErkJggg=="));
    WriteScratchFile(L"pic.png", std::string(reinterpret_cast<const char*>(png.data), png.size));
    const std::wstring path =
            WriteScratchFile(L"doc.svg", Svg("<image width=\"5\" height=\"5\" xlink:href=\"pic.png\"/>"
                                             "<image width=\"5\" height=\"5\" xlink:href=\"sub/../../pic.png\"/>",
                                             "width=\"20\" height=\"10\""));
    SvgReadState state;
    ASSERT_EQ(0, OpenSvgFile(nullptr, path.c_str(), &state));
    EXPECT_EQ(20.0f, state.width);
    EXPECT_NEAR(0.26458332f, state.millimetresPerUnitX, 1e-7);
    ASSERT_EQ(1u, state.CountItems());
    EXPECT_EQ(kSvgImage, state.head->kind);

    SvgReadState missing;
    EXPECT_EQ(2, OpenSvgFile(nullptr, PathOf(L"none.svg").c_str(), &missing));

    StoppedContext stopped;
    SvgReadState stoppedState;
    EXPECT_EQ(1, OpenSvgFile(&stopped, path.c_str(), &stoppedState));
    EXPECT_EQ(0u, stoppedState.CountItems());
}
