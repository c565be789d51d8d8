#include "foundation/text/LByteString.h"
#include "foundation/files/LFile.h"
#include "foundation/text/LString.h"
#include "foundation/files/TextFile.h"
#include "foundation/files/TextLines.h"

#include "testsupport/ScratchFolder.h"

#include <vector>

namespace {

class TextFileTest : public ScratchFolderTest {};

TEST_F(TextFileTest, LoadTextFileDecodesByMarkOrContent)
{
    struct Case {
        std::string bytes;
        std::wstring expected;
    } cases[] = {
            {std::string("\xFF\xFE"
                         "A\0",
                         4),
             L"A"},
            {std::string("\xFE\xFF\0A\0B", 6), L"AB"},
            {std::string("\xFF\xFE"
                         "A\0B",
                         5),
             L"A"}, // an odd last byte is not text
            {std::string("\xFF\xFE"
                         "A\0\0\0B\0",
                         8),
             L"A"}, // the text ends at its first zero unit
            {"\xEF\xBB\xBF"
             "A",
             L"A"},
            {"caf\xC3\xA9", L"caf\u00e9"},
            {"plain", L"plain"},
            {"", L""},
            {"\xFF", L""}, // no UTF-8: the ANSI code page (checked below by its own conversion)
    };
    for (const Case& c : cases) {
        std::wstring path = WriteScratchFile(L"t.txt", c.bytes);
        LString text;
        ASSERT_TRUE(LoadTextFile(path.c_str(), text));
        if (c.bytes == "\xFF") {
            wchar_t ansi[4] = {};
            MultiByteToWideChar(CP_ACP, 0, "\xFF", 1, ansi, 3);
            EXPECT_EQ(std::wstring(ansi), std::wstring(text.Text()));
        } else {
            EXPECT_EQ(c.expected, std::wstring(text.Text()));
        }
    }
    LString text;
    EXPECT_FALSE(LoadTextFile(PathOf(L"missing.txt").c_str(), text));
}

TEST(IsUtf8TextTest, Sequences)
{
    struct Case {
        std::string bytes;
        bool expected;
    } cases[] = {
            {"", true},
            {"abc", true},
            {"\xC3\xA9", true},
            {"\xE2\x82\xAC", true},
            {"\xF0\x9F\x98\x80", true},
            {"\xC3", false},     // cut by the end
            {"\xC3\x41", false}, // one continuation byte must be 80..BF
            {"\x80", false},     // continuation in lead position
            {"\xFE", false},
            {"\xE2\x82", false},
            {"\xE2\xC2\x82", true}, // two or more: only their AND is checked
            {"\xE2\x41\x82", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected,
                  IsUtf8Text(reinterpret_cast<const uint8_t*>(c.bytes.data()), static_cast<uint32_t>(c.bytes.size())))
                << testing::PrintToString(c.bytes);
    }
}

TEST_F(TextFileTest, WritersAndReaders)
{
    std::wstring a = PathOf(L"a.txt");
    ASSERT_TRUE(WriteTextFileA(a.c_str(), "narrow"));
    EXPECT_EQ("narrow", ReadWholeFile(a));
    LByteString bytes;
    ASSERT_TRUE(ReadFileToByteString(a.c_str(), bytes));
    EXPECT_EQ(6u, bytes.length);
    EXPECT_STREQ("narrow", bytes.Text());

    LByteString binary;
    binary.AppendBytes("x\0y", 3);
    ASSERT_TRUE(WriteByteStringFile(a.c_str(), binary));
    EXPECT_EQ(std::string("x\0y", 3), ReadWholeFile(a));

    LString wide(L"\u00e9t\u00e9");
    ASSERT_TRUE(WriteUnicodeTextFile(a.c_str(), wide));
    EXPECT_EQ(std::string("\xFF\xFE\xE9\0t\0\xE9\0", 8), ReadWholeFile(a));
    LString back;
    ASSERT_TRUE(LoadTextFile(a.c_str(), back));
    EXPECT_TRUE(back.Equals(wide));
    LString raw;
    ASSERT_TRUE(ReadFileToWideString(a.c_str(), raw));
    EXPECT_EQ(4u, raw.length);
    EXPECT_EQ(0xFEFF, raw.characters[0]);

    EXPECT_FALSE(ReadFileToByteString(PathOf(L"missing").c_str(), bytes));
    EXPECT_FALSE(WriteTextFileA(PathOf(L"no\\folder.txt").c_str(), "x"));
}

TEST_F(TextFileTest, LineBreaks)
{
    std::wstring path = WriteScratchFile(L"lines.txt", "abc\r\rdef\r\nghi\n\nj\n\rk");
    LFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str()));
    std::vector<std::string> lines;
    LByteString line;
    while (ReadTextLineA(file, line))
        lines.push_back(line.Text());
    EXPECT_EQ((std::vector<std::string>{"abc", "", "def", "ghi", "", "j", "k"}), lines);

    // An empty file has no line; a last line without break counts.
    std::wstring empty = WriteScratchFile(L"empty.txt", "");
    ASSERT_TRUE(file.OpenRead(empty.c_str()));
    EXPECT_FALSE(ReadTextLineA(file, line));
}

TEST_F(TextFileTest, LineReadersIntoFixedBuffersAndWideText)
{
    std::string longLine(1500, 'x');
    std::wstring path = WriteScratchFile(L"lines.txt", longLine + "\n" + "caf\xC3\xA9\r\n" + "end");
    LFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str()));
    char raw[kRawLineBytes];
    ASSERT_TRUE(ReadTextLineRawA(file, raw));
    EXPECT_EQ(std::string(1039, 'x'), std::string(raw)); // the rest of the line is dropped
    LString text;
    ASSERT_TRUE(ReadTextLine(file, text));
    EXPECT_STREQ(L"caf\u00e9", text.Text());
    wchar_t buffer[260];
    ASSERT_TRUE(ReadTextLineToBuffer(file, buffer));
    EXPECT_STREQ(L"end", buffer);
    EXPECT_FALSE(ReadTextLine(file, text));
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
