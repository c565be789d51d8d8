#include "setup/ComponentInstall.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/StringConvert.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNamedMutex.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "net/HttpClient.h"
#include "net/Sockets.h"
#include "setup/ComponentHosts.h"
#include "setup/InstalledComponent.h"
#include "setup/InstallerRun.h"
#include "setup/ZipExtraction.h"
#include "ui/dialogs/MessageDialogs.h"

namespace {

const wchar_t kComponentKeyPrefix[] = L"Software\\Qib Software\\Components\\";

bool IsExistingFile(const wchar_t* path)
{
    return PathExists(path) && !IsFolder(path);
}

void OpenInBrowser(const wchar_t* address)
{
    ShellOpen(address);
}

bool AskContinue(const wchar_t* text, const wchar_t* title)
{
    return AskOkCancel(L"Continue", L"Cancel", nullptr, text, title);
}

ComponentInstallPrompts g_prompts = {OpenInBrowser, AskContinue};
wchar_t g_programFilesRoot[kPathChars];
wchar_t g_appDataRoot[kPathChars];

void ComponentKeyPath(wchar_t* out, const wchar_t* componentName)
{
    FormatToBuffer(out, L"%s%s", kComponentKeyPrefix, componentName);
}

// A value of the component's key: per user first, then machine-wide.
bool ReadComponentValue(const wchar_t* componentName, const wchar_t* valueName, wchar_t* out)
{
    wchar_t key[kPathChars];
    ComponentKeyPath(key, componentName);
    out[0] = 0;
    if (ReadRegistryString(out, HKEY_CURRENT_USER, key, valueName, L"") && out[0])
        return true;
    return ReadRegistryString(out, HKEY_LOCAL_MACHINE, key, valueName, L"") && out[0];
}

// The installed version: "Version" (1.0 when missing) of a registration whose path exists, else 0.0.
double InstalledVersion(const wchar_t* componentName)
{
    wchar_t path[kPathChars];
    if (!ReadComponentValue(componentName, L"Path", path) || !PathExists(path))
        return 0.0;
    wchar_t version[kPathChars];
    if (!ReadComponentValue(componentName, L"Version", version))
        return 1.0;
    return wcstod(version, nullptr);
}

bool SharedFolderBelow(const wchar_t* root, wchar_t* out)
{
    out[0] = 0;
    if (!root[0])
        return false;
    JoinPath(out, root, L"Qib Software\\Components\\Shared");
    return IsFolderWritable(out) || CreateFolderTree(out);
}

void SystemFolder(int csidl, const wchar_t* testRoot, wchar_t* out)
{
    if (testRoot[0]) {
        CopyToBufferW(out, testRoot, kPathChars);
        return;
    }
    out[0] = 0;
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, out)))
        out[0] = 0;
}

} // namespace

ComponentInstallPrompts SetComponentInstallPromptsForTesting(const ComponentInstallPrompts* prompts)
{
    const ComponentInstallPrompts old = g_prompts;
    g_prompts.openAddress = prompts && prompts->openAddress ? prompts->openAddress : OpenInBrowser;
    g_prompts.askContinue = prompts && prompts->askContinue ? prompts->askContinue : AskContinue;
    return old;
}

void SetComponentRootsForTesting(const wchar_t* programFiles, const wchar_t* appData)
{
    CopyToBufferW(g_programFilesRoot, programFiles ? programFiles : L"", kPathChars);
    CopyToBufferW(g_appDataRoot, appData ? appData : L"", kPathChars);
}

void OpenAddressInBrowser(const wchar_t* address)
{
    g_prompts.openAddress(address);
}

void OpenInstallerWebAddress(const wchar_t* installerName)
{
    wchar_t address[kPathChars];
    FormatInstallerWebAddress(address, installerName);
    OpenAddressInBrowser(address);
}

void GetInstallRootFolders(wchar_t* programFiles, wchar_t* appData)
{
    SystemFolder(CSIDL_PROGRAM_FILES, g_programFilesRoot, programFiles);
    SystemFolder(CSIDL_APPDATA, g_appDataRoot, appData);
}

bool EnsureComponentInstalled(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath)
{
    if (!outPath)
        return false;
    outPath[0] = L'\0';
    if (FindInstalledComponent(componentName, outPath))
        return true;
    outPath[0] = L'\0';
    return InstallComponentOnDemand(componentName, nullptr, outPath, task);
}

