#include "foundation/files/TempNames.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"

#include <windows.h>

#include <atomic>
#include <cwchar>

namespace {

std::atomic<int> g_uniqueNameCounter{0};

} // namespace

void GetTempFolder(wchar_t* out)
{
    DWORD length = GetTempPathW(kPathChars, out);
    if (length == 0 || length >= static_cast<DWORD>(kPathChars))
        out[0] = 0;
}

bool CreateUniqueTempFolder(wchar_t* out)
{
    wchar_t temp[kPathChars];
    GetTempFolder(temp);
    unsigned long thread = GetCurrentThreadId();
    for (int n = 1; n < 0x7FFFFFFF; ++n) {
        wchar_t name[64];
        swprintf(name, 64, L"Quorvel-%lu-%d", thread, n);
        JoinPath(out, temp, name);
        if (PathExists(out))
            continue;
        if (CreateDirectoryW(out, nullptr))
            return true;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break; // another thread or program took it: go on
    }
    out[0] = 0;
    return false;
}

void MakeUniqueFilePath(wchar_t* out, const wchar_t* folder, const wchar_t* suffix)
{
    wchar_t stem[64];
    swprintf(stem, 64, L"%d-%lu-", static_cast<int>(GetCurrentProcessId()),
             static_cast<unsigned long>(GetCurrentThreadId()));
    wchar_t name[kPathChars];
    do {
        swprintf(name, kPathChars, L"%ls%d", stem, g_uniqueNameCounter.fetch_add(1));
        CombinePath(out, folder, name, suffix);
    } while (PathExists(out));
}

void MakeTempFilePath(wchar_t* out)
{
    MakeUniqueTempFilePath(out, L".tmp");
}

void MakeUniqueTempFilePath(wchar_t* out, const wchar_t* suffix)
{
    wchar_t temp[kPathChars];
    GetTempFolder(temp);
    MakeUniqueFilePath(out, temp, suffix);
}
