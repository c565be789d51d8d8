// The recent-files list in the settings, its submenu and the mixed list with Windows' recent documents.
#include "shell/recent/RecentFiles.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LStringArray.h"
#include "foundation/text/TextHelpers.h"
#include "shell/commands/CommandTables.h"

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <ctime>

namespace {

constexpr const wchar_t* kSection = L"RecentFileList";
constexpr const wchar_t* kShellRecentKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RecentDocs";
constexpr uint32_t kShellListLimit = 20;
constexpr int64_t kShellListMaxAge = 86400;

const wchar_t* g_testKeyPath = nullptr;
const wchar_t* g_testFolder = nullptr;
int64_t g_testNow = 0;

void ValueName(wchar_t (&name)[16], uint32_t index)
{
    swprintf(name, 16, L"File%u", index);
}

bool WriteRecentFile(uint32_t index, const wchar_t* path)
{
    wchar_t name[16];
    ValueName(name, index);
    return WriteSettingString(kSection, name, path);
}

bool IsUsable(const wchar_t* path)
{
    return path[0] && PathExists(path);
}

// The key of Windows' list, open for reading, or null.
HKEY OpenShellRecentKey()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, g_testKeyPath ? g_testKeyPath : kShellRecentKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return nullptr;
    return key;
}

// A binary value of the key, whole, into a block the caller frees; null when missing or empty.
BYTE* ReadBinaryValue(HKEY key, const wchar_t* name, DWORD& size)
{
    size = 0;
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY || !size)
        return nullptr;
    BYTE* data = new BYTE[size + sizeof(wchar_t)];
    if (!data)
        return nullptr;
    if (RegQueryValueExW(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS || type != REG_BINARY) {
        delete[] data;
        return nullptr;
    }
    return data;
}

// The document name at the start of a value: its UTF-16 text up to the first terminator, cut at the
// value's end and at 259 characters.
void DocumentName(const BYTE* data, DWORD size, wchar_t (&out)[kPathChars])
{
    const uint32_t units = size / sizeof(wchar_t);
    uint32_t i = 0;
    for (; i < units && i < kPathChars - 1; ++i) {
        wchar_t unit;
        memcpy(&unit, data + i * sizeof(wchar_t), sizeof(unit));
        if (!unit)
            break;
        out[i] = unit;
    }
    out[i] = 0;
}

bool HasListedExtension(const wchar_t* name, const LStringArray* extensions)
{
    if (!extensions)
        return true;
    wchar_t extension[kPathChars];
    ExtractFileExtension(extension, name);
    if (!extension[0])
        return false;
    for (uint32_t i = 0; i < extensions->GetCount(); ++i) {
        const wchar_t* listed = extensions->GetAt(i);
        if (listed[0] != L'.')
            continue;
        if (_wcsicmp(listed, extension) == 0)
            return true;
    }
    return false;
}

// The raw target path of a shortcut file; false when it cannot be loaded.
bool ResolveShortcut(const wchar_t* linkPath, wchar_t (&target)[kPathChars])
{
    target[0] = 0;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    bool resolved = false;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(linkPath, STGM_READ)) &&
            link->GetPath(target, kPathChars, nullptr, SLGP_RAWPATH) == S_OK && target[0])
            resolved = true;
        file->Release();
    }
    link->Release();
    return resolved;
}

bool GetRecentFolder(wchar_t (&folder)[kPathChars])
{
    if (g_testFolder) {
        CopyToBufferW(folder, g_testFolder, kPathChars);
        return true;
    }
    return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_RECENT, nullptr, SHGFP_TYPE_CURRENT, folder));
}

} // namespace

bool ReadRecentFile(uint32_t index, wchar_t* out)
{
    wchar_t name[16];
    ValueName(name, index);
    if (!ReadSettingString(kSection, name, L"", out))
        out[0] = 0;
    return out[0] != 0;
}

