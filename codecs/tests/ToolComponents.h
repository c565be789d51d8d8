// The outside tools of the codecs as the tests register them: the built libheif tools and RAW
// converter, and the stand-in program copied under a tool's name.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/settings/LSettings.h"
#include "testsupport/BuiltComponents.h"

namespace toolcomponents {

// A path of the build machine as Wine shows it (drive Z:).
inline std::wstring WindowsPath(const char* path)
{
    return BuiltComponentPath(path);
}

inline bool RegisterComponent(const wchar_t* name, const std::wstring& path)
{
    return WriteRegistryString(HKEY_CURRENT_USER, ComponentKey(name).c_str(), L"Path", path.c_str());
}

using ::ComponentKey;
using ::RemoveComponent;

// The folder holding heif-enc.exe and heif-convert.exe of scripts/build-libheif.sh.
inline std::wstring BuiltHeifToolsFolder()
{
    return WindowsPath(QUORVEL_LIBHEIF_BIN_DIR);
}

// dcraw.exe of scripts/build-dcraw.sh.
inline std::wstring BuiltRawConverter()
{
    return WindowsPath(QUORVEL_DCRAW_BIN_DIR) + L"\\dcraw.exe";
}

// Copies the stand-in program into the folder under the name; the copy's path, or empty on failure.
inline std::wstring CopyStandIn(const std::wstring& folder, const wchar_t* name)
{
    const std::wstring target = folder + L"\\" + name;
    return CopyFileW(WindowsPath(QUORVEL_TOOL_STANDIN).c_str(), target.c_str(), FALSE) ? target : std::wstring();
}

} // namespace toolcomponents
