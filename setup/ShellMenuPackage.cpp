#include "setup/ShellMenuPackage.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "setup/ComponentInstall.h"
#include "setup/InstalledComponent.h"
#include "setup/PackageManagerWinRt.h"

#include <windows.h>
#include <shlobj.h>

#include <ctime>
#include <cwchar>

const wchar_t kSuiteExtensionsKey[] = L"Software\\Qib Software\\Suite\\Extensions";
const wchar_t kSuiteProgramsKey[] = L"Software\\Qib Software\\Suite\\Programs";

namespace {

// The build's time stamp in the program record (10 April 2025 13:11:58 UTC).
constexpr int kBuildTime = 1744290718;

constexpr const wchar_t* kPackageNames[] = {L"shellmenua", L"shellmenub"};
constexpr const wchar_t* kPackageFiles[] = {L"shellmenuA.msix", L"shellmenuB.msix"};

// The maker's other programs offered in the menu: the action key, the extensions it applies to and its
// priority among the entries of one extension.
struct RelatedAction {
    const wchar_t* key;
    const wchar_t* extensions;
    double priority;
};
constexpr RelatedAction kRelatedActions[] = {
        {L"QIBeditsound", L".mp3,.wav,.flac,.ogg,.m4a,.wma,.aac", 1.0},
        {L"QIBconvertsound", L".mp3,.wav,.flac,.ogg,.m4a,.wma,.aac", 0.9},
        {L"QIBeditvideo", L".mp4,.avi,.mov,.wmv,.mkv", 1.0},
        {L"QIBconvertvideo", L".mp4,.avi,.mov,.wmv,.mkv,.mpg", 0.9},
        {L"QIBeditphoto", L".jpg,.jpeg,.png,.bmp,.tif,.tiff", 0.8},
        {L"QIBconvertimage", L".jpg,.jpeg,.png,.bmp,.gif,.tif,.tiff", 0.7},
        {L"QIBslideshow", L".jpg,.jpeg,.png", 0.7},
        {L"QIBconvertdoc", L".doc,.docx,.pdf,.rtf,.txt", 0.9},
        {L"QIBextract", L".zip,.rar,.7z", 1.0},
        {L"QIBburn", L".iso", 1.0},
};

// The menu text of each action and the program that carries it out.
struct RelatedProgram {
    const wchar_t* key;
    const wchar_t* text;
    const wchar_t* program;
};
constexpr RelatedProgram kRelatedPrograms[] = {
        {L"QIBeditsound", L"Edit with Tessera Audio Editor", L"Tessera"},
        {L"QIBconvertsound", L"Convert with Sonnet Audio Converter", L"Sonnet"},
        {L"QIBeditvideo", L"Edit with Frameway Video Editor", L"Frameway"},
        {L"QIBconvertvideo", L"Convert with Reel Video Converter", L"Reel"},
        {L"QIBeditphoto", L"Edit with Lumen Photo Editor", L"Lumen"},
        {L"QIBconvertimage", L"Convert with Pixmode Image Converter", L"Pixmode"},
        {L"QIBslideshow", L"Make a slideshow with Carousel", L"Carousel"},
        {L"QIBconvertdoc", L"Convert with Docket Document Converter", L"Docket"},
        {L"QIBextract", L"Extract with Unfold Archive Extractor", L"Unfold"},
        {L"QIBburn", L"Burn with Kiln Disc Burner", L"Kiln"},
};

class SystemPackageManagerClient final : public PackageManagerClient {
public:
    bool RegisterSparsePackage(const wchar_t* packagePath, const wchar_t* externalLocation) override
    {
        return RegisterSparsePackageWinRt(packagePath, externalLocation);
    }
    bool RemovePackagesByName(const wchar_t* name) override { return RemovePackagesByNameWinRt(name); }
    uint32_t GetPackageMajorVersion(const wchar_t* name) override { return GetPackageMajorVersionWinRt(name); }
};

SystemPackageManagerClient g_systemClient;
PackageManagerClient* g_client = &g_systemClient;

const RelatedProgram* FindRelatedProgram(const wchar_t* key)
{
    for (const RelatedProgram& program : kRelatedPrograms)
        if (wcscmp(program.key, key) == 0)
            return &program;
    return nullptr;
}

// Calls visit for each extension of a comma-separated list, blanks and a leading dot removed.
template <typename Visit>
void ForEachListedExtension(const wchar_t* list, Visit visit)
{
    const wchar_t* cursor = list;
    while (*cursor) {
        const wchar_t* end = wcschr(cursor, L',');
        const size_t length = end ? static_cast<size_t>(end - cursor) : wcslen(cursor);
        wchar_t extension[260];
        CopyRunToBufferW(extension, cursor, length, 260);
        TrimSpacesW(extension);
        const wchar_t* name = extension[0] == L'.' ? extension + 1 : extension;
        if (name[0])
            visit(name);
        if (!end)
            break;
        cursor = end + 1;
    }
}

void FormatExtensionKey(wchar_t* out, const wchar_t* extension, const wchar_t* action)
{
    FormatToBuffer(out, L"%s\\%s\\%s", kSuiteExtensionsKey, extension, action);
}

void ModuleFolder(wchar_t* out)
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    program[MAX_PATH - 1] = 0;
    ExtractFolderPath(out, program);
}

