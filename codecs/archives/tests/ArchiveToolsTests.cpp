#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "codecs/archives/ArchiveEntryNames.h"
#include "codecs/archives/SevenZip.h"
#include "codecs/archives/ZipLinkEntries.h"
#include "codecs/archives/ZipArchives.h"
#include "foundation/files/FileQueries.h"
#include "foundation/text/LString.h"
#include "foundation/text/LStringArray.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/BuiltComponents.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"
#include "testsupport/TestDataFiles.h"

namespace {

std::wstring Escaped(const wchar_t* name)
{
    LString out;
    EXPECT_TRUE(EscapeArchiveEntryName(name, out));
    return out.Text();
}

TEST(ArchiveEntryNames, EscapesForTheLibrariesWildcards)
{
    const struct {
        const wchar_t* name;
        const wchar_t* escaped;
    } cases[] = {
            {L"a-b[1].txt", L"a[-]b[[]1].txt"},
            {L"sub\\x-y.txt", L"sub/x[-]y.txt"},
            {L"plain.txt", L"plain.txt"},
            {L"[[", L"[[][[]"},
            {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.escaped, Escaped(c.name)) << c.name;
}

TEST(ArchiveEntryNames, OnlyNamesInsideTheTargetAreSafe)
{
    const wchar_t target[] = L"C:\\target\\folder";
    const struct {
        const wchar_t* name;
        bool safe;
    } cases[] = {
            {L"a.txt", true},           {L"folder/a.txt", true},  {L"folder\\a.txt", true},
            {L"a..b.txt", true},        {L"folder/", true},       {L"", false},
            {L"../x", false},           {L"..\\x", false},        {L"sub/../../x", false},
            {L"sub/..", false},         {L"/x", false},           {L"\\x", false},
            {L"C:\\x", false},          {L"C:x", false},          {L"\\\\host\\share\\x", false},
            {L"//host/share/x", false}, {L"\\\\?\\C:\\x", false}, {L"x:stream", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.safe, IsSafeArchiveEntryName(c.name, target)) << c.name;
    EXPECT_TRUE(IsSafeArchiveEntryName(L"a.txt", L"C:\\target\\folder\\"));
    EXPECT_FALSE(IsSafeArchiveEntryName(L"a.txt", L""));
}

TEST(SevenZipCommandLine, EmptyPasswordExceptForAddAndDelete)
{
    const struct {
        const wchar_t* arguments;
        const wchar_t* commandLine;
    } cases[] = {
            {L"l -slt \"x.7z\"", L"\"C:\\7z\\7za.exe\" -p  l -slt \"x.7z\""},
            {L"x -aoa -y \"x.7z\"", L"\"C:\\7z\\7za.exe\" -p  x -aoa -y \"x.7z\""},
            {L"a \"x.7z\" f.txt", L"\"C:\\7z\\7za.exe\" a \"x.7z\" f.txt"},
            {L"d \"x.7z\" f.txt", L"\"C:\\7z\\7za.exe\" d \"x.7z\" f.txt"},
    };
    for (const auto& c : cases) {
        LString line;
        BuildSevenZipCommandLine(line, L"C:\\7z\\7za.exe", c.arguments);
        EXPECT_STREQ(c.commandLine, line.Text());
    }
}

TEST(SevenZipListing, PathsFollowTheEntrySection)
{
    const char listing[] = "7-Zip (a) 26.02\r\n\r\nListing archive: x.zip\r\n\r\n--\r\nPath = x.zip\r\n"
                           "Type = zip\r\n\r\n----------\r\nPath = a.txt\r\nSize = 3\r\n\r\n"
                           "Path = ..\\evil.txt\r\nSize = 1\r\n\r\nPath = f\xC3\xBC.txt\r\n";
    LStringArray paths;
    ASSERT_TRUE(ParseSevenZipListing(listing, paths));
    ASSERT_EQ(3u, paths.GetCount());
    EXPECT_STREQ(L"a.txt", paths.GetAt(0));
    EXPECT_STREQ(L"..\\evil.txt", paths.GetAt(1));
    EXPECT_STREQ(L"f\u00fc.txt", paths.GetAt(2));
    LStringArray none;
    EXPECT_FALSE(ParseSevenZipListing("Path = a.txt\r\n", none)) << "no entry section";
    EXPECT_FALSE(ParseSevenZipListing(nullptr, none));
    // A last line ending in a lone carriage return (once a hang).
    LStringArray last;
    ASSERT_TRUE(ParseSevenZipListing("--\n----------\nPath = a.txt\nSize = 1\r", last));
    EXPECT_EQ(1u, last.GetCount());
}

TEST(SevenZipListing, LinkEntriesAreFoundByTheirFields)
{
    const struct {
        const char* entry; // the fields of one entry after the "----------" line
        bool link;
    } cases[] = {
            {"Path = a.txt\r\nAttributes = A\r\n", false},
            {"Path = a.txt\r\nAttributes = A -rw-r--r--\r\n", false},
            {"Path = a.txt\r\nAttributes = V 01800000 0rw-------\r\n", false},
            {"Path = d\r\nAttributes = D drwxr-xr-x\r\n", false},
            {"Path = link\r\nAttributes =  lrwxrwxrwx\r\n", true},
            {"Path = link\r\nAttributes = A lrwxrwxrwx\r\n", true},
            {"Path = reparse\r\nAttributes = L\r\n", true},
            {"Path = reparse\r\nAttributes = AL 01800000\r\n", true},
            {"Path = lnk\nMode = lrwxrwxrwx\nSymbolic Link = /etc/passwd\nHard Link = \n", true},
            {"Path = lnk\nMode = -rw-r--r--\nSymbolic Link = \nHard Link = other\n", true},
            {"Path = plain\nMode = -rw-r--r--\nSymbolic Link = \nHard Link = \n", false},
            {"Path = lonely\nComment = Attributes = L\n", false},
    };
    for (const auto& c : cases) {
        const std::string listing = std::string("Path = x.zip\r\nAttributes = L\r\n----------\r\n") +
                                    "Path = first.txt\r\nAttributes = A\r\n\r\n" + c.entry;
        EXPECT_EQ(c.link, SevenZipListingHasLinks(listing.c_str())) << c.entry;
    }
    EXPECT_FALSE(SevenZipListingHasLinks(nullptr));
}

// Each test works in a scratch folder with the components of this build registered.
class ArchiveTools : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE));
        ASSERT_TRUE(RegisterBuiltComponent(kSevenZipComponent, QUORVEL_SEVENZIP_FILE));
        m_target = PathOf(L"target");
        ASSERT_TRUE(CreateDirectoryW(m_target.c_str(), nullptr));
    }
    void TearDown() override
    {
        RemoveComponent(kSevenZipComponent);
        RemoveComponent(kInfozipComponent);
        ScratchFolderTest::TearDown();
    }

    static std::vector<std::wstring> Names(ZipEntryInfo* list)
    {
        std::vector<std::wstring> names;
        for (; list; list = list->next)
            names.push_back(list->name);
        return names;
    }

    // Everything below a folder, as relative paths.
    static void Collect(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>& out)
    {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            out.push_back(prefix + name);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                Collect(folder + L"\\" + name, prefix + name + L"\\", out);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    std::vector<std::wstring> ScratchContents() const
    {
        std::vector<std::wstring> all;
        Collect(m_folder, L"", all);
        return all;
    }

    std::wstring m_target;
};

