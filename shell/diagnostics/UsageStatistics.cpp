#include "shell/diagnostics/UsageStatistics.h"

#include "foundation/files/FileRetry.h"
#include "foundation/files/TempNames.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "setup/FeedbackServices.h"
#include "setup/UsageFeedback.h"
#include "shell/ProgramEntry.h"
#include "shell/diagnostics/InstallationIdentity.h"
#include "shell/diagnostics/WebPages.h"

#include <cstdlib>
#include <ctime>
#include <cwchar>

namespace {

DWORD TickNow()
{
    return GetTickCount();
}
DWORD (*g_activityClock)() = &TickNow;
int g_thanksRead = -1; // -1 not read this run
bool g_activityCounted = false;
DWORD g_lastActivity = 0;

// The antivirus state of the security centre: "none", "expired" or nothing.
const wchar_t* AntivirusState()
{
    using HealthFunction = HRESULT(WINAPI*)(DWORD, int*);
    static const HealthFunction health = [] {
        wchar_t path[MAX_PATH];
        const UINT length = GetSystemDirectoryW(path, MAX_PATH - 16);
        if (length == 0 || length >= MAX_PATH - 16)
            return HealthFunction(nullptr);
        wcscat(path, L"\\wscapi.dll");
        HMODULE module = LoadLibraryW(path);
        return module ? reinterpret_cast<HealthFunction>(
                                reinterpret_cast<void*>(GetProcAddress(module, "WscGetSecurityProviderHealth")))
                      : HealthFunction(nullptr);
    }();
    int state = 0;
    const DWORD kAntivirusProviders = 4;
    if (!health || FAILED(health(kAntivirusProviders, &state)))
        return nullptr;
    if (state == 3) // not monitored
        return L"none";
    if (state == 2) // poor
        return L"expired";
    return nullptr;
}

} // namespace

bool IsUsageStatisticsConsented()
{
    return ReadSettingBool(L"Settings", L"UsageStatsConsent", false);
}

void SetUsageStatisticsConsent(bool consent)
{
    WriteSettingBool(L"Settings", L"UsageStatsConsent", consent);
}

void AppendStatisticsQuery(LString& text)
{
    text.Format(L"?software=Quorvel&appname=%s&version=12.00", L"Quorvel");
    if (IsRunningOnWine())
        text.Append(L"&wine=1");
    if (IsHyperVGuestByBios())
        text.Append(L"&vm=1");
    text.Format(L"&appbits=32&base=quorvel&domain=%s", MakerSiteHost(MakerSite::Main));
    wchar_t value[MAX_PATH];
    ReadSettingString(L"Software", L"Ref", L"", value);
    if (value[0])
        text.Format(L"&ref=%U", value);
    if (const wchar_t* antivirus = AntivirusState())
        text.Format(L"&antivirus=%s", antivirus);
    ReadSettingString(L"Software", L"InstalledBy", L"dl", value);
    text.Format(L"&instby=%U", value);
    GetInstallationId(value);
    text.Format(L"&iid=%s", value);
    text.Format(L"&help=%d", ReadSettingInt(L"Software", L"HelpOpens", 0));
    text.Format(L"&ostype=%u", GetProductType());
    FormatOsVersion(value);
    text.Format(L"&osver=%U", value);
    if (!IsRunningOnWine()) {
        ReadSettingString(L"Software", L"SVar", L"", value);
        if (value[0])
            text.Format(L"&svar=%U", value);
    }
}

bool PickRandomSettingValue(const wchar_t* section, const wchar_t* const* excluded, int excludedCount, wchar_t* name,
                            int& value)
{
    name[0] = 0;
    value = 0;
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, section);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // Indexes of the values with a name.
    DWORD named[512];
    DWORD count = 0;
    for (DWORD index = 0; count < 512; ++index) {
        wchar_t valueName[MAX_PATH];
        DWORD length = MAX_PATH;
        const LONG result = RegEnumValueW(key, index, valueName, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result == ERROR_SUCCESS && length > 0)
            named[count++] = index;
    }
    bool found = false;
    for (int draw = 0; draw < 5 && count > 0; ++draw) {
        wchar_t valueName[MAX_PATH];
        DWORD length = MAX_PATH;
        wchar_t data[MAX_PATH] = {};
        DWORD bytes = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        if (RegEnumValueW(key, named[static_cast<DWORD>(rand()) % count], valueName, &length, nullptr, &type,
                          reinterpret_cast<BYTE*>(data), &bytes) != ERROR_SUCCESS)
            continue;
        CopyToBufferW(name, valueName, MAX_PATH);
        value = type == REG_SZ ? _wtoi(data) : 0;
        found = true;
        bool isExcluded = false;
        for (int i = 0; i < excludedCount; ++i)
            isExcluded = isExcluded || wcscmp(valueName, excluded[i]) == 0;
        if (!isExcluded)
            break;
    }
    RegCloseKey(key);
    return found;
}