bool IsLastFileMissing()
{
    wchar_t path[kPathChars];
    return !ReadRecentFile(0, path) || !PathExists(path);
}

void AddRecentFile(const wchar_t* path)
{
    if (!path || !path[0])
        return;
    wchar_t entry[kPathChars];
    // The entry to take out: the path's own place, or the last one when it is not in the list.
    int from = kRecentFileCount - 1;
    for (int i = 0; i < kRecentFileCount; ++i) {
        ReadRecentFile(static_cast<uint32_t>(i), entry);
        if (wcscmp(entry, path) == 0) {
            if (i == 0)
                return;
            from = i;
            break;
        }
    }
    for (int i = from; i > 0; --i) {
        ReadRecentFile(static_cast<uint32_t>(i - 1), entry);
        WriteRecentFile(static_cast<uint32_t>(i), entry);
    }
    WriteRecentFile(0, path);
}

void AddRecentFileAndRefreshMenu(RecentFilesOwner& owner, const wchar_t* path)
{
    AddRecentFile(path);
    RefreshRecentFilesMenu(owner);
}

void RemoveRecentFile(int index)
{
    if (index < 0 || index >= kRecentFileCount)
        return;
    wchar_t next[kPathChars];
    for (int j = index; j < kRecentFileCount; ++j) {
        if (j + 1 >= kRecentFileCount) {
            // The last entry has nothing after it to move up: it is simply emptied.
            WriteRecentFile(static_cast<uint32_t>(j), L"");
            return;
        }
        ReadRecentFile(static_cast<uint32_t>(j + 1), next);
        WriteRecentFile(static_cast<uint32_t>(j + 1), L"");
        WriteRecentFile(static_cast<uint32_t>(j), next);
        if (!next[0])
            return;
    }
}

void OpenRecentFile(RecentFilesOwner& owner, int index)
{
    if (index < 0 || index > 255)
        return;
    wchar_t path[kPathChars];
    ReadRecentFile(static_cast<uint32_t>(index), path);
    if (!IsUsable(path)) {
        if (owner.HasRecentFilesFrame()) {
            if (index < kRecentFileCount)
                RemoveRecentFile(index);
            RefreshRecentFilesMenu(owner);
        }
        return;
    }
    owner.OpenRecentPath(path);
    AddRecentFileAndRefreshMenu(owner, path);
}

bool HandleRecentFileCommand(RecentFilesOwner& owner, int command)
{
    if (command < kFirstRecentFileCommand || command > kLastRecentFileCommand)
        return false;
    OpenRecentFile(owner, command - kFirstRecentFileCommand);
    return true;
}

int BuildRecentFilesMenu(HMENU menu, const LShortcut* shortcuts, int shortcutCount)
{
    if (!menu)
        return 0;
    int added = 0;
    wchar_t path[kPathChars];
    for (int i = 0; i < kRecentFileCount; ++i) {
        if (!ReadRecentFile(static_cast<uint32_t>(i), path) || !PathExists(path))
            continue;
        const int command = kFirstRecentFileCommand + i;
        wchar_t buffer[260];
        const wchar_t* text = TextWithShortcut(path, L"\t", L"", shortcuts, shortcutCount, command, buffer);
        if (AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command), text))
            ++added;
    }
    if (!added)
        AppendMenuW(menu, MF_STRING | MF_GRAYED, static_cast<UINT_PTR>(kNoRecentFilesCommand), L"No Recent Files");
    return added;
}

void RefreshRecentFilesMenu(RecentFilesOwner& owner)
{
    if (!owner.HasRecentFilesFrame())
        return;
    HMENU popup = CreatePopupMenu();
    if (!popup)
        return;
    int count = 0;
    const LShortcut* shortcuts = owner.RecentFilesShortcuts(count);
    BuildRecentFilesMenu(popup, shortcuts, count);
    if (!owner.ReplaceFrameSubmenu(kRecentFilesMenuCommand, popup))
        DestroyMenu(popup);
}

