// Query-string decoding into writers and into string maps.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/LStringMap.h"
#include "foundation/text/LStringWriter.h"
#include "foundation/web/QueryString.h"
#include "foundation/web/UrlEncoding.h"

namespace {

using Entries = std::vector<std::pair<std::wstring, std::wstring>>;

Entries Walk(const LStringMap& map)
{
    Entries entries;
    LStringMapIterator it;
    for (bool more = it.Begin(map); more; more = it.Next())
        entries.emplace_back(it.GetKey(), it.GetValue());
    return entries;
}

TEST(QueryString, DecodesNamesAndValues)
{
    struct Case {
        const char* text;
        bool name;
        const char* expected;
        uint32_t consumed;
    } cases[] = {
            {"a+b%41=x", true, "a bA", 6},
            {"ab&c", true, "ab", 2},
            {"a=b=c&d", false, "a=b=c", 5},
            {"%00x%4", false, "x", 4},
            {"%G1%4G", false, "\x01@", 6},
            {"%e9", true, "\xe9", 3},
            {"", true, "", 0},
            {"%", false, "", 0},
    };
    for (const Case& c : cases) {
        LByteString out;
        LByteWriter writer(out);
        uint32_t consumed = c.name ? DecodeQueryNameA(writer, c.text) : DecodeQueryValueA(writer, c.text);
        EXPECT_EQ(consumed, c.consumed) << c.text;
        EXPECT_STREQ(out.Text(), c.expected) << c.text;
    }

    // The wide forms write a decoded byte as one unit, without UTF-8 decoding.
    LString wide;
    LStringWriter writer(wide);
    EXPECT_EQ(DecodeQueryValueW(writer, L"%C3%A9+\x4e2d&z"), 8u);
    EXPECT_STREQ(wide.Text(), L"\x00c3\x00a9 \x4e2d");
    LStringWriter again(wide);
    EXPECT_EQ(DecodeQueryNameW(again, L"k=v"), 1u);
    EXPECT_STREQ(wide.Text(), L"k");
}

TEST(QueryString, ParsesPairsIntoAMap)
{
    LStringMap map;
    ParseQueryToMapA(map, "a=1&b=%C3%A9&=x&a=2");
    EXPECT_EQ(Walk(map), (Entries{{L"a", L"1"}, {L"a", L"2"}, {L"b", L"\x00e9"}}));

    LStringMap wide;
    ParseQueryToMapW(wide, L"q=a+b&flag&x=%4");
    EXPECT_EQ(Walk(wide), (Entries{{L"flag", L""}, {L"q", L"a b"}, {L"x", L""}}));

    LStringMap empty;
    ParseQueryToMapW(empty, L"&&=&");
    EXPECT_TRUE(Walk(empty).empty());

    // A pair longer than the first room of the work strings is kept whole.
    std::string longValue(20000, 'v');
    LStringMap big;
    ParseQueryToMapA(big, ("k=" + longValue).c_str());
    ASSERT_NE(big.Find(L"k"), nullptr);
    EXPECT_EQ(big.Find(L"k")->length, 20000u);
}

TEST(QueryString, EncodesIntoAString)
{
    LString out(L"old text");
    UrlEncodeToString(out, L"a b&\x00e9");
    EXPECT_STREQ(out.Text(), L"a%20b%26%C3%A9");
    EXPECT_GE(out.capacity, 260u);
    std::wstring longText(1000, L'/');
    UrlEncodeToString(out, longText.c_str());
    EXPECT_EQ(out.length, 3000u);
}

} // namespace
