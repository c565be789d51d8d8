#include "testsupport/GdiplusSession.h"

#include "text/richtext/RichTextDocument.h"
#include "text/richtext/TextMeasureContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const bool kGdiplusRichTextLayout = RegisterGdiplusSession();

// The measured advance of one character in the document's font at position.
float Advance(RichTextDocument& doc, const wchar_t* text, uint32_t position = 0)
{
    LFontDesc font;
    doc.MakeSegmentFont(doc.text.FormatAt(position), font);
    TextMeasureContext& measure = TextMeasureContext::Shared();
    TextMeasureLock lock(measure);
    measure.SetFont(font);
    float w = 0.0f;
    float h = 0.0f;
    float sum = 0.0f;
    for (const wchar_t* c = text; *c; ++c) {
        measure.MeasureChar(c, 1, &w, &h);
        sum += w;
    }
    return sum;
}

std::vector<uint32_t> LineStarts(const RichTextDocument& doc)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < doc.lines.count; ++i)
        out.push_back(doc.segments[doc.lines[i].firstSegment].start);
    return out;
}

class RichTextLayout : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kGdiplusRichTextLayout); }
    void Set(const wchar_t* text)
    {
        doc.ReplaceRange(0, doc.Length(), text);
        doc.horizontalAlign = 0;
        doc.verticalAlign = 0;
    }
    RichTextDocument doc;
};

TEST_F(RichTextLayout, MeasuresTheDefaultFont)
{
    // Arial (Liberation Sans in the test prefix) at 12 units: every printable character has width.
    EXPECT_GT(Advance(doc, L"H"), 4.0f);
    EXPECT_LT(Advance(doc, L"H"), 12.0f);
    EXPECT_GT(Advance(doc, L" "), 1.0f);
}

TEST_F(RichTextLayout, WordsWrapWithTheSpaceOnTheFirstLine)
{
    Set(L"Hello world");
    const float first = Advance(doc, L"Hello ");
    const float whole = Advance(doc, L"Hello world");
    doc.Layout((first + whole) * 0.5f, 100.0f);
    ASSERT_EQ(doc.lines.count, 2u);
    EXPECT_EQ(LineStarts(doc), (std::vector<uint32_t>{0, 6}));
    EXPECT_NEAR(doc.lines[0].width, first, 0.01f);
    EXPECT_NEAR(doc.lines[1].width, Advance(doc, L"world"), 0.01f);
    // Segments: one per word, the second at the left of its line one line down.
    ASSERT_EQ(doc.segments.count, 2u);
    EXPECT_EQ(doc.segments[1].x, 0.0f);
    EXPECT_EQ(doc.segments[1].line, 1u);
    EXPECT_FLOAT_EQ(doc.segments[1].y, doc.lines[0].bottom);

    doc.Layout(whole + 1.0f, 100.0f);
    EXPECT_EQ(doc.lines.count, 1u);
    EXPECT_EQ(doc.segments.count, 2u);
}

TEST_F(RichTextLayout, ALongWordBreaksBetweenCharacters)
{
    Set(L"abcdefgh");
    const float a = Advance(doc, L"a");
    doc.Layout(Advance(doc, L"abc") + 0.01f, 100.0f);
    EXPECT_EQ(LineStarts(doc), (std::vector<uint32_t>{0, 3, 6}));
    // Narrower than any character: one character a line, none dropped.
    doc.Layout(a * 0.5f, 100.0f);
    EXPECT_EQ(doc.lines.count, 8u);
    EXPECT_EQ(doc.segments[doc.segments.count - 1].end, 8u);
}

TEST_F(RichTextLayout, ALineFeedEndsTheLineAndLeavesAnEmptyOne)
{
    Set(L"a\n");
    doc.Layout(500.0f, 100.0f);
    ASSERT_EQ(doc.lines.count, 2u);
    const TextSegment& last = doc.segments[doc.lines[1].firstSegment];
    EXPECT_EQ(last.start, 2u);
    EXPECT_EQ(last.end, 2u);
    EXPECT_FLOAT_EQ(doc.lines[1].bottom - doc.lines[0].bottom, doc.lines[0].bottom);
    EXPECT_EQ(doc.lines[1].width, 0.0f);

    Set(L"a\nb");
    doc.Layout(500.0f, 100.0f);
    EXPECT_EQ(LineStarts(doc), (std::vector<uint32_t>{0, 2}));
}

TEST_F(RichTextLayout, SpacesBreakOnlyAfterTheLast)
{
    Set(L"ab   cd");
    doc.Layout(Advance(doc, L"ab   c") - 0.01f, 100.0f);
    EXPECT_EQ(LineStarts(doc), (std::vector<uint32_t>{0, 5}));
    EXPECT_NEAR(doc.lines[0].width, Advance(doc, L"ab   "), 0.01f);
}

