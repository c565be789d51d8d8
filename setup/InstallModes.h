// The installation subsystem's entry modes and the bookkeeping the program entry hands over to.
// The self-installer is setup/SelfInstaller.h, the uninstaller setup/Uninstaller.h. The rating prompt,
// the suite hand-over and the usage records are not built yet: each of these returns at once without
// changing anything. File types (setup/FileTypes.h), scheduled tasks (setup/ScheduledTasks.h) and
// notifications (setup/ToastNotifications.h) have their own headers.
#pragma once

#include <cstdint>

// The related-program installer for a selection mask of the maker's programs: the background
// process with its notification-area icon (setup/RelatedInstallTray.h); nothing for 0.
void RunRelatedProgramInstaller(uint32_t mask);
// The rating prompt run by a scheduled reminder; true when the editor should start afterwards.
bool RunRatingPromptDialog();
// The rating prompt after the run, when the editor asked for it.
void ShowRatingPrompt();
// The thank-you page, and the weekly check that may offer it.
void ShowThanksPage();
void WeeklyThanksCheck();
// Usage feedback and first-run activity of a command.
void RecordCommandUsage(int id);
// The end-of-run records, with the frame's closing flags.
void EndOfRunBookkeeping(bool closing, bool forced);
// The wizard "Optional Programs and Extras" of the Help menu (setup/OptionalProgramsWizard.h).
struct HWND__;
void ShowOptionalProgramsDialog(HWND__* owner);
// How many of the related programs are missing and may be offered, counting up to 4.
int CountOptionalProgramOffers();
