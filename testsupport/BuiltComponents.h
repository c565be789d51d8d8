// Registers the component DLLs of this build ("jasper", "libpgf3") in the test prefix, as the
// installer would: the component's key gets the DLL's path. The including program defines
// QUORVEL_COMPONENTS_DIR, the build's <build>/components folder.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/settings/LSettings.h"

inline std::wstring ComponentKeyOf(const wchar_t* name)
{
    return std::wstring(L"Software\\Qib Software\\Components\\") + name;
}

// The build's folders are paths of the build machine; Wine shows that file system as drive Z:.
inline std::wstring BuiltComponentFile(const wchar_t* name, const wchar_t* file)
{
    std::wstring path = L"Z:";
    for (const char* c = QUORVEL_COMPONENTS_DIR; *c; ++c)
        path += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
    return path + L"\\" + name + L"\\" + file;
}

// "jasper" with jasper.dll, "libpgf3" with libpgf3.dll.
inline bool RegisterBuiltComponent(const wchar_t* name)
{
    const std::wstring file = BuiltComponentFile(name, (std::wstring(name) + L".dll").c_str());
    return WriteRegistryString(HKEY_CURRENT_USER, ComponentKeyOf(name).c_str(), L"Path", file.c_str());
}

inline bool RegisterComponentFile(const wchar_t* name, const std::wstring& file)
{
    return WriteRegistryString(HKEY_CURRENT_USER, ComponentKeyOf(name).c_str(), L"Path", file.c_str());
}

inline void RemoveComponent(const wchar_t* name)
{
    DeleteRegistryTree(HKEY_CURRENT_USER, ComponentKeyOf(name).c_str());
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, ComponentKeyOf(name).c_str());
}
