#include "setup/SelfInstaller.h"

#include "foundation/files/AppFolders.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/CommandLine.h"
#include "foundation/system/RunUnelevated.h"
#include "foundation/text/TextHelpers.h"
#include "setup/FileTypes.h"
#include "setup/InstallShellSteps.h"
#include "setup/InstallerRun.h"
#include "setup/RelatedPrograms.h"
#include "setup/SetupWizardPages.h"
#include "setup/UsageFeedback.h"
#include "ui/dialogs/MessageDialogs.h"

#include <shlobj.h>

#include <cwchar>

namespace {

constexpr wchar_t kResumeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr wchar_t kResumeValue[] = L"QuorvelInstall";
constexpr uint32_t kDataOpenRetryMs = 2000;
constexpr uint32_t kProgramCopyRetryMs = 3000;

// The install folder of this process, once determined or found.
wchar_t g_installFolder[MAX_PATH];
bool g_perUser = false;
const InstallFolderRoots* g_roots = nullptr;
InstallFolderProbe g_probe = nullptr;

void ShellFolder(int csidl, wchar_t* out)
{
    out[0] = 0;
    if (FAILED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, out)))
        out[0] = 0;
}

// Makes a folder in the machine-wide install folder and removes it again.
DWORD ProbeMachineFolder(const wchar_t* machineFolder)
{
    wchar_t test[MAX_PATH];
    JoinPath(test, machineFolder, L"testfolder");
    if (!CreateDirectoryW(test, nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            return error;
    }
    RemoveDirectoryW(test);
    return 0;
}

bool ReadInstallerPathSetting(HKEY root, wchar_t* out)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, L"Settings");
    return ReadRegistryString(out, root, path, L"InstallerPath", L"") && out[0];
}

void RunningProgramPath(wchar_t* out)
{
    out[0] = 0;
    const DWORD length = GetModuleFileNameW(nullptr, out, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        out[0] = 0;
}

// Runs the installed program with "-installsched" (its reminder a day later), as the desktop user.
void RunInstallSchedChild()
{
    wchar_t folder[MAX_PATH];
    wchar_t program[MAX_PATH];
    if (DetermineInstallFolder(folder) && JoinPath(program, folder, L"quorvel.exe")[0] && PathExists(program))
        RunUnelevated(program, L"-installsched", SW_SHOWNORMAL);
}

// Starts the installed program with the show state this installer was started with.
void StartInstalledProgram()
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    wchar_t folder[MAX_PATH];
    wchar_t program[MAX_PATH];
    if (DetermineInstallFolder(folder) && JoinPath(program, folder, L"quorvel.exe")[0])
        RunUnelevated(program, nullptr, show);
}

LRESULT CALLBACK InstanceWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcW(window, message, wparam, lparam);
}

// A hidden top-level window (FindWindow does not see message-only ones) whose user data names the
// window a second installer brings forward.
HWND CreateSetupInstanceWindow(const wchar_t* className, HWND forward)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = InstanceWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, className, kSetupInstanceTitle, WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(forward));
    return window;
}

bool BringRunningSetupForward(bool bootstrap)
{
    HWND running = FindWindowW(kInstallerInstanceClass, kSetupInstanceTitle);
    if (!running && !bootstrap)
        running = FindWindowW(kBootstrapInstanceClass, kSetupInstanceTitle);
    if (!running)
        return false;
    HWND forward = reinterpret_cast<HWND>(GetWindowLongPtrW(running, GWLP_USERDATA));
    if (forward && IsWindow(forward)) {
        if (IsIconic(forward))
            ShowWindow(forward, SW_RESTORE);
        SetForegroundWindow(forward);
    }
    return true;
}

HWND ParseBootstrapWindow()
{
    wchar_t text[MAX_PATH];
    GetCommandLineValue(L"-bootstrap", text);
    void* pointer = nullptr;
    if (!text[0] || swscanf(text, L"%p", &pointer) != 1)
        return nullptr;
    return static_cast<HWND>(pointer);
}

void SaveArgumentSetting(const wchar_t* option, const wchar_t* name)
{
    wchar_t value[MAX_PATH];
    GetCommandLineValue(option, value);
    if (value[0])
        WriteSettingString(L"Software", name, value);
}

