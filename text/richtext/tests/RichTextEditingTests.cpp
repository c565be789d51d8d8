#include "testsupport/GdiplusSession.h"

#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const bool kGdiplusRichTextEditing = RegisterGdiplusSession();

struct RunAt {
    uint32_t position;
    int32_t value;
    bool operator==(const RunAt& other) const { return position == other.position && value == other.value; }
};

std::vector<RunAt> RunsOfKind(const StyledText& st, uint32_t kind)
{
    std::vector<RunAt> out;
    for (const LListNode* node = st.runs; node; node = node->next) {
        const auto* run = static_cast<const AttributeRun*>(node);
        if (run->kind == kind)
            out.push_back({run->position, run->value});
    }
    return out;
}

TEST(RichTextDocument, StartsWithArialTwelveBlack)
{
    RichTextDocument doc;
    EXPECT_STREQ(doc.text.GetFontName(0), L"Arial");
    EXPECT_EQ(doc.text.colors.count, 1u);
    TextCharFormat format;
    doc.GetCharFormatAt(0, format);
    EXPECT_STREQ(format.face, L"Arial");
    EXPECT_EQ(format.size, 24);
    EXPECT_EQ(format.colour.alpha, 255);
    EXPECT_EQ(format.horizontalAlign, 1);
}

TEST(RichTextDocument, InsertedTextTakesTheFormatBeforeIt)
{
    RichTextDocument doc;
    doc.ReplaceRange(0, 0, L"abcdef");
    doc.SetRangeSize(20.0f, 3, kTextEnd);
    doc.ReplaceRange(3, 0, L"X");
    EXPECT_STREQ(doc.text.GetText(), L"abcXdef");
    EXPECT_EQ(doc.text.FormatAt(3).size, 24); // the size of position 2
    EXPECT_EQ(doc.text.FormatAt(4).size, 40);
    doc.SetRangeSize(30.0f, 0, 1);
    doc.ReplaceRange(0, 0, L"Y");
    EXPECT_EQ(doc.text.FormatAt(0).size, 60); // the size of position 0
    EXPECT_EQ(doc.text.FormatAt(2).size, 24);
}

TEST(RichTextDocument, DeletingFromZeroKeepsItsRuns)
{
    RichTextDocument doc;
    doc.ReplaceRange(0, 0, L"abcdef");
    doc.SetRangeBold(1, 1, kTextEnd);
    doc.ReplaceRange(0, 1, nullptr);
    EXPECT_STREQ(doc.text.GetText(), L"bcdef");
    EXPECT_EQ(RunsOfKind(doc.text, kAttributeBold), (std::vector<RunAt>{{0, 0}, {0, 1}}));
    EXPECT_EQ(doc.text.FormatAt(0).bold, 1);
    // Positions past the text are clamped.
    doc.ReplaceRange(99, 5, L"!");
    EXPECT_STREQ(doc.text.GetText(), L"bcdef!");
    doc.ReplaceRange(2, 99, nullptr);
    EXPECT_STREQ(doc.text.GetText(), L"bc");
}

TEST(RichTextDocument, RangeSettersRestoreTheFormatAfterTheRange)
{
    RichTextDocument doc;
    doc.ReplaceRange(0, 0, L"abcdefgh");
    doc.SetRangeBold(1, 2, 5);
    EXPECT_EQ(RunsOfKind(doc.text, kAttributeBold), (std::vector<RunAt>{{0, 0}, {2, 1}, {5, 0}}));

    RichTextDocument toEnd;
    toEnd.ReplaceRange(0, 0, L"abcdefgh");
    toEnd.SetRangeBold(1, 2, kTextEnd);
    EXPECT_EQ(RunsOfKind(toEnd.text, kAttributeBold), (std::vector<RunAt>{{0, 0}, {2, 1}}));

    toEnd.SetRichTextRangeColor(LColor{0x0000FF, 255}, 1, 3);
    EXPECT_EQ(toEnd.text.colors.count, 2u);
    EXPECT_EQ(toEnd.text.FormatAt(1).colour, 1);
    EXPECT_EQ(toEnd.text.FormatAt(3).colour, 0);
    toEnd.SetRangeFontName(L"Courier New", 0, 8);
    EXPECT_STREQ(toEnd.text.GetFontName(toEnd.text.FormatAt(7).font), L"Courier New");
}

