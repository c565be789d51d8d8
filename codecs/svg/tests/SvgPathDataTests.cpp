#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgNumbers.h"
#include "codecs/svg/SvgPathData.h"
#include "testsupport/GdiplusSession.h"
#include "graphics/LGdipPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const bool kGdiplus = RegisterGdiplusSession();

struct Segment {
    int32_t kind;
    std::vector<float> values;
};

std::vector<Segment> Segments(const SvgPathItem& item)
{
    std::vector<Segment> out;
    for (const SvgPathSegment* s = item.head; s; s = s->next)
        out.push_back(Segment{s->kind, std::vector<float>(s->values, s->values + s->count)});
    return out;
}

std::vector<Segment> ReadDraw(const wchar_t* text)
{
    SvgPathItem item;
    float x = 0, y = 0;
    ReadSvgPathData(text, x, y, &item, nullptr, nullptr);
    return Segments(item);
}

class ExtentRecorder : public SvgExtentSink {
public:
    std::vector<LPointF> points;
    void ExtendExtent(float x, float y) override { points.push_back(LPointF{x, y}); }
};

} // namespace

TEST(SvgNumbers, ReadNumberCases)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        float value;
        const wchar_t* rest;
    } cases[] = {
            {L"1e5", true, 100000.0f, L""}, {L"+.5", true, 0.5f, L""},      {L"-", false, 0, L""},
            {L" 1-2", true, 1.0f, L"-2"},   {L".5.5", true, 0.5f, L".5"},   {L"1e", true, 1.0f, L""},
            {L"2e-1 ,x", true, 0.2f, L"x"}, {L"x1", false, 0, L"x1"},       {L"", false, 0, L""},
            {L"1e999", false, 0, L""},      {L"-3.25,", true, -3.25f, L""}, {L"e", false, 0, L""},
    };
    for (const Case& c : cases) {
        const wchar_t* cursor = c.text;
        float value = 0;
        EXPECT_EQ(c.ok, ReadNumber(cursor, value)) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(c.value, value) << c.text;
            EXPECT_STREQ(c.rest, cursor) << c.text;
        }
    }
}

TEST(SvgNumbers, LongNumbersStayInsideTheBuffer)
{
    std::wstring digits = L"1." + std::wstring(5000, L'0') + L" 7";
    const wchar_t* cursor = digits.c_str();
    float first = 0, second = 0;
    EXPECT_TRUE(ReadNumber(cursor, first));
    EXPECT_FLOAT_EQ(1.0f, first);
    EXPECT_TRUE(ReadNumber(cursor, second));
    EXPECT_FLOAT_EQ(7.0f, second);
}

TEST(SvgNumbers, ReadNumbersKeepsThoseBeforeAFailure)
{
    const wchar_t* cursor = L"1 2 x 4";
    float values[4] = {0, 0, 0, 0};
    EXPECT_FALSE(ReadNumbers(cursor, 4, values));
    EXPECT_EQ(1.0f, values[0]);
    EXPECT_EQ(2.0f, values[1]);
}

TEST(SvgNumbers, ParenthesisedNumbers)
{
    float values[6];
    int count = 0;
    EXPECT_EQ(13, ReadParenthesisedNumbers(L"rotate(90 5 5)", values, 3, count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(11, ReadParenthesisedNumbers(L"rotate(10-5)", values, 3, count));
    ASSERT_EQ(1, count);
    EXPECT_EQ(10.0f, values[0]);
    EXPECT_EQ(-1, ReadParenthesisedNumbers(L"scale(1 2 3)", values, 2, count));
    EXPECT_EQ(-1, ReadParenthesisedNumbers(L"scale(1 2", values, 2, count));
    EXPECT_EQ(-1, ReadParenthesisedNumbers(L"scale", values, 2, count));
}

TEST(SvgNumbers, LengthUnits)
{
    struct Case {
        const wchar_t* text;
        float value;
        bool ok;
        bool percent;
        int consumed;
    } cases[] = {
            {L"10", 10, true, false, 2},     {L"10px", 10, true, false, 4},   {L"2em", 32, true, false, 3},
            {L"3ex", 24, true, false, 3},    {L"1in", 96, true, false, 3},    {L"72pt", 96, true, false, 4},
            {L"2.54cm", 96, true, false, 6}, {L"25.4mm", 96, true, false, 6}, {L"6pc", 96, true, false, 3},
            {L"50%", 0.5f, true, true, 3},   {L"5 6", 5, true, false, 2},     {L"7q", 7, false, false, 1},
            {L"abc", -1, false, false, 0},   {L"-", -1, false, false, 1},
    };
    for (const Case& c : cases) {
        float value = -1;
        bool ok = false, percent = false;
        EXPECT_EQ(c.consumed, ParseLength(c.text, value, ok, percent, 16.0f)) << c.text;
        EXPECT_NEAR(c.value, value, 1e-3) << c.text;
        EXPECT_EQ(c.ok, ok) << c.text;
        EXPECT_EQ(c.percent, percent) << c.text;
    }
}

TEST(SvgPathData, CommandsBecomeAbsoluteSegments)
{
    struct Case {
        const wchar_t* text;
        std::vector<Segment> expected;
    } cases[] = {
            {L"M10 10 20 20 30 10", {{0, {10, 10}}, {2, {20, 20}}, {2, {30, 10}}}},
            {L"m10 10 20 20", {{0, {10, 10}}, {2, {30, 30}}}},
            {L"M0,0L10,0Z L5,5", {{0, {0, 0}}, {2, {10, 0}}, {14, {}}, {2, {5, 5}}}},
            {L"M0 0 S10 10 20 0", {{0, {0, 0}}, {4, {0, 0, 10, 10, 20, 0}}}},
            {L"M0 0 C 0 10 10 10 10 0 S 20 -10 20 0",
             {{0, {0, 0}}, {4, {0, 10, 10, 10, 10, 0}}, {4, {10, -10, 20, -10, 20, 0}}}},
            {L"M0 0 A10 10 0 1 1 20 0", {{0, {0, 0}}, {12, {10, 10, 0, 1, 1, 20, 0}}}},
            {L"M0 0 A10 10 0 1.5 1 20 0", {{0, {0, 0}}, {12, {10, 10, 0, 0, 1, 20, 0}}}},
            {L"M0 0 L10 10 F 20 20", {{0, {0, 0}}, {2, {10, 10}}}},
            {L"M0 0 L10 x", {{0, {0, 0}}}},
            {L"M5 5 h10 v10 H0 V1", {{0, {5, 5}}, {2, {15, 5}}, {2, {15, 15}}, {2, {0, 15}}, {2, {0, 1}}}},
            {L"M0 0 Q10 10 20 0 T40 0", {{0, {0, 0}}, {6, {10, 10, 20, 0}}, {6, {30, -10, 40, 0}}}},
            {L"M1 1 l1 1 q1 1 2 2 a1 1 0 0 0 1 1 z m1 1",
             {{0, {1, 1}}, {2, {2, 2}}, {6, {3, 3, 4, 4}}, {12, {1, 1, 0, 0, 0, 5, 5}}, {14, {}}, {0, {2, 2}}}},
            {L"10 10 L 5 5", {}},
            // A close takes no numbers: a number after it ends the data instead of repeating it.
            {L"M0 0 L1 1 Z 5 5", {{0, {0, 0}}, {2, {1, 1}}, {14, {}}}},
    };
    for (const Case& c : cases) {
        const std::vector<Segment> got = ReadDraw(c.text);
        ASSERT_EQ(c.expected.size(), got.size()) << testing::PrintToString(std::wstring(c.text));
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.expected[i].kind, got[i].kind) << i;
            EXPECT_EQ(c.expected[i].values, got[i].values) << i;
        }
    }
}