bool InstallComponentOnDemand(const wchar_t* componentName, const wchar_t* displayTitle, wchar_t* outPath,
                              LTaskContext* task)
{
    if (!outPath)
        return false;
    outPath[0] = L'\0';
    LNullTaskContext silent;
    LTaskContext& context = task ? *task : silent;
    if (!IsSafeInstallerName(componentName))
        return false;

    LNamedMutex lock(componentName);
    while (!lock.IsHeld()) {
        if (context.IsStopRequested())
            return false;
        lock.Lock(50);
    }
    DownloadAndRunComponentInstaller(context, displayTitle, componentName, L"co", true);
    lock.Unlock();
    if (FindInstalledComponent(componentName, outPath))
        return true;
    outPath[0] = L'\0';
    if (context.IsStopRequested())
        return false;

    OpenInstallerWebAddress(componentName);
    wchar_t text[1024];
    FormatToSizedBuffer(text, 1024,
                        L"An install-on-demand component could not be installed automatically and has been downloaded "
                        L"using your web browser.\r\n\r\nPlease locate the download folder and open the following "
                        L"file: %s.exe",
                        componentName);
    while (g_prompts.askContinue(text, L"Install-on-demand component could not be installed")) {
        if (FindInstalledComponent(componentName, outPath))
            return true;
    }
    if (FindInstalledComponent(componentName, outPath))
        return true;
    outPath[0] = L'\0';
    wchar_t address[kPathChars];
    FormatInstallerWebAddress(address, componentName);
    context.ReportErrorF(L"An install-on-demand component could not be installed automatically. Please run it from "
                         L"the URL below then try again.\r\n   %s",
                         address);
    return false;
}

int FetchLatestComponentVersion(LTaskContext& task, const wchar_t* componentName, double& version)
{
    if (!IsSafeInstallerName(componentName))
        return kNetFailed;
    char host[260];
    ReadComponentHost(ComponentHost::Versions, host);
    char name[260];
    WideToUtf8(componentName, name, 260);
    char url[800];
    FormatToBufferA(url, sizeof(url), "https://%s/versions/components/%s.txt", host, name);
    char answer[2048];
    const int result = HttpsGetToBuffer(task, url, answer, sizeof(answer));
    if (result != kNetDone)
        return result;
    return ParseComponentVersionAnswer(answer, version);
}

int ParseComponentVersionAnswer(const char* answer, double& version)
{
    if (!answer || ParseHttpStatusCode(answer) != 200)
        return kNetFailed;
    const char* at = strstr(answer, "version=");
    if (!at)
        return kNetFailed;
    char* end = nullptr;
    const double offered = strtod(at + 8, &end);
    if (end == at + 8)
        return kNetFailed;
    version = offered;
    return kNetDone;
}

bool UpdateComponentToLatest(LTaskContext* task, const wchar_t* componentName)
{
    LNullTaskContext silent;
    LTaskContext& context = task ? *task : silent;
    if (!IsSafeInstallerName(componentName))
        return false;
    const double installed = InstalledVersion(componentName);
    double latest = 1.0;
    if (FetchLatestComponentVersion(context, componentName, latest) != kNetDone)
        latest = 1.0;
    if (context.IsStopRequested() || !(installed < latest))
        return false;
    wchar_t path[kPathChars];
    if (!InstallComponentOnDemand(componentName, nullptr, path, &context))
        return false;
    wchar_t version[kPathChars];
    if (ReadComponentValue(componentName, L"Version", version))
        return !(wcstod(version, nullptr) < latest);
    return ReadComponentValue(componentName, L"Path", path) && PathExists(path);
}

bool GetMachineSharedComponentsFolder(wchar_t* out)
{
    wchar_t root[kPathChars];
    SystemFolder(CSIDL_PROGRAM_FILES, g_programFilesRoot, root);
    return SharedFolderBelow(root, out);
}

bool GetUserSharedComponentsFolder(wchar_t* out)
{
    wchar_t root[kPathChars];
    SystemFolder(CSIDL_APPDATA, g_appDataRoot, root);
    return SharedFolderBelow(root, out);
}

