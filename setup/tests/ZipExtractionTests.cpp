#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "codecs/libraries/ComponentLookup.h"
#include "foundation/streams/Crc32.h"
#include "setup/ComponentInstall.h"
#include "setup/ComponentLookupHook.h"
#include "setup/InstalledComponent.h"
#include "setup/ZipExtraction.h"
#include "setup/tests/InstallSession.h"
#include "testsupport/RecordingTaskContext.h"

namespace {

const wchar_t kSharedName[] = L"qvshared";

void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A zip of stored (uncompressed) entries, built field by field.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string zip;
    std::string central;
    for (const auto& entry : entries) {
        const uint32_t crc = Crc32(entry.second.data(), entry.second.size());
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        auto common = [&](std::string& out) {
            PutLe(out, 20, 2);                                         // version needed
            PutLe(out, 0, 2);                                          // flags
            PutLe(out, 0, 2);                                          // method: stored
            PutLe(out, 0, 2);                                          // time
            PutLe(out, 0x21, 2);                                       // date: 1980-01-01
            PutLe(out, crc, 4);                                        // CRC-32
            PutLe(out, static_cast<uint32_t>(entry.second.size()), 4); // compressed size
            PutLe(out, static_cast<uint32_t>(entry.second.size()), 4); // size
            PutLe(out, static_cast<uint32_t>(entry.first.size()), 2);  // name length
            PutLe(out, 0, 2);                                          // extra length
        };
        PutLe(zip, 0x04034b50, 4); // local header
        common(zip);
        zip += entry.first + entry.second;
        PutLe(central, 0x02014b50, 4); // central directory header
        PutLe(central, 20, 2);         // made by
        common(central);
        PutLe(central, 0, 2); // comment length
        PutLe(central, 0, 2); // disk
        PutLe(central, 0, 2); // internal attributes
        PutLe(central, 0, 4); // external attributes
        PutLe(central, offset, 4);
        central += entry.first;
    }
    const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
    zip += central;
    PutLe(zip, 0x06054b50, 4); // end of central directory
    PutLe(zip, 0, 2);
    PutLe(zip, 0, 2);
    PutLe(zip, static_cast<uint32_t>(entries.size()), 2);
    PutLe(zip, static_cast<uint32_t>(entries.size()), 2);
    PutLe(zip, static_cast<uint32_t>(central.size()), 4);
    PutLe(zip, centralOffset, 4);
    PutLe(zip, 0, 2);
    return zip;
}

const std::vector<std::pair<std::string, std::string>> kModelEntries = {{"model.nn", "weights"},
                                                                        {"sub/notes.txt", "notes"}};
const std::vector<std::pair<std::string, std::string>> kEscapingEntries = {{"ok.txt", "fine"}, {"../x", "escaped"}};

class SharedComponentZip : public InstallSessionTest {
protected:
    void SetUp() override
    {
        InstallSessionTest::SetUp();
        m_lookup = InstallSetupComponentLookupWithoutDownloads();
        ASSERT_TRUE(RegisterBuiltComponent(L"7za32", QUORVEL_SEVENZIP_FILE));
        ASSERT_TRUE(CreateUniqueTempFolder(m_scratch));
        m_programFiles = Scratch(L"ProgramFiles");
        m_appData = Scratch(L"AppData");
        SetComponentRootsForTesting(m_programFiles.c_str(), m_appData.c_str());
        RemoveComponent(kSharedName);
    }
    void TearDown() override
    {
        RemoveComponent(kSharedName);
        RemoveComponent(L"7za32");
        SetComponentRootsForTesting(nullptr, nullptr);
        DeleteFolderRecursive(m_scratch);
        InstallComponentLookup(m_lookup);
        InstallSessionTest::TearDown();
    }
    std::wstring Scratch(const wchar_t* name) const
    {
        const std::wstring path = std::wstring(m_scratch) + L"\\" + name;
        CreateFolderTree(path.c_str());
        return path;
    }
    static void WriteBytes(const std::wstring& path, const std::string& bytes)
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::wstring SharedFolder() const { return m_programFiles + L"\\Qib Software\\Components\\Shared"; }

    wchar_t m_scratch[kPathChars] = {};
    std::wstring m_programFiles;
    std::wstring m_appData;
    const ComponentLookup* m_lookup = nullptr;
};