TEST(SvgPathData, CurrentPointStartsAtTheStyleAndFollowsThePath)
{
    SvgPathItem item;
    float x = 100, y = 50;
    ExtentRecorder extent;
    ReadSvgPathData(L"l10 0 A5 5 0 0 1 200 200", x, y, &item, nullptr, &extent);
    EXPECT_EQ(200.0f, x);
    EXPECT_EQ(200.0f, y);
    // The arc reports no extent point.
    ASSERT_EQ(1u, extent.points.size());
    EXPECT_EQ(110.0f, extent.points[0].x);
}

TEST(SvgPathData, CollectModeAddsOnlyWholePathData)
{
    LGdipPath accumulator;
    float x = 0, y = 0;
    ReadSvgPathData(L"M0 0 L10 x", x, y, nullptr, &accumulator, nullptr);
    EXPECT_EQ(0, accumulator.PointCount());

    ReadSvgPathData(L"M0 0 L10 0 L10 10 Z", x, y, nullptr, &accumulator, nullptr);
    EXPECT_EQ(3, accumulator.PointCount());
    EXPECT_TRUE(accumulator.ContainsPoint(8, 2));

    LGdipPath curves;
    ReadSvgPathData(L"M0 0 C0 10 10 10 10 0 Q 15 -5 20 0 A10 10 0 0 1 40 0 A0 5 0 0 1 50 0", x, y, nullptr, &curves,
                    nullptr);
    LRectF bounds{};
    curves.GetBoundsRect(bounds);
    EXPECT_NEAR(50.0f, bounds.right, 0.01f);
    EXPECT_NEAR(-10.0f, bounds.top, 0.5f);
}

TEST(SvgPathData, ArcCentreFollowsTheFlags)
{
    struct Case {
        bool large, sweep;
        float cx, cy, sweepAngle;
    } cases[] = {
            {true, true, 10, 0, 180},
            {false, false, 10, 0, -180},
            {false, true, 10, 0, 180},
            {true, false, 10, 0, -180},
    };
    for (const Case& c : cases) {
        float rx = 10, ry = 10;
        LPointF centre{};
        float start = 0, sweep = 0;
        ArcEndpointToCenter(rx, ry, c.large, c.sweep, 0, LPointF{0, 0}, LPointF{20, 0}, centre, start, sweep);
        EXPECT_NEAR(c.cx, centre.x, 1e-3);
        EXPECT_NEAR(c.cy, centre.y, 1e-3);
        EXPECT_NEAR(180.0f, std::fabs(start), 1e-3);
        EXPECT_NEAR(c.sweepAngle, sweep, 1e-3);
    }
    // Radii too small to span the points grow until they do; the centre is the midpoint.
    float rx = 1, ry = -1;
    LPointF centre{};
    float start = 0, sweep = 0;
    ArcEndpointToCenter(rx, ry, false, true, 0, LPointF{0, 0}, LPointF{0, 20}, centre, start, sweep);
    EXPECT_NEAR(10.0f, rx, 1e-3);
    EXPECT_NEAR(10.0f, ry, 1e-3);
    EXPECT_NEAR(10.0f, centre.y, 1e-3);
    EXPECT_NEAR(-90.0f, start, 1e-3);
    EXPECT_NEAR(180.0f, sweep, 1e-3);

    EXPECT_NEAR(3.14159265, std::fabs(VectorAngle(1, 0, -1, 0)), 1e-6);
    EXPECT_LT(VectorAngle(1, 0, 0, 1), 0);
    EXPECT_GT(VectorAngle(0, 1, 1, 0), 0);
}
