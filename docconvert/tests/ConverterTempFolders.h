// The temporary folders the converters' readers make (CreateUniqueTempFolder) on this thread, for the
// checks that a read leaves none behind. Only this thread's names count: other test programs share the
// temporary folder and make and remove theirs meanwhile.
#pragma once

#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"

#include <windows.h>

#include <set>
#include <string>

namespace docconvert_tests {

inline std::set<std::wstring> ConverterTempFolders()
{
    wchar_t temp[kPathChars];
    GetTempFolder(temp);
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data;
    const std::wstring pattern = std::wstring(temp) + L"Quorvel-" + std::to_wstring(GetCurrentThreadId()) + L"-*";
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

} // namespace docconvert_tests
