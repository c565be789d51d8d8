#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgRenderer.h"
#include "codecs/svg/SvgText.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const bool kGdiplusSvgText = RegisterGdiplusSession();

struct LoadedSvgText {
    int result = -1;
    SvgReadState state;
    std::vector<const SvgTextItem*> texts;
    std::vector<const SvgItem*> items;
};

void LoadSvgText(const std::string& body, LoadedSvgText& out)
{
    const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                             "width=\"800\" height=\"600\">" +
                             body + "</svg>";
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(text.data(), text.size());
    out.result = LoadSvgFromMemory(*stream, &out.state, nullptr);
    stream->Release();
    for (const SvgItem* item = out.state.head; item; item = item->next) {
        out.items.push_back(item);
        if (item->kind == kSvgText)
            out.texts.push_back(static_cast<const SvgTextItem*>(item));
    }
}

std::vector<const SvgTextRun*> Runs(const SvgTextItem* item)
{
    std::vector<const SvgTextRun*> runs;
    for (const SvgItem* run = item->runHead; run; run = run->next)
        runs.push_back(static_cast<const SvgTextRun*>(run));
    return runs;
}

// The width the reader measures for a text in Tahoma at size 20 (style bits as given).
float Width(const wchar_t* text, uint32_t style = 0)
{
    LFontDesc font;
    font.Set(L"Tahoma", 20, LFontDesc::UnitWorld, style);
    SvgTextMeasurer measurer;
    measurer.SetFont(font);
    float w = 0, h = 0;
    measurer.Measure(text, w, h);
    return w;
}

const char* const kFont = " font-family=\"Tahoma\" font-size=\"20\"";

} // namespace

TEST(SvgText, NormalizesSpaces)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
            {L"Hello\nWorld", L"HelloWorld"},
            {L"Hello \nWorld", L"Hello World"},
            {L"\t  a\t\tb \r c  \n", L"a b c"},
            {L"\n \t", L""},
            {L"", L""},
    };
    for (const Case& c : cases) {
        LString text(c.in);
        NormalizeTextSpaces(text);
        EXPECT_STREQ(c.out, text.Text()) << c.in;
        EXPECT_EQ(std::wcslen(c.out), text.length);
    }
}

TEST(SvgText, PointsAlongPolyline)
{
    const LPointF points[] = {{0, 0}, {100, 0}, {100, 0}, {100, 100}};
    SvgPolylinePoint at{};
    ASSERT_TRUE(PointAlongPolyline(points, 4, at, 50));
    EXPECT_FLOAT_EQ(50, at.x);
    EXPECT_FLOAT_EQ(0, at.y);
    EXPECT_FLOAT_EQ(1, at.tx);
    EXPECT_FLOAT_EQ(0, at.angle);
    EXPECT_FLOAT_EQ(-1, at.ny);
    // The repeated point is skipped; the second leg points down.
    ASSERT_TRUE(PointAlongPolyline(points, 4, at, 150));
    EXPECT_FLOAT_EQ(100, at.x);
    EXPECT_FLOAT_EQ(50, at.y);
    EXPECT_FLOAT_EQ(90, at.angle);
    at.x = -7;
    EXPECT_FALSE(PointAlongPolyline(points, 4, at, 200.5f));
    EXPECT_FALSE(PointAlongPolyline(points, 1, at, 0));
    EXPECT_FLOAT_EQ(-7, at.x);
}