void AppendUsageKeys(LString& text)
{
    wchar_t sample[32];
    FormatUsageSample(sample);
    text.Append(sample);
    static const wchar_t* const kFailures[] = {L"LastFailed", L"LastFailedReason"};
    wchar_t name[MAX_PATH];
    int value = 0;
    if (PickRandomSettingValue(L"UsageStats", kFailures, 2, name, value))
        text.Format(L"&usagestats=%U%%28%d%%29", name, value);
    if (PickRandomSettingValue(L"UsageStatsChoice", nullptr, 0, name, value))
        text.Format(L"&usechoice=%U%%28%d%%29", name, value);
    const int days = ReadSettingInt(L"Settings", L"DaysUsedProgram", 0);
    if (days > 0)
        text.Format(L"&daysusedprogram=%d", days);
    LString keys;
    if (ReadSettingLString(L"Settings", L"UsedKeys", keys) && !keys.IsEmpty())
        text.Format(L"&usedkeys=%U", keys.Text());
}

void AppendInstallerVariant(LString& text)
{
    wchar_t variant[MAX_PATH];
    ReadSettingString(L"Software", L"InstallerSVar", L"", variant);
    if (variant[0])
        text.Format(L"&instsvar=%U", variant);
}

void AppendDaysAndRuns(LString& text, int days)
{
    text.Format(L"&days=%d&runs=%d", days, ReadSettingInt(L"Settings", L"Runs", 0) + 1);
}

void AppendReferralQuery(LString& text)
{
    wchar_t data[MAX_PATH];
    ReadSettingString(L"Software", L"RefData", L"", data);
    if (data[0])
        text.Format(L"&refdata=%U", data);
}

void SetFirstRunActivityClockForTesting(DWORD (*tickCount)())
{
    g_activityClock = tickCount ? tickCount : &TickNow;
    g_thanksRead = -1;
    g_activityCounted = false;
}

void CountFirstRunActivity()
{
    if (g_thanksRead < 0)
        g_thanksRead = ReadSettingBool(L"Settings", L"Thanks", false) ? 1 : 0;
    if (g_thanksRead)
        return;
    const DWORD now = g_activityClock();
    if (g_activityCounted && now - g_lastActivity < 11000)
        return;
    g_activityCounted = true;
    g_lastActivity = now;
    WriteSettingInt(L"Settings", L"FirstRunActive10sec", ReadFirstRunActivity() + 1);
}

int ReadFirstRunActivity()
{
    return ReadSettingInt(L"Settings", L"FirstRunActive10sec", 0);
}

bool DaysSinceFirstInstall(int& days)
{
    days = 0;
    const int first = ReadSettingInt(L"Settings", L"InstallDateFirst", 0);
    if (first == 0)
        return false;
    const int64_t seconds = static_cast<int64_t>(time(nullptr)) - static_cast<uint32_t>(first);
    days = static_cast<int>((seconds + 43200) / 86400);
    return true;
}

void UsageCountsPath(wchar_t* out)
{
    UsageCountFilePath(out);
}

void LoadUsageCounts(const wchar_t* path)
{
    ReadUsageCountFile(path);
}

int LoadedUsageCountTotal()
{
    return UsageCountPairs();
}

const UsageCount* LoadedUsageCounts()
{
    return UsageCountTable();
}

namespace {

void AppendProductQueryForFeedback(LString& text)
{
    if (IsUsageStatisticsConsented())
        AppendStatisticsQuery(text);
    else
        text.Format(L"?software=Quorvel&appname=%s&version=12.00", L"Quorvel");
}

void AppendUsageKeysForFeedback(LString& text)
{
    if (IsUsageStatisticsConsented())
        AppendUsageKeys(text);
}

const FeedbackShellServices kFeedbackShellServices = {AppendProductQueryForFeedback, AppendUsageKeysForFeedback,
                                                      AppendReferralQuery, GetInstallationId, WasStartedByReminder};

} // namespace

void InstallShellFeedbackServices()
{
    InstallFeedbackShellServices(&kFeedbackShellServices);
}
