#include "codecs/archives/StagedExtraction.h"

#include <windows.h>

#include <cwchar>

#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/LFileFinder.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"

namespace {

// Moves the items of one folder into another, recursing into folders present in both.
bool MoveStagedItems(const wchar_t* from, const wchar_t* to)
{
    bool moved = true;
    LFileFinder finder;
    for (bool found = finder.FindFirst(from, L"*"); found; found = finder.FindNext()) {
        if (finder.IsDotEntry())
            continue;
        const wchar_t* name = finder.GetName();
        if (std::wcslen(from) + std::wcslen(name) + 2 > size_t(kPathChars) ||
            std::wcslen(to) + std::wcslen(name) + 2 > size_t(kPathChars)) {
            moved = false;
            continue;
        }
        wchar_t source[kPathChars];
        wchar_t target[kPathChars];
        JoinPath(source, from, name);
        JoinPath(target, to, name);
        const bool folder = finder.IsFolderEntry() && !finder.IsLinkEntry();
        if (folder && IsFolder(target))
            moved = MoveStagedItems(source, target) && moved;
        else if (folder ? PathExists(target) : IsFolder(target))
            moved = false;
        else if (!MoveFileExW(source, target, folder ? 0 : MOVEFILE_REPLACE_EXISTING))
            moved = false;
    }
    return moved;
}

} // namespace

bool CreateStagingFolder(const wchar_t* targetFolder, wchar_t* out)
{
    out[0] = 0;
    if (!targetFolder || !targetFolder[0])
        return false;
    wchar_t target[kPathChars];
    if (std::wcslen(targetFolder) >= size_t(kPathChars))
        return false;
    std::wcscpy(target, targetFolder);
    size_t length = std::wcslen(target);
    while (length > 1 && IsPathSeparator(target[length - 1]))
        target[--length] = 0;
    // The nearest folder above the target that exists: nothing is made for a failed extraction.
    wchar_t parent[kPathChars];
    ExtractFolderPath(parent, target);
    while (parent[0] && !IsFolder(parent)) {
        wchar_t above[kPathChars];
        ExtractFolderPath(above, parent);
        if (std::wcscmp(above, parent) == 0)
            return false;
        std::wcscpy(parent, above);
    }
    if (!parent[0])
        return false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        MakeUniqueFilePath(out, parent, L".extracting");
        if (CreateDirectoryW(out, nullptr))
            return true;
    }
    out[0] = 0;
    return false;
}

bool MoveStagedFilesInto(const wchar_t* stagingFolder, const wchar_t* targetFolder)
{
    bool moved = false;
    if (IsFolder(targetFolder) || CreateFolderTree(targetFolder))
        moved = MoveStagedItems(stagingFolder, targetFolder);
    DeleteFolderTree(stagingFolder);
    return moved;
}
