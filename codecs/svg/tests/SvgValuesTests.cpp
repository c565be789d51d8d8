#include "codecs/svg/SvgStyle.h"
#include "codecs/svg/SvgValues.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectMaps(const LMatrix4& m, float x, float y, float ex, float ey)
{
    m.TransformPoint(x, y);
    EXPECT_NEAR(ex, x, 1e-4);
    EXPECT_NEAR(ey, y, 1e-4);
}

LMatrix4 Transform(const wchar_t* text)
{
    LMatrix4 m;
    m.SetIdentity();
    ApplyTransformList(text, m);
    return m;
}

} // namespace

TEST(SvgValues, Colours)
{
    struct Case {
        const wchar_t* text;
        bool changed;
        uint32_t colour;
    } cases[] = {
            {L"#F0A", true, 0xAA00FF},
            {L"#ff0000", true, 0x0000FF},
            {L"#ff0000 ", false, 0},
            {L"  #00ff00", true, 0x00FF00},
            {L"RED", true, 0x0000FF},
            {L"Red", true, 0x0000FF},
            {L"yellowgreen", true, 0x32CD9A},
            {L"aliceblue", true, 0xFFF8F0},
            {L"rgb(255, 128, 0)", true, 0x0080FF},
            {L"rgb(300,0,0)", true, 0x00002C},
            {L"rgb(100%, 0%, 0%)", true, 0x000064},
            {L"inherit", false, 0},
            {L"nocolour", false, 0},
            {L"#12", false, 0},
            {L"#gggggg", false, 0},
    };
    for (const Case& c : cases) {
        LColor colour{0x123456, 7};
        EXPECT_EQ(c.changed, ParseColor(c.text, colour)) << c.text;
        if (c.changed) {
            EXPECT_EQ((LColor{c.colour, 255}), colour) << c.text;
        } else {
            EXPECT_EQ((LColor{0x123456, 7}), colour) << c.text;
        }
    }
    uint32_t colour = 0;
    EXPECT_FALSE(FindSvgNamedColour(L"averyveryveryveryveryveryveryverylongcolourname", colour));
}

TEST(SvgValues, UrlIds)
{
    LString id(L"old");
    EXPECT_TRUE(ExtractUrlId(L"url( #grad )", id));
    EXPECT_STREQ(L"grad", id.Text());
    EXPECT_FALSE(ExtractUrlId(L"url(grad)", id));
    EXPECT_FALSE(ExtractUrlId(L"url(#grad", id));
    EXPECT_FALSE(ExtractUrlId(L"#grad", id));
    EXPECT_STREQ(L"grad", id.Text());
}

TEST(SvgValues, TransformLists)
{
    ExpectMaps(Transform(L"translate(10)"), 1, 2, 11, 2);
    ExpectMaps(Transform(L"scale(2)"), 1, 2, 2, 4);
    ExpectMaps(Transform(L"rotate(90 50 50)"), 100, 50, 50, 100);
    ExpectMaps(Transform(L"rotate(90)"), 1, 0, 0, 1);
    ExpectMaps(Transform(L"matrix(1 0 0 1 5 5)"), 1, 1, 6, 6);
    // The last item acts first: scale, then translate.
    ExpectMaps(Transform(L"translate(10 0) scale(2)"), 1, 1, 12, 2);
    // The skew is recognised and left out.
    ExpectMaps(Transform(L"rotate(45) skewX(30) translate(10 0)"), 0, 0, 7.0710678f, 7.0710678f);
    // Bad items are not applied and the scan ends.
    ExpectMaps(Transform(L"scale(1 2 3) translate(5"), 1, 1, 1, 1);
    ExpectMaps(Transform(L"rotate(90 5)"), 1, 0, 1, 0);
}

TEST(SvgValues, DashListsAspectRatioAndOpacity)
{
    SvgStyle style(nullptr);
    ParseDashArray(L"5 10 15", style);
    ASSERT_EQ(6, style.dashCount);
    const float expected[6] = {5, 10, 15, 5, 10, 15};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], style.dashes[i]);
    EXPECT_EQ(5, style.dashStyle);
    ParseDashArray(L"0 0", style);
    EXPECT_EQ(0, style.dashStyle);
    ParseDashArray(L"none", style);
    EXPECT_EQ(0, style.dashStyle);
    std::wstring many;
    for (int i = 0; i < 301; ++i)
        many += L"1 ";
    ParseDashArray(many.c_str(), style);
    EXPECT_EQ(100, style.dashCount);

    ParseAspectRatio(L"defer xMidYMid slice", style);
    EXPECT_EQ(5, style.alignment);
    EXPECT_EQ(1, style.defer);
    EXPECT_EQ(0, style.meet);
    ParseAspectRatio(L"none", style);
    EXPECT_EQ(0, style.alignment);
    EXPECT_EQ(1, style.meet);
    ParseAspectRatio((std::wstring(400, L'x') + L" " + std::wstring(400, L's')).c_str(), style);
    EXPECT_EQ(0, style.alignment);

    uint8_t alpha = 0;
    ParseOpacity(L"50%", 16, alpha);
    EXPECT_EQ(127, alpha);
    ParseOpacity(L"2", 16, alpha);
    EXPECT_EQ(255, alpha);
    ParseOpacity(L"-1", 16, alpha);
    EXPECT_EQ(0, alpha);
}

TEST(SvgValues, References)
{
    SvgStyle style(nullptr);
    ParseHref(L"data:image/png;base64,iVBORw0K", style);
    EXPECT_EQ(1, style.embeddedPicture);
    EXPECT_EQ(11, style.pictureFormat);
    EXPECT_STREQ(L"iVBORw0K", style.reference.Text());

    SvgStyle local(nullptr);
    ParseHref(L"#shape", local);
    EXPECT_STREQ(L"shape", local.reference.Text());
    EXPECT_EQ(1, local.localReference);
    ParseHref(L"#", local);
    EXPECT_STREQ(L"shape", local.reference.Text());
    ParseHref(L"pictures/a.png", local);
    EXPECT_STREQ(L"pictures/a.png", local.reference.Text());
    EXPECT_EQ(0, local.localReference);

    SvgStyle unknown(nullptr);
    ParseHref((L"data:image/" + std::wstring(600, L'x') + L";base64,AA").c_str(), unknown);
    EXPECT_EQ(-1, unknown.pictureFormat);
    EXPECT_STREQ(L"AA", unknown.reference.Text());
}