// The thread body's work; the status.
int Install(const InstallFileDigest* digests, LTaskContext& context)
{
    SetMachineSettingsKeyAccess();
    wchar_t folder[MAX_PATH];
    if (!DetermineInstallFolder(folder) || !folder[0])
        return kInstallFolderFailed;
    wchar_t dataPath[MAX_PATH];
    GetCommandLineValue(L"-instdata", dataPath);
    if (!dataPath[0])
        return kInstallDataMissing;
    HANDLE data = OpenFileWithRetry(dataPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                    kDataOpenRetryMs);
    if (data == INVALID_HANDLE_VALUE)
        return kInstallDataMissing;
    int status = kInstallDone;
    // The copy is the running file itself, never a path from the command line.
    wchar_t self[MAX_PATH];
    wchar_t target[MAX_PATH];
    RunningProgramPath(self);
    JoinPath(target, folder, L"quorvel.exe");
    if (!self[0] || (_wcsicmp(self, target) != 0 && !CopyFileWithRetry(kProgramCopyRetryMs, self, target)))
        status = kInstallWriteFailed;
    if (status == kInstallDone) {
        wchar_t common[MAX_PATH];
        GetInstallCommonDataFolder(common);
        const InstallTargets targets = {folder, common};
        status = common[0] ? UnpackInstallData(data, targets, digests, context) : kInstallWriteFailed;
    }
    if (status == kInstallDone) {
        wchar_t settings[MAX_PATH];
        FormatSectionKeyPath(settings, L"Settings");
        WriteRegistryString(HKEY_CURRENT_USER, settings, L"InstallerPath", folder);
        WriteRegistryString(HKEY_LOCAL_MACHINE, settings, L"InstallerPath", folder);
        SaveInstallerSVarArgument();
        SaveInstallerRefDataArgument();
        RunPostInstallStep(folder, g_perUser);
    }
    CloseHandle(data);
    return status;
}

} // namespace

InstallThread::InstallThread(const InstallFileDigest* digests) : LThread("Install"), m_digests(digests)
{}

InstallThread::~InstallThread()
{
    Stop();
}

void InstallThread::WaitForEnd()
{
    if (m_thread)
        WaitForSingleObject(m_thread, INFINITE);
}

void InstallThread::Run()
{
    m_status = kInstallNotFinished;
    const InstallFileDigest* digests = m_digests ? m_digests : LoadInstallDigests(nullptr);
    m_status = Install(digests, *this);
}

bool StartInstallThread(InstallThread& thread)
{
    wchar_t folder[MAX_PATH];
    DetermineInstallFolder(folder);
    if (!folder[0] || !IsFolder(folder)) {
        ShowMessageOneButton(L"Continue", nullptr,
                             L"To install software you must be logged on as this computer's Administrator. If you "
                             L"are not able to do this, ask your computer Administrator to log in and run the setup "
                             L"file again.",
                             L"Install Error", nullptr, MB_ICONERROR);
        return false;
    }
    if (!RunPreInstallStep())
        return false;
    thread.m_started = thread.Start(THREAD_PRIORITY_LOWEST);
    return thread.m_started;
}

void GetProgramFilesRoot(wchar_t* out)
{
    if (g_roots && g_roots->programFiles)
        CopyToBufferW(out, g_roots->programFiles, MAX_PATH);
    else
        ShellFolder(CSIDL_PROGRAM_FILES, out);
}

void GetUserAppDataRoot(wchar_t* out)
{
    if (g_roots && g_roots->appData)
        CopyToBufferW(out, g_roots->appData, MAX_PATH);
    else
        ShellFolder(CSIDL_APPDATA, out);
}

void GetInstallCommonDataFolder(wchar_t* out)
{
    if (g_roots && g_roots->commonData) {
        JoinPath(out, g_roots->commonData, L"Qib Software\\Quorvel");
        if (!CreateFolderTree(out))
            out[0] = 0;
        return;
    }
    GetCommonDataFolder(out);
}

bool DetermineInstallFolder(wchar_t* out)
{
    if (g_installFolder[0]) {
        wcscpy(out, g_installFolder);
        return true;
    }
    wchar_t root[MAX_PATH];
    GetProgramFilesRoot(root);
    wchar_t maker[MAX_PATH];
    JoinPath(maker, root, L"Qib Software");
    CreateDirectoryW(maker, nullptr);
    JoinPath(g_installFolder, maker, L"Quorvel");
    DeleteSettingValue(L"Settings", L"InstalledByAdmin");
    CreateDirectoryW(g_installFolder, nullptr);
    const DWORD error = (g_probe ? g_probe : ProbeMachineFolder)(g_installFolder);
    g_perUser = false;
    if (error == 0) {
        WriteSettingString(L"Settings", L"InstalledByAdmin", L"1");
    } else if (error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED) {
        wchar_t appData[MAX_PATH];
        GetUserAppDataRoot(appData);
        JoinPath(g_installFolder, appData, L"Qib Software\\Program Files\\Quorvel");
        CreateFolderTree(g_installFolder);
        g_perUser = true;
    }
    wcscpy(out, g_installFolder);
    return true;
}

