#include "text/styled/StyledText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RunAtStyledText {
    uint32_t position;
    uint32_t kind;
    int32_t value;
    bool operator==(const RunAtStyledText& other) const
    {
        return position == other.position && kind == other.kind && value == other.value;
    }
};

std::vector<RunAtStyledText> RunsOfStyledText(const StyledText& st)
{
    std::vector<RunAtStyledText> out;
    for (const LListNode* node = st.runs; node; node = node->next) {
        const auto* run = static_cast<const AttributeRun*>(node);
        out.push_back({run->position, run->kind, run->value});
    }
    return out;
}

void SetText(StyledText& st, const wchar_t* text)
{
    st.text.Assign(text);
}

TEST(StyledText, EmptyRecordReadsAsEmpty)
{
    StyledText st;
    ASSERT_NE(st.GetText(), nullptr);
    EXPECT_STREQ(st.GetText(), L"");
    EXPECT_STREQ(st.GetFontName(0), L"");
    EXPECT_EQ(st.GetColor(7).colour, 0u);
    EXPECT_EQ(st.GetColor(7).alpha, 255);
    EXPECT_EQ(st.FormatAt(0).size, 0);
}

TEST(StyledText, FontNamesInternExactlyAndCutAt259)
{
    StyledText st;
    EXPECT_EQ(st.InternFontName(L"Arial"), 0u);
    EXPECT_EQ(st.InternFontName(L"Arial"), 0u);
    EXPECT_EQ(st.InternFontName(L"arial"), 1u);
    EXPECT_EQ(st.fontNames.count, 2u);

    const std::wstring longName(300, L'x');
    const uint32_t index = st.InternFontName(longName.c_str());
    EXPECT_EQ(std::wstring(st.GetFontName(index)), std::wstring(259, L'x'));

    // Setting past the count leaves null entries that read as "".
    ASSERT_NE(st.SetFontName(6, L"Times"), nullptr);
    EXPECT_EQ(st.fontNames.count, 7u);
    EXPECT_STREQ(st.GetFontName(4), L"");
    EXPECT_STREQ(st.GetFontName(6), L"Times");
    EXPECT_STREQ(st.SetFontName(6, L"Courier"), L"Courier");
}

TEST(StyledText, ColourTableGrowsWithBlackOpaqueEntries)
{
    StyledText st;
    ASSERT_TRUE(st.SetColor(3, LColor{0x0000FF, 128}));
    ASSERT_EQ(st.colors.count, 4u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(st.colors[i].colour, 0u);
        EXPECT_EQ(st.colors[i].alpha, 255);
    }
    EXPECT_EQ(st.InternColor(LColor{0x0000FF, 128}), 3u);
    // The same colour word with another alpha is another entry.
    EXPECT_EQ(st.InternColor(LColor{0x0000FF, 255}), 4u);
    EXPECT_EQ(st.InternColor(LColor{0, 255}), 0u);
}

TEST(StyledText, TablesStopAtTheirLimit)
{
    StyledText st;
    EXPECT_EQ(st.SetFontName(kMaxStyleTableEntries, L"Arial"), nullptr);
    EXPECT_FALSE(st.SetColor(kMaxStyleTableEntries, LColor{0, 255}));
    EXPECT_EQ(st.fontNames.count, 0u);
    EXPECT_EQ(st.colors.count, 0u);
    ASSERT_TRUE(st.SetColor(kMaxStyleTableEntries - 1, LColor{1, 255}));
    // A full table hands out entry 0 for a colour it cannot add.
    EXPECT_EQ(st.InternColor(LColor{0x123456, 255}), 0u);
    EXPECT_EQ(st.colors.count, kMaxStyleTableEntries);
}

TEST(StyledText, InsertedRunComesLastAtItsPosition)
{
    StyledText st;
    SetText(st, L"abcdef");
    st.InsertRun(0, kAttributeSize, 24);
    st.InsertRun(4, kAttributeBold, 1);
    st.InsertRun(0, kAttributeSize, 30);
    st.InsertRun(2, kAttributeItalic, 1);
    EXPECT_EQ(RunsOfStyledText(st), (std::vector<RunAtStyledText>{{0, kAttributeSize, 24},
                                                                  {0, kAttributeSize, 30},
                                                                  {2, kAttributeItalic, 1},
                                                                  {4, kAttributeBold, 1}}));
    EXPECT_EQ(st.FormatAt(0).size, 30);
    EXPECT_EQ(st.FormatAt(3).italic, 1);
    EXPECT_EQ(st.FormatAt(3).bold, 0);
    st.AppendRun(kAttributeUnderline, 1);
    EXPECT_EQ(RunsOfStyledText(st).back(), (RunAtStyledText{6, kAttributeUnderline, 1}));
}

