#include "shell/ProgramEntry.h"

#include "foundation/files/Paths.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/CommandLine.h"
#include "foundation/system/LocalTime.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNamedMutex.h"
#include "net/SignInCallback.h"
#include "setup/FileTypes.h"
#include "setup/HandOverMode.h"
#include "setup/InstallModes.h"
#include "setup/LikeSurvey.h"
#include "setup/ScheduledTasks.h"
#include "setup/SelfInstaller.h"
#include "setup/ToastNotifications.h"
#include "setup/Uninstaller.h"
#include "shell/ApplicationRun.h"
#include "shell/CommandWindow.h"
#include "shell/FaultRecording.h"
#include "shell/InstanceHandOff.h"
#include "shell/ShellStubs.h"
#include "shell/diagnostics/ChildCommandHost.h"
#include "shell/diagnostics/HelpMenuActions.h"
#include "shell/diagnostics/InstallBookkeeping.h"
#include "shell/diagnostics/VersionCheck.h"

#include <objbase.h>

#include <cstdlib>
#include <ctime>
#include <cwchar>

namespace {

HINSTANCE g_instance = nullptr;
bool g_startedByReminder = false;
uint32_t g_relatedProgramMask = 0;
bool (*g_recentReleaseAnswer)() = nullptr;

const wchar_t* const* Arguments(int& count)
{
    return GetCommandLineArguments(count);
}

// True when one of arguments 1 to n equals text.
bool AmongArguments(const wchar_t* text)
{
    return HasCommandLineArgument(text);
}

int ArgumentInt(const wchar_t* text)
{
    return _wtoi(text);
}

// Lets the main thread handle a stack overflow with 32 KB of stack left, where the system offers it.
void ReserveStackForOverflow()
{
    using Guarantee = BOOL(WINAPI*)(PULONG);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto guarantee = kernel != nullptr ? reinterpret_cast<Guarantee>(reinterpret_cast<void*>(
                                                 GetProcAddress(kernel, "SetThreadStackGuarantee")))
                                       : nullptr;
    ULONG size = 32768;
    if (guarantee != nullptr)
        guarantee(&size);
}

// Under Wine the current folder is the program's own folder.
void EnterProgramFolderUnderWine(const wchar_t* programPath)
{
    if (programPath == nullptr || !IsRunningOnWine())
        return;
    wchar_t folder[kPathChars];
    if (GetProgramFolderOf(programPath, folder))
        SetCurrentDirectoryW(folder);
}

} // namespace

void ForgetVersionChecks()
{
    wchar_t version[kPathChars];
    ReadSettingString(L"Settings", L"CurrentVersion", L"", version);
    const wchar_t* const names[] = {L"VersionCheckAfterCrash", L"LastCrashCheck", L"OSCheck", L"OSCheckWinRelease",
                                    L"NewerVersion"};
    for (const wchar_t* name : names)
        DeleteSettingValue(L"Settings", name);
}