bool FindSharedComponentsFolder(wchar_t* out)
{
    return GetMachineSharedComponentsFolder(out) || GetUserSharedComponentsFolder(out);
}

void DeleteSharedShellMenuFolder(bool (*find)(wchar_t*))
{
    wchar_t shared[MAX_PATH];
    if (!find(shared))
        return;
    wchar_t target[MAX_PATH];
    JoinPath(target, shared, L"shellmenu");
    if (PathExists(target))
        DeleteFolderTreeWithRetry(target, 1000);
}

} // namespace

PackageManagerClient* SetPackageManagerClientForTesting(PackageManagerClient* client)
{
    PackageManagerClient* previous = g_client;
    g_client = client ? client : &g_systemClient;
    return previous;
}

bool RegisterSparsePackage(const wchar_t* packagePath, const wchar_t* externalLocation)
{
    return g_client->RegisterSparsePackage(packagePath, externalLocation);
}

bool RemovePackagesByName(const wchar_t* name)
{
    return g_client->RemovePackagesByName(name);
}

uint32_t GetShellMenuPackageMajor()
{
    return g_client->GetPackageMajorVersion(L"shellmenua");
}

void InstallShellMenuExtension()
{
    wchar_t folder[MAX_PATH];
    ModuleFolder(folder);
    InstallShellMenuExtensionFrom(folder);
}

