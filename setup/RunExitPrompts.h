// The run counters and what the program does when its main window goes: the first run's length and the
// minutes of use, the normal closes (the ninth asks for a rating once the editor is gone), the thanks
// pages, the survey brought back, the optional extras offered on the fourth counted exit, and the usage
// counts written for the next run.
#pragma once

#include <windows.h>

#include <cstdint>

// What the main window keeps of its run.
struct RunRecord {
    int64_t startTime = 0;       // seconds since 1970 when the main window object was built
    bool unfinishedClose = true; // cleared when the user's close of the main window is accepted
    bool promptsSuppressed = false;
    bool ratingRequested = false; // the rating prompt is due after the editor is torn down
};

// A run record starting now (the feedback seams' clock).
RunRecord StartRunRecord();
// When the main window is destroyed (after its placement is saved): adds the run's length to the
// counters, runs the exit prompts unless suppressed and writes the usage-count file.
void RecordRunEnd(RunRecord& run);
// The toast activator and the "User" notifications go, the long-term, thanks and second-week pages
// come when due, the survey comes back when left unanswered, else a normal close is counted, then the
// optional extras may be offered.
void RunExitPrompts(RunRecord& run);
// "Runs" and "RunsSinceLastInstall" grow by one; the ninth normal close requests the rating prompt.
void CountNormalRun(RunRecord& run);
// Counts the exit in "RelatedRuns" up to the fourth, which offers the missing related programs while
// the feature "CFRc" is on.
void OfferOptionalExtras(HWND owner = nullptr);