TEST_F(SharedComponentZip, NamedFolderExtractionKeepsEntriesInsideTheFolder)
{
    const std::wstring target = Scratch(L"target");
    const std::wstring zip = std::wstring(m_scratch) + L"\\model.zip";
    WriteBytes(zip, StoredZip(kModelEntries));
    RecordingTaskContext task;
    ASSERT_TRUE(ExtractZipToNamedFolder(task, zip.c_str(), target.c_str()));
    EXPECT_EQ(7u, GetFileSizeOfPath((target + L"\\model\\model.nn").c_str()));
    EXPECT_EQ(5u, GetFileSizeOfPath((target + L"\\model\\sub\\notes.txt").c_str()));

    // An entry that would climb out of the folder: nothing at all is written.
    const std::wstring escaping = std::wstring(m_scratch) + L"\\escaping.zip";
    WriteBytes(escaping, StoredZip(kEscapingEntries));
    EXPECT_FALSE(ExtractZipToNamedFolder(task, escaping.c_str(), target.c_str()));
    EXPECT_FALSE(PathExists((target + L"\\x").c_str()));
    EXPECT_FALSE(PathExists((target + L"\\escaping\\ok.txt").c_str()));

    EXPECT_FALSE(ExtractZipToNamedFolder(task, L"", target.c_str()));
    EXPECT_FALSE(ExtractZipToNamedFolder(task, zip.c_str(), L""));
    // Wine's shell has no zip folders: the shell path fails cleanly and copies nothing.
    EXPECT_FALSE(ExtractZipWithShell(zip.c_str(), Scratch(L"shell").c_str()));
    EXPECT_FALSE(ExtractZipWithShell(L"", target.c_str()));
}

TEST_F(SharedComponentZip, LocalZipIsUnpackedRegisteredAndKept)
{
    const std::wstring installed = Scratch(L"Installed");
    const std::wstring localZip = installed + L"\\" + kSharedName + L".zip";
    WriteBytes(localZip, StoredZip(kModelEntries));
    WriteSettingString(L"Settings", L"InstallerPath", installed.c_str());
    RecordingTaskContext task;
    wchar_t path[kPathChars] = {};
    ASSERT_TRUE(EnsureSharedComponent(task, kSharedName, path));
    const std::wstring expected = SharedFolder() + L"\\" + kSharedName;
    EXPECT_EQ(expected, path);
    EXPECT_TRUE(PathExists((expected + L"\\model.nn").c_str()));
    EXPECT_TRUE(PathExists(localZip.c_str())) << "a local zip stays";
    wchar_t stored[kPathChars];
    const std::wstring key = ComponentKey(kSharedName);
    ASSERT_TRUE(ReadRegistryString(stored, HKEY_LOCAL_MACHINE, key.c_str(), L"Path", L""));
    EXPECT_EQ(expected, stored);
    ASSERT_TRUE(ReadRegistryString(stored, HKEY_CURRENT_USER, key.c_str(), L"Path", L""));
    EXPECT_EQ(expected, stored);
}

TEST_F(SharedComponentZip, DownloadedZipIsDeletedAfterUnpacking)
{
    const std::wstring source = std::wstring(m_scratch) + L"\\served.zip";
    WriteBytes(source, StoredZip(kModelEntries));
    Serve("second", std::wstring(L"components\\shared\\") + kSharedName + L".zip", source);
    RecordingTaskContext task;
    wchar_t path[kPathChars] = {};
    ASSERT_TRUE(EnsureSharedComponent(task, kSharedName, path)) << "from the web site after the version server";
    EXPECT_TRUE(PathExists((std::wstring(path) + L"\\sub\\notes.txt").c_str()));
    EXPECT_FALSE(PathExists((SharedFolder() + L"\\" + kSharedName + L".zip").c_str()));

    // Found registered afterwards without another download.
    ClearSites();
    wchar_t again[kPathChars] = {};
    ASSERT_TRUE(EnsureSharedComponent(task, kSharedName, again));
    EXPECT_STREQ(path, again);
}

TEST_F(SharedComponentZip, MissingOrEscapingZipRegistersNothing)
{
    RecordingTaskContext task;
    wchar_t path[kPathChars] = L"untouched";
    EXPECT_FALSE(EnsureSharedComponent(task, kSharedName, path));
    EXPECT_STREQ(L"", path);

    const std::wstring source = std::wstring(m_scratch) + L"\\escaping.zip";
    WriteBytes(source, StoredZip(kEscapingEntries));
    Serve("good", std::wstring(L"components\\shared\\") + kSharedName + L".zip", source);
    EXPECT_FALSE(EnsureSharedComponent(task, kSharedName, path));
    EXPECT_FALSE(PathExists((SharedFolder() + L"\\x").c_str()));
    EXPECT_FALSE(PathExists((SharedFolder() + L"\\" + kSharedName + L".zip").c_str()));
    EXPECT_FALSE(FindInstalledComponent(kSharedName, path));
}

} // namespace