void InstallShellMenuExtensionFrom(const wchar_t* programFolder)
{
    wchar_t shared[MAX_PATH];
    if (!FindSharedComponentsFolder(shared))
        return;
    wchar_t target[MAX_PATH];
    JoinPath(target, shared, L"shellmenu");
    wchar_t targetDll[MAX_PATH];
    JoinPath(targetDll, target, L"shellmenu.dll");
    wchar_t sourceDll[MAX_PATH];
    JoinPath(sourceDll, programFolder, L"shellmenu.dll");
    if (GetShellMenuPackageMajor() < 6 || !PathExists(targetDll)) {
        for (const wchar_t* name : kPackageNames)
            RemovePackagesByName(name);
        if (PathExists(sourceDll)) {
            CreateFolderTree(target);
            CopyFileWithRetry(1000, sourceDll, targetDll);
        }
        for (const wchar_t* file : kPackageFiles) {
            wchar_t package[MAX_PATH];
            JoinPath(package, programFolder, file);
            if (PathExists(package))
                RegisterSparsePackage(package, target);
        }
    }
    DeleteFileWithRetry(1000, sourceDll);
    for (const wchar_t* file : kPackageFiles) {
        wchar_t package[MAX_PATH];
        JoinPath(package, programFolder, file);
        DeleteFileWithRetry(1000, package);
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void RemoveShellMenuExtension()
{
    wchar_t installed[MAX_PATH];
    if (FindInstalledComponent(L"shellmenu", installed))
        DeleteFolderTreeWithRetry(installed, 1000);
    // The copy that InstallShellMenuExtension made among the shared components.
    DeleteSharedShellMenuFolder(GetMachineSharedComponentsFolder);
    DeleteSharedShellMenuFolder(GetUserSharedComponentsFolder);
    for (const wchar_t* name : kPackageNames)
        RemovePackagesByName(name);
}

bool WriteSuiteExtension(const wchar_t* extension, const wchar_t* text, const wchar_t* programPath,
                         const wchar_t* argument)
{
    if (!IsWindows11OrLater())
        return false;
    if (extension[0] == L'.')
        ++extension;
    const wchar_t* action = argument[0] == L'-' ? argument + 1 : argument;
    wchar_t actionKey[260];
    FormatToBuffer(actionKey, L"quorvel%s", action);
    wchar_t key[260];
    FormatExtensionKey(key, extension, actionKey);
    wchar_t installed[32];
    FormatToBuffer(installed, L"%d", static_cast<int>(time(nullptr)));
    bool written = WriteRegistryString(HKEY_CURRENT_USER, key, L"Text", text);
    written = WriteRegistryString(HKEY_CURRENT_USER, key, L"Path", programPath) && written;
    written = WriteRegistryString(HKEY_CURRENT_USER, key, L"Param", argument) && written;
    written = WriteRegistryString(HKEY_CURRENT_USER, key, L"Install", installed) && written;
    return written;
}

void RemoveSuiteExtension(const wchar_t* extension, const wchar_t* text)
{
    if (!IsWindows11OrLater())
        return;
    if (extension[0] == L'.')
        ++extension;
    RegistryLocation parent;
    parent.root = HKEY_CURRENT_USER;
    FormatToBuffer(parent.path, L"%s\\%s", kSuiteExtensionsKey, extension);
    wchar_t found[260] = {};
    for (RegistrySubkeyEnumerator it(parent); it.IsValid(); it.Next()) {
        wchar_t entryText[260] = {};
        if (it.Current().ReadString(L"Text", entryText) && CompareWideStringsN(entryText, text, 260) == 0) {
            CopyToBufferW(found, it.Current().path, 260);
            break;
        }
    }
    if (found[0])
        DeleteRegistryTree(HKEY_CURRENT_USER, found);
}

void WriteSuiteProgram()
{
    wchar_t folder[MAX_PATH];
    ModuleFolder(folder);
    wchar_t program[MAX_PATH];
    JoinPath(program, folder, L"quorvel.exe");
    wchar_t key[260];
    FormatToBuffer(key, L"%s\\Quorvel", kSuiteProgramsKey);
    WriteRegistryString(HKEY_CURRENT_USER, key, L"Path", program);
    wchar_t built[32];
    FormatToBuffer(built, L"%d", kBuildTime);
    WriteRegistryString(HKEY_CURRENT_USER, key, L"Built", built);
}

void RegisterRelatedSuiteExtensions()
{
    RemoveRelatedSuiteExtensions();
    for (const RelatedAction& action : kRelatedActions) {
        const RelatedProgram* program = FindRelatedProgram(action.key);
        if (!program || IsProductInstalled(program->program, false))
            continue;
        wchar_t priority[64];
        FormatToBuffer(priority, L"%.8f", action.priority);
        ForEachListedExtension(action.extensions, [&](const wchar_t* extension) {
            wchar_t key[260];
            FormatExtensionKey(key, extension, action.key);
            WriteRegistryString(HKEY_CURRENT_USER, key, L"Text", program->text);
            WriteRegistryString(HKEY_CURRENT_USER, key, L"ExtApp", program->program);
            WriteRegistryString(HKEY_CURRENT_USER, key, L"Priority", priority);
        });
    }
}

void RemoveRelatedSuiteExtensions()
{
    for (const RelatedAction& action : kRelatedActions) {
        ForEachListedExtension(action.extensions, [&](const wchar_t* extension) {
            wchar_t key[260];
            FormatExtensionKey(key, extension, action.key);
            if (RegistryKeyExists(HKEY_CURRENT_USER, key))
                DeleteRegistryTree(HKEY_CURRENT_USER, key);
        });
    }
}

void RemoveSuiteRegistration()
{
    if (!IsWindows11OrLater())
        return;
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    wchar_t key[260];
    FormatToBuffer(key, L"%s\\Quorvel", kSuiteProgramsKey);
    DeleteRegistryTree(HKEY_CURRENT_USER, key);
    HKEY programs;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSuiteProgramsKey, 0, KEY_READ, &programs) == ERROR_SUCCESS &&
        RegistryKeyHasSubkeys(programs))
        return;
    RemoveShellMenuExtension();
    RemoveRelatedSuiteExtensions();
}
