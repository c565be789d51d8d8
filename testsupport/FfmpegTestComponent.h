// Registers the DLL folder of this build as the video component of the test prefix.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/settings/LSettings.h"

inline constexpr wchar_t kFfmpegComponentKey[] = L"Software\\Qib Software\\Components\\ffmpeg23";

// The build's folder is a path of the build machine; Wine shows that file system as drive Z:.
inline std::wstring BuiltFfmpegFolder()
{
    std::wstring folder = L"Z:";
    for (const char* c = QUORVEL_FFMPEG_DLL_DIR; *c; ++c)
        folder += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
    return folder;
}

inline bool RegisterBuiltFfmpegComponent()
{
    return WriteRegistryString(HKEY_CURRENT_USER, kFfmpegComponentKey, L"Path", BuiltFfmpegFolder().c_str());
}

inline void RemoveFfmpegComponent()
{
    DeleteRegistryTree(HKEY_CURRENT_USER, kFfmpegComponentKey);
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kFfmpegComponentKey);
}
