// What a saved shortcut holds, read back through the shell's own link object (COM initialised by the
// caller).
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shobjidl.h>

#include <string>

struct LinkContents {
    bool loaded = false;
    std::wstring target;
    std::wstring arguments;
    std::wstring description;
    std::wstring iconPath;
    int icon = -1;
};

inline LinkContents ReadLink(const std::wstring& path)
{
    LinkContents contents;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return contents;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        contents.loaded = true;
        wchar_t text[MAX_PATH] = {};
        link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
        contents.target = text;
        text[0] = 0;
        link->GetArguments(text, MAX_PATH);
        contents.arguments = text;
        text[0] = 0;
        link->GetDescription(text, MAX_PATH);
        contents.description = text;
        text[0] = 0;
        link->GetIconLocation(text, MAX_PATH, &contents.icon);
        contents.iconPath = text;
    }
    if (file)
        file->Release();
    link->Release();
    return contents;
}
