#include "foundation/files/FolderTree.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/LFileFinder.h"
#include "foundation/files/Paths.h"

#include <windows.h>

namespace {

enum class DeleteMode { kPlain, kResetAttributes, kRetry };

bool IsLink(const wchar_t* path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool RemoveFolderWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    SharingRetry retry(timeoutMs);
    for (;;) {
        if (RemoveDirectoryW(path))
            return true;
        if (!retry.ShouldRetryFolderRemoval(GetLastError()))
            return false;
    }
}

bool DeleteTree(const wchar_t* path, DeleteMode mode, uint32_t timeoutMs)
{
    if (path[0] == 0)
        return false;
    // A link given as the folder itself is removed as a link, its target untouched.
    if (!IsLink(path)) {
        LFileFinder finder;
        for (finder.FindFirst(path, L"*"); finder.IsOpen(); finder.FindNext()) {
            if (finder.IsDotEntry())
                continue;
            wchar_t entry[kPathChars];
            JoinPath(entry, path, finder.GetName());
            if (finder.IsFolderEntry()) {
                if (finder.IsLinkEntry()) {
                    RemoveDirectoryW(entry);
                } else {
                    DeleteTree(entry, mode, timeoutMs);
                }
            } else if (mode == DeleteMode::kRetry) {
                DeleteFileWithRetry(timeoutMs, entry);
            } else {
                if (mode == DeleteMode::kResetAttributes)
                    SetFileAttributesW(entry, FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(entry);
            }
        }
    }
    if (mode == DeleteMode::kRetry)
        return RemoveFolderWithRetry(path, timeoutMs);
    return RemoveDirectoryW(path) != 0;
}

} // namespace

bool CreateFolderTree(const wchar_t* path)
{
    if (path[0] == 0)
        return false;
    if (IsFolder(path))
        return true;
    wchar_t parent[kPathChars];
    ExtractFolderPath(parent, path);
    if (parent[0] != 0 && !IsFolder(parent) && !CreateFolderTree(parent))
        return false;
    return CreateDirectoryW(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool DeleteFolderTree(const wchar_t* path)
{
    return DeleteTree(path, DeleteMode::kPlain, 0);
}

bool DeleteFolderRecursive(const wchar_t* path)
{
    return DeleteTree(path, DeleteMode::kResetAttributes, 0);
}

bool DeleteFolderTreeWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    return DeleteTree(path, DeleteMode::kRetry, timeoutMs);
}

bool DeleteFolderFiles(const wchar_t* path)
{
    if (path[0] == 0)
        return false;
    LFileFinder finder;
    for (finder.FindFirst(path, L"*"); finder.IsOpen(); finder.FindNext()) {
        if (finder.IsFolderEntry())
            continue;
        wchar_t entry[kPathChars];
        JoinPath(entry, path, finder.GetName());
        DeleteFileW(entry);
    }
    return RemoveDirectoryW(path) != 0;
}