TEST(SvgText, LineFeedsAndPositionLists)
{
    LoadedSvgText joined;
    LoadSvgText("<text x=\"10\" y=\"50\">Hello\nWorld</text><text x=\"10\" y=\"90\">Hello \nWorld</text>", joined);
    ASSERT_EQ(0, joined.result);
    ASSERT_EQ(2u, joined.texts.size());
    const auto first = Runs(joined.texts[0]);
    ASSERT_EQ(1u, first.size());
    EXPECT_STREQ(L"HelloWorld", first[0]->text);
    EXPECT_FLOAT_EQ(10, first[0]->x);
    EXPECT_FLOAT_EQ(50, first[0]->y);
    EXPECT_STREQ(L"Hello World", Runs(joined.texts[1])[0]->text);

    // The text's own run takes 10; the tspans take 20 and 30; the text after them goes on from there.
    LoadedSvgText lists;
    LoadSvgText(std::string("<text x=\"10 20 30\" y=\"50\" dx=\"0 0 0 5\"") + kFont +
                        ">A<tspan>B</tspan><tspan dy=\"4\">C</tspan>D</text>",
                lists);
    ASSERT_EQ(0, lists.result);
    ASSERT_EQ(4u, lists.texts.size());
    const float expected[][2] = {{10, 50}, {20, 50}, {30, 54}, {30 + Width(L"C") + 5, 54}};
    const wchar_t* const texts[] = {L"A", L"B", L"C", L"D"};
    for (size_t i = 0; i < 4; ++i) {
        const auto runs = Runs(lists.texts[i]);
        ASSERT_EQ(1u, runs.size());
        EXPECT_STREQ(texts[i], runs[0]->text);
        EXPECT_NEAR(expected[i][0], runs[0]->x, 0.01f) << i;
        EXPECT_NEAR(expected[i][1], runs[0]->y, 0.01f) << i;
        EXPECT_EQ(0, lists.texts[i]->anchor);
    }
    // A second text without x starts again at the origin of its parent, not where the first ended.
    LoadedSvgText fresh;
    LoadSvgText(std::string("<text x=\"100\" y=\"20\">A</text><text>B</text>"), fresh);
    ASSERT_EQ(2u, fresh.texts.size());
    EXPECT_FLOAT_EQ(0, Runs(fresh.texts[1])[0]->x);
}

TEST(SvgText, AnchorsAndLongTexts)
{
    const float w = Width(L"Middle");
    ASSERT_GT(w, 10.0f);
    LoadedSvgText anchored;
    LoadSvgText(std::string("<text x=\"200\" y=\"40\" text-anchor=\"middle\"") + kFont + ">Middle</text>" +
                        "<text x=\"200\" y=\"80\" text-anchor=\"end\"" + kFont + ">Middle</text>" +
                        "<text x=\"200\" y=\"120\"" + kFont + ">Middle</text>",
                anchored);
    ASSERT_EQ(3u, anchored.texts.size());
    EXPECT_NEAR(200 - w / 2, Runs(anchored.texts[0])[0]->x, 0.01f);
    EXPECT_NEAR(200 - w, Runs(anchored.texts[1])[0]->x, 0.01f);
    EXPECT_NEAR(200, Runs(anchored.texts[2])[0]->x, 0.01f);
    EXPECT_FLOAT_EQ(40, Runs(anchored.texts[0])[0]->y);

    // 600 characters: runs of 259, 259 and 82, each starting where the one before ended.
    const std::string long600(600, 'a');
    LoadedSvgText split;
    LoadSvgText(std::string("<text x=\"5\" y=\"30\"") + kFont + ">" + long600 + "</text>", split);
    ASSERT_EQ(1u, split.texts.size());
    const auto runs = Runs(split.texts[0]);
    ASSERT_EQ(3u, runs.size());
    EXPECT_EQ(259u, std::wcslen(runs[0]->text));
    EXPECT_EQ(259u, std::wcslen(runs[1]->text));
    EXPECT_EQ(82u, std::wcslen(runs[2]->text));
    const std::wstring piece(259, L'a');
    const float pieceWidth = Width(piece.c_str());
    ASSERT_GT(pieceWidth, 100.0f);
    EXPECT_NEAR(5 + pieceWidth, runs[1]->x, 0.05f);
    EXPECT_NEAR(5 + 2 * pieceWidth, runs[2]->x, 0.05f);
    EXPECT_FLOAT_EQ(30, runs[2]->y);
}

