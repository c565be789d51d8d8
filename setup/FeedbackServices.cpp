#include "setup/FeedbackServices.h"

#include "foundation/system/DesktopActions.h"
#include "foundation/text/LString.h"
#include "foundation/threads/LRandom.h"
#include "setup/LikeSurvey.h"
#include "setup/OptionalProgramsWizard.h"
#include "setup/RatingPrompt.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<const FeedbackShellServices*> g_services{nullptr};

int64_t FeedbackSystemNow()
{
    return static_cast<int64_t>(time(nullptr));
}

void OpenFeedbackPageInBrowser(const wchar_t* address)
{
    // A browser that cannot be started leaves the page unopened without a word.
    ShellOpen(address);
}

const UsageFeedbackSeams kRealSeams = {FeedbackSystemNow,    RandomInt,       OpenFeedbackPageInBrowser,
                                       ChooseRatingInDialog, RunSurveyWizard, OfferOptionalExtrasDialog};
std::atomic<const UsageFeedbackSeams*> g_seams{&kRealSeams};

} // namespace

const FeedbackShellServices* InstallFeedbackShellServices(const FeedbackShellServices* services)
{
    return g_services.exchange(services);
}

void AppendFeedbackProductQuery(LString& text)
{
    const FeedbackShellServices* services = g_services.load();
    if (services && services->appendProductQuery)
        services->appendProductQuery(text);
    else
        text.Append(L"?software=Quorvel&appname=Quorvel&version=12.00");
}

void AppendFeedbackUsageParameters(LString& text)
{
    const FeedbackShellServices* services = g_services.load();
    if (services && services->appendUsageParameters)
        services->appendUsageParameters(text);
}

void AppendFeedbackReferralData(LString& text)
{
    const FeedbackShellServices* services = g_services.load();
    if (services && services->appendReferralData)
        services->appendReferralData(text);
}

void GetFeedbackInstallationId(wchar_t* out)
{
    out[0] = 0;
    const FeedbackShellServices* services = g_services.load();
    if (services && services->installationId)
        services->installationId(out);
}

bool WasStartedByTaskOrNotification()
{
    const FeedbackShellServices* services = g_services.load();
    return services && services->startedByTaskOrNotification && services->startedByTaskOrNotification();
}

const UsageFeedbackSeams* SetUsageFeedbackSeamsForTesting(const UsageFeedbackSeams* seams)
{
    return g_seams.exchange(seams ? seams : &kRealSeams);
}

const UsageFeedbackSeams& RealUsageFeedbackSeams()
{
    return kRealSeams;
}

const UsageFeedbackSeams& CurrentUsageFeedbackSeams()
{
    return *g_seams.load();
}

int64_t FeedbackNow()
{
    return g_seams.load()->now();
}

int FeedbackRandomInt()
{
    return g_seams.load()->randomInt();
}

void OpenFeedbackPage(const wchar_t* address)
{
    if (address && address[0])
        g_seams.load()->openPage(address);
}
