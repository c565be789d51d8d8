#include "foundation/files/AppFolders.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderSecurity.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

namespace {

constexpr const wchar_t* kMakerFolder = L"Qib Software";
constexpr const wchar_t* kProgramFolder = L"Quorvel";
constexpr uint32_t kRemoveTimeoutMs = 3000;

void GetShellFolder(int csidl, wchar_t* out)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        path[0] = 0;
    path[kPathChars - 1] = 0;
    wcscpy(out, path);
}

// Creates a folder that does not exist yet and opens it to the Users group.
void CreateSharedFolder(const wchar_t* path)
{
    if (PathExists(path))
        return;
    CreateDirectoryW(path, nullptr);
    GrantUsersModifyAccess(path);
}

} // namespace

void GetAppDataPath(wchar_t* out)
{
    GetShellFolder(CSIDL_APPDATA, out);
}

void GetPicturesFolder(wchar_t* out)
{
    GetShellFolder(CSIDL_MYPICTURES, out);
    if (out[0] == 0)
        GetShellFolder(CSIDL_PERSONAL, out);
}

void GetCommonProgramsFolder(wchar_t* out)
{
    GetShellFolder(CSIDL_COMMON_PROGRAMS, out);
}

void GetProgramsFolder(wchar_t* out)
{
    GetShellFolder(CSIDL_PROGRAMS, out);
}

void GetUserDataFolder(wchar_t* out)
{
    wchar_t base[kPathChars];
    GetAppDataPath(base);
    // Without the system folder the names would be taken relative to the current folder.
    if (base[0] == 0) {
        out[0] = 0;
        return;
    }
    JoinPath(out, base, kMakerFolder);
    CreateDirectoryW(out, nullptr);
    JoinPath(out, out, kProgramFolder);
    CreateDirectoryW(out, nullptr);
}

void MakeUserDataSubfolder(wchar_t* out, const wchar_t* name)
{
    GetUserDataFolder(out);
    if (out[0] == 0)
        return;
    JoinPath(out, out, name);
    CreateDirectoryW(out, nullptr);
}

void GetCommonDataFolder(wchar_t* out)
{
    wchar_t base[kPathChars];
    GetShellFolder(CSIDL_COMMON_APPDATA, base);
    if (base[0] == 0) {
        out[0] = 0;
        return;
    }
    JoinPath(out, base, kMakerFolder);
    CreateSharedFolder(out);
    JoinPath(out, out, kProgramFolder);
    CreateSharedFolder(out);
}

void MakeCommonDataSubfolder(wchar_t* out, const wchar_t* name)
{
    GetCommonDataFolder(out);
    if (out[0] == 0)
        return;
    JoinPath(out, out, name);
    CreateSharedFolder(out);
}

void RemoveCommonDataFolder()
{
    wchar_t folder[kPathChars];
    GetCommonDataFolder(folder);
    if (folder[0] == 0)
        return;
    DeleteFolderTreeWithRetry(folder, kRemoveTimeoutMs);
    wchar_t base[kPathChars];
    GetShellFolder(CSIDL_COMMON_APPDATA, base);
    JoinPath(folder, base, kMakerFolder);
    RemoveDirectoryW(folder); // fails, as it should, while other programs of the maker keep files there
}
