// Registers a component file of this build (a path of the build machine, given by the build as a
// QUORVEL_*_FILE definition) as an install-on-demand component of the test prefix, per user.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/settings/LSettings.h"

// Wine shows the build machine's file system as drive Z:.
inline std::wstring BuiltComponentPath(const char* unixPath)
{
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c; ++c)
        path += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
    return path;
}

inline std::wstring ComponentKey(const wchar_t* name)
{
    return std::wstring(L"Software\\Qib Software\\Components\\") + name;
}

inline bool RegisterBuiltComponent(const wchar_t* name, const char* unixPath)
{
    return WriteRegistryString(HKEY_CURRENT_USER, ComponentKey(name).c_str(), L"Path",
                               BuiltComponentPath(unixPath).c_str());
}

inline void RemoveComponent(const wchar_t* name)
{
    DeleteRegistryTree(HKEY_CURRENT_USER, ComponentKey(name).c_str());
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, ComponentKey(name).c_str());
}

#ifdef QUORVEL_COMPONENTS_DIR
// The program's own component DLLs that CMake builds ("jasper", "libpgf3") lie in the build's
// <build>/components/<name>/ folder, which the including program names in QUORVEL_COMPONENTS_DIR.
inline std::wstring BuiltComponentFile(const wchar_t* name, const wchar_t* file)
{
    return BuiltComponentPath(QUORVEL_COMPONENTS_DIR) + L"\\" + name + L"\\" + file;
}

// "jasper" with jasper.dll, "libpgf3" with libpgf3.dll.
inline bool RegisterBuiltComponent(const wchar_t* name)
{
    const std::wstring file = BuiltComponentFile(name, (std::wstring(name) + L".dll").c_str());
    return WriteRegistryString(HKEY_CURRENT_USER, ComponentKey(name).c_str(), L"Path", file.c_str());
}

inline bool RegisterComponentFile(const wchar_t* name, const std::wstring& file)
{
    return WriteRegistryString(HKEY_CURRENT_USER, ComponentKey(name).c_str(), L"Path", file.c_str());
}
#endif
