// A component look-up for the PDF reader's tests: a component is found when the test registered it
// (RegisterBuiltComponent) and its file exists; nothing is ever installed on demand.
#pragma once

#include "codecs/libraries/ComponentLookup.h"
#include "testsupport/BuiltComponents.h"

#include <windows.h>

inline bool FindRegisteredPdfComponent(const wchar_t* componentName, wchar_t* outPath)
{
    wchar_t path[260] = {};
    if (!ReadRegistryString(path, HKEY_CURRENT_USER, ComponentKey(componentName).c_str(), L"Path", L"") || !path[0] ||
        GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        outPath[0] = 0;
        return false;
    }
    lstrcpynW(outPath, path, 260);
    return true;
}

inline bool EnsureRegisteredPdfComponent(LTaskContext*, const wchar_t* componentName, wchar_t* outPath)
{
    return FindRegisteredPdfComponent(componentName, outPath);
}

// Installs the look-up for the rest of the program's run, with zlib registered.
inline void InstallPdfTestComponents()
{
    static const ComponentLookup kLookup = {FindRegisteredPdfComponent, EnsureRegisteredPdfComponent, nullptr, nullptr};
    RegisterBuiltComponent(L"zlib1v3", QUORVEL_ZLIB_FILE);
    InstallComponentLookup(&kLookup);
}
