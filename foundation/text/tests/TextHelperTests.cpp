#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "foundation/text/LFixedText.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/text/TextTokens.h"

TEST(BoundedCopyTest, CutsAt259AndAlwaysTerminates)
{
    std::wstring source(300, L's');
    wchar_t buffer[262];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(CopyToBufferW(buffer, source.c_str(), 260), 259u);
    EXPECT_EQ(buffer[258], L's');
    EXPECT_EQ(buffer[259], 0);
    EXPECT_EQ(buffer[260], L'#');
    buffer[0] = L'#';
    EXPECT_EQ(CopyToBufferW(buffer, L"abc", 0), 0u);
    EXPECT_EQ(buffer[0], L'#'); // N = 0 writes nothing
    EXPECT_EQ(CopyToBufferW(buffer, L"abc", 1), 0u);
    EXPECT_EQ(buffer[0], 0);

    char narrow[8];
    EXPECT_EQ(CopyToBufferA(narrow, "abcdefghij", 8), 7u);
    EXPECT_STREQ(narrow, "abcdefg");
}

TEST(BoundedCopyTest, RunsNullSourcesAndCopiesWithinOneBuffer)
{
    struct Case {
        const wchar_t* source;
        size_t count;
        uint32_t capacity;
        const wchar_t* expected;
    };
    const Case cases[] = {
            {L"abcdef", 3, 10, L"abc"}, // the run ends first
            {L"abcdef", 6, 4, L"abc"},  // the buffer ends first
            {L"ab", 5, 10, L"ab"},      // the terminator ends it
            {L"abc", 0, 10, L""},       // an empty run
            {nullptr, 5, 10, L""},      // null copies as empty
    };
    for (const Case& c : cases) {
        wchar_t buffer[10];
        std::fill(std::begin(buffer), std::end(buffer), L'#');
        EXPECT_EQ(CopyRunToBufferW(buffer, c.source, c.count, c.capacity), std::wcslen(c.expected));
        EXPECT_STREQ(buffer, c.expected);
    }
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(CopyToBufferW(buffer, nullptr, 4), 0u);
    EXPECT_EQ(buffer[0], 0);
    char narrow[8];
    EXPECT_EQ(CopyRunToBufferA(narrow, "key=value", 3, 8), 3u);
    EXPECT_STREQ(narrow, "key");

    // Cutting a text's front off in place: the destination starts before the source.
    wchar_t path[] = L"C:\\folder\\name.txt";
    EXPECT_EQ(CopyToBufferW(path, path + 10, 20), 8u);
    EXPECT_STREQ(path, L"name.txt");
}

TEST(FixedTextTest, DropsWhatDoesNotFit)
{
    wchar_t buffer[260];
    LFixedTextW out(buffer, 259);
    std::wstring text(200, L'w');
    out.AppendText(text.c_str());
    out.AppendText(text.c_str());
    out.AppendChar(L'x');
    EXPECT_EQ(out.count, 259u);
    out.Terminate();
    EXPECT_EQ(std::wcslen(buffer), 259u);

    char bytes[8];
    LFixedTextA narrow(bytes, 7);
    narrow.AppendChar('a');
    narrow.AppendBytes("bcd", 3);
    AppendNarrowString(narrow, "efghij");
    narrow.AppendChar('z');
    narrow.Terminate();
    EXPECT_STREQ(bytes, "abcdefg");
}

TEST(TextCompareTest, OrdinalUnsignedComparison)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    };
    const Case cases[] = {
            {L"B", L"a", -1},   {L"a", L"b", -1},     {L"abc", L"abc", 0}, {L"ab", L"abc", -1},
            {L"\xE9", L"z", 1}, {L"\xFFFF", L"a", 1}, {L"", L"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareWideStrings(c.a, c.b), c.expected);
        EXPECT_EQ(CompareWideStrings(c.b, c.a), -c.expected);
    }
    EXPECT_EQ(CompareTextA("\xE9", "z"), 1); // bytes compare unsigned
    EXPECT_EQ(CompareTextA("B", "a"), -1);
    EXPECT_EQ(CompareWideStringsN(L"abcX", L"abcY", 3), 0);
}

