// The recent-files list in the settings, its submenu, opening entries and the mix with Windows' list.
#include "shell/commands/CommandTables.h"
#include "shell/recent/RecentFiles.h"

#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "foundation/text/LStringArray.h"
#include "testsupport/SettingsTestRoot.h"

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::wstring>;

// A frame stand-in: records what the list opens and the submenus it is given.
class FakeOwner : public RecentFilesOwner {
public:
    ~FakeOwner() override
    {
        if (submenu)
            DestroyMenu(submenu);
    }
    void OpenRecentPath(const wchar_t* path) override { opened.push_back(path); }
    bool HasRecentFilesFrame() const override { return hasFrame; }
    bool ReplaceFrameSubmenu(int command, HMENU popup) override
    {
        replacedCommand = command;
        if (submenu)
            DestroyMenu(submenu);
        submenu = popup;
        return true;
    }

    // Commands and texts of the current submenu, with a G for a greyed item.
    Paths SubmenuItems() const
    {
        Paths items;
        for (int i = 0; submenu && i < GetMenuItemCount(submenu); ++i) {
            wchar_t text[260] = {};
            GetMenuStringW(submenu, static_cast<UINT>(i), text, 260, MF_BYPOSITION);
            const UINT state = GetMenuState(submenu, static_cast<UINT>(i), MF_BYPOSITION);
            items.push_back(std::to_wstring(GetMenuItemID(submenu, i)) + L" " + text +
                            ((state & MF_GRAYED) ? L" G" : L""));
        }
        return items;
    }

    bool hasFrame = true;
    Paths opened;
    int replacedCommand = 0;
    HMENU submenu = nullptr;
};

class RecentFilesTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        ASSERT_TRUE(CreateUniqueTempFolder(m_folder));
    }
    void TearDown() override
    {
        SetShellRecentSourceForTesting(nullptr, nullptr, 0);
        DeleteFolderRecursive(m_folder);
        SettingsTestRoot::TearDown();
    }

    std::wstring MakeFile(const std::wstring& name)
    {
        const std::wstring path = std::wstring(m_folder) + L"\\" + name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
        return path;
    }

    // Writes the entries as File0, File1, ...
    void SetList(const Paths& entries)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            WriteSettingString(L"RecentFileList", (L"File" + std::to_wstring(i)).c_str(), entries[i].c_str());
    }

    // File0 to File9, an empty text for an empty entry.
    static Paths Entries()
    {
        Paths entries;
        for (uint32_t i = 0; i < kRecentFileCount; ++i) {
            wchar_t path[260];
            ReadRecentFile(i, path);
            entries.push_back(path);
        }
        return entries;
    }

    static Paths Numbered(const wchar_t* prefix, int count)
    {
        Paths paths;
        for (int i = 0; i < count; ++i)
            paths.push_back(prefix + std::to_wstring(i));
        return paths;
    }

    wchar_t m_folder[260] = {};
};

Paths ToPaths(const LStringArray& array)
{
    Paths paths;
    for (uint32_t i = 0; i < array.GetCount(); ++i)
        paths.push_back(array.GetAt(i));
    return paths;
}

} // namespace

TEST_F(RecentFilesTest, AddingPutsThePathFirst)
{
    struct Case {
        const wchar_t* added;
        Paths expected;
    };
    const Case cases[] = {
            // Already first: nothing moves.
            {L"C:\\F0",
             {L"C:\\F0", L"C:\\F1", L"C:\\F2", L"C:\\F3", L"C:\\F4", L"C:\\F5", L"C:\\F6", L"C:\\F7", L"C:\\F8",
              L"C:\\F9"}},
            // File4 moves up; File0 to File3 shift down one, File5 to File9 stay.
            {L"C:\\F4",
             {L"C:\\F4", L"C:\\F0", L"C:\\F1", L"C:\\F2", L"C:\\F3", L"C:\\F5", L"C:\\F6", L"C:\\F7", L"C:\\F8",
              L"C:\\F9"}},
            // An eleventh path drops File9.
            {L"C:\\New",
             {L"C:\\New", L"C:\\F0", L"C:\\F1", L"C:\\F2", L"C:\\F3", L"C:\\F4", L"C:\\F5", L"C:\\F6", L"C:\\F7",
              L"C:\\F8"}},
            // The comparison is exact: another case is another path.
            {L"C:\\f9",
             {L"C:\\f9", L"C:\\F0", L"C:\\F1", L"C:\\F2", L"C:\\F3", L"C:\\F4", L"C:\\F5", L"C:\\F6", L"C:\\F7",
              L"C:\\F8"}},
    };
    for (const Case& c : cases) {
        SetList(Numbered(L"C:\\F", 10));
        AddRecentFile(c.added);
        EXPECT_EQ(c.expected, Entries()) << c.added;
    }
    // Into an empty list.
    DeleteSettingsSection(L"RecentFileList");
    AddRecentFile(L"C:\\A");
    AddRecentFile(L"C:\\B");
    AddRecentFile(L"C:\\A");
    EXPECT_EQ((Paths{L"C:\\A", L"C:\\B", L"", L"", L"", L"", L"", L"", L"", L""}), Entries());
}