TEST(RichTextDocument, ApplyCharFormatKeepsTheTextAfterIt)
{
    RichTextDocument doc;
    doc.ReplaceRange(0, 0, L"abcdef");
    TextCharFormat format;
    format.Reset();
    wcscpy(format.face, L"Times New Roman");
    format.size = 40;
    format.italic = 1;
    format.colour = LColor{0x00FF00, 255};
    format.horizontalAlign = 2;
    doc.ApplyCharFormat(2, 4, format);
    EXPECT_EQ(doc.horizontalAlign, 2);
    const CharFormat inside = doc.text.FormatAt(3);
    const CharFormat after = doc.text.FormatAt(4);
    EXPECT_STREQ(doc.text.GetFontName(inside.font), L"Times New Roman");
    EXPECT_EQ(inside.size, 40);
    EXPECT_EQ(inside.italic, 1);
    EXPECT_EQ(doc.ColourOf(inside).colour, 0x00FF00u);
    EXPECT_STREQ(doc.text.GetFontName(after.font), L"Arial");
    EXPECT_EQ(after.size, 24);
    EXPECT_EQ(after.italic, 0);
    // The whole text: every old run goes.
    doc.ApplyCharFormat(0, 6, format);
    for (const LListNode* node = doc.text.runs; node; node = node->next)
        EXPECT_EQ(static_cast<const AttributeRun*>(node)->position, 0u);
}

TEST(RichTextDocument, CopiedRangesKeepTheirLookWhenInserted)
{
    RichTextDocument doc;
    doc.ReplaceRange(0, 0, L"plain BOLD plain");
    doc.SetRangeBold(1, 6, 10);
    doc.SetRichTextRangeColor(LColor{0x0000FF, 255}, 8, 10);
    std::unique_ptr<StyledText> copy(doc.CopyRange(6, 10));
    ASSERT_TRUE(copy);
    EXPECT_STREQ(copy->GetText(), L"BOLD");
    EXPECT_EQ(copy->FormatAt(0).bold, 1);
    EXPECT_EQ(copy->GetColor(copy->FormatAt(3).colour).colour, 0x0000FFu);

    RichTextDocument other;
    other.ReplaceRange(0, 0, L"xy");
    other.InsertStyledText(1, 0, *copy);
    EXPECT_STREQ(other.text.GetText(), L"xBOLDy");
    EXPECT_EQ(other.text.FormatAt(1).bold, 1);
    EXPECT_EQ(other.ColourOf(other.text.FormatAt(4)).colour, 0x0000FFu);
    EXPECT_EQ(other.text.FormatAt(5).bold, 0);
    EXPECT_EQ(other.ColourOf(other.text.FormatAt(5)).colour, 0u);
}

TEST(RichTextDocument, HangulCorrectsOnlyTheSyllableBeforeTheInsertion)
{
    // 0xAC01 has final 1; 0xAC03 has the compound final 3, which splits when initial 9 follows.
    const wchar_t compound = 0xAC00 + 3;
    const wchar_t next = static_cast<wchar_t>(0xAC00 + 588 * 9);
    RichTextDocument doc;
    const wchar_t text[] = {compound, L'x', compound, 0};
    doc.ReplaceRange(0, 0, text);
    const wchar_t inserted[] = {next, 0};
    doc.ReplaceRange(1, 0, inserted);
    const std::wstring result = doc.text.GetText();
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0], compound - 2); // rewritten
    EXPECT_EQ(result[3], compound);     // another copy of the old syllable stays
    // A final that is the next initial's own consonant stays.
    RichTextDocument same;
    const wchar_t withFinal[] = {static_cast<wchar_t>(0xAC00 + 1), 0};
    same.ReplaceRange(0, 0, withFinal);
    const wchar_t initialZero[] = {0xAC00, 0};
    same.ReplaceRange(1, 0, initialZero);
    EXPECT_EQ(same.text.GetText()[0], 0xAC00 + 1);
}