TEST(TextNumberTest, ParsesAndFormats)
{
    struct Case {
        const char* text;
        int64_t value;
    };
    const Case cases[] = {
            {"  -9223372036854775808", -9223372036854775807ll}, {"+12abc", 12}, {"", 0},   {"\t\n 42", 42},
            {"99999999999999999999", 9223372036854775807ll},    {"-", 0},       {"x5", 0}, {"- 5", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInt64A(c.text), c.value) << c.text;
        std::wstring wide(c.text, c.text + std::strlen(c.text));
        EXPECT_EQ(TextToInt64W(wide.c_str()), c.value) << c.text;
    }
    wchar_t buffer[16];
    EXPECT_STREQ(IntToTextW(-2147483647 - 1, buffer), L"-2147483648");
    EXPECT_STREQ(IntToTextW(0, buffer), L"0");
    char text[40];
    EXPECT_STREQ(UIntToTextA(0, text, 16), "0");
    EXPECT_STREQ(UIntToTextA(0xFFFFFFFFu, text, 16), "FFFFFFFF");
    EXPECT_STREQ(UIntToTextA(35, text, 36), "Z");
    EXPECT_STREQ(UIntToTextA(5, text, 2), "101");
    EXPECT_STREQ(UIntToTextA(1234567890, text, 10), "1234567890");
}