TEST_F(ArchiveTools, EmptyArchiveIsTheTwentyTwoByteEndRecord)
{
    const std::wstring path = WriteScratchFile(L"old.zip", std::string(100, 'x'));
    ASSERT_TRUE(CreateEmptyZip(path.c_str()));
    EXPECT_EQ(std::string("PK\x05\x06", 4) + std::string(18, '\0'), ReadWholeFile(path));
    ZipEntryInfo* list = nullptr;
    EXPECT_TRUE(ListZipEntries(list, path.c_str()));
    EXPECT_EQ(nullptr, list);
}

TEST_F(ArchiveTools, AddedFilesAreListedAndExtractedBack)
{
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"root").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"root\\sub").c_str(), nullptr));
    const std::wstring bracketed = WriteScratchFile(L"root\\a-b[1].txt", "bracketed name\n");
    const std::wstring decoy = WriteScratchFile(L"root\\ab1.txt", "matches a wildcard only\n");
    const std::wstring nested = WriteScratchFile(L"root\\sub\\c.txt", std::string(5000, 'c'));
    const std::wstring archive = PathOf(L"made.zip");
    const std::wstring root = PathOf(L"root");
    int code = -5;
    // No archive yet: the empty one is written first.
    ASSERT_TRUE(AddFileToZip(archive.c_str(), root.c_str(), bracketed.c_str(), code, nullptr));
    EXPECT_EQ(0, code);
    ASSERT_TRUE(AddFileToZip(archive.c_str(), root.c_str(), nested.c_str(), code, nullptr));
    ASSERT_TRUE(AddFileToZipPlain(archive.c_str(), root.c_str(), decoy.c_str(), code, nullptr));
    int outside = 0;
    EXPECT_FALSE(AddFileToZip(archive.c_str(), root.c_str(), PathOf(L"made.zip").c_str(), outside, nullptr))
            << "a file outside the root folder has no entry name";

    ZipEntryInfo* list = nullptr;
    ASSERT_TRUE(ListZipEntries(list, archive.c_str()));
    EXPECT_EQ((std::vector<std::wstring>{L"a-b[1].txt", L"sub/c.txt", L"ab1.txt"}), Names(list));
    ASSERT_NE(nullptr, list->next);
    EXPECT_EQ(5000u, list->next->size);
    FreeZipEntries(list);

    ASSERT_TRUE(ExtractAllZipEntries(archive.c_str(), m_target.c_str()));
    EXPECT_EQ("bracketed name\n", ReadWholeFile(m_target + L"\\a-b[1].txt"));
    EXPECT_EQ(std::string(5000, 'c'), ReadWholeFile(m_target + L"\\sub\\c.txt"));
    EXPECT_EQ("matches a wildcard only\n", ReadWholeFile(m_target + L"\\ab1.txt"));

    // One entry, replacing what is there.
    WriteScratchFile(L"target\\a-b[1].txt", "old");
    ASSERT_TRUE(ExtractZipEntry(archive.c_str(), L"a-b[1].txt", m_target.c_str(), code));
    EXPECT_EQ("bracketed name\n", ReadWholeFile(m_target + L"\\a-b[1].txt"));
    EXPECT_FALSE(ExtractZipEntry(archive.c_str(), L"missing.txt", m_target.c_str(), code));
}

