// The description of the installation that pages of the maker's sites may carry in their query:
// the statistics query, the usage keys, days and runs. Statistics are off unless the user consents
// ("Settings" "UsageStatsConsent", default off); without consent none of it is added to an address.
#pragma once

#include "setup/UsageFeedback.h"

#include <windows.h>

#include <cstdint>

class LString;

bool IsUsageStatisticsConsented();
void SetUsageStatisticsConsent(bool consent);

// "?software=Quorvel&appname=Quorvel&version=12.00", then "&wine=1", "&vm=1", "&appbits=32&base=quorvel
// &domain=<site>", "&ref=", the antivirus state, "&instby=", "&iid=", "&help=", "&ostype=", "&osver=",
// "&svar=" (not under Wine): appended to text.
void AppendStatisticsQuery(LString& text);
// "&usage=%04X%02X", "&usagestats=", "&usechoice=", "&daysusedprogram=", "&usedkeys=".
void AppendUsageKeys(LString& text);
void AppendInstallerVariant(LString& text);
void AppendDaysAndRuns(LString& text, int days);
void AppendReferralQuery(LString& text);

// A value drawn at random from a settings section whose name is not excluded (at most five draws;
// the fifth is taken even when excluded). False when the section has no named values.
bool PickRandomSettingValue(const wchar_t* section, const wchar_t* const* excluded, int excludedCount, wchar_t* name,
                            int& value);

// After every command: at most once every 11 seconds adds 1 to "Settings" "FirstRunActive10sec",
// unless "Settings" "Thanks" is true (read once per run).
void CountFirstRunActivity();
int ReadFirstRunActivity();
// Tests set the clock (tick count) the counting compares and reset the once-per-run reading.
void SetFirstRunActivityClockForTesting(DWORD (*tickCount)());

// Days since "Settings" "InstallDateFirst", rounded to the nearest day; false when it is 0.
bool DaysSinceFirstInstall(int& days);

// The usage counts the previous runs left ("QuorvelCounts.txt" in the temporary folder) read into the
// command usage table (setup/UsageFeedback.h), which this run's commands add to: a 32-bit count and as
// many records of a command and its use count; at most 256 are read.
void UsageCountsPath(wchar_t* out);
// Reads the file at path (the usage-counts file when null); a missing file leaves the table as it is.
void LoadUsageCounts(const wchar_t* path = nullptr);
int LoadedUsageCountTotal();
const UsageCount* LoadedUsageCounts();

// The usage feedback's parameters from the shell: the product query (with the statistics keys only
// when consented), the consented usage keys, the referral data, the installation id and how the process
// was started. Installed at start-up.
void InstallShellFeedbackServices();