TEST_F(RecentFilesTest, RemovingMovesLaterEntriesUp)
{
    struct Case {
        int listed;
        int removed;
        Paths expected;
    };
    const Case cases[] = {
            {5, 1, {L"E0", L"E2", L"E3", L"E4", L"", L"", L"", L"", L"", L""}},
            {5, 4, {L"E0", L"E1", L"E2", L"E3", L"", L"", L"", L"", L"", L""}}, // the last entry goes too
            {10, 0, {L"E1", L"E2", L"E3", L"E4", L"E5", L"E6", L"E7", L"E8", L"E9", L""}},
            {10, 9, {L"E0", L"E1", L"E2", L"E3", L"E4", L"E5", L"E6", L"E7", L"E8", L""}},
            {3, 10, {L"E0", L"E1", L"E2", L"", L"", L"", L"", L"", L"", L""}}, // out of range
    };
    for (const Case& c : cases) {
        DeleteSettingsSection(L"RecentFileList");
        SetList(Numbered(L"E", c.listed));
        RemoveRecentFile(c.removed);
        EXPECT_EQ(c.expected, Entries()) << c.listed << " " << c.removed;
    }
}

TEST_F(RecentFilesTest, CommandOfTheSixthEntryOpensItAndPutsItFirst)
{
    Paths files;
    for (int i = 0; i < 6; ++i)
        files.push_back(MakeFile(L"file" + std::to_wstring(i) + L".qvl"));
    SetList(files);
    FakeOwner owner;
    EXPECT_FALSE(HandleRecentFileCommand(owner, kCmdRecentFilesMenu));
    EXPECT_FALSE(HandleRecentFileCommand(owner, 9060));
    EXPECT_TRUE(HandleRecentFileCommand(owner, 9055));
    EXPECT_EQ(Paths{files[5]}, owner.opened);
    EXPECT_EQ(kCmdRecentFilesMenu, owner.replacedCommand);
    const Paths expected = {files[5], files[0], files[1], files[2], files[3], files[4], L"", L"", L"", L""};
    EXPECT_EQ(expected, Entries());
    ASSERT_EQ(6u, owner.SubmenuItems().size());
    EXPECT_EQ(L"9050 " + files[5], owner.SubmenuItems()[0]);
    // Command 9057 names no entry: nothing opens.
    owner.opened.clear();
    EXPECT_TRUE(HandleRecentFileCommand(owner, 9057));
    EXPECT_TRUE(owner.opened.empty());
    EXPECT_EQ(expected, Entries());
}

TEST_F(RecentFilesTest, ADeletedFileIsRemovedAndNothingOpens)
{
    const Paths files = {MakeFile(L"a.qvl"), MakeFile(L"b.png"), MakeFile(L"c.qvl")};
    SetList(files);
    ASSERT_TRUE(DeleteFileW(files[1].c_str()));

    // Before the frame has its menu the entry stays.
    FakeOwner early;
    early.hasFrame = false;
    OpenRecentFile(early, 1);
    EXPECT_TRUE(early.opened.empty());
    EXPECT_EQ(nullptr, early.submenu);
    EXPECT_EQ(files[1], Entries()[1]);

    FakeOwner owner;
    OpenRecentFile(owner, 1);
    EXPECT_TRUE(owner.opened.empty());
    EXPECT_EQ((Paths{files[0], files[2], L"", L"", L"", L"", L"", L"", L"", L""}), Entries());
    EXPECT_EQ((Paths{L"9050 " + files[0], L"9051 " + files[2]}), owner.SubmenuItems());
}

