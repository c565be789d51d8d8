// JSON reader: long number literals, member names holding NUL characters, and escapes that must leave
// valid UTF-8 and UTF-16 behind.
#include "foundation/markup/LJsonValue.h"
#include "foundation/threads/LNullTaskContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the last error a reader reports.
class LastError : public LNullTaskContext {
public:
    void ReportError(const wchar_t* text) override { m_error = text; }
    std::wstring m_error;
};

std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

// The value of the only element of a one-element array, read by both reader forms.
template <typename Char>
const LJsonValueT<Char>* OnlyElement(LJsonValueT<Char>& value, const std::string& document)
{
    if (value.ParseUtf8(nullptr, document.c_str()) != 0 || value.elementCount != 1)
        return nullptr;
    return &value.elements[0];
}

} // namespace

TEST(JsonLiterals, LongNumbersAreReadWhole)
{
    struct Case {
        std::string literal;
        double expected;
    } cases[] = {
            {"0." + Repeat('0', 200) + "1", 1e-201},      // leading zeros after the point
            {"1" + Repeat('0', 150), 1e150},              // too large for 64 bits, longer than 127
            {"1." + Repeat('0', 300) + "e5", 1e5},        // the exponent after many digits
            {"-2" + Repeat('0', 140) + ".5e-100", -2e40}, // sign, point and exponent
    };
    for (const Case& c : cases) {
        std::string document = "[" + c.literal + "]";
        LJsonValue wide;
        const LJsonValue* w = OnlyElement(wide, document);
        ASSERT_NE(nullptr, w) << c.literal;
        EXPECT_EQ(kJsonNumber, w->type);
        EXPECT_EQ(kJsonReal, w->numberKind);
        EXPECT_EQ(c.expected, w->payload.real) << c.literal;

        LJsonValueA narrow;
        const LJsonValueA* n = OnlyElement(narrow, document);
        ASSERT_NE(nullptr, n) << c.literal;
        EXPECT_EQ(c.expected, n->payload.real) << c.literal;
    }
}

// Short decimals are read without the runtime's converter; every one must give the converter's double
// bit for bit, and forms outside the short path (or not numbers at all) must still be read as before.
TEST(JsonLiterals, ShortRealsMatchTheRuntimeConverter)
{
    std::vector<std::string> literals = {
            "1.5",
            "-0.0",
            "0.1",
            "-2.5e3",
            "1e22",
            "1e23",
            "9007199254740993.0",
            "9007199254740992.5",
            "4.35",
            "1.7976931348623157e308",
            "5e-324",
            "1.",
            ".5",
            "-.5",
            "1e-22",
            "123456789012345678.9",
            "12345678901234567890.1",
            "1E+2",
            "2e-0",
            "3.0e",
            "1e0000000000000000001",
            "0.30000000000000004",
            "8.589973e9",
            "1.1e-5",
            "-1234.56789e-10",
    };
    // Random short decimals of up to 17 digits with exponents near the exact range's edges.
    uint64_t state = 88172645463325252ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 3000; ++i) {
        uint64_t mantissa = next() % 100000000000000000ull;
        int point = int(next() % 18);
        std::string digits = std::to_string(mantissa);
        if (size_t(point) < digits.size())
            digits.insert(digits.size() - size_t(point), ".");
        int exponent = int(next() % 61) - 30;
        literals.push_back((next() & 1 ? "-" : "") + digits + (i % 3 ? "e" + std::to_string(exponent) : ""));
    }
    for (const std::string& literal : literals) {
        double expected = std::strtod(literal.c_str(), nullptr);
        LJsonValueA narrow;
        const LJsonValueA* n = OnlyElement(narrow, "[" + literal + "]");
        ASSERT_NE(nullptr, n) << literal;
        ASSERT_EQ(kJsonNumber, n->type) << literal;
        if (n->numberKind == kJsonInteger)
            continue; // "1e0000..." style literals stay reals; plain digits are integers
        EXPECT_EQ(0, std::memcmp(&expected, &n->payload.real, sizeof(double)))
                << literal << ": " << n->payload.real << " against " << expected;
        LJsonValue wide;
        const LJsonValue* w = OnlyElement(wide, "[" + literal + "]");
        ASSERT_NE(nullptr, w) << literal;
        EXPECT_EQ(0, std::memcmp(&expected, &w->payload.real, sizeof(double))) << literal;
    }
}