TEST(StyledText, RemoveRunsOfKindReportsARunAtTheEnd)
{
    StyledText st;
    SetText(st, L"0123456789");
    st.InsertRun(2, kAttributeColour, 1);
    st.InsertRun(5, kAttributeColour, 2);
    EXPECT_FALSE(st.RemoveRunsOfKind(kAttributeColour, 2, 5));
    EXPECT_EQ(RunsOfStyledText(st), (std::vector<RunAtStyledText>{{5, kAttributeColour, 2}}));
    EXPECT_TRUE(st.RemoveRunsOfKind(kAttributeColour, 0, 4));
    // Runs of other kinds stay.
    st.InsertRun(3, kAttributeBold, 1);
    EXPECT_TRUE(st.RemoveRunsOfKind(kAttributeColour, 5, 9));
    EXPECT_EQ(RunsOfStyledText(st), (std::vector<RunAtStyledText>{{3, kAttributeBold, 1}}));
}

TEST(StyledText, ClearRunsInRangeMovesTheFormatToTheEnd)
{
    struct Case {
        const char* name;
        std::vector<RunAtStyledText> before;
        uint32_t start, end;
        std::vector<RunAtStyledText> after;
    };
    const Case cases[] = {
            {"bold inside moves to the end", {{3, kAttributeBold, 1}}, 2, 6, {{6, kAttributeBold, 1}}},
            {"a run at the end wins", {{3, kAttributeBold, 1}, {6, kAttributeBold, 0}}, 2, 6, {{6, kAttributeBold, 0}}},
            {"end at the length restores nothing", {{3, kAttributeBold, 1}}, 2, 10, {}},
            {"end -1 restores nothing", {{3, kAttributeBold, 1}}, 2, kTextEnd, {}},
            {"kinds come back in kind order",
             {{2, kAttributeUnderline, 1}, {3, kAttributeFont, 2}, {4, kAttributeFont, 3}},
             2,
             6,
             {{6, kAttributeFont, 3}, {6, kAttributeUnderline, 1}}},
            {"runs outside stay",
             {{1, kAttributeSize, 20}, {8, kAttributeSize, 30}},
             2,
             6,
             {{1, kAttributeSize, 20}, {8, kAttributeSize, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyledText st;
        SetText(st, L"0123456789");
        for (const RunAtStyledText& run : c.before)
            st.InsertRun(run.position, run.kind, run.value);
        st.ClearRunsInRange(c.start, c.end);
        EXPECT_EQ(RunsOfStyledText(st), c.after);
    }
}

TEST(StyledText, FormatCursorWalksRangesOfEqualFormat)
{
    StyledText st;
    SetText(st, L"abcdefgh");
    // No runs: no range at all.
    FormatCursor none;
    none.Begin(st);
    EXPECT_FALSE(none.valid);

    st.InsertRun(0, kAttributeSize, 24);
    st.InsertRun(0, kAttributeBold, 0);
    st.InsertRun(3, kAttributeBold, 1);
    st.InsertRun(3, kAttributeSize, 30);
    st.InsertRun(6, kAttributeBold, 0);
    st.InsertRun(8, kAttributeBold, 1); // at the length: never a range of its own
    FormatCursor cursor;
    CharFormat format{};
    std::vector<std::vector<int>> seen;
    for (cursor.Begin(st); cursor.valid; cursor.NextRange()) {
        cursor.Apply(format);
        seen.push_back({static_cast<int>(cursor.start), static_cast<int>(cursor.end), format.size, format.bold});
    }
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 3, 24, 0}, {3, 6, 30, 1}, {6, 8, 30, 0}}));
}

TEST(StyledText, ReaderHandsOutRunsBeforeTheirCharacter)
{
    StyledText st;
    SetText(st, L"a\x00E9");
    st.InsertRun(0, kAttributeBold, 1);
    st.InsertRun(1, kAttributeBold, 0);
    StyledTextReader reader;
    reader.Begin(st);
    EXPECT_EQ(reader.NextRunAt()->value, 1);
    EXPECT_EQ(reader.NextRunAt(), nullptr);
    EXPECT_TRUE(reader.isAscii);
    ++reader.position;
    reader.LoadChar();
    EXPECT_EQ(reader.character, 0x00E9);
    EXPECT_FALSE(reader.isAscii);
    EXPECT_EQ(reader.NextRunAt()->value, 0);
}

} // namespace