TEST_F(ArchiveTools, ArchivesOfOtherToolsListAndExtract)
{
    const std::wstring archive = TestDataPath(L"names.zip");
    ZipEntryInfo* list = nullptr;
    ASSERT_TRUE(ListZipEntries(list, archive.c_str()));
    EXPECT_EQ((std::vector<std::wstring>{L"top.txt", L"folder/inner.txt", L"folder/deeper/a-b[1].txt"}), Names(list));
    FreeZipEntries(list);
    ASSERT_TRUE(ExtractAllZipEntries(archive.c_str(), m_target.c_str()));
    EXPECT_EQ("bracketed\n", ReadWholeFile(m_target + L"\\folder\\deeper\\a-b[1].txt"));

    LNullTaskContext task;
    int result = -1;
    const std::wstring sevenTarget = PathOf(L"seven");
    ExtractWithSevenZip(result, task, archive.c_str(), sevenTarget.c_str());
    EXPECT_EQ(0, result);
    EXPECT_EQ("top level\n", ReadWholeFile(sevenTarget + L"\\top.txt"));
    std::string inner;
    for (int i = 0; i < 100; ++i)
        inner += "inner file\n";
    EXPECT_EQ(inner, ReadWholeFile(sevenTarget + L"\\folder\\inner.txt"));

    ExtractWithSevenZip(result, task, PathOf(L"missing.zip").c_str(), sevenTarget.c_str());
    EXPECT_EQ(2, result) << "7-Zip's failure is not a success";
}

