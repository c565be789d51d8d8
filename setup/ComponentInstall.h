// Install-on-demand components as the codecs and tools ask for them. A component is registered under
// "Software\Qib Software\Components\<name>" (FindInstalledComponent); a missing one is installed by
// downloading, checking and running its installer (setup/InstallerRun.h) under a cross-process lock
// "Global\<name>", with the browser as the last resort. "Shared" components are zip archives that the
// program unpacks itself into a shared-components folder.
#pragma once

#include <cstdint>

class LTaskContext;

// The component's path (260 characters) when it is registered with an existing file, else
// InstallComponentOnDemand with no display name; false when it cannot be had (outPath is then empty).
bool EnsureComponentInstalled(LTaskContext* task, const wchar_t* componentName, wchar_t* outPath);

// Installs the component: takes its lock (giving up on a stop request), runs the component installer
// (tag "co", quiet), releases the lock and looks the component up. When it is still missing and the
// task was not stopped, the browser opens the installer's address and the user is asked to run it
// ("Continue" looks again and asks again while it is missing); at the end a missing component is
// reported through the task. True with the path once registered; false (outPath empty) otherwise.
// displayTitle (may be null or empty) names the component in the status lines.
bool InstallComponentOnDemand(const wchar_t* componentName, const wchar_t* displayTitle, wchar_t* outPath,
                              LTaskContext* task);

// Installs a newer version when the version server offers one above the installed version ("Version",
// 1.0 when missing; 0.0 when the component is missing). True only when it installed one and the
// registration afterwards satisfies the offered version. Callers look the component up afterwards.
bool UpdateComponentToLatest(LTaskContext* task, const wchar_t* componentName);

// The version the version server offers in "/versions/components/<name>.txt" (its first "version="):
// 0 with the version; the request's result when it failed; 2 for a status other than 200 or no version.
int FetchLatestComponentVersion(LTaskContext& task, const wchar_t* componentName, double& version);
// The version server's raw answer (status line, headers, body; zero-terminated): 0 with the number after
// the first "version=" when the status is 200; 2 otherwise (version untouched).
int ParseComponentVersionAnswer(const char* answer, double& version);

// A shared component's unpacked folder (260 characters): the registration when there is one, else
// the zip "<name>.zip" from the installed-program folder ("InstallerPath" of section "Settings", left
// in place) or downloaded (deleted after unpacking) is unpacked into the shared-components folder,
// and the folder is registered per user (and machine-wide when it lies in the machine-wide folder).
bool EnsureSharedComponent(LTaskContext& task, const wchar_t* componentName, wchar_t* outPath);
// "Qib Software\Components\Shared" below Program Files, or below the per-user application data; true
// when the folder is writable or could be created.
bool GetMachineSharedComponentsFolder(wchar_t* out);
bool GetUserSharedComponentsFolder(wchar_t* out);
// Downloads "https://<host>/components/shared/<name>.zip" to zipPath, once more after a failure;
// no file is left after a failure.
int DownloadSharedComponentZip(LTaskContext& task, const char* host, const wchar_t* componentName,
                               const wchar_t* zipPath);

// Removes every component registration and components folder of both maker roots (uninstall).
void RemoveAllComponents();

// What the install asks of the desktop: opening the installer's address in the browser, and the
// question whether to look again (true for "Continue"). Tests install recorders; a null table or
// null member restores the desktop's own. Returns the table used before.
struct ComponentInstallPrompts {
    void (*openAddress)(const wchar_t* address);
    bool (*askContinue)(const wchar_t* text, const wchar_t* title);
};
ComponentInstallPrompts SetComponentInstallPromptsForTesting(const ComponentInstallPrompts* prompts);

// Opens an address through the prompts' browser hook.
void OpenAddressInBrowser(const wchar_t* address);
// Opens the installer's address on the web site ("https://<web host>/components/<name>.exe") through the
// prompts' browser hook.
void OpenInstallerWebAddress(const wchar_t* installerName);
// The Program Files and per-user application-data folders (260 characters each; moved by the call below).
void GetInstallRootFolders(wchar_t* programFiles, wchar_t* appData);

// Moves the Program Files and application-data roots below which the shared-components folders lie
// (tests); null puts the system folders back.
void SetComponentRootsForTesting(const wchar_t* programFiles, const wchar_t* appData);