TEST(SvgText, TextOnPathAndWeights)
{
    // A straight path of length 100 and a text far wider: only the characters that fit get runs.
    LoadedSvgText along;
    LoadSvgText(std::string("<defs><path id=\"p\" d=\"M0 100 L100 100\"/></defs>") + "<text" + kFont +
                        " font-weight=\"600\"><textPath xlink:href=\"#p\">WWWWWWWWWWWWWWWWWWWW</textPath></text>" +
                        "<text x=\"0\" y=\"20\"" + kFont + " font-weight=\"600\">W</text>",
                along);
    ASSERT_EQ(0, along.result);
    ASSERT_EQ(2u, along.texts.size());
    const SvgTextItem* onPath = along.texts[0];
    const auto runs = Runs(onPath);
    const float w = Width(L"W", LFontDesc::StyleBold);
    ASSERT_GT(w, 5.0f);
    ASSERT_GE(runs.size(), 1u);
    EXPECT_LT(runs.size(), 20u);
    EXPECT_EQ(static_cast<size_t>(std::floor(100 / Width(L"W") + 0.5f)), runs.size());
    for (const SvgTextRun* run : runs) {
        EXPECT_EQ(1u, std::wcslen(run->text));
        EXPECT_NEAR(100, run->y, 0.01f);
        EXPECT_NEAR(0, run->rotation, 0.01f);
        EXPECT_LT(run->x, 100.0f);
    }
    EXPECT_NEAR(0, runs[0]->x, 0.01f);
    // 600 is bold horizontally, not along a path.
    EXPECT_EQ(0u, onPath->font.style & LFontDesc::StyleBold);
    EXPECT_EQ(static_cast<uint32_t>(LFontDesc::StyleBold), along.texts[1]->font.style & LFontDesc::StyleBold);
    EXPECT_STREQ(L"Tahoma", along.texts[1]->font.faceName);
    EXPECT_FLOAT_EQ(20, along.texts[1]->font.size);
    EXPECT_EQ(LFontDesc::UnitWorld, along.texts[1]->font.unit);

    // A vertical path turns the runs by 90 degrees; dy moves them against the normal.
    LoadedSvgText down;
    LoadSvgText(
            "<defs><path id=\"v\" d=\"M50 0 L50 400\"/></defs><text><textPath xlink:href=\"#v\" dy=\"3\">ab</textPath>"
            "</text>",
            down);
    ASSERT_EQ(1u, down.texts.size());
    const auto vertical = Runs(down.texts[0]);
    ASSERT_EQ(2u, vertical.size());
    EXPECT_NEAR(90, vertical[0]->rotation, 0.01f);
    EXPECT_NEAR(47, vertical[0]->x, 0.01f);
    EXPECT_NEAR(0, vertical[0]->y, 0.01f);
    EXPECT_NEAR(47, vertical[1]->x, 0.01f);
    EXPECT_GT(vertical[1]->y, 0.0f);
}

TEST(SvgText, TrefTspanTextAndMissingReferences)
{
    LoadedSvgText tref;
    LoadSvgText("<defs><text id=\"t\" x=\"1\" y=\"2\" font-size=\"50\">Hi there</text></defs>"
                "<text x=\"5\" y=\"7\" fill=\"#ff0000\"><tref xlink:href=\"#t\" x=\"40\" y=\"60\"/></text>"
                "<text><tref xlink:href=\"#nothing\"/><textPath xlink:href=\"#nothing\">x</textPath></text>",
                tref);
    ASSERT_EQ(0, tref.result);
    ASSERT_EQ(1u, tref.texts.size());
    const auto runs = Runs(tref.texts[0]);
    ASSERT_EQ(1u, runs.size());
    EXPECT_STREQ(L"Hi there", runs[0]->text);
    EXPECT_FLOAT_EQ(40, runs[0]->x);
    EXPECT_FLOAT_EQ(60, runs[0]->y);
    EXPECT_FLOAT_EQ(16, tref.texts[0]->font.size);
    EXPECT_EQ(0x0000FFu, tref.texts[0]->fillPaint.colour.colour);

    // Empty texts add nothing; CDATA text is read.
    LoadedSvgText empty;
    LoadSvgText("<text x=\"1\">  \n\t </text><text x=\"3\" y=\"4\"><![CDATA[a<b]]></text>", empty);
    ASSERT_EQ(0, empty.result);
    ASSERT_EQ(1u, empty.texts.size());
    EXPECT_STREQ(L"a<b", Runs(empty.texts[0])[0]->text);
}

