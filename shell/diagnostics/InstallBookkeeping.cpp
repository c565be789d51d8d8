#include "shell/diagnostics/InstallBookkeeping.h"

#include "foundation/files/FileRetry.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/CommandLine.h"
#include "foundation/system/RunUnelevated.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "setup/InstallShellSteps.h"
#include "setup/InstallSteps.h"
#include "shell/diagnostics/InstallationIdentity.h"
#include "shell/diagnostics/UsageStatistics.h"
#include "shell/diagnostics/WebLinks.h"

#include <ctime>
#include <cwchar>

namespace {

constexpr wchar_t kVersion[] = L"12.00";
constexpr wchar_t kInstallerCopy[] = L"quorvelsetup_v12.00.exe";

using WerApplicationFunction = HRESULT(WINAPI*)(PCWSTR, BOOL);

WerApplicationFunction WerFunction(const char* name)
{
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH - 16);
    if (length == 0 || length >= MAX_PATH - 16)
        return nullptr;
    wcscat(path, L"\\wer.dll");
    HMODULE module = LoadLibraryW(path);
    return module ? reinterpret_cast<WerApplicationFunction>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

// "Installer" and "PreviousInstaller" are read machine-wide first.
void ReadInstallerSetting(const wchar_t* name, wchar_t* out)
{
    ReadMachineSettingString(L"Software", name, L"", out);
    if (!out[0])
        ReadSettingString(L"Software", name, L"", out);
}

// The text after an argument of the command line, or null.
const wchar_t* ArgumentAfter(const wchar_t* name)
{
    int count = 0;
    const wchar_t* const* arguments = GetCommandLineArguments(count);
    for (int i = 1; i + 1 < count; ++i)
        if (wcscmp(arguments[i], name) == 0)
            return arguments[i + 1];
    return nullptr;
}

void KeepInstallerCopy(const wchar_t* programFolder, const wchar_t* installerPath)
{
    wchar_t target[MAX_PATH];
    JoinPath(target, programFolder, kInstallerCopy);
    if (_wcsicmp(installerPath, target) != 0)
        CopyFileWithRetry(1000, installerPath, target);
    wchar_t current[MAX_PATH];
    ReadInstallerSetting(L"Installer", current);
    if (current[0] && _wcsicmp(current, target) != 0) {
        wchar_t previous[MAX_PATH];
        ReadInstallerSetting(L"PreviousInstaller", previous);
        wchar_t title[MAX_PATH] = {};
        if (previous[0])
            GetFileTitle(title, previous);
        const size_t length = wcslen(title);
        const bool sameRelease = length >= 7 && _wcsicmp(title + length - 7, L"_v12.00") == 0;
        if (!previous[0] || !sameRelease)
            WriteSettingString(L"Software", L"PreviousInstaller", current);
        else
            DeleteSettingValue(L"Software", L"PreviousInstaller");
    }
    WriteSettingString(L"Software", L"Installer", target);
}

} // namespace

bool IsUserAdministrator()
{
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators))
        return false;
    BOOL member = FALSE;
    if (!CheckTokenMembership(nullptr, administrators, &member))
        member = FALSE;
    FreeSid(administrators);
    return member != FALSE;
}

bool PrepareInstallFolders()
{
    WriteSettingInt(L"UsageStatsChoice", L"llinad", IsUserAdministrator() ? 1 : 0);
    RunInstallStep(L"data-folders", nullptr);
    RunInstallStep(L"shared-folders", nullptr);
    RunInstallStep(L"launcher-shortcut", nullptr);
    RunInstallStep(L"remove-hand-over", nullptr);
    return true;
}

void ExcludeFromErrorReporting()
{
    if (auto exclude = WerFunction("WerAddExcludedApplication"))
        exclude(L"quorvel.exe", TRUE);
}

void IncludeInErrorReporting()
{
    if (auto include = WerFunction("WerRemoveExcludedApplication"))
        include(L"quorvel.exe", TRUE);
}

