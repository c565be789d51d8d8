// JSON reader: long number literals.
#include "foundation/markup/LJsonValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
