// A component look-up that finds only the zlib component of this build, without installing anything.
// The including program defines QUORVEL_ZLIB_FILE (QUORVEL_COMPONENT_FILE_DEFINITIONS).
#pragma once

#include "codecs/libraries/ComponentLookup.h"
#include "codecs/libraries/ZlibLibrary.h"
#include "testsupport/BuiltComponents.h"

#include <cwchar>

inline bool FindBuiltZlibComponent(const wchar_t* componentName, wchar_t* outPath)
{
    if (std::wcscmp(componentName, kZlibComponent) != 0)
        return false;
    std::wcsncpy(outPath, BuiltComponentPath(QUORVEL_ZLIB_FILE).c_str(), 259);
    outPath[259] = 0;
    return true;
}

inline bool EnsureBuiltZlibComponent(LTaskContext*, const wchar_t* componentName, wchar_t* outPath)
{
    return FindBuiltZlibComponent(componentName, outPath);
}

// Installs the look-up for the rest of the program's run.
inline void InstallBuiltZlibLookup()
{
    static const ComponentLookup kLookup = {FindBuiltZlibComponent, EnsureBuiltZlibComponent, nullptr, nullptr};
    InstallComponentLookup(&kLookup);
}
