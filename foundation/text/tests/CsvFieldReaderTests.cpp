// Comma-separated fields: quoting, doubled quotes, blanks, the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/CsvFieldReader.h"

namespace {

std::vector<std::wstring> ReadAllCsvFieldReader(const wchar_t* text)
{
    std::vector<std::wstring> fields;
    LCsvFieldReader reader(text);
    for (int guard = 0; !reader.atEnd && guard < 100; ++guard) {
        fields.push_back(reader.field.Text());
        reader.ReadField();
    }
    EXPECT_TRUE(reader.field.IsEmpty());
    return fields;
}

TEST(CsvFieldReader, ReadsFieldsUntilTheEnd)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> fields;
    } cases[] = {
            {L"\"a\"\"b\", c ,,", {L"a\"b", L"c", L""}},
            {L"  x,y", {L"x", L"y"}},
            {L"\"q,r\",s", {L"q,r", L"s"}},
            {L"\"\"\"\"", {L"\""}},
            {L"\"open", {L"open"}},
            {L"\"a\" junk, b", {L"a", L"b"}},
            {L"one\t\r\n", {L"one"}},
            {L"", {}},
            {L" \t ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAllCsvFieldReader(c.text), c.fields) << c.text;
}

TEST(CsvFieldReader, ReadsFromAString)
{
    LString text(L"1,2");
    LCsvFieldReader reader(text);
    EXPECT_STREQ(reader.field.Text(), L"1");
    EXPECT_TRUE(reader.ReadField());
    EXPECT_STREQ(reader.field.Text(), L"2");
    EXPECT_FALSE(reader.ReadField());
    EXPECT_TRUE(reader.atEnd);
}

} // namespace
