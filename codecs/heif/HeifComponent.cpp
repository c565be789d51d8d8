#include "codecs/heif/HeifComponent.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "codecs/libraries/ComponentLookup.h"

#include <cwchar>

bool FindHeifTool(LTaskContext* task, const wchar_t* toolName, wchar_t* outPath)
{
    outPath[0] = L'\0';
    wchar_t component[kPathChars];
    if (!EnsureComponentPath(task, L"libheif", component))
        return false;
    wchar_t folder[kPathChars];
    if (IsFolder(component))
        wcscpy(folder, component);
    else
        ExtractFolderPath(folder, component);
    // A path cut at 259 characters would name another file.
    if (wcslen(folder) + 1 + wcslen(toolName) >= size_t(kPathChars))
        return false;
    JoinPath(outPath, folder, toolName);
    return true;
}