TEST(JsonLiterals, NamesWithEscapedNulStayApart)
{
    LJsonValueA narrow;
    ASSERT_EQ(0, narrow.ParseUtf8(nullptr, R"({"a\u0000b": 1, "a\u0000c": 2, "a": 3, "a\u0000b": 4})"));
    EXPECT_EQ(3u, narrow.MemberCount());
    ASSERT_NE(nullptr, narrow.FindMember("a\0b", 3));
    EXPECT_EQ(4, narrow.FindMember("a\0b", 3)->value.payload.integer) << "a repeated name reuses its member";
    EXPECT_EQ(3u, narrow.FindMember("a\0b", 3)->nameLength);
    EXPECT_EQ(2, narrow.FindMember("a\0c", 3)->value.payload.integer);
    EXPECT_EQ(3, narrow.FindMember("a")->value.payload.integer);
    EXPECT_EQ(nullptr, narrow.FindMember("a\0", 2));

    // Enough names for the hash index, all equal up to their NUL.
    std::string document = "{";
    for (int i = 0; i < 40; ++i)
        document += "\"k\\u0000" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    document += "}";
    LJsonValue wide;
    ASSERT_EQ(0, wide.ParseUtf8(nullptr, document.c_str()));
    EXPECT_EQ(40u, wide.MemberCount());
    for (int i = 0; i < 40; ++i) {
        std::wstring name = std::wstring(L"k") + L'\0' + std::to_wstring(i);
        auto* member = wide.FindMember(name.c_str(), uint32_t(name.size()));
        ASSERT_NE(nullptr, member) << i;
        EXPECT_EQ(i, member->value.payload.integer);
    }
    EXPECT_EQ(nullptr, wide.FindMember(L"k"));
}

TEST(JsonLiterals, EscapesLeaveValidText)
{
    struct Case {
        const char* escaped; // the inside of a JSON string
        std::string utf8;
        std::wstring utf16;
    } cases[] = {
            {R"(\u00e9)", "\xC3\xA9", L"\u00e9"},
            {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80", L"\U0001F600"},
            {R"(\ud83dx)", "\xEF\xBF\xBDx", L"\uFFFDx"}, // a high surrogate alone
            {R"(\ud83d)", "\xEF\xBF\xBD", L"\uFFFD"},    // ... at the end of the string
            {R"(\ude00\ud83d)", "\xEF\xBF\xBD\xEF\xBF\xBD", L"\uFFFD\uFFFD"},
            {R"(\ud83d\u0041)",
             "\xEF\xBF\xBD"
             "A",
             L"\uFFFDA"}, // the second escape is read on its own
            {R"(\ud83d\ud83d\ude00)", "\xEF\xBF\xBD\xF0\x9F\x98\x80", L"\uFFFD\U0001F600"},
            {"a\\\xC3\xA9z", "az", L"az"},         // an escaped non-ASCII character is dropped whole
            {"a\\\xF0\x9F\x98\x80z", "az", L"az"}, // ... also beyond 16 bits
            {"\\\xE2\x82\xAC\\q\xE2\x82\xAC", "\xE2\x82\xAC", L"\u20ac"},
    };
    for (const Case& c : cases) {
        std::string document = std::string("[\"") + c.escaped + "\"]";
        LJsonValueA narrow;
        const LJsonValueA* n = OnlyElement(narrow, document);
        ASSERT_NE(nullptr, n) << c.escaped;
        EXPECT_EQ(c.utf8, std::string(n->text.Text(), n->text.length)) << c.escaped;

        LJsonValue wide;
        const LJsonValue* w = OnlyElement(wide, document);
        ASSERT_NE(nullptr, w) << c.escaped;
        EXPECT_EQ(c.utf16, std::wstring(w->text.Text(), w->text.length)) << c.escaped;
    }
    // A broken second escape after a high surrogate is still an error.
    LJsonValue value;
    EXPECT_EQ(2, value.ParseUtf8(nullptr, R"(["\ud83d\u12G4"])"));
}

TEST(JsonLiterals, ErrorPositionsCountCharactersOfTheText)
{
    // The wide reader counts UTF-16 units, the UTF-8 one bytes; text that is not UTF-8 goes through the
    // platform's converter first (one U+FFFD for the stray byte).
    struct Case {
        const char* text;
        const wchar_t* wide;
        const wchar_t* narrow;
    } cases[] = {
            {"[\"\xC3\xA9\xF0\x9F\x98\x80\", abc]", L"Error near(1:8): Failed to parse value.",
             L"Error near(1:11): Failed to parse value."},
            {"[\"\xFF\", abc]", L"Error near(1:6): Failed to parse value.", L"Error near(1:6): Failed to parse value."},
            {"[\"\xE2\x82\xAC\",\r\n \"\xE2\x82\xAC\\u12G4\"]", L"Error near(2:1): Character isn't in range [0; F]",
             L"Error near(2:1): Character isn't in range [0; F]"},
    };
    for (const Case& c : cases) {
        LJsonValue wide;
        LastError wideTask;
        EXPECT_EQ(2, wide.ParseUtf8(&wideTask, c.text)) << c.text;
        EXPECT_EQ(c.wide, wideTask.m_error) << c.text;
        LJsonValueA narrow;
        LastError narrowTask;
        EXPECT_EQ(2, narrow.ParseUtf8(&narrowTask, c.text)) << c.text;
        EXPECT_EQ(c.narrow, narrowTask.m_error) << c.text;
    }
}
