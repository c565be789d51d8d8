#include "foundation/files/FreeFileNames.h"

#include "foundation/files/Paths.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>

#include <cwchar>

namespace {

// Tries beyond this many taken names end the search: the folder is not usable.
constexpr uint32_t kMaxTries = 100000;

bool IsForbiddenInFileName(wchar_t c)
{
    return c < 32 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*' || c == L':';
}

wchar_t LowerAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
}

// Creates the file only when no entry of that name exists: 1 created, 0 taken, -1 other failure.
int CreateNewFile(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 1;
    }
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        return 0;
    // A folder of that name refuses with access denied; an unwritable folder does too but has no entry.
    return error == ERROR_ACCESS_DENIED && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? 0 : -1;
}

} // namespace

void ReduceToFileNameComponent(wchar_t* out, const wchar_t* name)
{
    const wchar_t* start = name ? name : L"";
    for (const wchar_t* c = start; *c; ++c) {
        if (IsPathSeparator(*c) || *c == L':')
            start = c + 1;
    }
    int length = 0;
    for (const wchar_t* c = start; *c && length < kPathChars - 1; ++c)
        out[length++] = IsForbiddenInFileName(*c) ? L'_' : *c;
    while (length > 0 && (out[length - 1] == L'.' || out[length - 1] == L' '))
        --length;
    out[length] = 0;
    if (length == 0) {
        CopyToBufferW(out, L"Untitled", kPathChars);
        return;
    }
    if (IsReservedDeviceName(out)) {
        wchar_t plain[kPathChars];
        CopyToBufferW(plain, out, kPathChars);
        out[0] = L'_';
        CopyToBufferW(out + 1, plain, kPathChars - 1);
    }
}

bool IsPathDirectlyInFolder(const wchar_t* path, const wchar_t* folder)
{
    size_t folderLength = std::wcslen(folder);
    while (folderLength > 0 && IsPathSeparator(folder[folderLength - 1]))
        --folderLength;
    if (folderLength == 0)
        return false;
    for (size_t i = 0; i < folderLength; ++i) {
        wchar_t a = path[i];
        wchar_t b = folder[i];
        if (a == 0)
            return false;
        if (IsPathSeparator(a) && IsPathSeparator(b))
            continue;
        if (LowerAscii(a) != LowerAscii(b))
            return false;
    }
    const wchar_t* rest = path + folderLength;
    if (!IsPathSeparator(*rest))
        return false;
    ++rest;
    if (*rest == 0 || std::wcscmp(rest, L".") == 0 || std::wcscmp(rest, L"..") == 0)
        return false;
    for (const wchar_t* c = rest; *c; ++c) {
        if (IsPathSeparator(*c) || *c == L':')
            return false;
    }
    return true;
}

bool CreateFreeNumberedFile(wchar_t* out, const wchar_t* folder, const wchar_t* stem, const wchar_t* extension,
                            std::atomic<uint32_t>& counter)
{
    out[0] = 0;
    wchar_t plain[kPathChars];
    ReduceToFileNameComponent(plain, stem);
    // Room for the folder, a separator, "_" and ten digits, the extension and the terminator.
    const int room =
            kPathChars - 1 - static_cast<int>(std::wcslen(folder)) - 1 - 11 - static_cast<int>(std::wcslen(extension));
    if (room < 1)
        return false;
    if (static_cast<int>(std::wcslen(plain)) > room)
        plain[room] = 0;

    wchar_t path[kPathChars];
    CombinePath(path, folder, plain, extension);
    for (uint32_t tries = 0; tries < kMaxTries; ++tries) {
        if (tries > 0) {
            wchar_t numbered[kPathChars];
            FormatToSizedBuffer(numbered, kPathChars, L"%s_%lu", plain,
                                static_cast<unsigned long>(counter.fetch_add(1)));
            CombinePath(path, folder, numbered, extension);
        }
        if (!IsPathDirectlyInFolder(path, folder))
            return false;
        int created = CreateNewFile(path);
        if (created < 0)
            return false;
        if (created > 0) {
            CopyToBufferW(out, path, kPathChars);
            return true;
        }
    }
    return false;
}