void RecordInstallationAt(const wchar_t* programFolder, const wchar_t* installerPath, const wchar_t* installedBy,
                          bool perUser, uint32_t now)
{
    if (IsWindowsVistaOrLater())
        ExcludeFromErrorReporting();
    wchar_t program[MAX_PATH];
    JoinPath(program, programFolder, L"quorvel.exe");
    RunInstallStep(L"notification-shortcut", program);
    RunInstallStep(L"application-registration", program);
    RunInstallStep(L"program-list", program);

    wchar_t oldVersion[MAX_PATH];
    ReadSettingString(L"Settings", L"CurrentVersion", L"", oldVersion);
    const bool upgrade = oldVersion[0] && wcscmp(oldVersion, kVersion) != 0;
    if (upgrade) {
        DeleteSettingsSection(L"UsageStats");
        DeleteSettingsSection(L"UsageStatsChoice");
    }
    if (installerPath && installerPath[0]) {
        wchar_t title[MAX_PATH];
        GetFileTitle(title, installerPath);
        CharLowerW(title);
        WriteSettingString(L"Settings", L"InstallerName", title);
    }
    RunInstallStep(L"app-path", program);
    RunInstallStep(L"file-type", L".qvl");
    RunInstallStep(L"shell-registration", nullptr);
    RunInstallStep(L"suite-extensions", program);
    DeleteSettingValue(L"Software", L"ShowSurvey");
    DeleteSettingValue(L"Software", L"ShowSurveyNow");

    WriteSettingInt(L"Settings", L"InstallDate", static_cast<int>(now));
    if (ReadSettingInt(L"Settings", L"InstallDateFirst", 0) == 0)
        WriteSettingInt(L"Settings", L"InstallDateFirst", static_cast<int>(now));
    WriteSettingInt(L"Settings", L"RunsSinceLastInstall", 0);
    WriteSettingInt(L"Settings", L"MinutesRunSinceLastInstall", 0);
    WriteSettingInt(L"Settings", L"FirstRunDurationSeconds", 0);
    DeleteSettingsSection(L"RDF");
    DeleteSettingValue(L"Software", L"UCFAttempted");
    DeleteSettingsSection(L"SuiteUsage");
    if (upgrade)
        WriteSettingString(L"Settings", L"PreviousVersion", oldVersion);
    WriteSettingString(L"Settings", L"CurrentVersion", kVersion);

    if (installerPath && installerPath[0])
        KeepInstallerCopy(programFolder, installerPath);
    if (installedBy) {
        WriteSettingString(L"Software", L"InstalledBy", installedBy);
        RunInstallStep(L"installed-by", installedBy);
        wchar_t referral[MAX_PATH];
        ReadSettingString(L"Software", L"RefData", L"", referral);
        if (!referral[0])
            FetchReferralData(installerPath);
    } else {
        DeleteSettingValue(L"Software", L"InstalledBy");
    }
    wchar_t id[MAX_PATH];
    ReadSettingString(L"Software", L"IID", L"", id);
    if (!id[0])
        CreateInstallationId();
    wchar_t command[MAX_PATH];
    FormatToBuffer(command, perUser ? L"\"%s\" -uninstall -usermode" : L"\"%s\" -uninstall", program);
    RunInstallStep(L"uninstall-entry", command);
}

void RecordInstallation(const wchar_t* programFolder)
{
    RecordInstallationAt(programFolder, ArgumentAfter(L"-installer"), ArgumentAfter(L"-instby"),
                         HasCommandLineArgument(L"-usermode"), static_cast<uint32_t>(time(nullptr)));
}

bool StartInstalledProgram(const wchar_t* programFolder)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    wchar_t program[MAX_PATH];
    JoinPath(program, programFolder, L"quorvel.exe");
    return RunUnelevated(program, nullptr, show);
}

bool ScheduleInstalledReminder()
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    program[MAX_PATH - 1] = 0;
    wchar_t folder[MAX_PATH];
    ExtractFolderPath(folder, program);
    if (!IsWindows10OrLater() || !folder[0])
        return false;
    wchar_t task[MAX_PATH];
    FormatToBuffer(task, L"NotifyInstalledReminder|%s\\quorvel.exe|-notifyinstalled|86400", folder);
    return RunInstallStep(L"register-task", task);
}

namespace {

void PostInstallFromCommandLine(const wchar_t* installFolder, bool perUser)
{
    RecordInstallationAt(installFolder, ArgumentAfter(L"-installer"), ArgumentAfter(L"-instby"), perUser,
                         static_cast<uint32_t>(time(nullptr)));
}

void AppendConsentedUsageKeys(LString& text)
{
    if (IsUsageStatisticsConsented())
        AppendUsageKeys(text);
}

const InstallShellSteps kInstallerShellSteps = {PrepareInstallFolders, PostInstallFromCommandLine, PrepareUninstall,
                                                AppendConsentedUsageKeys};

} // namespace

void InstallInstallerShellSteps()
{
    InstallInstallShellSteps(&kInstallerShellSteps);
}
