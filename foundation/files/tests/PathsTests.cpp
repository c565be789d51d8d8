#include "foundation/files/Paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using PathFunction = void (*)(wchar_t*, const wchar_t*);

struct PathCase {
    const wchar_t* input;
    const wchar_t* expected;
};

void ExpectAll(PathFunction function, std::initializer_list<PathCase> cases)
{
    for (const PathCase& c : cases) {
        wchar_t out[kPathChars];
        function(out, c.input);
        EXPECT_STREQ(c.expected, out) << "input: " << testing::PrintToString(std::wstring(c.input));
    }
}

TEST(PathsTest, CombinePathAddsOneSeparator)
{
    wchar_t out[kPathChars];
    EXPECT_STREQ(L"C:\\dir\\a.txt", JoinPath(out, L"C:\\dir\\", L"a.txt"));
    EXPECT_STREQ(L"C:\\dir\\a.txt", JoinPath(out, L"C:\\dir", L"a.txt"));
    EXPECT_STREQ(L"C:/dir/a.txt", JoinPath(out, L"C:/dir/", L"a.txt"));
    EXPECT_STREQ(L"a.txt", JoinPath(out, L"", L"a.txt"));
    EXPECT_STREQ(L"C:\\dir\\a.txt", CombinePath(out, L"C:\\dir", L"a", L".txt"));
}

TEST(PathsTest, CombinePathMayWriteOverItsFolderAndCutsAt259)
{
    wchar_t folder[kPathChars] = L"C:\\dir";
    CombinePath(folder, folder, L"name", L".x");
    EXPECT_STREQ(L"C:\\dir\\name.x", folder);

    std::wstring longFolder(300, L'f');
    std::wstring longName(300, L'n');
    wchar_t out[kPathChars];
    CombinePath(out, longFolder.c_str(), longName.c_str(), L".txt");
    std::wstring result(out);
    ASSERT_EQ(259u, result.size());
    EXPECT_EQ(std::wstring(258, L'f') + L"\\", result);
}

TEST(PathsTest, ExtractFolderPath)
{
    ExpectAll(ExtractFolderPath, {{L"C:\\dir\\a.txt", L"C:\\dir"},
                                  {L"C:\\file", L"C:"},
                                  {L"/file", L"/"},
                                  {L"a/b\\c", L"a/b"},
                                  {L"file", L""},
                                  {L"", L""}});
}

TEST(PathsTest, ExtractFileNameExtensionAndTitle)
{
    ExpectAll(ExtractFileName, {{L"C:\\dir\\a.txt", L"a.txt"}, {L"C:", L""}, {L"a.txt", L"a.txt"}, {L"dir/", L""}});
    ExpectAll(ExtractFileExtension,
              {{L"C:\\d.x\\a.b.c", L".c"}, {L"C:\\d.x\\abc", L""}, {L"a.", L"."}, {L"C:\\x\\.profile", L".profile"}});
    ExpectAll(GetFileTitle, {{L"C:\\x\\.profile", L".profile"}, {L"C:\\x\\a.b.c", L"a.b"}, {L"C:\\d.x\\abc", L"abc"}});
}

TEST(PathsTest, ReplaceExtension)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* extension;
        const wchar_t* expected;
    } cases[] = {
            {L"C:\\a\\b.png", L".jpg", L"C:\\a\\b.jpg"},
            {L"C:\\a.d\\b", L".jpg", L"C:\\a.d\\b.jpg"},
            {L"C:\\a\\.hidden", L".txt", L"C:\\a\\.hidden.txt"},
            {L"x.tar.gz", L".zip", L"x.tar.zip"},
    };
    for (const Case& c : cases) {
        wchar_t out[kPathChars];
        ReplaceExtension(out, c.path, c.extension);
        EXPECT_STREQ(c.expected, out);
    }
}