int DownloadSharedComponentZip(LTaskContext& task, const char* host, const wchar_t* componentName,
                               const wchar_t* zipPath)
{
    char name[260];
    WideToUtf8(componentName, name, 260);
    char url[8194];
    FormatToBufferA(url, sizeof(url), "https://%s/components/shared/%s.zip", host, name);
    int result = DownloadHttpsFile(task, url, zipPath, false);
    if (result != kNetDone) {
        DeleteFileW(zipPath);
        if (result == kNetStopped)
            return result;
        result = DownloadHttpsFile(task, url, zipPath, false);
        if (result != kNetDone)
            DeleteFileW(zipPath);
    }
    return result;
}

bool EnsureSharedComponent(LTaskContext& task, const wchar_t* componentName, wchar_t* outPath)
{
    if (!outPath)
        return false;
    outPath[0] = 0;
    if (FindInstalledComponent(componentName, outPath))
        return true;
    outPath[0] = 0;
    if (!IsSafeInstallerName(componentName))
        return false;

    wchar_t zipName[kPathChars];
    FormatToBuffer(zipName, L"%s.zip", componentName);
    wchar_t zip[kPathChars] = {};
    wchar_t installed[kPathChars] = {};
    ReadSettingString(L"Settings", L"InstallerPath", L"", installed);
    if (installed[0]) {
        JoinPath(zip, installed, zipName);
        if (!IsExistingFile(zip))
            zip[0] = 0;
    }
    const bool localZip = zip[0] != 0;

    wchar_t folder[kPathChars];
    bool machineWide = GetMachineSharedComponentsFolder(folder);
    if (!machineWide)
        GetUserSharedComponentsFolder(folder);
    if (!folder[0] || !IsFolder(folder))
        return false;

    if (!localZip) {
        JoinPath(zip, folder, zipName);
        char host[260];
        ReadComponentHost(ComponentHost::Versions, host);
        if (DownloadSharedComponentZip(task, host, componentName, zip) != kNetDone) {
            ReadComponentHost(ComponentHost::Web, host);
            if (DownloadSharedComponentZip(task, host, componentName, zip) != kNetDone)
                return false;
        }
    }
    if (!IsExistingFile(zip))
        return false;
    // Wine has no zip folders in its shell: 7-Zip unpacks there.
    if (IsRunningOnWine())
        ExtractZipToNamedFolder(task, zip, folder);
    else
        ExtractZipWithShell(zip, folder);
    if (!localZip)
        DeleteFileW(zip);

    wchar_t unpacked[kPathChars];
    JoinPath(unpacked, folder, componentName);
    if (!IsFolder(unpacked))
        return false;
    wchar_t key[kPathChars];
    ComponentKeyPath(key, componentName);
    if (machineWide)
        WriteRegistryString(HKEY_LOCAL_MACHINE, key, L"Path", unpacked);
    WriteRegistryString(HKEY_CURRENT_USER, key, L"Path", unpacked);
    CopyToBufferW(outPath, unpacked, kPathChars);
    return true;
}

void RemoveAllComponents()
{
    const wchar_t* const roots[2] = {L"Qib Software", L"Qib Ferro Audio"};
    const HKEY hives[2] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};
    for (HKEY hive : hives) {
        for (const wchar_t* root : roots) {
            wchar_t key[kPathChars];
            FormatToBuffer(key, L"Software\\%s\\Components", root);
            DeleteRegistryTree(hive, key);
            FormatToBuffer(key, L"Software\\%s", root);
            HKEY handle = nullptr;
            if (RegOpenKeyExW(hive, key, 0, KEY_READ, &handle) == ERROR_SUCCESS) {
                DWORD subkeys = 0;
                DWORD values = 0;
                RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                 nullptr, nullptr, nullptr);
                RegCloseKey(handle);
                if (subkeys == 0 && values == 0)
                    RegDeleteKeyW(hive, key);
            }
        }
    }
    wchar_t folders[2][kPathChars];
    SystemFolder(CSIDL_PROGRAM_FILES, g_programFilesRoot, folders[0]);
    SystemFolder(CSIDL_APPDATA, g_appDataRoot, folders[1]);
    for (const wchar_t* base : folders) {
        if (!base[0])
            continue;
        for (const wchar_t* root : roots) {
            wchar_t makerFolder[kPathChars];
            JoinPath(makerFolder, base, root);
            wchar_t components[kPathChars];
            JoinPath(components, makerFolder, L"Components");
            if (IsFolder(components))
                DeleteFolderTreeWithRetry(components, 3000);
            RemoveDirectoryW(makerFolder); // only when empty
        }
    }
}
