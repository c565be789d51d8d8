#include "trace/denoise/ComponentFolder.h"

#include "codecs/libraries/ComponentLookup.h"
#include "foundation/files/FileQueries.h"

#include <cwchar>

bool EnsureComponentFolder(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath)
{
    if (!outPath)
        return false;
    outPath[0] = 0;
    if (!componentName || !EnsureComponentPath(task, componentName, outPath))
        return false;
    if (IsFolder(outPath))
        return true;
    wchar_t* slash = std::wcsrchr(outPath, L'\\');
    if (!slash) {
        outPath[0] = 0;
        return false;
    }
    *slash = 0;
    return true;
}