TEST_F(RecentFilesTest, SubmenuListsExistingEntriesOrAGreyedPlaceholder)
{
    FakeOwner owner;
    RefreshRecentFilesMenu(owner);
    EXPECT_EQ(Paths{L"9060 No Recent Files G"}, owner.SubmenuItems());

    // Missing files and empty entries are passed over; the items keep their entries' commands.
    const std::wstring kept = MakeFile(L"kept.qvl");
    const std::wstring last = MakeFile(L"last.jpg");
    SetList({std::wstring(m_folder) + L"\\gone.qvl", kept, L"", last});
    HMENU menu = CreatePopupMenu();
    const LShortcut shortcuts[] = {{kShortcutCtrl | VK_F3, 9053}};
    EXPECT_EQ(2, BuildRecentFilesMenu(menu, shortcuts, 1));
    wchar_t text[260] = {};
    GetMenuStringW(menu, 9051, text, 260, MF_BYCOMMAND);
    EXPECT_EQ(kept, text);
    wchar_t key[260];
    GetMenuStringW(menu, 9053, text, 260, MF_BYCOMMAND);
    EXPECT_EQ(last + L"\t" + ShortcutKeyName(kShortcutCtrl | VK_F3, key), text);
    EXPECT_EQ(2, GetMenuItemCount(menu));
    DestroyMenu(menu);

    EXPECT_TRUE(IsLastFileMissing()); // File0 names a missing file
    SetList({kept});
    EXPECT_FALSE(IsLastFileMissing());
    LStringArray listed;
    SetList({kept, L"", L"", last});
    ListRecentFiles(listed);
    EXPECT_EQ((Paths{kept, last}), ToPaths(listed));
}

TEST(RecentDocuments, MergeTakesTwoProgramEntriesThenAlternates)
{
    struct Case {
        int program;
        int shell;
        Paths expected;
    };
    const Case cases[] = {
            {3, 5, {L"P1", L"P2", L"S1", L"P3", L"S2", L"S3", L"S4", L"S5"}},
            {6, 2, {L"P1", L"P2", L"S1", L"P3", L"S2", L"P4", L"P5", L"P6"}},
            {0, 3, {L"S1", L"S2", L"S3"}},
            {1, 2, {L"P1", L"S1", L"S2"}},
            {10, 20, {L"P1", L"P2", L"S1", L"P3", L"S2", L"P4", L"S3", L"P5", L"S4", L"P6"}},
            {0, 0, {}},
    };
    for (const Case& c : cases) {
        LStringArray program, shell, out;
        for (int i = 1; i <= c.program; ++i)
            program.AddCopy((L"P" + std::to_wstring(i)).c_str());
        for (int i = 1; i <= c.shell; ++i)
            shell.AddCopy((L"S" + std::to_wstring(i)).c_str());
        MergeRecentDocuments(program, shell, out);
        EXPECT_EQ(c.expected, ToPaths(out)) << c.program << " " << c.shell;
    }
}

namespace {

// Windows' recent-documents list of the test: a key and a shortcut folder of its own.
class ShellRecentTest : public RecentFilesTest {
protected:
    void SetUp() override
    {
        RecentFilesTest::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_keyPath = std::wstring(root) + L"\\RecentDocs";
        m_links = std::wstring(m_folder) + L"\\Recent";
        ASSERT_TRUE(CreateDirectoryW(m_links.c_str(), nullptr));
        SetShellRecentSourceForTesting(m_keyPath.c_str(), m_links.c_str(), 0);
    }
    void TearDown() override
    {
        RecentFilesTest::TearDown();
        CoUninitialize();
    }

