// Boyer-Moore byte search and the number-text trimming.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/memory/ByteSearch.h"
#include "foundation/text/DecimalText.h"

namespace {

TEST(ByteSearch, FindsTheFirstOccurrence)
{
    const char* text = "xxabcx";
    EXPECT_EQ(FindBytesBM("abc", text, -1), text + 2);
    EXPECT_EQ(FindBytesBM("abc", text, 6), text + 2);
    EXPECT_EQ(FindBytesBM("abc", text, 4), nullptr); // the match would end past the length
    EXPECT_EQ(FindBytesBM("abd", text, -1), nullptr);
    EXPECT_EQ(FindBytesBM("", text, -1), text);
    EXPECT_EQ(FindBytesBM(nullptr, text, -1), text);
    EXPECT_EQ(FindBytesBM("a", nullptr, 3), nullptr);
    EXPECT_EQ(FindBytesBM("a", "", -1), nullptr);

    // Repeated bytes in the pattern and near misses.
    const char* hay = "aabaabaaab";
    EXPECT_EQ(FindBytesBM("aaab", hay, -1), hay + 6);
    const char* binary = "\x01\x02\x00\xff\x02\x03";
    EXPECT_EQ(FindBytesBM("\xff\x02", binary, 6), binary + 3);
}

TEST(ByteSearch, WordMatchNeedsABlankBefore)
{
    const char* text = "xobj obj\tobj";
    EXPECT_EQ(FindWordBM("obj", text, (intptr_t)std::strlen(text)), text + 5);
    const char* tab = "aobj\tobj";
    EXPECT_EQ(FindWordBM("obj", tab, 8), tab + 5);
    EXPECT_EQ(FindWordBM("obj", "xobj", 4), nullptr);
    EXPECT_EQ(FindWordBM("obj", "obj", 0), nullptr);
    // A match at the very first byte counts as preceded by a blank.
    const char* first = "obj";
    EXPECT_EQ(FindWordBM("obj", first, 3), first);
}

TEST(DecimalText, TrimsTrailingZerosAndTheDot)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
            {L"1.500", L"1.5"}, {L"2.000", L"2"}, {L"0.000", L"0"}, {L"-3.10", L"-3.1"},
            {L"100", L"100"},   {L"0", L"0"},     {L".000", L"."},  {L"", L""},
    };
    for (const Case& c : cases) {
        wchar_t buffer[16];
        std::wcscpy(buffer, c.text);
        TrimDecimalZerosW(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.text;
    }
}

} // namespace