TEST_F(ArchiveTools, NameOfAnOlderToolIsFoundInCodePage437)
{
    // "f\x81r.txt" without the UTF-8 flag: code page 437's u-umlaut, as DOS-era tools stored it. The
    // UTF-8 name is not found; the code-page 437 one is, and the library writes the file under those
    // bytes, which the check finds as 8-bit text.
    const std::wstring archive = TestDataPath(L"oem-name.zip");
    int code = -5;
    ASSERT_TRUE(ExtractZipEntry(archive.c_str(), L"f\u00fcr.txt", m_target.c_str(), code)) << code;
    EXPECT_EQ(0, code);
    char path[MAX_PATH];
    ASSERT_GT(WideCharToMultiByte(437, 0, (m_target + L"\\f\u00fcr.txt").c_str(), -1, path, MAX_PATH, nullptr, nullptr),
              0);
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    char bytes[32] = {};
    DWORD read = 0;
    ReadFile(file, bytes, sizeof(bytes) - 1, &read, nullptr);
    CloseHandle(file);
    EXPECT_STREQ("old tool\n", bytes);
}

TEST_F(ArchiveTools, UnsafeEntriesLeaveNothingOnEitherPath)
{
    const wchar_t* fixtures[] = {L"unsafe-parent.zip", L"unsafe-root.zip", L"unsafe-drive.zip", L"unsafe-unc.zip",
                                 L"unsafe-inner.zip"};
    const std::vector<std::wstring> before = ScratchContents();
    for (const wchar_t* fixture : fixtures) {
        const std::wstring archive = TestDataPath(fixture);
        ASSERT_TRUE(PathExists(archive.c_str())) << fixture;
        EXPECT_FALSE(ExtractAllZipEntries(archive.c_str(), m_target.c_str())) << fixture;
        LNullTaskContext task;
        int result = -1;
        ExtractWithSevenZip(result, task, archive.c_str(), m_target.c_str());
        EXPECT_EQ(2, result) << fixture;
        EXPECT_EQ(before, ScratchContents()) << fixture << ": nothing written, not even the harmless entry";
    }
    int code = 0;
    EXPECT_FALSE(
            ExtractZipEntry(TestDataPath(L"unsafe-parent.zip").c_str(), L"../escaped.txt", m_target.c_str(), code));
    EXPECT_FALSE(PathExists(PathOf(L"escaped.txt").c_str()));
    EXPECT_FALSE(PathExists(L"C:\\escaped.txt"));
}

TEST_F(ArchiveTools, LinkEntriesLeaveNothingOnEitherPath)
{
    const std::vector<std::wstring> before = ScratchContents();
    for (const wchar_t* fixture : {L"link-unix.zip", L"link-reparse.zip"}) {
        const std::wstring archive = TestDataPath(fixture);
        ASSERT_TRUE(PathExists(archive.c_str())) << fixture;
        EXPECT_EQ(ZipLinkScan::HasLinks, ScanZipForLinkEntries(archive.c_str())) << fixture;
        EXPECT_FALSE(ExtractAllZipEntries(archive.c_str(), m_target.c_str())) << fixture;
        int code = 0;
        EXPECT_FALSE(ExtractZipEntry(archive.c_str(), L"harmless.txt", m_target.c_str(), code)) << fixture;
        LNullTaskContext task;
        int result = -1;
        ExtractWithSevenZip(result, task, archive.c_str(), m_target.c_str());
        EXPECT_EQ(2, result) << fixture;
        EXPECT_EQ(before, ScratchContents()) << fixture << ": nothing written, not even the harmless entry";
    }
    EXPECT_EQ(ZipLinkScan::NoLinks, ScanZipForLinkEntries(TestDataPath(L"names.zip").c_str()));
    const std::wstring empty = PathOf(L"empty.zip");
    ASSERT_TRUE(CreateEmptyZip(empty.c_str()));
    EXPECT_EQ(ZipLinkScan::NoLinks, ScanZipForLinkEntries(empty.c_str()));
    const std::wstring cut = WriteScratchFile(L"cut.zip", ReadWholeFile(TestDataPath(L"names.zip")).substr(0, 300));
    EXPECT_EQ(ZipLinkScan::Unreadable, ScanZipForLinkEntries(cut.c_str()));
    EXPECT_FALSE(ExtractAllZipEntries(cut.c_str(), m_target.c_str()));
    DeleteFileW(empty.c_str());
    DeleteFileW(cut.c_str());
    EXPECT_EQ(before, ScratchContents());
}