TEST(TextClassTest, CharacterAndNumberClasses)
{
    EXPECT_TRUE(IsAllDigitsW(L"0123"));
    EXPECT_FALSE(IsAllDigitsW(L""));
    EXPECT_FALSE(IsAllDigitsW(L"12a"));
    EXPECT_TRUE(IsDigitsA("007"));
    EXPECT_FALSE(IsDigitsA(""));
    EXPECT_FALSE(IsDigitsA("12a"));
    struct Case {
        const wchar_t* text;
        bool decimal;
    };
    const Case cases[] = {{L"-1.5", true}, {L"12", true},  {L"1.2.3", false}, {L"", false},
                          {L"-", false},   {L"+1", false}, {L"1e5", false},   {L".5", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsDecimalNumberW(c.text), c.decimal) << c.text;
    EXPECT_TRUE(IsAsciiAlnum(L'z') && IsAsciiAlnum(L'0') && !IsAsciiAlnum(L'_') && !IsAsciiAlnum(0xE9));
    EXPECT_TRUE(IsAsciiLetter(L'Q') && !IsAsciiLetter(L'5'));
    EXPECT_TRUE(IsLineBreakChar(13) && IsLineBreakChar(10) && !IsLineBreakChar(9));
    EXPECT_TRUE(IsCharInSetW(L'b', L"abc") && !IsCharInSetW(L'd', L"abc"));
}

TEST(TextEditTest, InPlaceEdits)
{
    wchar_t text[260];
    wcscpy(text, L"  a b  ");
    TrimSpacesW(text);
    EXPECT_STREQ(text, L"a b");
    wcscpy(text, L"\t x\r\n");
    TrimLeadingWhitespaceW(text);
    EXPECT_EQ(TrimTrailingWhitespaceW(text), 1u);
    EXPECT_STREQ(text, L"x");
    // Both ends, trailing first: whitespace is codes 1 to 32; a no-break space (0xA0) is kept.
    struct Trim {
        const wchar_t* text;
        const wchar_t* trimmed;
    } trims[] = {{L"  ab \t", L"ab"},
                 {L" \t\r\n ", L""},
                 {L"", L""},
                 {L"\x00a0"
                  L"a b\x00a0",
                  L"\x00a0"
                  L"a b\x00a0"},
                 {L"\x0001x\x001f", L"x"}};
    for (const Trim& t : trims) {
        wcscpy(text, t.text);
        TrimTrailingWhitespaceW(text);
        TrimLeadingWhitespaceW(text);
        EXPECT_STREQ(text, t.trimmed) << t.text;
    }
    wcscpy(text, L"ab \r\n");
    EXPECT_EQ(TrimTrailingControlW(text), 3u); // the space ends the cut and stays
    EXPECT_STREQ(text, L"ab ");
    wcscpy(text, L"\t\n");
    EXPECT_EQ(TrimTrailingControlW(text), 0u);
    wcscpy(text, L"a/b/c");
    ReplaceChar(text, L'/', L'\\');
    EXPECT_STREQ(text, L"a\\b\\c");
    RemoveCharW(text, L'\\');
    EXPECT_STREQ(text, L"abc");
    wcscpy(text, L"xababyab");
    RemoveAllInBuffer(text, L"ab");
    EXPECT_STREQ(text, L"xy");
    wcscpy(text, L"aabb");
    RemoveAllInBuffer(text, L"ab"); // resumes where the text was taken out, not before it
    EXPECT_STREQ(text, L"ab");

    struct Case {
        const wchar_t* menu;
        const wchar_t* expected;
    };
    const Case menus[] = {{L"&Save && Exit", L"Save & Exit"}, {L"E&xit", L"Exit"}, {L"&", L""}, {L"a&&&b", L"a&b"}};
    for (const Case& c : menus) {
        StripMenuAmpersands(c.menu, text);
        EXPECT_STREQ(text, c.expected);
    }
    std::wstring longMenu(400, L'm');
    StripMenuAmpersands(longMenu.c_str(), text);
    EXPECT_EQ(wcslen(text), 259u);

    const wchar_t* hay = L"Hello World";
    EXPECT_EQ(FindNoCaseW(hay, L"WORLD"), hay + 6);
    EXPECT_EQ(FindNoCaseW(hay, L"worlds"), nullptr);
}

TEST(TextTokenTest, TokensAndCursors)
{
    wchar_t out[260];
    const wchar_t* cursor = L"name=value;rest";
    EXPECT_EQ(ReadTokenW(cursor, L'=', out), 4);
    EXPECT_STREQ(out, L"name");
    EXPECT_STREQ(cursor, L"value;rest");
    EXPECT_EQ(ReadTokenW(cursor, L'#', out), 10);
    EXPECT_STREQ(out, L"value;rest");
    EXPECT_EQ(*cursor, 0);

    std::wstring longToken(300, L't');
    EXPECT_EQ(CopyTokenW(longToken.c_str(), L',', out), 300); // full length, 259 kept
    EXPECT_EQ(wcslen(out), 259u);

    cursor = L"word1 \t word2";
    EXPECT_EQ(ReadWord(cursor, out), 5);
    EXPECT_STREQ(out, L"word1");
    EXPECT_STREQ(cursor, L"word2");
    EXPECT_EQ(CopyRunW(cursor, out), 5);
    EXPECT_STREQ(cursor, L"word2");

    cursor = L"abc;def,g";
    EXPECT_EQ(ReadUntilDelimiter(cursor, L",;", out), 3);
    EXPECT_STREQ(out, L"abc");
    EXPECT_EQ(*cursor, L';');

    cursor = L"one-->two";
    EXPECT_TRUE(ReadUntilTextW(cursor, L"-->", out));
    EXPECT_STREQ(out, L"one");
    EXPECT_STREQ(cursor, L"two");
    EXPECT_FALSE(ReadUntilTextW(cursor, L"-->", out));
    EXPECT_STREQ(out, L"two");
    EXPECT_EQ(*cursor, 0);

    cursor = L"1.2";
    ReadUntilDotW(cursor, out);
    EXPECT_STREQ(out, L"1");
    EXPECT_STREQ(cursor, L"2");

    EXPECT_EQ(ReadLineW(L"line\r\nnext", out), 4);
    EXPECT_STREQ(out, L"line");

    cursor = L"abc";
    AdvanceCursorW(cursor, 10);
    EXPECT_EQ(*cursor, 0);
    cursor = L"a:b:c";
    SkipToCharW(cursor, L':');
    EXPECT_STREQ(cursor, L":b:c");
    SkipPastCharW(cursor, L':');
    EXPECT_STREQ(cursor, L"b:c");
    EXPECT_TRUE(SkipPastTextW(cursor, L"b:"));
    EXPECT_STREQ(cursor, L"c");
    EXPECT_FALSE(SkipPastTextW(cursor, L"zz"));
    EXPECT_EQ(*cursor, 0);
    cursor = L"123}";
    SkipToJsonDelimiterW(cursor);
    EXPECT_EQ(*cursor, L'}');

    LString target(L"old");
    cursor = L"abcdef";
    AppendFromCursor(target, cursor, 4);
    EXPECT_STREQ(target.characters, L"abcd");
    EXPECT_STREQ(cursor, L"ef");
    AppendFromCursor(target, cursor, 10);
    EXPECT_STREQ(target.characters, L"ef");

    const wchar_t* breaks[] = {L"\r\nx", L"\n\rx", L"\rx", L"\nx", L"x"};
    const int lengths[] = {2, 2, 1, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetLineBreakLength(breaks[i]), lengths[i]);
}
