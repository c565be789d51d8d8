#include "setup/FeedbackPages.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringConvert.h"
#include "foundation/text/TextHelpers.h"
#include "net/MailAccounts.h"
#include "setup/ComponentHosts.h"
#include "setup/FeedbackServices.h"
#include "setup/LikeSurvey.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace {

constexpr const wchar_t* kMakerSecureHost = L"secure.qibsoftware.com";
// The build's date (10 April 2025): the survey is sampled more often in its first three weeks.
constexpr int64_t kFeedbackBuildTime = 1744243200;
constexpr int64_t kSurveyDenseSeconds = 1814400; // 21 days
constexpr int64_t kThanksWeekSeconds = 604800;
constexpr int kThanksDaySeconds = 86400;

// The value of key (such as "ref=") at the start of text or after "&", up to the next "&".
void ReferralParameterValue(const wchar_t* text, const wchar_t* key, wchar_t* out, size_t size)
{
    out[0] = 0;
    const size_t keyLength = wcslen(key);
    const wchar_t* at = nullptr;
    if (wcsncmp(text, key, keyLength) == 0) {
        at = text;
    } else {
        for (const wchar_t* amp = wcschr(text, L'&'); amp; amp = wcschr(amp + 1, L'&')) {
            if (wcsncmp(amp + 1, key, keyLength) == 0) {
                at = amp + 1;
                break;
            }
        }
    }
    if (!at)
        return;
    at += keyLength;
    size_t length = 0;
    while (at[length] && at[length] != L'&')
        ++length;
    if (length >= size)
        length = size - 1;
    wmemcpy(out, at, length);
    out[length] = 0;
}

const wchar_t* FeedbackWineFlag()
{
    return IsRunningOnWine() ? L"&wine=1" : L"";
}

const wchar_t* FeedbackMachineFlag()
{
    return IsHyperVGuestByBios() || IsRunningInVirtualMachine() ? L"&vm=1" : L"";
}

// A setting's text as a query pair ("&ref=" and the value encoded), empty when it is not set.
void AppendSoftwareSettingPair(LString& text, const wchar_t* key, const wchar_t* name)
{
    wchar_t value[MAX_PATH];
    ReadSettingString(L"Software", name, L"", value);
    if (value[0])
        text.Format(L"%s%U", key, value);
}

} // namespace

void GetMakerMainHost(wchar_t* out)
{
    char host[260];
    ReadComponentHost(ComponentHost::Web, host);
    Utf8ToWide(host, out, 260);
}

void GetMakerSecureHost(wchar_t* out)
{
    CopyToBufferW(out, kMakerSecureHost, 260);
}

void GetInstallerDomain(wchar_t* out)
{
    wchar_t domain[MAX_PATH];
    ReadSettingString(L"Software", L"InstallerDomain", L"", domain);
    if (IsHostNameText(domain))
        CopyToBufferW(out, domain, 260);
    else
        GetMakerMainHost(out);
}

void GetReferralHost(wchar_t* out)
{
    LString data;
    ReadSettingLString(L"Software", L"RefData", data);
    wchar_t code[MAX_PATH];
    wchar_t date[MAX_PATH];
    ReferralParameterValue(data.Text(), L"ref=", code, MAX_PATH);
    ReferralParameterValue(data.Text(), L"refdate=", date, MAX_PATH);
    if (code[0] && date[0])
        GetMakerSecureHost(out);
    else
        GetInstallerDomain(out);
}

void OpenThanksPage()
{
    if (ReadSettingBool(L"Settings", L"Thanks", false))
        return;
    WriteSettingBool(L"Settings", L"Thanks", true);
    wchar_t host[260];
    GetReferralHost(host);
    LString address;
    address.SetFormatted(L"https://%s/software/thanks.html", host);
    AppendFeedbackProductQuery(address);
    AppendFeedbackUsageParameters(address);
    const int firstRun = ReadSettingInt(L"Settings", L"FirstRunDurationSeconds", 0);
    if (firstRun >= 1)
        address.Format(L"&secsfr=%d", firstRun);
    address.Format(L"&active10s=%d", ReadSettingInt(L"Settings", L"FirstRunActive10sec", 0));
    AppendFeedbackReferralData(address);
    OpenFeedbackPage(address.Text());

    if (!GetFeatureFlag(L"FG5h"))
        return;
    const int64_t now = FeedbackNow();
    const int64_t divisor = now < kFeedbackBuildTime + kSurveyDenseSeconds ? 2 : 10;
    if (now % divisor == 0)
        ScheduleLikeSurvey((now / divisor) % 2 == 0);
}