    void WriteBinary(const std::wstring& name, const void* data, DWORD size)
    {
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, m_keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                                 nullptr, &key, nullptr));
        RegSetValueExW(key, name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    // Lists the documents in recency order: each a value "<index>" starting with its name (and some
    // bytes after it, as the system writes) and a shortcut "<name>.lnk" to the target when one is given.
    void WriteList(const std::vector<std::pair<std::wstring, std::wstring>>& documents)
    {
        std::vector<uint32_t> order;
        for (size_t i = 0; i < documents.size(); ++i) {
            const uint32_t index = static_cast<uint32_t>(documents.size() - i) + 3;
            order.push_back(index);
            std::wstring value = documents[i].first;
            value.push_back(0);
            value += L"\x1234\x5678";
            WriteBinary(std::to_wstring(index), value.data(), static_cast<DWORD>(value.size() * sizeof(wchar_t)));
            if (!documents[i].second.empty())
                MakeLink(documents[i].first, documents[i].second);
        }
        order.push_back(0xFFFFFFFFu);
        WriteBinary(L"MRUListEx", order.data(), static_cast<DWORD>(order.size() * sizeof(uint32_t)));
    }

    void MakeLink(const std::wstring& name, const std::wstring& target)
    {
        IShellLinkW* link = nullptr;
        ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                               reinterpret_cast<void**>(&link))));
        link->SetPath(target.c_str());
        IPersistFile* file = nullptr;
        ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
        EXPECT_TRUE(SUCCEEDED(file->Save((m_links + L"\\" + name + L".lnk").c_str(), TRUE)));
        file->Release();
        link->Release();
    }

    static void Age(const std::wstring& path, int64_t seconds)
    {
        HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER value = {{now.dwLowDateTime, now.dwHighDateTime}};
        value.QuadPart -= static_cast<uint64_t>(seconds) * 10000000u;
        const FILETIME old = {value.LowPart, value.HighPart};
        SetFileTime(file, nullptr, nullptr, &old);
        CloseHandle(file);
    }

    std::wstring m_keyPath;
    std::wstring m_links;
};

} // namespace

TEST_F(ShellRecentTest, ListsRecentExistingDocumentsOfTheGivenKinds)
{
    const std::wstring a = MakeFile(L"a.png");
    const std::wstring b = MakeFile(L"b.QVL");
    const std::wstring text = MakeFile(L"notes.txt");
    const std::wstring gone = MakeFile(L"gone.png");
    const std::wstring old = MakeFile(L"old.png");
    const std::wstring after = MakeFile(L"after.png");
    ASSERT_TRUE(DeleteFileW(gone.c_str()));
    Age(old, 2 * 86400);
    WriteList({{L"a.png", a},
               {L"nolink.png", L""},
               {L"notes.txt", text},
               {L"b.QVL", b},
               {L"gone.png", gone},
               {L"again.png", a}, // a second shortcut to a listed target
               {L"old.png", old},
               {L"after.png", after}}); // after a stale one: never reached
    LStringArray extensions;
    extensions.AddCopy(L".png");
    extensions.AddCopy(L".qvl");
    LStringArray out;
    ListShellRecentDocuments(out, &extensions, 20);
    EXPECT_EQ((Paths{a, b}), ToPaths(out));

    // Without a filter the text file is listed; n bounds the count.
    ListShellRecentDocuments(out, nullptr, 2);
    EXPECT_EQ((Paths{a, text}), ToPaths(out));

    // The mixed list leaves out what the program's list holds.
    const std::wstring mine = MakeFile(L"mine.qvl");
    SetList({mine, b});
    LStringArray mixed;
    ListRecentDocuments(mixed, &extensions);
    EXPECT_EQ((Paths{mine, b, a}), ToPaths(mixed));

    // No key: nothing, and the output is emptied.
    SetShellRecentSourceForTesting((m_keyPath + L"Missing").c_str(), m_links.c_str(), 0);
    ListShellRecentDocuments(out, nullptr, 20);
    EXPECT_EQ(0u, out.GetCount());
}

TEST(ShellRecentName, NameEndsAtItsTerminatorTheValuesEndOr259Characters)
{
    struct Case {
        std::wstring value;
        uint32_t bytes; // of the value given to the parser
        std::wstring expected;
    };
    const std::wstring longName(300, L'n');
    const Case cases[] = {
            {std::wstring(L"a.png\0\x1234xyz", 10), 20, L"a.png"},
            {L"abc", 6, L"abc"}, // no terminator: the value's end
            {L"abc", 5, L"ab"},  // an odd last byte is not a character
            {L"abc", 0, L""},
            {longName, 600, longName.substr(0, 259)},
    };
    for (const Case& c : cases) {
        wchar_t out[260];
        ParseShellRecentName(reinterpret_cast<const uint8_t*>(c.value.data()), c.bytes, out);
        EXPECT_EQ(c.expected, out) << c.bytes;
    }
}
