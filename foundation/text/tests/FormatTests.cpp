// The formatter over fixed buffers: C conversions, sizes of arguments, %H %J %U, cutting.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/LByteString.h"
#include "foundation/text/LFixedText.h"
#include "foundation/text/LFormat.h"

namespace {

std::wstring Wide(const wchar_t* format, ...)
{
    wchar_t buffer[260];
    va_list args;
    va_start(args, format);
    FormatToBufferV(buffer, format, args);
    va_end(args);
    return buffer;
}

TEST(FormatConversions, IntegersFollowTheCRules)
{
    struct Case {
        const wchar_t* format;
        int value;
        const wchar_t* expected;
    } cases[] = {
            {L"%d", 7, L"7"},
            {L"%d", -42, L"-42"},
            {L"%d", INT_MIN, L"-2147483648"},
            {L"%5d", 42, L"   42"},
            {L"%-5d|", 42, L"42   |"},
            {L"%05d", -42, L"-0042"},
            {L"%+d", 5, L"+5"},
            {L"% d", 5, L" 5"},
            {L"%.3d", 7, L"007"},
            {L"%.0d", 0, L""},
            {L"%.2d:%.2d", 5, L"05:09"}, // the second value is 9
            {L"%u", -1, L"4294967295"},
            {L"%x", 255, L"ff"},
            {L"%X", 255, L"FF"},
            {L"%#x", 255, L"0xff"},
            {L"%08X", 0xBEEF, L"0000BEEF"},
            {L"%o", 8, L"10"},
            {L"%#o", 8, L"010"},
            {L"%lu", 123, L"123"},
            {L"%c", 'A', L"A"},
            {L"%3c", 'A', L"  A"},
            {L"%%d", 1, L"%d"},
            {L"%hd", 65537, L"1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wide(c.format, c.value, 9), c.expected) << c.format;
}

TEST(FormatConversions, IntegersMatchTheCRuntimeAtEveryLength)
{
    // Every digit count of 64-bit values, both signs, against flags and widths around the length.
    const char* formats[] = {"%lld",    "%llu",   "%llx",    "%llX",  "%05lld", "%022lld", "%24lld",
                             "%025lld", "%26llX", "%-8lld|", "%+lld", "%0lld",  "%.4lld",  "%#llx"};
    std::vector<int64_t> values = {0, INT64_MIN, INT64_MAX, -1};
    for (int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
        for (int64_t v : {power - 1, power, power + 7, -power, -power + 1})
            values.push_back(v);
    }
    LByteString text;
    for (int64_t value : values) {
        for (const char* format : formats) {
            char expected[128];
            std::snprintf(expected, sizeof(expected), format, (long long)value);
            char fixed[260];
            FormatToBufferNarrow(fixed, format, (long long)value);
            text.SetFormatted(format, (long long)value);
            EXPECT_STREQ(fixed, expected) << format << " " << value;
            EXPECT_STREQ(text.Text(), expected) << format << " " << value;
        }
        // 32-bit conversions, with widths of one, two and three digits.
        if (value < INT32_MIN || value > INT32_MAX)
            continue;
        for (const char* format : {"%d", "%0d", "%012d", "%7u", "%25d", "%099d", "%100d|", "%07X", "%x"}) {
            char expected[128];
            std::snprintf(expected, sizeof(expected), format, (int)value);
            text.SetFormatted(format, (int)value);
            EXPECT_STREQ(text.Text(), expected) << format << " " << value;
        }
    }
}

TEST(FormatConversions, NarrowFormatsAndTextsEndingAtAnUnreadablePageAreReadWhole)
{
    // Two pages, the second unreadable: every format and %s text ends at each of the last 16
    // bytes of the first page, so a read past its terminator would fault.
    char* block = static_cast<char*>(VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(block + 4096, 4096, PAGE_NOACCESS, &old));
    LByteString text;
    for (size_t length = 1; length <= 16; ++length) {
        char* end = block + 4095; // the terminator's place
        *end = 0;
        char* start = end - length;
        std::memset(start, 'a', length);
        text.SetFormatted(start);
        EXPECT_EQ(text.length, length);
        text.SetFormatted("<%s>", start);
        EXPECT_EQ(text.length, length + 2);
        start[length - 1] = '%'; // a format ending in a lone "%"
        text.SetFormatted(start);
        EXPECT_EQ(text.length, length - 1);
    }
    VirtualFree(block, 0, MEM_RELEASE);
}

TEST(FormatConversions, SixtyFourBitAndPointerArgumentsKeepTheirSize)
{
    const long long big = 1LL << 40;
    // An argument after the 64-bit one shows that exactly 8 bytes were taken.
    EXPECT_EQ(Wide(L"%lld %d", big, 5), L"1099511627776 5");
    EXPECT_EQ(Wide(L"%I64u %d", big, 5), L"1099511627776 5");
    EXPECT_EQ(Wide(L"%I64d", -big), L"-1099511627776");
    EXPECT_EQ(Wide(L"%llu", ULLONG_MAX), L"18446744073709551615");
    EXPECT_EQ(Wide(L"%lld", LLONG_MIN), L"-9223372036854775808");
    EXPECT_EQ(Wide(L"%llx %d", 0x123456789AULL, 5), L"123456789a 5");
    EXPECT_EQ(Wide(L"%016llX", 0xABCULL), L"0000000000000ABC");

    size_t size = (size_t)-1;
    std::wstring allOnes = sizeof(size_t) == 8 ? L"18446744073709551615 5" : L"4294967295 5";
    EXPECT_EQ(Wide(L"%Iu %d", size, 5), allOnes);

    void* pointer = (void*)(uintptr_t)0xABCDEF;
    std::wstring expected = sizeof(void*) == 8 ? L"0000000000ABCDEF 5" : L"00ABCDEF 5";
    EXPECT_EQ(Wide(L"%p %d", pointer, 5), expected);
}

TEST(FormatConversions, DoublesAndStars)
{
    EXPECT_EQ(Wide(L"%f", 1.5), L"1.500000");
    EXPECT_EQ(Wide(L"%.2f|%d", 3.14159, 4), L"3.14|4");
    EXPECT_EQ(Wide(L"%lf", 2.0), L"2.000000");
    EXPECT_EQ(Wide(L"%g", 0.0001), L"0.0001");
    EXPECT_EQ(Wide(L"%e", 12345.0), L"1.234500e+04");
    EXPECT_EQ(Wide(L"%8.3f|", -1.0), L"  -1.000|");
    EXPECT_EQ(Wide(L"%E", 1.0), L"1.000000E+00");
    EXPECT_EQ(Wide(L"%*d|", 4, 7), L"   7|");
    EXPECT_EQ(Wide(L"%-*d|", 3, 7), L"7  |");
    EXPECT_EQ(Wide(L"%.*f", 1, 2.25), L"2.2");
    EXPECT_EQ(Wide(L"%s%*c|", L"ab", 4, L' '), L"ab    |");
}

TEST(FormatConversions, FixedDecimalsMatchTheCRuntime)
{
    // Values around rounding ties, large and tiny magnitudes, negative zero, and flags.
    const double values[] = {
            0.0,     -0.0, 0.125, 0.375,  2.5,    1.005,   -0.0001,           1e15, 123456789.987654321, 1e300,
            -1e-300, 0.1,  0.7,   99.995, -2.675, 1.0 / 3, 4503599627370495.5};
    const char* formats[] = {"%f",    "%.0f",  "%.1f",  "%.2f",    "%.3f",     "%.9f", "%.15f",
                             "%+.2f", "% .1f", "%#.0f", "%012.3f", "%-10.2f|", "%8.1f"};
    uint64_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        double value;
        if (round < (int)(sizeof(values) / sizeof(values[0]))) {
            value = values[round];
        } else {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            int digits = (int)(state >> 60);
            value = (double)(int64_t)(state >> 20) / (double)(1ULL << (digits + 20)) * ((state & 1) ? -1 : 1);
        }
        for (const char* format : formats) {
            char expected[512];
            std::snprintf(expected, sizeof(expected), format, value);
            wchar_t wideFormat[16];
            for (size_t i = 0; i <= std::strlen(format); ++i)
                wideFormat[i] = (wchar_t)format[i];
            std::wstring got = Wide(wideFormat, value);
            std::string narrow(got.begin(), got.end());
            EXPECT_EQ(narrow, std::string(expected).substr(0, 259)) << format << " " << value;
        }
    }
}

TEST(FormatConversions, TextsAreWrittenWhole)
{
    EXPECT_EQ(Wide(L"[%s]", (const wchar_t*)nullptr), L"[]");
    EXPECT_EQ(Wide(L"[%5s]", L"x"), L"[x]");
    EXPECT_EQ(Wide(L"[%.1s]", L"xyz"), L"[xyz]");
    EXPECT_EQ(Wide(L"%s=%d", L"n", 3), L"n=3");
    // A format that ends right after "%" ends there.
    EXPECT_EQ(Wide(L"ab%"), L"ab");
    EXPECT_EQ(Wide(L"ab%5"), L"ab");
}

TEST(FormatEscapes, HtmlText)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
            {L"a<b & \"c\"\r\n\r\nd\re", L"a&lt;b &amp; &quot;c&quot;<p>d<br>e"},
            {L"it's > x", L"it&#39;s &gt; x"},
            {L"a\nb", L"a<br>b"},
            {L"a\n\rb", L"a<br>b"},
            {L"a\n\nb", L"a<p>b"},
            {L"a\r\r\rb", L"a<br><p>b"},
            {L"a\r\n\r\n\r\nb", L"a<br><p>b"},
            {L"end\n", L"end<br>"},
            {L"end\n\n", L"end<p>"},
            {L"\x00e9\x4e2d", L"\x00e9\x4e2d"},
            {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wide(L"%H", c.text), c.expected);
}

TEST(FormatEscapes, JsonStringContent)
{
    EXPECT_EQ(Wide(L"%J", L"\t\"\\\x0001"), L"\\t\\\"\\\\\\u0001");
    EXPECT_EQ(Wide(L"%J", L"\b\f\n\r\x001f/\x00e9"), L"\\b\\f\\n\\r\\u001F/\x00e9");
}

TEST(FormatEscapes, UrlEncodedUtf8)
{
    EXPECT_EQ(Wide(L"%U", L"a b/\x00e9"), L"a%20b%2F%C3%A9");
    EXPECT_EQ(Wide(L"%U", L"A-z_0.9~!*'"), L"A-z_0.9~!%2A%27");
    EXPECT_EQ(Wide(L"%U", L"\xd83d\xde00"), L"%F0%9F%98%80");
    // A surrogate at the end stops the encoding; a lone one becomes U+FFFD.
    EXPECT_EQ(Wide(L"%U", L"x\xd83d"), L"x");
    EXPECT_EQ(Wide(L"%U", L"\xdc00y"), L"%EF%BF%BDy");
    EXPECT_EQ(Wide(L"%U|%H", (const wchar_t*)nullptr, L"<"), L"|&lt;");
}

TEST(FormatBuffers, CutAndTerminate)
{
    std::wstring longText(300, L'x');
    wchar_t buffer[262];
    buffer[259] = buffer[260] = buffer[261] = L'#';
    EXPECT_EQ(FormatToBuffer(buffer, L"%s", longText.c_str()), 259u);
    EXPECT_EQ(std::wstring(buffer), longText.substr(0, 259));
    EXPECT_EQ(buffer[260], L'#');

    EXPECT_EQ(FormatToBuffer(buffer, L"%d", 12), 2u);
    EXPECT_EQ(AppendFormatToBuffer(buffer, L"-%s", L"ab"), 5u);
    EXPECT_STREQ(buffer, L"12-ab");

    wchar_t small[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(FormatToSizedBuffer(small, 4, L"%d", 123456), 3u);
    EXPECT_STREQ(small, L"123");
    EXPECT_EQ(FormatToSizedBuffer(small, 0, L"%d", 9), 0u);
    EXPECT_STREQ(small, L"123");

    // A number wider than the number buffer is cut at 259.
    EXPECT_EQ(FormatToBuffer(buffer, L"%300d", 1), 259u);

    char narrow[260];
    EXPECT_EQ(FormatToBufferNarrow(narrow, "%s-%J-%U-%H", "a", "\"", "\xC3\xA9 ", "&"), 20u);
    EXPECT_STREQ(narrow, "a-\\\"-%C3%A9%20-&amp;");
}

TEST(FormatBuffers, PrintfIntoAFixedText)
{
    wchar_t buffer[8];
    LFixedTextW fixed(buffer, 7, 0);
    EXPECT_EQ(fixed.Printf(L"%d-", 12), 3u);
    EXPECT_EQ(fixed.Printf(L"%s", L"abcdef"), 7u); // appends, cut at the capacity
    fixed.Terminate();
    EXPECT_STREQ(buffer, L"12-abcd");
}

TEST(FormatBuffers, RuntimeFormattersTerminateTheLastUnit)
{
    char narrow[8];
    FormatToBufferA(narrow, 8, "%s", "0123456789");
    EXPECT_STREQ(narrow, "0123456");
    FormatToBufferA(narrow, 8, "%d", 42);
    EXPECT_STREQ(narrow, "42");
    EXPECT_EQ(FormatToBufferA(narrow, 0, "%d", 1), 0);

    wchar_t wide[260];
    FormatToBufferW(wide, 260, L"%X %Ix %.3ls", 0x10DE, (size_t)0x100000000ULL >> (sizeof(size_t) == 8 ? 0 : 8),
                    L"abcdef");
    EXPECT_EQ(std::wstring(wide), sizeof(size_t) == 8 ? L"10DE 100000000 abc" : L"10DE 1000000 abc");
    FormatToBufferW(wide, 4, L"%s", L"abcdef");
    EXPECT_STREQ(wide, L"abc");
}

} // namespace