bool GetInstalledProgramPath(wchar_t* out)
{
    if (g_installFolder[0]) {
        wcscpy(out, g_installFolder);
        return true;
    }
    if (ReadInstallerPathSetting(HKEY_CURRENT_USER, out)) {
        if (!IsInstalledByAdmin())
            g_perUser = true;
        return true;
    }
    return ReadInstallerPathSetting(HKEY_LOCAL_MACHINE, out);
}

bool GetThisProcessInstallFolder(wchar_t* out)
{
    wcscpy(out, g_installFolder);
    return out[0] != 0;
}

bool IsPerUserInstallation()
{
    return g_perUser;
}

const wchar_t* InstallErrorText(int status)
{
    switch (status) {
    case 0:
    case 2:
    case 4:
        return nullptr;
    case 5:
        return L"The installer is missing data files.\r\n\r\nPlease download and run the installer again.";
    case 6:
        return L"The application folder could not be created.\r\n\r\nPlease close all other applications and run "
               L"the installer again.";
    case 7:
        return L"An application file could not be written.\r\n\r\nPlease close all other applications and run the "
               L"installer again.";
    case 8:
        return L"Installation file corrupt.\n\nA checksum error was detected in your install file, please redownload "
               L"file and install again.";
    default:
        return L"An unknown error occurred.\r\n\r\nPlease download and run the installer again.";
    }
}

void ShowInstallError(int status, HWND owner)
{
    if (const wchar_t* text = InstallErrorText(status))
        ShowMessageOneButton(L"Continue", owner, text, L"Install Error", nullptr, MB_ICONERROR);
}

void WriteInstallResumeEntry()
{
    wchar_t value[MAX_PATH];
    GetCommandLineValue(L"-installer", value);
    WriteRegistryString(HKEY_CURRENT_USER, kResumeKey, kResumeValue, value);
}

void RemoveInstallResumeEntry()
{
    DeleteRegistryValue(HKEY_CURRENT_USER, kResumeKey, kResumeValue);
}

void SaveInstallerSVarArgument()
{
    SaveArgumentSetting(L"-instsvar", L"InstallerSVar");
}

void SaveInstallerRefDataArgument()
{
    SaveArgumentSetting(L"-instrefdata", L"RefData");
}

int RunSelfInstaller(bool bootstrap)
{
    if (BringRunningSetupForward(bootstrap))
        return kInstallNotInstalled;
    HWND instance = CreateSetupInstanceWindow(kInstallerInstanceClass, nullptr);
    if (!bootstrap)
        DeleteSettingValue(L"Software", L"InstallerDomain");
    const bool quiet = IsQuietInstallSet();
    if (bootstrap)
        SetWindowLongPtrW(instance, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ParseBootstrapWindow()));
    DeleteSettingValue(L"Software", L"SVar");
    DeleteUsageCountFile();
    SetMachineSettingsKeyAccess();

    InstallThread thread;
    int status = kInstallNotInstalled;
    if (bootstrap || quiet) {
        if (!StartInstallThread(thread)) {
            DestroyWindow(instance);
            return kInstallRefused;
        }
        thread.WaitForEnd();
        status = thread.Status();
        if (status != kInstallDone) {
            if (!bootstrap)
                ShowInstallError(status, nullptr);
            thread.Stop();
            DestroyWindow(instance);
            return status;
        }
        RunInstallSchedChild();
        if (quiet) {
            thread.Stop();
            DestroyWindow(instance);
            return kInstallDone;
        }
    } else {
        WriteInstallResumeEntry();
        const SetupWizardResult wizard = RunSetupWizard(instance, thread);
        if (!thread.WasStarted()) {
            RemoveInstallResumeEntry();
            thread.Stop();
            DestroyWindow(instance);
            return wizard.refused ? kInstallRefused : kInstallNotInstalled;
        }
        HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        thread.WaitForEnd();
        SetCursor(cursor);
        status = thread.Status();
        if (status != kInstallDone) {
            RemoveInstallResumeEntry();
            thread.Stop();
            DestroyWindow(instance);
            return status;
        }
        if (wizard.relatedSelected)
            StartRelatedInstallProcess();
    }
    StartInstalledProgram();
    if (!bootstrap)
        RunInstallSchedChild();
    thread.Stop();
    DestroyWindow(instance);
    return kInstallDone;
}

void SetInstallFolderRootsForTesting(const InstallFolderRoots* roots)
{
    g_roots = roots;
}

void ForgetInstallFolderForTesting()
{
    g_installFolder[0] = 0;
    g_perUser = false;
}

void SetInstallFolderProbeForTesting(InstallFolderProbe probe)
{
    g_probe = probe;
}
