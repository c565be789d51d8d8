#include <gtest/gtest.h>

#include <malloc.h>
#include <cstring>
#include <string>

#include "foundation/text/StringConvert.h"

TEST(StringConvertTest, BufferConversionsTerminateTheLastSlot)
{
    wchar_t wide[260];
    EXPECT_EQ(Utf8ToWide("gr\xC3\xBC\xC3\x9F", wide, 260), 5);
    EXPECT_STREQ(wide, L"gr\u00FC\u00DF");
    char bytes[260];
    EXPECT_EQ(WideToUtf8(L"\u20AC1", bytes, 260), 5);
    EXPECT_STREQ(bytes, "\xE2\x82\xAC"
                        "1");

    // Too small: the platform reports 0, the last slot is 0 whatever it left.
    wchar_t small[4];
    EXPECT_EQ(Utf8ToWide("abcdefgh", small, 4), 0);
    EXPECT_EQ(small[3], 0);
    EXPECT_LE(wcslen(small), 3u);
    char smallBytes[4];
    EXPECT_EQ(WideToUtf8(L"abcdefgh", smallBytes, 4), 0);
    EXPECT_EQ(smallBytes[3], 0);

    EXPECT_STREQ(WideToUtf8Path(L"C:\\d\u00E9j\u00E0", bytes), "C:\\d\xC3\xA9j\xC3\xA0");
    EXPECT_STREQ(Utf8ToWidePath("C:\\d\xC3\xA9j\xC3\xA0", wide), L"C:\\d\u00E9j\u00E0");
    EXPECT_STREQ(CharToUtf8(L'\u00E9', bytes), "\xC3\xA9");
    CharToUtf8(0xD800, bytes); // a lone surrogate: whatever the platform makes of it, terminated
    EXPECT_LT(std::strlen(bytes), 8u);
    EXPECT_STREQ(WideToOem437(L"A\u00E9", bytes), "A\x82");
    EXPECT_EQ(AnsiToWide("plain", wide, 260), 6);
    EXPECT_STREQ(wide, L"plain");
    EXPECT_EQ(WideToAnsi(L"plain", bytes, 260), 6);
    EXPECT_STREQ(bytes, "plain");
}

TEST(StringConvertTest, WideToUtf8StringSizesItsBlock)
{
    LByteString out("previous");
    EXPECT_TRUE(WideToUtf8String(out, L"ab\u00E9", 3));
    EXPECT_STREQ(out.Text(), "ab\xC3\xA9");
    EXPECT_EQ(out.length, 4u);
    EXPECT_EQ(out.capacity, 19u); // 6 x 3 + 1 without asking the platform

    std::wstring big(40000, L'\u00E9'); // 6n >= 200,000: exact size asked
    LByteString large;
    EXPECT_TRUE(WideToUtf8String(large, big.c_str(), static_cast<uint32_t>(big.size())));
    EXPECT_EQ(large.length, 80000u);
    EXPECT_EQ(large.capacity, 80001u);

    LByteString ansi;
    EXPECT_TRUE(WideToAnsiString(ansi, L"text"));
    EXPECT_STREQ(ansi.Text(), "text");
    EXPECT_EQ(ansi.length, 4u);
}

TEST(StringConvertTest, Utf8TextInlineUpTo85Units)
{
    std::wstring inlineText(85, L'a');
    LUtf8Text shortCopy(inlineText.c_str());
    EXPECT_EQ(shortCopy.heap, nullptr);
    EXPECT_EQ(shortCopy.text, shortCopy.inlineBuffer);
    EXPECT_EQ(std::strlen(shortCopy.text), 85u);

    std::wstring longText(86, L'\u20AC');
    LUtf8Text longCopy(longText.c_str());
    ASSERT_NE(longCopy.heap, nullptr);
    EXPECT_EQ(longCopy.text, longCopy.heap);
    EXPECT_EQ(_msize(longCopy.heap), 517u);
    EXPECT_EQ(std::strlen(longCopy.text), 86u * 3);

    LString fromString(L"\u00FCber");
    LUtf8Text viaString(fromString);
    EXPECT_STREQ(viaString.text, "\xC3\xBC"
                                 "ber");
    LString none;
    LUtf8Text empty(none);
    EXPECT_STREQ(empty.text, "");
}

TEST(StringConvertTest, WideTextInlineOrHeap)
{
    LWideText shortText("caf\xC3\xA9");
    EXPECT_EQ(shortText.heap, nullptr);
    EXPECT_STREQ(shortText.text, L"caf\u00E9");
    std::string longUtf8(300, 'x');
    LWideText longText(longUtf8.c_str());
    ASSERT_NE(longText.heap, nullptr);
    EXPECT_EQ(wcslen(longText.text), 300u);
    EXPECT_EQ(_msize(longText.heap), 301u * sizeof(wchar_t));
    LByteString none;
    LWideText empty(none);
    EXPECT_STREQ(empty.text, L"");
    const char* nullText = nullptr;
    LWideText fromNull(nullText);
    EXPECT_STREQ(fromNull.text, L"");
}

TEST(StringConvertTest, SurrogatesAndCodePoints)
{
    const uint32_t utf32[] = {0x41, 0x1F600, 0x110000, 0};
    wchar_t out[260];
    Utf32ToUtf16(utf32, out);
    EXPECT_STREQ(out, L"A\xD83D\xDE00\xFFFD");

    std::u32string many(200, U'\U0001F600');
    Utf32ToUtf16(reinterpret_cast<const uint32_t*>(many.c_str()), out);
    EXPECT_EQ(wcslen(out), 258u); // a pair that would pass 259 units is left out

    uint32_t cp[2] = {9, 9};
    CodePointAt(L"\xD83D\xDE00", cp);
    EXPECT_EQ(cp[0], 0x1F600u);
    EXPECT_EQ(cp[1], 0u);
    CodePointAt(L"\xD83D", cp);
    EXPECT_EQ(cp[0], 0u); // high surrogate at the end: empty text
    CodePointAt(L"A", cp);
    EXPECT_EQ(cp[0], 0x41u);

    EXPECT_EQ(CharUnitCount(0xD800), 2);
    EXPECT_EQ(CharUnitCount(0xDFFF), 2);
    EXPECT_EQ(CharUnitCount(L'a'), 1);
    EXPECT_EQ(AdvanceChars(L"a\xD83D\xDE00"
                           L"b",
                           2),
              3);
    EXPECT_EQ(AdvanceChars(L"ab", 5), 2);
    EXPECT_EQ(AdvanceChars(L"a\xD83D", 5), 2);
}

TEST(StringConvertTest, HexColours)
{
    struct Case {
        const wchar_t* text;
        uint8_t r, g, b;
    };
    const Case cases[] = {
            {L"ff8000", 255, 128, 0}, {L"0x00FF10", 0, 255, 16},        {L"AB", 171, 0, 0},
            {L"", 0, 0, 0},           {L"123456789", 0x12, 0x34, 0x56},
    };
    for (const Case& c : cases) {
        uint8_t r = 1, g = 1, b = 1;
        EXPECT_TRUE(ParseHexColour(c.text, r, g, b));
        EXPECT_EQ(r, c.r) << c.text;
        EXPECT_EQ(g, c.g) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
    }
}
