// The installation subsystem's entry modes and the bookkeeping the program entry hands over to.
// The self-installer is setup/SelfInstaller.h, the uninstaller setup/Uninstaller.h, the suite hand-over
// setup/SuiteExtensions.h. The run counters and prompts are setup/RunExitPrompts.h, setup/RatingPrompt.h and setup/LikeSurvey.h. File types (setup/FileTypes.h),
// scheduled tasks (setup/ScheduledTasks.h) and notifications (setup/ToastNotifications.h) have their
// own headers.
#pragma once

#include <cstdint>

// The related-program installer for a selection mask of the maker's programs: the background
// process with its notification-area icon (setup/RelatedInstallTray.h); nothing for 0.
void RunRelatedProgramInstaller(uint32_t mask);
// The wizard "Optional Programs and Extras" of the Help menu (setup/OptionalProgramsWizard.h).
struct HWND__;
void ShowOptionalProgramsDialog(HWND__* owner);
// How many of the related programs are missing and may be offered, counting up to 4.
int CountOptionalProgramOffers();
