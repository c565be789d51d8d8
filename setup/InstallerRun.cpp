#include "setup/InstallerRun.h"

#include <atomic>
#include <cwchar>

#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "net/HttpClient.h"
#include "net/NetEnvironment.h"
#include "net/Sockets.h"
#include "setup/ComponentHosts.h"
#include "setup/InstalledComponent.h"
#include "setup/InstallerSignature.h"

namespace {

DWORD LaunchWithShell(SHELLEXECUTEINFOW& info)
{
    return ShellExecuteExW(&info) ? 0 : GetLastError();
}

std::atomic<InstallerLaunchFunction> g_launch{&LaunchWithShell};

// Letters, digits and "=&%._-": a stored value that holds anything else never reaches a command line.
bool IsPlainParameter(const wchar_t* text)
{
    for (const wchar_t* c = text; *c; ++c) {
        const bool ok = (*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z') || (*c >= L'0' && *c <= L'9') ||
                        wcschr(L"=&%._-", *c) != nullptr;
        if (!ok)
            return false;
    }
    return true;
}

void AppendStoredParameter(LString& out, const wchar_t* option, const wchar_t* valueName)
{
    wchar_t value[260] = {};
    ReadSettingString(L"Software", valueName, L"", value);
    if (!value[0] || !IsPlainParameter(value))
        return;
    out.Append(L" ");
    out.Append(option);
    out.Append(L" \"");
    out.Append(value);
    out.Append(L"\"");
}

// Removes the downloaded file and its temporary folder.
void RemoveDownload(const wchar_t* file, const wchar_t* folder)
{
    DeleteFileW(file);
    DeleteFolderTree(folder);
}

// The download and signature check of "<name>.exe" into path: the version server first, the web site
// second. 0 with a checked file, 1 stopped, 2 failed (no file left).
int DownloadCheckedInstaller(LTaskContext& task, const wchar_t* name, const wchar_t* path)
{
    wchar_t fileName[260];
    FormatToBuffer(fileName, L"%s.exe", name);
    const ComponentHost hosts[2] = {ComponentHost::Versions, ComponentHost::Web};
    for (int i = 0; i < 2; ++i) {
        char host[260];
        ReadComponentHost(hosts[i], host);
        const int result = DownloadComponentFile(task, host, fileName, path);
        if (result == kNetStopped) {
            DeleteFileW(path);
            return kNetStopped;
        }
        if (result == kNetDone) {
            if (VerifyInstallerSignature(path))
                return kNetDone;
            DeleteFileW(path);
            if (i == 1) {
                task.ReportError(L"Cannot verify the install-on-demand component signature. Please contact Qib "
                                 L"support.");
                return kNetFailed;
            }
            continue;
        }
        DeleteFileW(path);
    }
    return kNetFailed;
}

} // namespace

InstallerLaunchFunction SetInstallerLaunchForTesting(InstallerLaunchFunction launch)
{
    return g_launch.exchange(launch ? launch : &LaunchWithShell);
}

DWORD LaunchInstallerProcess(SHELLEXECUTEINFOW& info)
{
    return g_launch.load()(info);
}

int DownloadComponentFile(LTaskContext& task, const char* host, const wchar_t* fileName, const wchar_t* path)
{
    char name[260];
    WideToUtf8(fileName, name, 260);
    char url[1100];
    FormatToBufferA(url, sizeof(url), "https://%s/components/%s", host, name);
    return DownloadHttpsFile(task, url, path, false);
}

int DownloadUrlToFileW(LTaskContext& task, const wchar_t* url, const wchar_t* path)
{
    if (!url || _wcsnicmp(url, L"https://", 8) != 0)
        return kNetFailed;
    LByteString utf8;
    if (!WideToUtf8String(utf8, url, static_cast<uint32_t>(wcslen(url))))
        return kNetFailed;
    return DownloadHttpsFile(task, utf8.Text(), path, false);
}

void BuildInstallerParameters(LString& out, const wchar_t* tag, bool quiet)
{
    out.SetText(L"");
    out.Reserve(1024);
    if (quiet)
        out.Append(L"-LQUIET ");
    out.Append(L"-instby ");
    out.Append(tag ? tag : L"");
    out.Append(L"Quorvel");
    AppendStoredParameter(out, L"-instsvar", L"SVar");
    AppendStoredParameter(out, L"-instrefdata", L"RefData");
}

bool IsQuietInstallSet()
{
    return GetEnvironmentVariableW(L"LQUIET", nullptr, 0) > 0;
}

int RunInstallerFile(const wchar_t* path, const wchar_t* tag, bool quiet)
{
    const bool wasQuiet = IsQuietInstallSet();
    if (quiet)
        SetEnvironmentVariableW(L"LQUIET", L"1");
    LString parameters;
    BuildInstallerParameters(parameters, tag, quiet);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = path;
    info.lpParameters = parameters.Text();
    info.nShow = quiet ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL;
    const DWORD error = LaunchInstallerProcess(info);
    int result = kNetFailed;
    if (error == 0) {
        if (info.hProcess) {
            WaitForInputIdle(info.hProcess, 120000);
            CloseHandle(info.hProcess);
        }
        result = kNetDone;
    } else if (error == ERROR_CANCELLED) {
        result = kNetStopped;
    }
    if (quiet)
        SetEnvironmentVariableW(L"LQUIET", wasQuiet ? L"1" : nullptr);
    return result;
}

bool WaitForComponentRegistration(LTaskContext& task, const wchar_t* componentName)
{
    wchar_t path[kPathChars];
    if (FindInstalledComponent(componentName, path))
        return true;
    for (DWORD spent = 300; spent <= 10000; spent += 300) {
        task.Sleep(300);
        if (FindInstalledComponent(componentName, path))
            return true;
    }
    return false;
}

int DownloadAndRunComponentInstaller(LTaskContext& task, const wchar_t* displayName, const wchar_t* componentName,
                                     const wchar_t* tag, bool quiet)
{
    const bool named = displayName && displayName[0];
    task.SetStatusText(L"Initializing run on-demand...", 0);
    task.SetStatusTextF(1, L"%s...", named ? displayName : (componentName ? componentName : L""));
    if (task.IsStopRequested())
        return kNetStopped;
    if (!IsSafeInstallerName(componentName) || !IsInternetConnected())
        return kNetFailed;
    wchar_t folder[kPathChars];
    if (!CreateUniqueTempFolder(folder))
        return kNetFailed;
    wchar_t file[kPathChars];
    JoinPathF(file, folder, L"%s.exe", componentName);
    int result = DownloadCheckedInstaller(task, componentName, file);
    if (result == kNetDone) {
        result = kNetFailed;
        if (GetFileSizeOfPath(file) > 0) {
            task.SetStatusText(L"Running install-on-demand", 0);
            const int run = RunInstallerFile(file, tag, quiet);
            if (run == kNetStopped)
                result = kNetStopped;
            else if (run == kNetDone && WaitForComponentRegistration(task, componentName))
                result = kNetDone;
            if (result == kNetDone)
                task.SetStatusText(L"Completed", 0);
        }
    }
    task.SetProgress(1.0);
    RemoveDownload(file, folder);
    return result;
}

int DownloadAndRunProgramInstaller(LTaskContext& task, const wchar_t* displayName, const wchar_t* installerName,
                                   const wchar_t* programName, bool newRootOnly, const wchar_t* tag, bool quiet)
{
    if (task.IsStopRequested())
        return kNetStopped;
    task.SetStatusText(L"Downloading Installer", 0);
    task.SetStatusText(L"", 1);
    LProgressRange range(&task, 0.0, 0.5);
    range.SetStatusText(L"Initializing run on-demand...", 0);
    if (displayName && displayName[0])
        range.SetStatusTextF(0, L"%s...", displayName);
    else
        range.SetStatusText(installerName ? installerName : L"", 1);
    if (range.IsStopRequested())
        return kNetStopped;
    if (!IsSafeInstallerName(installerName) || !programName || !programName[0] || !IsInternetConnected())
        return kNetFailed;
    wchar_t folder[kPathChars];
    if (!CreateUniqueTempFolder(folder))
        return kNetFailed;
    wchar_t file[kPathChars];
    JoinPathF(file, folder, L"%s.exe", installerName);
    int result = DownloadCheckedInstaller(range, installerName, file);
    if (result == kNetDone) {
        result = kNetFailed;
        if (GetFileSizeOfPath(file) > 0) {
            result = RunInstallerFile(file, tag, quiet);
            if (result == kNetDone)
                range.SetStatusText(L"Completed", 0);
        }
    }
    range.SetProgress(1.0);
    RemoveDownload(file, folder);
    if (result != kNetDone)
        return result;

    task.SetStatusText(L"Installing Application", 0);
    task.SetStatusText(L"", 1);
    double progress = 0.5;
    for (DWORD budget = 30000; !IsProductInstalled(programName, newRootOnly);) {
        if (task.Sleep(1000) == LWaitStopped)
            return kNetStopped;
        if (budget <= 1000)
            return kNetFailed;
        budget -= 1000;
        progress += 1.0 / 60.0;
        task.SetProgress(progress);
    }
    return task.Sleep(1000) == LWaitStopped ? kNetStopped : kNetDone;
}

InstallProgressDialog::InstallProgressDialog(const ProgramInstallRecord& record)
        : ProgressTaskDialog(L"Install Program"), m_record(record)
{}

bool InstallProgressDialog::RunTask()
{
    m_result = DownloadAndRunProgramInstaller(*this, L"", m_record.installerName, m_record.programName,
                                              m_record.newRootOnly, L"su", true);
    return true;
}

int RunInstallProgressDialog(HWND owner, const ProgramInstallRecord& record)
{
    InstallProgressDialog dialog(record);
    dialog.Run(owner);
    return dialog.Result();
}