void CheckThanksForTheWeek()
{
    if (ReadSettingBool(L"Settings", L"ThanksWeekShown", false))
        return;
    const int64_t installed = static_cast<uint32_t>(ReadSettingInt(L"Settings", L"InstallDate", 0));
    const int64_t now = FeedbackNow();
    if (now < installed + kThanksWeekSeconds || now >= installed + 2 * kThanksWeekSeconds)
        return;
    if (WasStartedByTaskOrNotification())
        return;
    WriteSettingBool(L"Settings", L"ThanksWeekShown", true);
    wchar_t host[260];
    GetInstallerDomain(host);
    LString address;
    address.SetFormatted(L"https://%s/software/thanksfortheweek.html", host);
    AppendFeedbackProductQuery(address);
    AppendFeedbackUsageParameters(address);
    AppendFeedbackReferralData(address);
    OpenFeedbackPage(address.Text());
}

bool OpenThanksForUsingPage()
{
    const int shownOn = ReadSettingInt(L"Settings", L"LongTermDays", 0);
    if (shownOn >= 365)
        return false;
    const int64_t first = static_cast<uint32_t>(ReadSettingInt(L"Settings", L"InstallDateFirst", 0));
    if (first == 0)
        return false;
    const int64_t seconds = FeedbackNow() - first;
    const int days = static_cast<int>((seconds + kThanksDaySeconds / 2) / kThanksDaySeconds);
    if (!(days >= 365 || (days >= 180 && shownOn < 180)))
        return false;
    wchar_t host[260];
    GetMakerMainHost(host);
    LString address;
    address.SetFormatted(L"https://%s/software/thanksforusing.html", host);
    AppendFeedbackProductQuery(address);
    AppendFeedbackUsageParameters(address);
    address.Format(L"&days=%d&runs=%d", days, ReadSettingInt(L"Settings", L"Runs", 0) + 1);
    AppendFeedbackReferralData(address);
    OpenFeedbackPage(address.Text());
    WriteSettingInt(L"Settings", L"LongTermDays", days);
    return true;
}

void OpenSuggestionPage(const wchar_t* suggestion)
{
    wchar_t host[260];
    GetMakerMainHost(host);
    LString address;
    address.SetFormatted(L"https://%s/suggestions/index.html?software=Quorvel&version=12.00", host);
    if (suggestion && suggestion[0])
        address.Format(L"&suggestion=%U", suggestion);
    OpenFeedbackPage(address.Text());
}

void OpenLikeItPage()
{
    wchar_t host[260];
    GetMakerMainHost(host);
    LString address;
    // The mail address stays out: the page is opened without the user asking to send it.
    address.SetFormatted(L"https://%s/software/likeit.html?software=Quorvel&version=12.00%s%s&appname=%s"
                         L"&domain=&base=quorvel&email=",
                         host, FeedbackWineFlag(), FeedbackMachineFlag(), L"Quorvel%20Graphic%20Design%20Software");
    AppendSoftwareSettingPair(address, L"&ref=", L"Ref");
    AppendSoftwareSettingPair(address, L"&svar=", L"SVar");
    AppendFeedbackUsageParameters(address);
    OpenFeedbackPage(address.Text());
}

void OpenRatingPage(int rating)
{
    wchar_t host[260];
    GetMakerMainHost(host);
    LString address;
    address.SetFormatted(L"https://%s/software/rateit.html?software=Quorvel&appname=%s&version=12.00&rating=%d"
                         L"&buyoffer=quorvel&os=Win%s%s&lang=en&appbits=32&base=quorvel&domain=qibsoftware",
                         host, L"Quorvel%20Graphic%20Design%20Software", rating, FeedbackWineFlag(),
                         FeedbackMachineFlag());
    AppendSoftwareSettingPair(address, L"&ref=", L"Ref");
    wchar_t server[260] = {};
    wchar_t mail[260] = {};
    if (FindDefaultMailAccount(server, mail) && mail[0])
        address.Format(L"&email=%U", mail);
    wchar_t installedBy[MAX_PATH];
    ReadSettingString(L"Software", L"InstalledBy", L"dl", installedBy);
    wchar_t id[260];
    GetFeedbackInstallationId(id);
    address.Format(L"&instby=%U&iid=%U", installedBy, id);
    AppendSoftwareSettingPair(address, L"&svar=", L"SVar");
    AppendFeedbackUsageParameters(address);
    OpenFeedbackPage(address.Text());
}
