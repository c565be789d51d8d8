#include "setup/Shortcuts.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "setup/ToastNotifications.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>

const wchar_t kProgramShortcutName[] = L"Quorvel Graphic Design Software.lnk";

namespace {

constexpr wchar_t kProgramDescription[] = L"Launch Quorvel Graphic Design Software";
constexpr wchar_t kSuiteDescription[] = L"Open the Qib Software Suite Quick Launcher";
constexpr wchar_t kOldStartMenuFolder[] = L"Quorvel Graphic Design Software";
constexpr const wchar_t* kSuiteShortcutNames[] = {L"Qib Suite.lnk", L"Qib Software.lnk"};
constexpr int kSuiteIconResource = 910;

const ShortcutFolders* g_folders = nullptr;

enum FolderSlot { kCommonDesktop, kUserDesktop, kCommonPrograms, kUserPrograms, kUserProfile, kFavorites };

bool GetFolder(FolderSlot slot, wchar_t* out)
{
    out[0] = 0;
    if (g_folders) {
        const wchar_t* folders[] = {g_folders->commonDesktop, g_folders->userDesktop, g_folders->commonPrograms,
                                    g_folders->userPrograms,  g_folders->userProfile, g_folders->favorites};
        CopyToBufferW(out, folders[slot] ? folders[slot] : L"", MAX_PATH);
        return out[0] != 0;
    }
    const int ids[] = {CSIDL_COMMON_DESKTOPDIRECTORY,
                       CSIDL_DESKTOPDIRECTORY,
                       CSIDL_COMMON_PROGRAMS,
                       CSIDL_PROGRAMS,
                       CSIDL_PROFILE,
                       CSIDL_FAVORITES};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, ids[slot], nullptr, SHGFP_TYPE_CURRENT, out)) && out[0])
        return true;
    out[0] = 0;
    return false;
}

struct LinkDetails {
    const wchar_t* target;
    const wchar_t* arguments;
    const wchar_t* description;
    const wchar_t* iconPath;
    int icon;
    bool appIdentity;
};

bool SaveLink(const wchar_t* linkPath, const LinkDetails& details)
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        link->SetPath(details.target);
        if (details.arguments && details.arguments[0])
            link->SetArguments(details.arguments);
        if (details.description && details.description[0])
            link->SetDescription(details.description);
        if (details.iconPath)
            link->SetIconLocation(details.iconPath, details.icon);
        if (details.appIdentity)
            SetShortcutAppIdentity(link);
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            saved = SUCCEEDED(file->Save(linkPath, TRUE));
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return saved;
}

// The shortcut in the common folder, else in the user's.
bool CreateInFolders(FolderSlot common, FolderSlot user, const wchar_t* name, const wchar_t* target)
{
    wchar_t folder[MAX_PATH];
    wchar_t link[MAX_PATH];
    if (GetFolder(common, folder) && CreateShellLink(JoinPath(link, folder, name), target))
        return true;
    return GetFolder(user, folder) && CreateShellLink(JoinPath(link, folder, name), target);
}

void DeleteFromFolders(FolderSlot common, FolderSlot user, const wchar_t* name)
{
    for (FolderSlot slot : {common, user}) {
        wchar_t folder[MAX_PATH];
        wchar_t link[MAX_PATH];
        if (GetFolder(slot, folder))
            DeleteFileW(JoinPath(link, folder, name));
    }
}

void InstalledProgramPath(wchar_t* out)
{
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    module[MAX_PATH - 1] = 0;
    wchar_t folder[MAX_PATH];
    ExtractFolderPath(folder, module);
    JoinPath(out, folder, L"quorvel.exe");
}

// True when the shortcut starts program, or when its target cannot be read.
bool LinkStartsProgramOrUnreadable(const wchar_t* linkPath, const wchar_t* program)
{
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool answer = true;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t target[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(linkPath, STGM_READ)) &&
                SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) && target[0])
                answer = _wcsicmp(target, program) == 0;
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return answer;
}

} // namespace

bool CreateShellLink(const wchar_t* linkPath, const wchar_t* target)
{
    const LinkDetails details = {target, nullptr, kProgramDescription, nullptr, 0, true};
    return SaveLink(linkPath, details);
}

