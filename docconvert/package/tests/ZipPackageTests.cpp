// Zip packages: unpacking with the entry and size limits and the unsafe names refused, the ASCII copy of
// a non-ASCII package path, and packing that puts the stored first entry first and replaces a file.
#include "codecs/archives/ZipArchives.h"
#include "docconvert/package/PackageParts.h"
#include "docconvert/package/ZipPackage.h"
#include "docconvert/tests/StoredZip.h"
#include "docconvert/tests/ZipComponentTest.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/TempNames.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <set>

using docconvert_tests::BuildStoredZip;
using docconvert_tests::StoredZipEntry;

namespace {

// Names in the user's temp folder that match a pattern.
std::set<std::wstring> TempNamesMatching(const wchar_t* pattern)
{
    wchar_t temp[kPathChars];
    GetTempFolder(temp);
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((std::wstring(temp) + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

class ZipPackage : public ZipComponentTest {
protected:
    void SetUp() override
    {
        ZipComponentTest::SetUp();
        m_target = PathOf(L"target");
        ASSERT_TRUE(CreateDirectoryW(m_target.c_str(), nullptr));
    }

    std::vector<std::wstring> Listing(const std::wstring& archive)
    {
        ZipEntryInfo* list = nullptr;
        EXPECT_TRUE(ListZipEntries(list, archive.c_str()));
        std::vector<std::wstring> names;
        for (ZipEntryInfo* entry = list; entry; entry = entry->next)
            names.push_back(entry->name);
        FreeZipEntries(list);
        return names;
    }

    std::wstring m_target;
};

} // namespace

TEST_F(ZipPackage, UnpacksEveryEntryIntoItsFolders)
{
    const std::wstring package =
            WriteScratchFile(L"p.docx", BuildStoredZip({{"[Content_Types].xml", "<Types/>"}, {"word/a.xml", "<a/>"}}));
    EXPECT_EQ(0, UnpackPackage(package.c_str(), m_target.c_str(), nullptr));
    EXPECT_EQ("<a/>", ReadWholeFile(m_target + L"\\word\\a.xml"));
    EXPECT_EQ("<Types/>", ReadWholeFile(m_target + L"\\[Content_Types].xml"));
    std::vector<std::wstring> files;
    CollectPackageFiles(m_target.c_str(), files);
    EXPECT_EQ(2u, files.size());
}

TEST_F(ZipPackage, RefusesUnsafeAndOversizedPackagesWholly)
{
    std::vector<StoredZipEntry> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back({"e" + std::to_string(i), ""});
    const struct {
        const char* name;
        std::vector<StoredZipEntry> entries;
    } cases[] = {
            {"parent folder", {{"ok.txt", "x"}, {"..\\x", "escape"}}},
            {"parent folder, slash", {{"ok.txt", "x"}, {"../x", "escape"}}},
            {"drive", {{"ok.txt", "x"}, {"C:\\x", "escape"}}},
            {"link", {{"ok.txt", "x"}, {"l", "/etc/passwd", true}}},
            {"20,000 entries", many},
            {"no entries", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring package = WriteScratchFile(L"bad.docx", BuildStoredZip(c.entries));
        EXPECT_EQ(2, UnpackPackage(package.c_str(), m_target.c_str(), nullptr));
        std::vector<std::wstring> files;
        CollectPackageFiles(m_target.c_str(), files);
        EXPECT_TRUE(files.empty());
    }
}

TEST_F(ZipPackage, NonAsciiPathUnpacksThroughADeletedCopy)
{
    const std::set<std::wstring> before = TempNamesMatching(L"*.zip");
    const std::wstring package = WriteScratchFile(L"r\u00e9sum\u00e9.docx", BuildStoredZip({{"a.txt", "abc"}}));
    EXPECT_EQ(0, UnpackPackage(package.c_str(), m_target.c_str(), nullptr));
    EXPECT_EQ("abc", ReadWholeFile(m_target + L"\\a.txt"));
    EXPECT_EQ(before, TempNamesMatching(L"*.zip"));
}

TEST_F(ZipPackage, PacksTheFirstEntryStoredAndReplacesAnOldFile)
{
    const std::wstring source = PathOf(L"source");
    ASSERT_TRUE(CreateDirectoryW(source.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((source + L"\\META-INF").c_str(), nullptr));
    WriteScratchFile(L"source\\content.xml", std::string(2000, 'c'));
    WriteScratchFile(L"source\\mimetype", "application/vnd.oasis.opendocument.text");
    WriteScratchFile(L"source\\META-INF\\manifest.xml", "<manifest/>");
    const std::wstring package = WriteScratchFile(L"out.odt", BuildStoredZip({{"old.txt", "old"}}));

    ASSERT_EQ(0, PackFolder(source.c_str(), package.c_str(), nullptr, L"mimetype"));
    const std::vector<std::wstring> names = Listing(package);
    ASSERT_EQ(3u, names.size()) << "the old entry is gone";
    EXPECT_EQ(L"mimetype", names[0]);
    EXPECT_EQ(std::set<std::wstring>({L"mimetype", L"content.xml", L"META-INF/manifest.xml"}),
              std::set<std::wstring>(names.begin(), names.end()));
    const std::string bytes = ReadWholeFile(package);
    ASSERT_GT(bytes.size(), 38u + 39u);
    EXPECT_EQ(0, bytes[8] | bytes[9]) << "the first entry is stored";
    EXPECT_EQ("mimetypeapplication/vnd.oasis.opendocument.text", bytes.substr(30, 47));

    // Unpacked again, every file comes back.
    EXPECT_EQ(0, UnpackPackage(package.c_str(), m_target.c_str(), nullptr));
    EXPECT_EQ("<manifest/>", ReadWholeFile(m_target + L"\\META-INF\\manifest.xml"));
    EXPECT_EQ(std::string(2000, 'c'), ReadWholeFile(m_target + L"\\content.xml"));
}

TEST_F(ZipPackage, StoppedPackLeavesTheOldFile)
{
    const std::wstring source = PathOf(L"source");
    ASSERT_TRUE(CreateDirectoryW(source.c_str(), nullptr));
    WriteScratchFile(L"source\\a.xml", "<a/>");
    const std::wstring package = WriteScratchFile(L"out.docx", "old bytes");
    StoppedContext stopped;
    EXPECT_NE(0, PackFolder(source.c_str(), package.c_str(), &stopped));
    EXPECT_EQ("old bytes", ReadWholeFile(package));
    EXPECT_EQ(3u, ListNames().size()) << "source, target and the old file only";
}

TEST(PackageTargets, ResolveInsideThePackageOnly)
{
    const struct {
        const wchar_t* target;
        const wchar_t* expected; // null: refused
    } cases[] = {
            {L"media/image1.png", L"C:\\t\\word\\media\\image1.png"},
            {L"./media/../media/a.png", L"C:\\t\\word\\media\\a.png"},
            {L"../docProps/thumb.jpeg", L"C:\\t\\docProps\\thumb.jpeg"},
            {L"/word/media/b.png", L"C:\\t\\word\\media\\b.png"},
            {L"../../../x.png", nullptr},
            {L"../../t2/x.png", nullptr},
            {L"C:\\x.png", nullptr},
            {L"\\\\host\\share\\x.png", nullptr},
            {L"\\x.png", nullptr},
            {L"file:///C:/x.png", nullptr},
            {L"http://example.com/x.png", nullptr},
            {L"", nullptr},
    };
    for (const auto& c : cases) {
        wchar_t out[kPathChars];
        const bool resolved = ResolvePackageTarget(L"C:\\t", L"C:\\t\\word", c.target, out);
        EXPECT_EQ(c.expected != nullptr, resolved) << c.target;
        if (c.expected) {
            EXPECT_STREQ(c.expected, out) << c.target;
        }
    }
}
