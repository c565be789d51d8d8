#include "testsupport/GdiplusSession.h"

#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "text/plain/PlainTextEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const bool kGdiplus = RegisterGdiplusSession();

class CountingListener : public PlainTextListener {
public:
    void OnPlainTextChanged() override { ++count; }
    int count = 0;
};

std::vector<int32_t> Breaks(PlainTextEditor& editor, LGraphics& graphics)
{
    LArray<int32_t> breaks;
    editor.BreakLines(graphics, breaks);
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < breaks.count && breaks[i] >= 0; ++i)
        out.push_back(breaks[i]);
    return out;
}

class PlainTextEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kGdiplus);
        ASSERT_NE(measure.graphics, nullptr);
        std::wcscpy(editor().faceName, L"Arial");
        editor().fontSize = 20.0f;
        editor().fontUnit = LFontDesc::UnitPixels;
        editor().SelectFont(*measure.graphics);
        editor().listener = &listener;
    }
    PlainTextEditor& editor() { return measure.editor; }
    LGraphics& graphics() { return *measure.graphics; }
    float Width(const wchar_t* text) { return MeasureStringWidth(graphics(), text); }

    PlainTextMeasureBox measure;
    CountingListener listener;
};

TEST_F(PlainTextEditorTest, WordsWrapAtTheirStart)
{
    editor().SetText(L"abc def");
    editor().box = LRectF{0.0f, 0.0f, std::ceil(Width(L"abc")) + 1.0f, 100.0f};
    EXPECT_EQ(Breaks(editor(), graphics()), (std::vector<int32_t>{0, 4}));
    editor().box.right = Width(L"abc def") + 2.0f;
    EXPECT_EQ(Breaks(editor(), graphics()), (std::vector<int32_t>{0}));
    // A line feed starts a line after it; hyphens separate words too.
    editor().SetText(L"ab\n\ncd");
    EXPECT_EQ(Breaks(editor(), graphics()), (std::vector<int32_t>{0, 3, 4}));

    LList lines;
    editor().SplitLines(lines, graphics());
    std::vector<std::wstring> texts;
    for (LListNode* node = lines.head; node; node = node->next)
        texts.push_back(static_cast<PlainTextLine*>(node)->text.Text());
    FreePlainTextLines(lines);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"ab\n", L"\n", L"cd"}));
}

