#include "setup/InstalledComponent.h"

#include <windows.h>

#include <cwchar>

#include "foundation/files/FileQueries.h"
#include "foundation/text/LFormat.h"
#include "foundation/settings/LSettings.h"
#include "foundation/files/Paths.h"
#include "foundation/text/TextHelpers.h"

namespace {

const wchar_t kComponentsKey[] = L"Software\\Qib Software\\Components\\";

// A drive path ("C:\...") or a UNC path ("\\server\share..."): a relative text would let the
// loader search its own folders, so only a path that names one place is taken.
bool IsAbsoluteComponentPath(const wchar_t* path)
{
    if (((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) && path[1] == L':' &&
        IsPathSeparator(path[2]))
        return true;
    return path[0] == L'\\' && path[1] == L'\\' && path[2] && !IsPathSeparator(path[2]);
}

bool FindUnder(HKEY root, const wchar_t* keyPath, wchar_t* outPath)
{
    // The registry read fails on a value longer than the buffer, so a long path is refused, not cut.
    wchar_t path[kPathChars];
    if (!ReadRegistryString(path, root, keyPath, L"Path", L"") || !IsAbsoluteComponentPath(path) || !PathExists(path))
        return false;
    CopyToBufferW(outPath, path, kPathChars);
    return true;
}

} // namespace

bool FindInstalledComponent(const wchar_t* componentName, wchar_t* outPath)
{
    if (!componentName || !componentName[0] || !outPath)
        return false;
    size_t keyLength = wcslen(kComponentsKey) + wcslen(componentName);
    if (keyLength >= size_t(kPathChars))
        return false;
    wchar_t keyPath[kPathChars];
    FormatToBuffer(keyPath, L"%s%s", kComponentsKey, componentName);
    return FindUnder(HKEY_CURRENT_USER, keyPath, outPath) || FindUnder(HKEY_LOCAL_MACHINE, keyPath, outPath);
}
