#include "shell/AnimationHandBack.h"

#include "foundation/files/AppFolders.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>

#include <cwchar>

namespace {

// ".ext" of the path's last component when the extension is plain, else an empty suffix.
void PlainExtension(const wchar_t* path, wchar_t* suffix)
{
    suffix[0] = 0;
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p) {
        if (*p == L'\\' || *p == L'/' || *p == L':')
            name = p + 1;
    }
    const wchar_t* dot = wcsrchr(name, L'.');
    if (dot == nullptr)
        return;
    const size_t length = wcslen(dot + 1);
    if (length == 0 || length > 15)
        return;
    for (const wchar_t* p = dot + 1; *p; ++p) {
        if (!IsAsciiAlnum(*p))
            return;
    }
    CopyToBufferW(suffix, dot, 17);
}

} // namespace

bool CopyAnimationHandBack(const wchar_t* path, const wchar_t* folder, wchar_t* outCopy)
{
    outCopy[0] = 0;
    if (path == nullptr || path[0] == 0 || wcslen(path) >= static_cast<size_t>(kPathChars) || folder == nullptr ||
        folder[0] == 0)
        return false;
    // "\\.\" and "\\?\" name devices, pipes and raw volumes, not files.
    if (wcsncmp(path, L"\\\\.\\", 4) == 0 || wcsncmp(path, L"\\\\?\\", 4) == 0)
        return false;
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return false;
    wchar_t suffix[17];
    PlainExtension(path, suffix);
    wchar_t copy[kPathChars];
    MakeUniqueFilePath(copy, folder, suffix);
    if (!CopyFileW(path, copy, TRUE))
        return false;
    CopyToBufferW(outCopy, copy, kPathChars);
    return true;
}

bool CopyAnimationHandBackToUserData(const wchar_t* path, wchar_t* outCopy)
{
    wchar_t folder[kPathChars];
    GetUserDataFolder(folder);
    return CopyAnimationHandBack(path, folder, outCopy);
}
