#include "docconvert/package/ZipPackage.h"

#include <windows.h>

#include <cwchar>
#include <mutex>

#include "codecs/archives/ZipArchives.h"
#include "codecs/libraries/ComponentLookup.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"

namespace {

std::mutex& PackageLock()
{
    static std::mutex lock;
    return lock;
}

bool Stopping(LTaskContext* task)
{
    return task && task->IsStopRequested();
}

void Progress(LTaskContext* task, double fraction)
{
    if (task)
        task->SetProgress(fraction);
}

bool HasNonAscii(const wchar_t* text)
{
    for (; *text; ++text)
        if (*text >= 128)
            return true;
    return false;
}

// The listing stays within the entry and size limits.
bool WithinLimits(const wchar_t* archivePath)
{
    ZipEntryInfo* list = nullptr;
    bool ok = ListZipEntries(list, archivePath);
    uint32_t count = 0;
    uint64_t total = 0;
    for (ZipEntryInfo* entry = list; ok && entry; entry = entry->next) {
        ++count;
        total += entry->size;
        if (count > kPackageMaxEntries || entry->size > kPackageMaxUnpackedBytes || total > kPackageMaxUnpackedBytes)
            ok = false;
    }
    FreeZipEntries(list);
    return ok && count > 0;
}

bool ExtractChecked(const wchar_t* archivePath, const wchar_t* destinationFolder)
{
    return WithinLimits(archivePath) && ExtractAllZipEntries(archivePath, destinationFolder);
}

// Adds the folder's top-level entries (sub-folders with everything under them), skipping skipName.
int AddFolderEntries(const wchar_t* archive, const wchar_t* folder, const wchar_t* skipName, LTaskContext* task)
{
    wchar_t pattern[kPathChars];
    JoinPath(pattern, folder, L"*.*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 2;
    int result = 0;
    do {
        if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0)
            continue;
        if (skipName && _wcsicmp(found.cFileName, skipName) == 0)
            continue;
        wchar_t path[kPathChars];
        JoinPath(path, folder, found.cFileName);
        // Stop requests are seen between entries: the library is never cancelled inside a call.
        int code = 0;
        const bool added = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                                   ? AddFolderToZip(archive, folder, path, code, nullptr)
                                   : AddFileToZipPlain(archive, folder, path, code, nullptr);
        if (!added) {
            result = Stopping(task) ? 1 : 2;
            break;
        }
        if (Stopping(task)) {
            result = 1;
            break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return result;
}

} // namespace

int EnsureInfoZipComponent(LTaskContext* task)
{
    UpdateComponent(task, kInfozipComponent);
    wchar_t path[kPathChars] = {};
    if (EnsureComponentPath(task, kInfozipComponent, path))
        return 0;
    return Stopping(task) ? 1 : 2;
}

int UnpackPackage(const wchar_t* packagePath, const wchar_t* destinationFolder, LTaskContext* task)
{
    if (!packagePath || !destinationFolder)
        return 2;
    {
        LProgressRange check(task, 0, 0.1);
        const int ensured = EnsureInfoZipComponent(task ? &check : nullptr);
        if (ensured != 0)
            return ensured;
    }
    const bool nonAscii = HasNonAscii(packagePath);
    Progress(task, 0.2);
    if (Stopping(task))
        return 1;
    bool any = false;
    {
        std::lock_guard<std::mutex> guard(PackageLock());
        if (!nonAscii) {
            any = ExtractChecked(packagePath, destinationFolder);
        } else {
            wchar_t copy[kPathChars];
            MakeUniqueTempFilePath(copy, L".zip");
            if (!HasNonAscii(copy) && CopyFileWithRetry(2000, packagePath, copy))
                any = ExtractChecked(copy, destinationFolder);
            DeleteFileWithRetry(2000, copy);
        }
    }
    Progress(task, 1.0);
    return any ? 0 : 2;
}

int PackFolder(const wchar_t* folder, const wchar_t* packagePath, LTaskContext* task, const wchar_t* firstEntry)
{
    if (!folder || !packagePath)
        return 2;
    {
        LProgressRange check(task, 0, 0.1);
        const int ensured = EnsureInfoZipComponent(task ? &check : nullptr);
        if (ensured != 0)
            return ensured;
    }
    // The package is made under a name of its own beside the output (an ASCII one, for the library).
    wchar_t outputFolder[kPathChars];
    wchar_t pending[kPathChars];
    ExtractFolderPath(outputFolder, packagePath);
    MakeUniqueFilePath(pending, outputFolder, L".zip");
    if (HasNonAscii(pending))
        MakeUniqueTempFilePath(pending, L".zip");
    if (!CreateEmptyZip(pending))
        return 2;
    int result = 0;
    {
        std::lock_guard<std::mutex> guard(PackageLock());
        if (firstEntry) {
            wchar_t path[kPathChars];
            JoinPath(path, folder, firstEntry);
            int code = 0;
            if (!AddFileToZipPlain(pending, folder, path, code, nullptr, '0'))
                result = Stopping(task) ? 1 : 2;
            else if (Stopping(task))
                result = 1;
        }
        if (result == 0)
            result = AddFolderEntries(pending, folder, firstEntry, task);
    }
    if (result == 0 && !MoveFileWithRetry(pending, packagePath, 2000))
        result = 2;
    if (result != 0)
        DeleteFileWithRetry(2000, pending);
    Progress(task, 1.0);
    return result;
}