TEST(SvgText, ClipTextAddsOutlines)
{
    // Wine's GDI+ makes outlines of the system's own fonts (DejaVu Sans), not of its substitutes.
    LoadedSvgText clipped;
    LoadSvgText("<defs><clipPath id=\"c\"><text x=\"0\" y=\"0\" font-family=\"DejaVu Sans\" "
                "font-size=\"40\">W</text></clipPath></defs>"
                "<rect width=\"100\" height=\"100\" clip-path=\"url(#c)\"/>",
                clipped);
    ASSERT_EQ(0, clipped.result);
    ASSERT_EQ(1u, clipped.items.size());
    EXPECT_EQ(kSvgRectangle, clipped.items[0]->kind);
    EXPECT_TRUE(clipped.items[0]->clipPath.HasPoints());
}

TEST(SvgText, HostileTextReferencesEnd)
{
    // A tref naming its own text, a textPath naming itself and one naming a text: no loop, no run.
    LoadedSvgText hostile;
    LoadSvgText(
            "<text id=\"t\">a<tref xlink:href=\"#t\"/></text>"
            "<text><textPath id=\"p\" xlink:href=\"#p\">b</textPath><textPath xlink:href=\"#t\">c</textPath></text>",
            hostile);
    EXPECT_EQ(0, hostile.result);
    ASSERT_EQ(4u, hostile.texts.size());
    EXPECT_STREQ(L"a", Runs(hostile.texts[0])[0]->text);
    EXPECT_STREQ(L"a", Runs(hostile.texts[1])[0]->text);
    EXPECT_TRUE(Runs(hostile.texts[2]).empty());
    EXPECT_TRUE(Runs(hostile.texts[3]).empty());

    // 200,000 characters on a path of length 10: the characters past its end are not measured one by one.
    LoadedSvgText longText;
    LoadSvgText("<defs><path id=\"s\" d=\"M0 10 L10 10\"/></defs><text><textPath xlink:href=\"#s\">" +
                        std::string(200000, 'i') + "</textPath></text>",
                longText);
    EXPECT_EQ(0, longText.result);
    ASSERT_EQ(1u, longText.texts.size());
    EXPECT_LT(Runs(longText.texts[0]).size(), 20u);
}

TEST(SvgText, MiddleAnchoredTextRendersAroundItsPosition)
{
    // The document is 200 x 60; a red text centred on x 100 leaves ink on both sides of it, above its
    // baseline at 45, and none at the left and right edges.
    LoadedSvgText doc;
    LoadSvgText(
            std::string("<text x=\"100\" y=\"45\" fill=\"#ff0000\" text-anchor=\"middle\" font-family=\"DejaVu Sans\" "
                        "font-size=\"30\">MMM</text>"),
            doc);
    ASSERT_EQ(0, doc.result);
    doc.state.width = doc.state.viewWidth = 200;
    doc.state.height = doc.state.viewHeight = 60;
    LImage image;
    ASSERT_EQ(0, RenderSvgToImage(image, nullptr, doc.state, SvgRenderRequest{200, 60, 96.0}));
    int left = 0, right = 0, edges = 0, below = 0;
    for (int32_t y = 0; y < image.format.height; ++y) {
        const auto* row =
                reinterpret_cast<const uint32_t*>(image.GetPixels() + static_cast<size_t>(y) * image.format.stride0);
        for (int32_t x = 0; x < image.format.width; ++x) {
            const uint32_t p = row[x];
            if ((p >> 24) < 128 || ((p >> 16) & 0xFF) < 128 || ((p >> 8) & 0xFF) > 100)
                continue;
            left += x < 100 ? 1 : 0;
            right += x >= 100 ? 1 : 0;
            edges += x < 20 || x >= 180 ? 1 : 0;
            below += y > 47 ? 1 : 0;
        }
    }
    EXPECT_GT(left, 30);
    EXPECT_GT(right, 30);
    EXPECT_EQ(0, edges);
    EXPECT_EQ(0, below);
}
