// The formatter's growable instances: LString, LByteString and the UTF-8 output.
#include <gtest/gtest.h>

#include <string>

#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"

namespace {

TEST(StringFormat, FormatAppendsAndSetFormattedReplaces)
{
    LString text(L"ab");
    EXPECT_EQ(text.Format(L"%d", 7), 3u);
    EXPECT_STREQ(text.Text(), L"ab7");
    EXPECT_GE(text.capacity, 260u);

    EXPECT_EQ(text.SetFormatted(L"%s-%lld", L"x", 1LL << 40), 15u);
    EXPECT_STREQ(text.Text(), L"x-1099511627776");
    EXPECT_EQ(text.length, 15u);

    // A result far beyond the first 260 units grows the string and keeps every unit.
    std::wstring longText(5000, L'q');
    EXPECT_EQ(text.SetFormatted(L"[%s]%H", longText.c_str(), L"<"), 5006u);
    EXPECT_EQ(std::wstring(text.Text()), L"[" + longText + L"]&lt;");

    LString empty;
    EXPECT_EQ(empty.Format(L"%s", (const wchar_t*)nullptr), 0u);
    ASSERT_NE(empty.characters, nullptr);
    EXPECT_EQ(empty.characters[0], 0);
}

TEST(StringFormat, NarrowInstance)
{
    LByteString bytes("n=");
    EXPECT_EQ(bytes.Format("%u;%J", 5u, "a\"\xC3\xA9"), 9u);
    EXPECT_STREQ(bytes.Text(), "n=5;a\\\"\xC3\xA9");
    EXPECT_EQ(bytes.SetFormatted("%U|%H", "a b\xC3\xA9", "x\ny"), 18u);
    EXPECT_STREQ(bytes.Text(), "a%20b%C3%A9|x<br>y");
}

TEST(StringFormat, ByteBufferAppendsEachConversionAndReturnsTheLength)
{
    const char* noText = nullptr;
    const wchar_t* noWide = nullptr;
    struct Case {
        const char* expected;
        uint32_t (*run)(LByteString& buffer);
    } cases[] = {
            {">100%", [](LByteString& b) { return FormatToByteBuffer(b, "100%%"); }},
            {">a%C3%A9%F0%9F%98%80",
             [](LByteString& b) { return FormatToByteBuffer(b, "%U", L"a\x00e9\xd83d\xde00"); }},
            {">x&lt;y|a\\\"b", [](LByteString& b) { return FormatToByteBuffer(b, "%H|%J", "x<y", "a\"b"); }},
            {">1.50|2.5e+00|0.125",
             [](LByteString& b) { return FormatToByteBuffer(b, "%.2f|%.1e|%g", 1.5, 2.5, 0.125); }},
            {">-1099511627776 18446744073709551615 7",
             [](LByteString& b) { return FormatToByteBuffer(b, "%lld %I64u %d", -(1LL << 40), ~0ULL, 7); }},
    };
    for (const Case& c : cases) {
        LByteString buffer(">");
        const uint32_t length = c.run(buffer);
        EXPECT_STREQ(buffer.Text(), c.expected);
        EXPECT_EQ(length, buffer.length);
        EXPECT_EQ(length, std::string(c.expected).size());
    }

    // Null texts append nothing, whatever the conversion.
    LByteString buffer("[");
    EXPECT_EQ(FormatToByteBuffer(buffer, "%s%H%J%U]", noText, noText, noText, noWide), 2u);
    EXPECT_STREQ(buffer.Text(), "[]");
}

TEST(StringFormat, Utf8Output)
{
    LByteString out;
    // "é" in the format, a surrogate pair in a %s text, numbers and %U in ASCII.
    EXPECT_EQ(FormatUtf8(out, L"\x00e9%s %d %U", L"\xd83d\xde00", 12, L"\x00e9"), 16u);
    EXPECT_STREQ(out.Text(), "\xC3\xA9\xF0\x9F\x98\x80 12 %C3%A9");
    // The halves of a pair split between the format and an argument still make one character.
    FormatUtf8(out, L"\xd83d%s", L"\xde00");
    EXPECT_STREQ(out.Text(), "\xF0\x9F\x98\x80");
    // A lone surrogate becomes U+FFFD; %H and %J write through the same conversion.
    FormatUtf8(out, L"%s|%H|%J", L"\xdc00", L"\x4e2d&", L"\x00e9\t");
    EXPECT_STREQ(out.Text(), "\xEF\xBF\xBD|\xE4\xB8\xAD&amp;|\xC3\xA9\\t");
}

} // namespace