TEST(PathsTest, Roots)
{
    ExpectAll(GetPathRoot, {{L"C:\\dir\\x", L"C:\\"},
                            {L"ab1:\\x", L"ab1:\\"},
                            {L"/usr/x", L"/"},
                            {L"C:x", L""},
                            {L"\\\\server\\share", L""},
                            {L"", L""}});
    ExpectAll(GetFolderRoot, {{L"C:\\dir\\x", L"C:\\"},
                              {L"\\\\server\\share\\x", L"\\\\server"},
                              {L"nosep", L"nosep"},
                              {L"ab\\c", L"ab\\"}});
}

TEST(PathsTest, ResolveRelativePath)
{
    struct Case {
        const wchar_t* relative;
        const wchar_t* base;
        const wchar_t* expected;
    } cases[] = {
            {L"..\\x", L"C:\\a\\bb\\", L"C:\\a\\x"},
            {L"./x", L"C:\\a\\bb\\", L"C:\\a\\bb\\x"},
            {L"D:\\y", L"C:\\a\\bb\\", L"D:\\y"},
            {L"\\y", L"C:\\a\\bb\\", L"\\y"},
            {L"http://host/x", L"C:\\a", L"http://host/x"},
            {L"..\\..\\x", L"C:\\a\\bb", L"C:\\x"},
            {L"..\\..\\..\\x", L"C:\\a\\bb", L"C:\\x"}, // at "C:" nothing more is cut
            {L"..\\x", L"C", L"C\\..\\x"},              // fewer than two characters: the ".." stays
            {L"..x", L"C:\\a", L"C:\\a\\..x"},
            {L".\\.\\x", L"", L"x"},
    };
    for (const Case& c : cases) {
        wchar_t out[kPathChars];
        ResolveRelativePath(out, c.relative, c.base);
        EXPECT_STREQ(c.expected, out) << testing::PrintToString(std::wstring(c.relative));
    }
}

TEST(PathsTest, MakeRelativePath)
{
    wchar_t out[kPathChars];
    ASSERT_TRUE(MakeRelativePath(L"C:\\a\\b\\", out, L"C:\\a\\b\\c\\d.txt"));
    EXPECT_STREQ(L"c\\d.txt", out);
    ASSERT_TRUE(MakeRelativePath(L"C:\\a\\b", out, L"C:\\a\\x.txt"));
    EXPECT_STREQ(L"..\\x.txt", out);
    ASSERT_TRUE(MakeRelativePath(L"C:\\", out, L"C:\\x.txt"));
    EXPECT_STREQ(L"x.txt", out);
    EXPECT_FALSE(MakeRelativePath(L"C:\\a", out, L"D:\\x.txt"));
    EXPECT_STREQ(L"", out);
}

TEST(PathsTest, ValidateFileName)
{
    std::wstring long260(260, L'a');
    std::wstring long259(259, L'a');
    struct Case {
        const wchar_t* name;
        int expected;
    } cases[] = {
            {L"good name.txt", kFileNameValid}, {L"", kFileNameEmpty},           {long260.c_str(), kFileNameTooLong},
            {long259.c_str(), kFileNameValid},  {L"name.", kFileNameBadEnding},  {L"name ", kFileNameBadEnding},
            {L"a\tb", kFileNameControlChar},    {L"a:b", kFileNameBadChar},      {L"a/b", kFileNameBadChar},
            {L"a?b", kFileNameBadChar},         {L"con.txt", kFileNameReserved}, {L"COM1", kFileNameReserved},
            {L"lpt9.doc", kFileNameReserved},   {L"com0", kFileNameValid},       {L"console", kFileNameValid},
            {L"a:b.", kFileNameBadEnding}, // the tests run in order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ValidateFileName(c.name)) << testing::PrintToString(std::wstring(c.name));
    }
}

TEST(PathsTest, GetMimeType)
{
    EXPECT_STREQ(L"image/jpg", GetMimeType(L".JPG"));
    EXPECT_STREQ(L"image/jpeg", GetMimeType(L".jpeg"));
    EXPECT_STREQ(L"audio/mid", GetMimeType(L".midi"));
    EXPECT_STREQ(L"application/octet-stream", GetMimeType(L".exe"));
    EXPECT_STREQ(L"application/octet-stream", GetMimeType(L""));
}

} // namespace