TEST_F(PlainTextEditorTest, LongWordsAreCutBetweenCharacters)
{
    editor().SetText(L"abcdefgh");
    editor().box = LRectF{0.0f, 0.0f, std::ceil(Width(L"abc")) + 1.0f, 100.0f};
    const std::vector<int32_t> breaks = Breaks(editor(), graphics());
    ASSERT_GE(breaks.size(), 3u);
    EXPECT_EQ(breaks[1], 3);
    // Narrower than one character: still one character a line.
    editor().box.right = 2.0f;
    EXPECT_EQ(Breaks(editor(), graphics()), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(PlainTextEditorTest, ZoomTwoWrapsABoxAtHalfItsWidth)
{
    editor().SetText(L"aaaaaa bbbbbb");
    const float whole = Width(L"aaaaaa bbbbbb");
    ASSERT_GT(whole, 100.0f);
    ASSERT_LT(whole, 200.0f);
    editor().box = LRectF{0.0f, 0.0f, 200.0f, 100.0f};
    editor().zoom = 1.0f;
    EXPECT_EQ(Breaks(editor(), graphics()), (std::vector<int32_t>{0}));
    editor().zoom = 2.0f;
    EXPECT_EQ(Breaks(editor(), graphics()), (std::vector<int32_t>{0, 7}));
    EXPECT_TRUE(editor().IsTooWide(graphics(), L"aaaaaa bbbbbb"));
    editor().ResetZoom();
    EXPECT_EQ(editor().zoom, 1.0f);
}

TEST_F(PlainTextEditorTest, EditsAndTheirNotifications)
{
    editor().SetText(L"abcdefg");
    listener.count = 0;
    editor().caret = 0;
    editor().DeleteChar(true);
    EXPECT_EQ(listener.count, 1);
    editor().caret = 7;
    editor().DeleteChar(false);
    EXPECT_EQ(listener.count, 2);
    EXPECT_STREQ(editor().text.Text(), L"abcdefg");
    editor().caret = 0;
    editor().MoveCaretLeft(false);
    EXPECT_EQ(listener.count, 2);

    editor().selectionStart = 2;
    editor().selectionEnd = 5;
    editor().InsertChar(L'X');
    EXPECT_STREQ(editor().text.Text(), L"abXfg");
    EXPECT_EQ(editor().caret, 3u);
    EXPECT_EQ(editor().selectionStart, -1);
    editor().DeleteChar(true);
    EXPECT_STREQ(editor().text.Text(), L"abfg");
    EXPECT_EQ(editor().caret, 2u);

    // Shift+arrows grow and shrink the selection around the caret.
    editor().MoveCaretRight(true);
    editor().MoveCaretRight(true);
    EXPECT_EQ(editor().selectionStart, 2);
    EXPECT_EQ(editor().selectionEnd, 4);
    editor().MoveCaretLeft(true);
    EXPECT_EQ(editor().selectionEnd, 3);
    editor().MoveCaretLeft(true);
    EXPECT_EQ(editor().selectionStart, -1);
    editor().SetFontSize(20);
    const int before = listener.count;
    editor().SetFontSize(20);
    EXPECT_EQ(listener.count, before);
}

TEST_F(PlainTextEditorTest, CaretPointsAndPendingLineMoves)
{
    editor().SetText(L"abcd\nabcd\n");
    editor().box = LRectF{10.0f, 20.0f, 400.0f, 300.0f};
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    editor().GetCaretPoint(graphics(), 2, x0, y0);
    editor().GetCaretPoint(graphics(), 7, x1, y1);
    editor().GetCaretPoint(graphics(), 10, x2, y2);
    EXPECT_EQ(x0, x1);
    EXPECT_NEAR(x0, 10.0f + Width(L"ab"), 1.0f);
    EXPECT_GT(y1, y0);
    // The caret after a final line feed stands on the empty last line.
    EXPECT_GT(y2, y1);
    EXPECT_EQ(x2, 10);
    EXPECT_EQ(editor().PositionFromPoint(graphics(), x1 + 1, y1 - 3), 7u);

    editor().caret = 7;
    editor().MoveCaretUp(false);
    editor().ApplyPendingMoves(graphics());
    EXPECT_EQ(editor().caret, 2u);
    editor().MoveCaretDown(true);
    editor().ApplyPendingMoves(graphics());
    EXPECT_EQ(editor().caret, 7u);
    EXPECT_EQ(editor().selectionStart, 2);
    EXPECT_EQ(editor().selectionEnd, 7);
    editor().MoveCaretToLineEnd(false);
    editor().ApplyPendingMoves(graphics());
    EXPECT_EQ(editor().caret, 9u);
    editor().MoveCaretToLineStart(false);
    editor().ApplyPendingMoves(graphics());
    EXPECT_EQ(editor().caret, 5u);

    // Centred and right-aligned lines.
    editor().horizontalAlign = 2;
    editor().GetCaretPoint(graphics(), 4, x0, y0);
    EXPECT_NEAR(x0, 400.0f, 1.0f);
    editor().horizontalAlign = 1;
    editor().GetCaretPoint(graphics(), 0, x0, y0);
    EXPECT_NEAR(x0, 10.0f + (390.0f - Width(L"abcd")) * 0.5f, 1.0f);
}

TEST_F(PlainTextEditorTest, DrawsItsBoxTextAndCaret)
{
    LImage image;
    image.Create(kPixelFormatBGRA32, 200, 100);
    ASSERT_NE(image.GetPixels(), nullptr);
    memset(image.GetPixels(), 0, static_cast<size_t>(image.format.stride0) * 100);
    PlainTextEditor& box = editor();
    box.SetText(L"Hi there");
    box.box = LRectF{20.0f, 10.0f, 180.0f, 90.0f};
    box.zoom = 1.0f;
    box.backgroundColour = 0x00FFFF; // yellow
    box.caret = 8;
    {
        LImageGraphics target(image);
        box.Draw(target);
    }
    int yellow = 0;
    int dark = 0;
    int outside = 0;
    for (int y = 0; y < 100; ++y) {
        const uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.format.stride0;
        for (int x = 0; x < 200; ++x) {
            const uint8_t* p = row + x * 4;
            const bool inBox = x >= 20 && x < 180 && y >= 10 && y < 90;
            if (!inBox && p[3] != 0)
                ++outside;
            if (inBox && p[0] < 60 && p[1] > 200 && p[2] > 200)
                ++yellow;
            if (inBox && p[0] < 80 && p[1] < 80 && p[2] < 80 && p[3] > 200)
                ++dark;
        }
    }
    EXPECT_GT(yellow, 160 * 80 / 2);
    EXPECT_GT(dark, 30);
    EXPECT_EQ(outside, 0);
}

} // namespace