void ListRecentFiles(LStringArray& out)
{
    wchar_t path[kPathChars];
    for (int i = 0; i < kRecentFileCount; ++i)
        if (ReadRecentFile(static_cast<uint32_t>(i), path))
            out.AddCopy(path);
}

void ListShellRecentDocuments(LStringArray& out, const LStringArray* extensions, uint32_t n)
{
    out.DeleteAll();
    wchar_t folder[kPathChars];
    if (!GetRecentFolder(folder) || !IsFolder(folder))
        return;
    HKEY key = OpenShellRecentKey();
    if (!key)
        return;
    DWORD listSize = 0;
    BYTE* list = ReadBinaryValue(key, L"MRUListEx", listSize);
    if (list) {
        const int64_t now = g_testNow ? g_testNow : static_cast<int64_t>(time(nullptr));
        // COM for the shortcut objects; a thread that already has it keeps its own apartment.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const uint32_t entries = listSize / sizeof(uint32_t);
        for (uint32_t i = 0; i < entries && out.GetCount() < n; ++i) {
            uint32_t index;
            memcpy(&index, list + i * sizeof(uint32_t), sizeof(index));
            if (index == 0xFFFFFFFFu)
                break; // the list's terminator
            wchar_t valueName[16];
            swprintf(valueName, 16, L"%u", index);
            DWORD size = 0;
            BYTE* value = ReadBinaryValue(key, valueName, size);
            if (!value)
                continue;
            wchar_t name[kPathChars];
            DocumentName(value, size, name);
            delete[] value;
            if (!name[0] || !HasListedExtension(name, extensions))
                continue;
            wchar_t link[kPathChars];
            CombinePath(link, folder, name, L".lnk");
            wchar_t target[kPathChars];
            if (!ResolveShortcut(link, target) || IsRemovableOrNetworkPath(target) || !PathExists(target))
                continue;
            const uint32_t modified = GetFileModifiedTime(target);
            if (!modified)
                continue;
            // The list is in recency order: everything after a stale target is older still.
            if (static_cast<int64_t>(modified) < now - kShellListMaxAge)
                break;
            if (out.IndexOf(target) < 0)
                out.AddCopy(target);
        }
        if (SUCCEEDED(com))
            CoUninitialize();
        delete[] list;
    }
    RegCloseKey(key);
}

void MergeRecentDocuments(const LStringArray& program, const LStringArray& shell, LStringArray& out)
{
    constexpr uint32_t kLimit = 10;
    uint32_t p = 0;
    uint32_t s = 0;
    // P1, P2, then S1, P3, S2, P4, ...; when one list runs out the other follows.
    while (out.GetCount() < kLimit && p < 2 && p < program.GetCount())
        out.AddCopy(program.GetAt(p++));
    bool shellTurn = true;
    while (out.GetCount() < kLimit && (p < program.GetCount() || s < shell.GetCount())) {
        if ((shellTurn && s < shell.GetCount()) || p >= program.GetCount())
            out.AddCopy(shell.GetAt(s++));
        else
            out.AddCopy(program.GetAt(p++));
        shellTurn = !shellTurn;
    }
}

void ListRecentDocuments(LStringArray& out, const LStringArray* extensions)
{
    LStringArray program;
    ListRecentFiles(program);
    LStringArray shell;
    ListShellRecentDocuments(shell, extensions, kShellListLimit);
    for (uint32_t i = shell.GetCount(); i-- > 0;)
        if (program.IndexOf(shell.GetAt(i)) >= 0)
            shell.RemoveAt(i);
    MergeRecentDocuments(program, shell, out);
}

void SetShellRecentSourceForTesting(const wchar_t* keyPath, const wchar_t* folder, int64_t now)
{
    g_testKeyPath = keyPath;
    g_testFolder = folder;
    g_testNow = now;
}