TEST(RichTextDocument, AdjustmentsFollowEdits)
{
    RichTextDocument doc;
    doc.ReplaceRange(0, 0, L"abcdefghij");
    doc.Layout(1000.0f, 100.0f);
    doc.SetTracking(3, 2, 6);
    doc.SetKerning(8, 4);
    doc.ReplaceRange(0, 0, L"xx");
    SpacingValues values = doc.GetSpacing(4, 8);
    EXPECT_EQ(values.tracking, 3);
    doc.Layout(1000.0f, 100.0f);
    EXPECT_EQ(doc.GetSpacing(10, kTextEnd).kerning, 4);
    // Deleting the tracked range takes its node away.
    doc.ReplaceRange(4, 4, nullptr);
    EXPECT_EQ(doc.GetSpacing(4, 5).tracking, 0);
    doc.SetTracking(0, 0, 2);
    doc.SetLeading(50, 0, 0);
    EXPECT_EQ(doc.GetSpacing(0, kTextEnd).leading, 50);
}

// The text, aligned to the top left of the box it is drawn into.
void PutTopLeftText(RichTextDocument& doc, const wchar_t* text)
{
    doc.horizontalAlign = 0;
    doc.verticalAlign = 0;
    doc.ReplaceRange(0, 0, text);
}

TEST(RichTextDocument, DrawRunsPaintsEachSegmentInItsColour)
{
    ASSERT_TRUE(kGdiplusRichTextEditing);
    RichTextDocument doc;
    PutTopLeftText(doc, L"HHHH MMMM");
    doc.SetRichTextRangeColor(LColor{0x0000FF, 255}, 5, 9); // red
    LImage image;
    image.Create(kPixelFormatBGRA32, 200, 60);
    ASSERT_NE(image.GetPixels(), nullptr);
    memset(image.GetPixels(), 0, static_cast<size_t>(image.format.stride0) * 60);
    {
        LImageGraphics graphics(image);
        LSolidBrush brush;
        RichTextEditor::DrawRuns(graphics, doc, brush, LRectF{10.0f, 5.0f, 190.0f, 55.0f});
    }
    const float split = 10.0f + doc.segments[1].x;
    int black = 0;
    int red = 0;
    int misplaced = 0;
    for (int y = 0; y < 60; ++y) {
        const uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.format.stride0;
        for (int x = 0; x < 200; ++x) {
            const uint8_t* p = row + x * 4;
            if (p[3] < 128)
                continue;
            const bool isRed = p[2] > 128 && p[1] < 100 && p[0] < 100;
            const bool isBlack = p[2] < 100 && p[1] < 100 && p[0] < 100;
            if (x < 9 || y < 4 || y > 5 + doc.lines[0].bottom + 1)
                ++misplaced;
            else if (isRed && x >= split - 1)
                ++red;
            else if (isBlack && x < split)
                ++black;
        }
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(red, 20);
    EXPECT_EQ(misplaced, 0);
}

} // namespace

namespace {

struct InkBox {
    int left = 100000, top = 100000, right = -1, bottom = -1, count = 0;
};

InkBox InkOf(LImage& image, int width, int height)
{
    InkBox box;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.format.stride0;
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] > 128) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
    }
    return box;
}