bool CreateShortcutEx(const wchar_t* linkPath, const wchar_t* target, const wchar_t* arguments,
                      const wchar_t* description, const wchar_t* iconPath, int icon)
{
    const LinkDetails details = {target, arguments, description, iconPath && iconPath[0] ? iconPath : nullptr,
                                 icon,   false};
    if (!SaveLink(linkPath, details))
        return false;
    SHChangeNotify(SHCNE_UPDATEIMAGE, SHCNF_PATHW, linkPath, nullptr);
    return true;
}

bool CreateDesktopShortcut(const wchar_t* target)
{
    return CreateInFolders(kCommonDesktop, kUserDesktop, kProgramShortcutName, target);
}

void DeleteDesktopShortcuts()
{
    DeleteFromFolders(kCommonDesktop, kUserDesktop, kProgramShortcutName);
}

bool CreateStartMenuShortcut(const wchar_t* target)
{
    return CreateInFolders(kCommonPrograms, kUserPrograms, kProgramShortcutName, target);
}

void DeleteStartMenuShortcuts()
{
    DeleteFromFolders(kCommonPrograms, kUserPrograms, kProgramShortcutName);
}

void DeleteStartMenuFolders()
{
    for (FolderSlot slot : {kCommonPrograms, kUserPrograms}) {
        wchar_t folder[MAX_PATH];
        wchar_t old[MAX_PATH];
        if (GetFolder(slot, folder) && PathExists(JoinPath(old, folder, kOldStartMenuFolder)))
            DeleteFolderTree(old);
    }
}

void FormatSuiteIconPath(wchar_t* out, const wchar_t* target, bool windows64)
{
    constexpr wchar_t kProgramFilesX86[] = L"c:\\program files (x86)\\";
    const size_t prefix = wcslen(kProgramFilesX86);
    if (windows64 && _wcsnicmp(target, kProgramFilesX86, prefix) == 0)
        FormatToBuffer(out, L"%%ProgramFiles(x86)%%\\%s", target + prefix);
    else
        CopyToBufferW(out, target, MAX_PATH);
}

bool CreateSuiteShortcut()
{
    wchar_t common[MAX_PATH];
    const bool hasCommon = GetFolder(kCommonDesktop, common);
    wchar_t link[MAX_PATH];
    if (hasCommon) {
        for (const wchar_t* name : kSuiteShortcutNames)
            if (PathExists(JoinPath(link, common, name)))
                return false;
    }
    wchar_t program[MAX_PATH];
    InstalledProgramPath(program);
    wchar_t icon[MAX_PATH];
    FormatSuiteIconPath(icon, program, sizeof(void*) == 8 || IsRunningUnderWow64());
    const LinkDetails details = {program, L"-suite", kSuiteDescription, icon, kSuiteIconResource, false};
    if (hasCommon && SaveLink(JoinPath(link, common, kSuiteShortcutNames[0]), details))
        return true;
    wchar_t user[MAX_PATH];
    return GetFolder(kUserDesktop, user) && SaveLink(JoinPath(link, user, kSuiteShortcutNames[0]), details);
}

void DeleteSuiteShortcuts()
{
    wchar_t program[MAX_PATH];
    InstalledProgramPath(program);
    DeleteSuiteShortcutsOf(program);
}

void DeleteSuiteShortcutsOf(const wchar_t* program)
{
    for (FolderSlot slot : {kCommonDesktop, kUserDesktop}) {
        wchar_t folder[MAX_PATH];
        if (!GetFolder(slot, folder))
            continue;
        for (const wchar_t* name : kSuiteShortcutNames) {
            wchar_t link[MAX_PATH];
            JoinPath(link, folder, name);
            if (PathExists(link) && LinkStartsProgramOrUnreadable(link, program))
                DeleteFileW(link);
        }
    }
}

void SetShortcutFoldersForTesting(const ShortcutFolders* folders)
{
    g_folders = folders;
}

bool GetShortcutFolder(ShortcutFolder which, wchar_t* out)
{
    return GetFolder(static_cast<FolderSlot>(which), out);
}