TEST_F(RichTextLayout, AlignmentOffsets)
{
    Set(L"Hello");
    const float width = Advance(doc, L"Hello");
    const int32_t aligns[] = {0, 1, 2};
    const float expected[] = {0.0f, 20.0f, 40.0f};
    for (int i = 0; i < 3; ++i) {
        doc.horizontalAlign = aligns[i];
        doc.dirty = true;
        doc.Layout(width + 40.0f, 100.0f);
        EXPECT_NEAR(doc.lines[0].xOffset, expected[i], 0.001f) << aligns[i];
    }
    // Vertical: bottom alignment puts the content at the bottom of the height.
    doc.verticalAlign = 2;
    doc.Layout(width + 40.0f, 100.0f);
    EXPECT_NEAR(doc.verticalOffset, 100.0f - doc.ContentHeight(), 0.001f);
}

TEST_F(RichTextLayout, ASmallWidthChangeKeepsTheLayout)
{
    Set(L"Hello world");
    doc.Layout(100.0f, 50.0f);
    EXPECT_EQ(doc.lastWidth, 100.0f);
    doc.Layout(100.1f, 50.0f);
    EXPECT_EQ(doc.lastWidth, 100.0f);
    doc.Layout(100.2f, 50.0f);
    EXPECT_FLOAT_EQ(doc.lastWidth, 100.2f);
}

TEST_F(RichTextLayout, PointsHitAtSeventyPercentOfACharacter)
{
    Set(L"abc");
    doc.Layout(500.0f, 100.0f);
    const float a = Advance(doc, L"a");
    const float b = Advance(doc, L"b");
    const float y = doc.lines[0].bottom * 0.5f;
    EXPECT_EQ(doc.PositionFromPoint(a + 0.69f * b, y), 1);
    EXPECT_EQ(doc.PositionFromPoint(a + 0.71f * b, y), 2);
    EXPECT_EQ(doc.PositionFromPoint(-5.0f, y), 0);
    EXPECT_EQ(doc.PositionFromPoint(1000.0f, 1000.0f), 3);
    EXPECT_NEAR(doc.CaretPoint(2).x, a + b, 0.01f);
}

TEST_F(RichTextLayout, SegmentsCarryTheirFormats)
{
    Set(L"ab cd");
    doc.SetRangeBold(1, 3, 5);
    doc.SetRangeSize(20.0f, 3, 5);
    doc.Layout(500.0f, 100.0f);
    ASSERT_EQ(doc.segments.count, 2u);
    EXPECT_EQ(doc.segments[0].format.bold, 0);
    EXPECT_EQ(doc.segments[1].format.bold, 1);
    EXPECT_EQ(doc.segments[1].format.size, 40);
    // The larger font raises the line's ascent above the first segment's.
    EXPECT_GT(doc.lines[0].ascent, doc.segments[0].ascent);
    EXPECT_FLOAT_EQ(doc.lines[0].ascent, doc.segments[1].ascent);
}

TEST_F(RichTextLayout, KerningWidensTheLineUnlessItStartsIt)
{
    Set(L"abcdef");
    doc.Layout(500.0f, 100.0f);
    const float plain = doc.lines[0].width;
    doc.SetKerning(3, 5);
    doc.Layout(500.0f, 100.0f);
    EXPECT_NEAR(doc.lines[0].width, plain + 5.0f, 0.01f);
    EXPECT_EQ(doc.GetSpacing(3, kTextEnd).kerning, 5);
    // Position 3 starting a line: no kerning there.
    Set(L"abc\ndef");
    doc.Layout(500.0f, 100.0f);
    const float second = doc.lines[1].width;
    doc.SetKerning(4, 5); // refused: 4 starts a line
    doc.Layout(500.0f, 100.0f);
    EXPECT_NEAR(doc.lines[1].width, second, 0.01f);
}

TEST_F(RichTextLayout, EmptyTextHasOneLineOfTheFontsHeight)
{
    Set(L"");
    doc.horizontalAlign = 1;
    doc.Layout(100.0f, 100.0f);
    ASSERT_EQ(doc.lines.count, 1u);
    EXPECT_EQ(doc.segments.count, 0u);
    EXPECT_GT(doc.lines[0].bottom, 10.0f);
    EXPECT_EQ(doc.lines[0].xOffset, 50.0f);
    EXPECT_EQ(doc.PositionFromPoint(10.0f, 10.0f), 0);
}

} // namespace