TEST(RichTextDocument, CachedGlyphsLandWhereGdiplusDrawsThem)
{
    ASSERT_TRUE(kGdiplusRichTextEditing);
    RichTextDocument doc;
    PutTopLeftText(doc, L"Quick brown fox\njumps over lazy dogs");
    doc.SetRangeSize(16.0f, 6, 11);
    doc.SetRangeFontName(L"Times New Roman", 16, 21);
    doc.SetRangeBold(1, 22, 26);
    InkBox boxes[2];
    for (int pass = 0; pass < 2; ++pass) {
        LImage image;
        image.Create(kPixelFormatBGRA32, 300, 80);
        ASSERT_NE(image.GetPixels(), nullptr);
        memset(image.GetPixels(), 0, static_cast<size_t>(image.format.stride0) * 80);
        {
            LImageGraphics graphics(image);
            // A clip that is not one rectangle (an ellipse round the whole image) sends the text
            // through GDI+.
            LGdipPath ellipse;
            ellipse.AddEllipse(150.0f, 40.0f, 350.0f, 240.0f);
            LGdipRegion clip;
            clip.FromPath(ellipse);
            if (pass == 1)
                graphics.SetClipRegion(clip);
            LSolidBrush brush;
            RichTextEditor::DrawRuns(graphics, doc, brush, LRectF{5.0f, 3.0f, 295.0f, 77.0f});
        }
        boxes[pass] = InkOf(image, 300, 80);
    }
    EXPECT_GT(boxes[0].count, 200);
    EXPECT_NEAR(boxes[0].left, boxes[1].left, 1);
    EXPECT_NEAR(boxes[0].top, boxes[1].top, 2);
    EXPECT_NEAR(boxes[0].right, boxes[1].right, 3);
    EXPECT_NEAR(boxes[0].bottom, boxes[1].bottom, 2);
    EXPECT_NEAR(boxes[0].count, boxes[1].count, boxes[1].count / 4);
}

TEST(RichTextDocument, CachedGlyphsStayInsideARectangleClipOfAMovedGraphics)
{
    ASSERT_TRUE(kGdiplusRichTextEditing);
    RichTextDocument doc;
    PutTopLeftText(doc, L"MMMM MMMM MMMM MMMM\nWWWW WWWW WWWW WWWW");
    // The same text drawn whole, then through a box clip in a graphics moved by (7, 4): the ink inside
    // the clip is the whole drawing's, none falls outside it.
    constexpr int kWidth = 300;
    constexpr int kHeight = 80;
    LImage whole;
    LImage clipped;
    for (LImage* image : {&whole, &clipped}) {
        image->Create(kPixelFormatBGRA32, kWidth, kHeight);
        ASSERT_NE(image->GetPixels(), nullptr);
        memset(image->GetPixels(), 0, static_cast<size_t>(image->format.stride0) * kHeight);
        LImageGraphics graphics(*image);
        graphics.TranslateTransform(7.0f, 4.0f);
        if (image == &clipped) {
            LGdipPath box;
            box.AddRectangle(30.0f, 10.0f, 100.0f, 30.0f);
            graphics.IntersectClipPath(box);
        }
        LSolidBrush brush;
        RichTextEditor::DrawRuns(graphics, doc, brush, LRectF{5.0f, 3.0f, 295.0f, 77.0f});
    }
    int inside = 0;
    int outside = 0;
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* a = whole.GetPixels() + static_cast<size_t>(y) * whole.format.stride0;
        const uint8_t* b = clipped.GetPixels() + static_cast<size_t>(y) * clipped.format.stride0;
        for (int x = 0; x < kWidth; ++x) {
            const bool inClip = x >= 37 && x < 137 && y >= 14 && y < 44;
            if (!inClip) {
                outside += b[x * 4 + 3] != 0;
                continue;
            }
            inside += b[x * 4 + 3] > 128;
            differing += std::memcmp(a + x * 4, b + x * 4, 4) != 0;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(0, outside);
    EXPECT_EQ(0, differing);
}

} // namespace

#include "text/styled/Rtf.h"

namespace {

TEST(RichTextDocument, ManyRunsReadInsertAndLayOutInLinearTime)
{
    // 20,000 groups of one bold character: 40,000 runs from outside data.
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 20000; ++i)
        rtf += (i % 50 == 49) ? "{\\b x} " : "{\\b x}";
    rtf += "}";
    const DWORD start = GetTickCount();
    StyledText pasted;
    ASSERT_TRUE(ReadRtf(rtf.c_str(), pasted));
    RichTextDocument doc;
    doc.ReplaceRange(0, 0, L"ab");
    doc.InsertStyledText(1, 0, pasted);
    doc.Layout(400.0f, 100.0f);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(doc.Length(), 2u + pasted.Length());
    EXPECT_EQ(doc.text.FormatAt(1).bold, 1);
    EXPECT_EQ(doc.text.FormatAt(doc.Length() - 1).bold, 0);
    EXPECT_LT(elapsed, 3000u);
}

} // namespace