TEST_F(ArchiveTools, SevenZipFailureLeavesNothingAndSuccessMergesIntoTheTarget)
{
    // A good entry, then one whose CRC-32 is wrong: 7-Zip extracts both and reports the error.
    const std::vector<std::wstring> before = ScratchContents();
    LNullTaskContext task;
    int result = -1;
    ExtractWithSevenZip(result, task, TestDataPath(L"crc-bad.zip").c_str(), m_target.c_str());
    EXPECT_EQ(2, result);
    ExtractWithSevenZip(result, task, TestDataPath(L"crc-bad.zip").c_str(), PathOf(L"new\\target").c_str());
    EXPECT_EQ(2, result);
    EXPECT_EQ(before, ScratchContents()) << "no entry, no staging folder";

    // Into a target that holds files already: same names replaced, others kept, folders merged.
    WriteScratchFile(L"target\\top.txt", "old");
    ASSERT_TRUE(CreateDirectoryW((m_target + L"\\folder").c_str(), nullptr));
    WriteScratchFile(L"target\\folder\\keep.txt", "kept");
    ExtractWithSevenZip(result, task, TestDataPath(L"names.zip").c_str(), m_target.c_str());
    EXPECT_EQ(0, result);
    EXPECT_EQ("top level\n", ReadWholeFile(m_target + L"\\top.txt"));
    EXPECT_EQ("kept", ReadWholeFile(m_target + L"\\folder\\keep.txt"));
    EXPECT_EQ("bracketed\n", ReadWholeFile(m_target + L"\\folder\\deeper\\a-b[1].txt"));
    std::vector<std::wstring> after = ScratchContents();
    std::vector<std::wstring> expected = {L"target",
                                          L"target\\folder",
                                          L"target\\folder\\deeper",
                                          L"target\\folder\\deeper\\a-b[1].txt",
                                          L"target\\folder\\inner.txt",
                                          L"target\\folder\\keep.txt",
                                          L"target\\top.txt"};
    std::sort(after.begin(), after.end());
    EXPECT_EQ(expected, after);
}

TEST_F(ArchiveTools, SevenZipMissingOrStopped)
{
    LNullTaskContext task;
    int result = -1;
    EnsureSevenZip(result, task);
    EXPECT_EQ(0, result);
    RemoveComponent(kSevenZipComponent);
    EnsureSevenZip(result, task);
    EXPECT_EQ(2, result);
    RunSevenZip(result, task, L"l x.7z");
    EXPECT_EQ(2, result);
    StoppedContext stopped;
    RunSevenZip(result, stopped, L"l x.7z");
    EXPECT_EQ(1, result);
    EnsureSevenZip(result, stopped);
    EXPECT_EQ(1, result);
}

// Writes an archive for Info-ZIP's unzip and Python's zipfile to check (archive-interop.sh); skipped
// unless QUORVEL_ARCHIVE_INTEROP_OUT names the folder.
TEST_F(ArchiveTools, WritesArchiveForOtherTools)
{
    const char* out = getenv("QUORVEL_ARCHIVE_INTEROP_OUT");
    if (!out)
        GTEST_SKIP() << "run by archive-interop.sh";
    std::wstring folder(out, out + strlen(out));
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"root").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(PathOf(L"root\\sub").c_str(), nullptr));
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "line " + std::to_string(i) + "\n";
    const std::wstring files[] = {WriteScratchFile(L"root\\a-b[1].txt", "bracketed name\n"),
                                  WriteScratchFile(L"root\\sub\\big.txt", big)};
    const std::wstring archive = folder + L"\\ours.zip";
    for (const std::wstring& file : files) {
        int code = -1;
        ASSERT_TRUE(AddFileToZip(archive.c_str(), PathOf(L"root").c_str(), file.c_str(), code, nullptr));
    }
    ASSERT_TRUE(CreateEmptyZip((folder + L"\\empty.zip").c_str()));
}

} // namespace
