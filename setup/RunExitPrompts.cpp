#include "setup/RunExitPrompts.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "setup/FeedbackPages.h"
#include "setup/FeedbackServices.h"
#include "setup/InstallModes.h"
#include "setup/LikeSurvey.h"
#include "setup/ToastNotifications.h"
#include "setup/UsageFeedback.h"

namespace {

constexpr int kRunsBeforeRatingPrompt = 8;
constexpr int kExitsBeforeExtrasOffer = 3;

} // namespace

RunRecord StartRunRecord()
{
    RunRecord run;
    run.startTime = FeedbackNow();
    return run;
}

void RecordRunEnd(RunRecord& run)
{
    if (run.startTime != 0) {
        int64_t seconds = FeedbackNow() - run.startTime;
        if (seconds < 0)
            seconds = 0;
        if (seconds > INT32_MAX - 30)
            seconds = INT32_MAX - 30;
        if (ReadSettingInt(L"Settings", L"FirstRunDurationSeconds", 0) == 0)
            WriteSettingInt(L"Settings", L"FirstRunDurationSeconds", static_cast<int>(seconds));
        const int minutes = static_cast<int>((seconds + 30) / 60);
        WriteSettingInt(L"Settings", L"MinutesRunSinceLastInstall",
                        ReadSettingInt(L"Settings", L"MinutesRunSinceLastInstall", 0) + minutes);
    }
    if (!run.promptsSuppressed)
        RunExitPrompts(run);
    WriteUsageCountFile();
}

void RunExitPrompts(RunRecord& run)
{
    RevokeToastActivator();
    RemoveUserToasts();
    OpenThanksForUsingPage();
    OpenThanksPage();
    CheckThanksForTheWeek();
    if (ReadSettingBool(L"Software", L"ShowSurvey", false)) {
        DeleteSettingValue(L"Software", L"ShowSurvey");
        WriteSettingBool(L"Software", L"ShowSurveyNow", true);
        RunLikeSurvey();
    } else if (!run.unfinishedClose) {
        CountNormalRun(run);
    }
    OfferOptionalExtras();
}

void CountNormalRun(RunRecord& run)
{
    const int runs = ReadSettingInt(L"Settings", L"Runs", 0);
    WriteSettingInt(L"Settings", L"Runs", runs + 1);
    WriteSettingInt(L"Settings", L"RunsSinceLastInstall", ReadSettingInt(L"Settings", L"RunsSinceLastInstall", 0) + 1);
    if (runs == kRunsBeforeRatingPrompt)
        run.ratingRequested = true;
}

void OfferOptionalExtras(HWND owner)
{
    // A negative count is an offer the user ended (accepted or declined): it is not made again.
    const int counted = ReadRelatedRuns();
    if (counted < 0 || counted > kExitsBeforeExtrasOffer)
        return;
    WriteRelatedRuns(counted + 1);
    if (counted < kExitsBeforeExtrasOffer)
        return;
    if (CountOptionalProgramOffers() == 0)
        return;
    if (GetFeatureFlag(L"CFRc"))
        CurrentUsageFeedbackSeams().offerExtras(owner);
}
