// What the usage feedback takes from outside this library. The shell above installs its report
// parameters at start-up (shell/main.cpp); until then the product query is the bare one and the other
// parameters are empty. The clock, the random draw, the browser and the modal prompts go through seams
// that tests replace, so no test waits on a window it does not drive and no browser starts.
#pragma once

#include <windows.h>

#include <cstdint>

class LString;

struct FeedbackShellServices {
    // "?software=Quorvel&appname=Quorvel&version=12.00" and the product keys (installer, installation id,
    // help count, operating system), appended.
    void (*appendProductQuery)(LString& text);
    // The usage parameters ("&usagestats=", "&usechoice=", ..., the command sample); nothing without the
    // user's consent.
    void (*appendUsageParameters)(LString& text);
    // "&refdata=" with the stored referral data.
    void (*appendReferralData)(LString& text);
    // The installation id into 260 characters.
    void (*installationId)(wchar_t* out);
    // True when the process was started by the survey task or by a notification.
    bool (*startedByTaskOrNotification)();
};
// Installs the shell's table (kept, not copied; null restores the bare one); returns the one before.
const FeedbackShellServices* InstallFeedbackShellServices(const FeedbackShellServices* services);

void AppendFeedbackProductQuery(LString& text);
void AppendFeedbackUsageParameters(LString& text);
void AppendFeedbackReferralData(LString& text);
void GetFeedbackInstallationId(wchar_t* out);
bool WasStartedByTaskOrNotification();

// The answer of the survey wizard: the page-1 choice and, after 113, the comment of page 2.
constexpr int kSurveyLiked = 112;
constexpr int kSurveyDisliked = 113;
constexpr int kSurveyRunAgain = 114;
constexpr int kSurveyAskNextTime = 115;

struct UsageFeedbackSeams {
    int64_t (*now)();                         // seconds since 1970
    int (*randomInt)();                       // 0 to 32767
    void (*openPage)(const wchar_t* address); // the default browser
    // The rating prompt: the button chosen (5000 to 5004), -1 when it was closed.
    int (*chooseRating)();
    // The survey wizard (askNextTime: the third choice is "Ask me next time."): the page-1 choice, 0 when
    // it was left without one; comment gets the text submitted on page 2, empty when none was.
    int (*runSurveyWizard)(bool askNextTime, LString& comment);
    // The optional extras' offer after the run (setup/OptionalProgramsWizard.h's result).
    int (*offerExtras)(HWND owner);
};
// Replaces the seams (null restores the real ones); returns the ones before.
const UsageFeedbackSeams* SetUsageFeedbackSeamsForTesting(const UsageFeedbackSeams* seams);
// The real rating prompt and survey wizard, for tests that drive them and seams that pass through.
const UsageFeedbackSeams& RealUsageFeedbackSeams();

// The seams in force (the real ones unless a test replaced them).
const UsageFeedbackSeams& CurrentUsageFeedbackSeams();

int64_t FeedbackNow();
int FeedbackRandomInt();
void OpenFeedbackPage(const wchar_t* address);
