// Base64 into byte and wide strings: groups, padding, line breaks.
#include <gtest/gtest.h>

#include <string>

#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"

namespace {

std::string Encode(const std::string& data, uint32_t flags)
{
    LByteString out("old");
    EncodeBase64(out, data.data(), (uint32_t)data.size(), flags);
    EXPECT_EQ(out.characters[out.length], 0);
    return std::string(out.Text(), out.length);
}

TEST(Base64, GroupsAndPadding)
{
    struct Case {
        const char* data;
        uint32_t flags;
        const char* expected;
    } cases[] = {
            {"abc", 0, "YWJj"},
            {"a", 0, "YQ=="},
            {"a", kBase64NoPadding, "YQ"},
            {"ab", 0, "YWI="},
            {"ab", kBase64NoPadding, "YWI"},
            {"abcd", 0, "YWJjZA=="},
            {"", 0, ""},
            {"\xff\xfe\xfd", 0, "//79"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.data, c.flags), c.expected) << c.data;

    LByteString out("old");
    EncodeBase64(out, nullptr, 3, 0);
    EXPECT_EQ(out.length, 0u);
}

TEST(Base64, LinesOf76Characters)
{
    std::string line57(57, 'x');
    std::string full = Encode(line57, 0);
    ASSERT_EQ(full.size(), 78u);
    EXPECT_EQ(full.substr(76), "\r\n");

    // A partial last line has no CR LF; a break stands between the lines.
    std::string longer = Encode(std::string(58, 'x'), 0);
    EXPECT_EQ(longer.size(), 76u + 2u + 4u);
    EXPECT_EQ(longer.substr(76, 2), "\r\n");
    EXPECT_EQ(longer.substr(78), "eA==");

    std::string two = Encode(std::string(114, 'x'), 0);
    EXPECT_EQ(two.size(), 2u * 78u);
    EXPECT_EQ(Encode(std::string(114, 'x'), kBase64NoLineBreaks).size(), 152u);

    // A large block keeps every character (the string grows past its first reservation).
    std::string big(100000, '\x5a');
    std::string encoded = Encode(big, kBase64NoLineBreaks);
    EXPECT_EQ(encoded.size(), 133336u);
    EXPECT_EQ(encoded.substr(0, 4), "Wlpa");
}

TEST(Base64, WideStringForDataUris)
{
    LString out(L"old");
    EncodeBase64W(out, "abcde", 5);
    EXPECT_STREQ(out.Text(), L"YWJjZGU=");
    EXPECT_EQ(out.length, 8u);
    EXPECT_GE(out.capacity, 260u);

    std::string line57(57, 'x');
    EncodeBase64W(out, line57.data(), 57);
    EXPECT_EQ(out.length, 76u); // never a line break

    EncodeBase64W(out, nullptr, 3);
    EXPECT_EQ(out.length, 0u);
    EXPECT_STREQ(out.Text(), L"");
}

} // namespace

TEST(Base64, DecodeTextRoundTripsAndSkipsBreaks)
{
    struct Case {
        const wchar_t* text;
        std::string bytes;
    } cases[] = {
            {L"", ""},       {L"TQ==", "M"}, {L"TWE=", "Ma"}, {L"TWFu", "Man"}, {L"TW\r\nFu IA", "Man "},
            {L"TW=Fu", "M"}, {L"*?!", ""},
    };
    for (const Case& c : cases) {
        LBuffer out;
        ASSERT_TRUE(DecodeBase64Text(out, c.text));
        EXPECT_EQ(c.bytes, std::string(reinterpret_cast<const char*>(out.data), out.size));
    }
}

TEST(Base64, MailSizingAndCharacterValues)
{
    const struct {
        uint32_t bytes;
        uint32_t flags;
        uint32_t length;
    } sizes[] = {{0, 0, 2}, {3, 0, 6}, {57, 0, 80}, {57, 2, 76}, {58, 0, 84}, {1, 1, 6}, {2, 3, 4}, {1, 2, 4}};
    for (const auto& row : sizes)
        EXPECT_EQ(row.length, Base64EncodedLength(row.bytes, row.flags)) << row.bytes << " " << row.flags;
    const struct {
        int character;
        int value;
    } values[] = {{'A', 0},  {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61},
                  {'+', 62}, {'/', 63}, {'=', -1}, {'-', -1}, {0, -1},   {200, -1}};
    for (const auto& row : values)
        EXPECT_EQ(row.value, Base64CharValue(row.character)) << row.character;
}