namespace {

void MakeProcessDpiAware()
{
    using DpiAware = BOOL(WINAPI*)();
    HMODULE user = GetModuleHandleW(L"user32.dll");
    auto aware =
            user != nullptr
                    ? reinterpret_cast<DpiAware>(reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware")))
                    : nullptr;
    if (aware != nullptr)
        aware();
}

// One row of the mode table: the switch, the argument count it needs (0: any; the program path
// counts), how many of its characters are compared (0: all) and what it does.
struct ModeSwitch {
    const wchar_t* name;
    int needs;
    size_t prefix;
    EntryOutcome (*run)(const wchar_t* const* arguments, int count, int& exitCode);
};

EntryOutcome InstallSched(const wchar_t* const*, int, int&)
{
    ScheduleInstalledReminder();
    return EntryOutcome::End;
}

EntryOutcome SurveySched(const wchar_t* const*, int, int&)
{
    if (!RunLikeSurvey())
        return EntryOutcome::End;
    RemoveFirstArgument();
    g_startedByReminder = true;
    return EntryOutcome::Continue;
}

EntryOutcome NotifyInstalled(const wchar_t* const*, int, int&)
{
    DeleteProgramTask(L"NotifyInstalledReminder");
    if (GetFeatureFlag(L"LGXl")) {
        const HRESULT com = CoInitialize(nullptr);
        RegisterToastActivator();
        LoadWinRtFunctions();
        ShowInstalledToast();
        if (SUCCEEDED(com))
            CoUninitialize();
    }
    return EntryOutcome::End;
}

EntryOutcome SystemNotifyEvent(const wchar_t* const*, int, int&)
{
    RunToastActivationLoop();
    return EntryOutcome::End;
}

EntryOutcome SystemNotifyEventOpenApp(const wchar_t* const*, int, int&)
{
    RemoveFirstArgument();
    g_startedByReminder = true;
    return EntryOutcome::Continue;
}

EntryOutcome ChildCommand(const wchar_t* const* arguments, int, int& exitCode)
{
    exitCode = RunChildCommandHost(arguments[2]) == kTaskDone ? 0 : 1;
    return EntryOutcome::End;
}

EntryOutcome Elevated(const wchar_t* const*, int, int& exitCode)
{
    exitCode = 1;
    return EntryOutcome::End;
}

EntryOutcome ExtFind(const wchar_t* const* arguments, int count, int&)
{
    RunHandOver(arguments, count);
    return EntryOutcome::End;
}

EntryOutcome ExtSuite(const wchar_t* const* arguments, int count, int&)
{
    OpenSuiteLauncher(nullptr, count > 2 ? arguments[2] : L"");
    return EntryOutcome::End;
}

// The file-type switches of the elevated children, with their arguments in the order the program
// writes them (setup/FileTypes.h): extension list, program path, verb list and icon index;
// extension list, program path, verbs to remove, verbs to add and icon index; extensions to add and to
// remove, descriptions, program path and icon index; extension list and verb list.
EntryOutcome AddFileTypeSpecial(const wchar_t* const* arguments, int, int&)
{
    AddVerbForExtensions(arguments[4], arguments[2], arguments[3], ArgumentInt(arguments[5]));
    return EntryOutcome::End;
}

EntryOutcome AddRemFileTypeSpecial(const wchar_t* const* arguments, int, int&)
{
    RemoveVerbForExtensions(arguments[4], arguments[2]);
    AddVerbForExtensions(arguments[5], arguments[2], arguments[3], ArgumentInt(arguments[6]));
    return EntryOutcome::End;
}

EntryOutcome AddRemFileType(const wchar_t* const* arguments, int, int&)
{
    AddRemoveFileTypes(arguments[2], arguments[3], arguments[4], arguments[5], ArgumentInt(arguments[6]));
    return EntryOutcome::End;
}

EntryOutcome RemFileTypeSpecial(const wchar_t* const* arguments, int, int&)
{
    RemoveVerbForExtensions(arguments[3], arguments[2]);
    return EntryOutcome::End;
}

EntryOutcome InstallRelated(const wchar_t* const* arguments, int count, int&)
{
    const uint32_t mask = count > 2 ? ParseHexMask(arguments[2]) : 0;
    if (mask != 0) {
        g_relatedProgramMask = mask;
        RunRelatedProgramInstaller(mask);
    }
    return EntryOutcome::End;
}

EntryOutcome Suite(const wchar_t* const*, int, int&)
{
    OpenSuiteLauncher(nullptr, L"");
    return EntryOutcome::End;
}

constexpr ModeSwitch kModeSwitches[] = {
        {L"-installsched", 0, 0, InstallSched},
        {L"-surveysched", 0, 0, SurveySched},
        {L"-notifyinstalled", 0, 0, NotifyInstalled},
        {L"-systemnotifyevent", 0, 0, SystemNotifyEvent},
        {L"-systemnotifyeventopenapp", 0, 0, SystemNotifyEventOpenApp},
        {L"-exe", 3, 0, ChildCommand},
        {L"-elevated", 3, 0, Elevated},
        {L"-extfind", 0, 0, ExtFind},
        {L"-extsuite", 0, 0, ExtSuite},
        {L"-addfiletyperunspecial", 6, 0, AddFileTypeSpecial},
        {L"-addremfiletyperunspecial", 7, 0, AddRemFileTypeSpecial},
        {L"-addremfiletyperun", 7, 0, AddRemFileType},
        {L"-remfiletyperunspecial", 4, 0, RemFileTypeSpecial},
        {L"-installrelated", 0, 15, InstallRelated},
        {L"-suite", 0, 0, Suite},
};

bool Matches(const ModeSwitch& mode, const wchar_t* argument, int count)
{
    if (count < mode.needs)
        return false;
    if (mode.prefix != 0)
        return wcsncmp(argument, mode.name, mode.prefix) == 0;
    return wcscmp(argument, mode.name) == 0;
}

void RunCommandLineHook(AppCommandTarget& target, int count, const wchar_t* const* arguments)
{
    RunCommandLineArguments(&target, arguments, count);
}

void SignInCallbackHook(const wchar_t* address)
{
    HandleSignInCallback(address);
}

void UnlockStartupHook()
{
    GetStartupLock().Unlock();
}

// What the application run takes from the entry: the command window, the command dispatcher, the
// sign-in callbacks and the release of the start-up lock.
const ApplicationRunHooks kEntryHooks = {MakeFrameCommandWindow, RunCommandLineHook, SignInCallbackHook,
                                         UnlockStartupHook};

} // namespace

const ApplicationRunHooks& EntryRunHooks()
{
    return kEntryHooks;
}

bool GetProgramFolderOf(const wchar_t* programPath, wchar_t* out)
{
    out[0] = 0;
    CopyToBufferW(out, programPath, kPathChars);
    wchar_t* slash = wcsrchr(out, L'\\');
    wchar_t* forward = wcsrchr(out, L'/');
    if (forward != nullptr && (slash == nullptr || forward > slash))
        slash = forward;
    if (slash == nullptr) {
        out[0] = 0;
        return false;
    }
    if (slash == out)
        slash[1] = 0;
    else
        slash[0] = 0;
    return true;
}

HINSTANCE GetProgramInstance()
{
    return g_instance != nullptr ? g_instance : GetModuleHandleW(nullptr);
}

bool WasStartedByReminder()
{
    return g_startedByReminder;
}

uint32_t GetRelatedProgramMask()
{
    return g_relatedProgramMask;
}

uint32_t ParseHexMask(const wchar_t* text)
{
    uint32_t mask = 0;
    for (; text != nullptr && *text != 0; ++text) {
        const wchar_t c = *text;
        uint32_t digit;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        else
            break;
        mask = (mask << 4) | digit;
    }
    return mask;
}

bool IsRecentReleaseAt(double version, int64_t buildTime, int64_t now)
{
    if (version < 1)
        return true;
    int64_t deadline = buildTime + 259200;
    if (version < 2)
        deadline += 1209600;
    else if (version < 3)
        deadline += 604800;
    else
        deadline += 259200;
    return now <= deadline;
}

void SetRecentReleaseForTesting(bool (*answer)())
{
    g_recentReleaseAnswer = answer;
}

bool IsRecentRelease()
{
    if (g_recentReleaseAnswer != nullptr)
        return g_recentReleaseAnswer();
    uint32_t built = 0;
    GetBuildTime(built);
    return IsRecentReleaseAt(wcstod(L"12.00", nullptr), built, static_cast<int64_t>(time(nullptr)));
}

EntryOutcome RunModeSwitch(int& exitCode)
{
    exitCode = 0;
    int count = 0;
    const wchar_t* const* arguments = Arguments(count);
    if (count < 2 || arguments[1][0] != L'-')
        return EntryOutcome::Continue;
    for (const ModeSwitch& mode : kModeSwitches) {
        if (Matches(mode, arguments[1], count))
            return mode.run(arguments, count, exitCode);
    }
    return EntryOutcome::Continue;
}

namespace {
const InstallModeRunners kRealInstallModeRunners = {&StartUninstaller, &RunUninstaller, &RunSelfInstaller};
const InstallModeRunners* g_installModeRunners = &kRealInstallModeRunners;

bool InstallRunnersReplaced()
{
    return g_installModeRunners != &kRealInstallModeRunners;
}
} // namespace

void SetInstallModeRunnersForTesting(const InstallModeRunners* runners)
{
    g_installModeRunners = runners != nullptr ? runners : &kRealInstallModeRunners;
}

EntryOutcome RunInstallSwitches(int& exitCode)
{
    exitCode = 0;
    int count = 0;
    const wchar_t* const* arguments = Arguments(count);
    if (count < 2)
        return EntryOutcome::Continue;
    const bool quiet = count >= 3 && AmongArguments(L"-quiet");
    const bool real = !InstallRunnersReplaced();
    if (AmongArguments(L"-uninstall")) {
        if (real)
            CloseRunningInstances();
        g_installModeRunners->startUninstaller(quiet);
        return EntryOutcome::End;
    }
    if (AmongArguments(L"-uninstall2")) {
        g_installModeRunners->runUninstaller(quiet);
        return EntryOutcome::End;
    }
    const bool bootstrap = wcscmp(arguments[1], L"-bootstrap") == 0;
    if (bootstrap || wcscmp(arguments[1], L"-installer") == 0) {
        if (real) {
            CloseRunningInstances();
            if (!bootstrap)
                LoadWinRtFunctions();
        }
        exitCode = g_installModeRunners->runSelfInstaller(bootstrap);
        return EntryOutcome::End;
    }
    return EntryOutcome::Continue;
}

int HandOffOrRunApplication()
{
    LNamedMutex& lock = GetStartupLock();
    // After a time-out the start goes on unprotected.
    lock.Lock(kStartupLockWait);
    HWND running = FindInstanceWindow();
    if (running == nullptr) {
        SetApplicationRunHooks(&EntryRunHooks());
        RunApplication();
        lock.Unlock(); // normally released once the new editor has taken its command line
        return 0;
    }
    int count = 0;
    const wchar_t* const* arguments = Arguments(count);
    HandOffToRunningInstance(running, count, arguments);
    lock.Unlock();
    return 0;
}

int RunProgramEntry(HINSTANCE instance)
{
    ReserveStackForOverflow();
    FaultRecording::RegisterThreadName("MAIN");
    g_instance = instance;
    int count = 0;
    const wchar_t* const* arguments = Arguments(count);
    EnterProgramFolderUnderWine(count > 0 ? arguments[0] : nullptr);
    const bool installer = AmongArguments(L"-installer");
    if (installer)
        ForgetVersionChecks();

    int exitCode = 0;
    if (RunModeSwitch(exitCode) == EntryOutcome::End)
        return exitCode;
    MakeProcessDpiAware();
    if (!installer && _wgetenv(L"LQUIET") == nullptr && RunStartupUpdateCheck())
        return 0;
    if (RunInstallSwitches(exitCode) == EntryOutcome::End)
        return exitCode;
    return HandOffOrRunApplication();
}
