#include "foundation/files/FileQueries.h"

#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"

#include <cwchar>
#include <ctime>

bool PathExists(const wchar_t* path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsRemovableOrNetworkPath(const wchar_t* path)
{
    if (!path || !path[0])
        return false;
    if ((path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/')) {
        // "\\?\C:\..." is a local path in long form; "\\?\UNC\..." and "\\server\..." are shares.
        if ((path[2] == L'?' || path[2] == L'.') && path[3] == L'\\')
            return _wcsnicmp(path + 4, L"UNC\\", 4) == 0 || IsRemovableOrNetworkPath(path + 4);
        return true;
    }
    if (!path[1] || path[1] != L':')
        return false;
    const wchar_t root[4] = {path[0], L':', L'\\', 0};
    const UINT type = GetDriveTypeW(root);
    return type == DRIVE_REMOVABLE || type == DRIVE_CDROM || type == DRIVE_REMOTE;
}

bool IsFolder(const wchar_t* path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DeleteFilePath(const wchar_t* path)
{
    return DeleteFileW(path) != 0;
}

bool CopyFilePath(const wchar_t* from, const wchar_t* to)
{
    return CopyFileW(from, to, FALSE) != 0;
}

bool CreateFolder(const wchar_t* path)
{
    return CreateDirectoryW(path, nullptr) != 0;
}

uint64_t GetFileSizeOfPath(const wchar_t* path)
{
    HANDLE file = OpenFileShared(path);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    LARGE_INTEGER size = {};
    BOOL ok = GetFileSizeEx(file, &size);
    CloseHandle(file);
    return ok ? static_cast<uint64_t>(size.QuadPart) : 0;
}

uint32_t FileTimeToUnixLocal(const FILETIME& time)
{
    FILETIME local;
    SYSTEMTIME parts;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &parts))
        return 0;
    std::tm broken = {};
    broken.tm_year = parts.wYear - 1900;
    broken.tm_mon = parts.wMonth - 1;
    broken.tm_mday = parts.wDay;
    broken.tm_hour = parts.wHour;
    broken.tm_min = parts.wMinute;
    broken.tm_sec = parts.wSecond;
    broken.tm_isdst = -1;
    time_t seconds = mktime(&broken);
    return seconds == static_cast<time_t>(-1) ? 0 : static_cast<uint32_t>(seconds);
}

uint32_t GetFileModifiedTime(const wchar_t* path)
{
    HANDLE file = OpenFileShared(path);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    FILETIME written = {};
    BOOL ok = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    return ok ? FileTimeToUnixLocal(written) : 0;
}

bool IsFolderWritable(const wchar_t* folder)
{
    wchar_t name[32];
    swprintf(name, 32, L"%llx__wt", static_cast<unsigned long long>(GetCurrentThreadId()));
    wchar_t path[kPathChars];
    JoinPath(path, folder, name);
    HANDLE file = CreateFileWithRetry(path, 5000);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    DeleteFileW(path);
    return true;
}
