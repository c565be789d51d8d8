// Percent-encoding into 260-unit buffers and its decoding.
#include <gtest/gtest.h>

#include <string>

#include "foundation/text/LString.h"
#include "foundation/web/UrlEncoding.h"

#include <cstring>

namespace {

TEST(UrlEncoding, EncodesUtf8AndKeepsTheSafeSet)
{
    wchar_t buffer[260];
    EXPECT_EQ(UrlEncode(buffer, L"a b/\x00e9~_"), 16u);
    EXPECT_STREQ(buffer, L"a%20b%2F%C3%A9~_");

    // 100 units of three escapes each are cut at 259 and terminated.
    std::wstring many(100, L'\x00e9');
    EXPECT_EQ(UrlEncode(buffer, many.c_str()), 259u);
    EXPECT_EQ(buffer[259], 0);
}

TEST(UrlEncoding, DecodesEscapesPlusAndUtf8Runs)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
            {L"%C3%A9+x", L"\x00e9 x"},
            {L"ab%4", L"ab"},
            {L"ab%", L"ab"},
            {L"%41%62c", L"Abc"},
            {L"a%00b", L"ab"},   // a decoded 0 is dropped
            {L"%G1", L"\x0001"}, // a first unit that is no digit counts 0
            {L"%4G", L"@"},      // a second that is no digit adds nothing
            {L"%F0%9F%98%80", L"\xd83d\xde00"},
            {L"%C3x", L"\xfffdx"}, // a cut UTF-8 run is replaced
            {L"%e9%E9", L"\xfffd\xfffd"},
            {L"\x4e2d+", L"\x4e2d "},
    };
    wchar_t buffer[260];
    for (const Case& c : cases)
        EXPECT_STREQ(UrlDecodeToPath(buffer, c.text), c.expected) << c.text;

    std::wstring longText(300, L'z');
    UrlDecodeToPath(buffer, longText.c_str());
    EXPECT_EQ(std::wstring(buffer), longText.substr(0, 259));
}

// Narrow referral text appended to a wide string; the result is always the text's length.
TEST(UrlEncoding, DecodesNarrowTextOntoAString)
{
    struct Case {
        const char* text;
        const wchar_t* expected;
    } cases[] = {
            {"a+b%20c", L"a b c"},   {"%C3%A9", L"\x00e9"},
            {"%41%", L"A"},                        // a lone "%" at the end gives nothing
            {"%41%4", L"A"},                       // nor does an escape cut after one digit
            {"%00x", L"x"},          {"%zz", L""}, // two non-digits make 0, which is dropped
            {"%2B", L"+"},                         // an escaped plus stays a plus
            {"\xC3\xA9", L"\x00e9"},               // raw UTF-8 bytes read as UTF-8
            {"%C3", L"\xfffd"},      {"", L""},
    };
    for (const Case& c : cases) {
        LString out;
        EXPECT_EQ(UrlDecode(out, c.text), (uint32_t)strlen(c.text)) << c.text;
        EXPECT_STREQ(out.Text(), c.expected) << c.text;
    }

    LString out;
    out.Assign(L"q=");
    EXPECT_EQ(UrlDecode(out, "x%2Cy"), 5u);
    EXPECT_STREQ(out.Text(), L"q=x,y"); // appended, not replaced
    EXPECT_EQ(UrlDecode(out, nullptr), 0u);
    EXPECT_STREQ(out.Text(), L"q=x,y");
}

// The hexadecimal digit test of the colour picker's entry and the HTML reader: HexDigitValue >= 0.
TEST(UrlEncoding, HexDigitValueTakesBothCasesAndNothingElse)
{
    struct Case {
        uint32_t unit;
        int value;
    } cases[] = {
            {'0', 0},    {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}, {'/', -1},
            {':', -1},   {'@', -1}, {'G', -1}, {'`', -1}, {'g', -1}, {0, -1},   {0xFF10, -1}, // full-width zero
            {0x130, -1}, // '0' + 0x100: the high byte counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDigitValue(c.unit), c.value) << c.unit;
}

} // namespace

#include "foundation/text/LFixedText.h"

namespace {

TEST(UrlEncoding, DecodesIntoAFixedText)
{
    wchar_t buffer[8];
    LFixedTextW fixed(buffer, 7);
    EXPECT_EQ(UrlDecodeToBuffer(fixed, L"%C3%A9+x"), 8u);
    EXPECT_EQ(fixed.count, 3u);
    EXPECT_EQ(UrlDecodeToBuffer(fixed, L"ab%4"), 2u); // stops at the cut escape
    fixed.Terminate();
    EXPECT_STREQ(buffer, L"\x00e9 xab");
    EXPECT_EQ(UrlDecodeToBuffer(fixed, L"cdef"), 4u); // cut at the capacity
    fixed.Terminate();
    EXPECT_STREQ(buffer, L"\x00e9 xabcd");
}

} // namespace
