// The program entry: one executable is the editor, its own installer and uninstaller, the host of
// child commands and the target of scheduled reminders. The entry runs the mode a leading switch
// names and ends, or makes sure one editor runs per logon: a second start hands its arguments to the
// running instance and ends, the first goes on to run the application.
#pragma once

#include <windows.h>

#include <cstdint>

// The whole start: returns the process exit code.
int RunProgramEntry(HINSTANCE instance);

// The instance handle the entry was given (the program module before that).
HINSTANCE GetProgramInstance();

// What a mode switch leaves to do.
enum class EntryOutcome {
    Continue, // go on with the next step of the start
    End,      // the process ends with the exit code
};

// The mode that argument 1 names, when there are at least two arguments and argument 1 begins with
// "-": compared exactly (case-sensitive; "-installrelated" by its first 15 characters) in a fixed
// order, a switch whose argument count is not met treated as not matching.
EntryOutcome RunModeSwitch(int& exitCode);
// After the mode switches: the uninstall stages (wherever "-uninstall" or "-uninstall2" stands) and
// the installer ("-bootstrap", "-installer" as argument 1) close running instances and run.
EntryOutcome RunInstallSwitches(int& exitCode);
// What the install switches run: the uninstaller's two stages and the self-installer, each with the
// "-quiet" flag or bootstrap mode. Tests replace them to check the dispatch alone (null restores the
// real ones), and then nothing else of the installer runs either: no running instance is closed.
struct InstallModeRunners {
    void (*startUninstaller)(bool quiet);
    void (*runUninstaller)(bool quiet);
    int (*runSelfInstaller)(bool bootstrap);
};
void SetInstallModeRunnersForTesting(const InstallModeRunners* runners);
// What the application run takes from the entry: the frame's command window, the command dispatcher
// for command lines, the sign-in callbacks and the release of the start-up lock.
struct ApplicationRunHooks;
const ApplicationRunHooks& EntryRunHooks();
// The single-instance step: waits up to 20 s for the start-up lock, then hands the arguments to a
// running instance (exit code 0) or runs the application.
int HandOffOrRunApplication();

// The folder of the program path: the text up to its last "/" or "\\", or "/" alone when that is the
// only separator and comes first; false (out empty) when there is none. Under Wine the entry makes it
// the current folder.
bool GetProgramFolderOf(const wchar_t* programPath, wchar_t* out);
// With "-installer" among the arguments: reads "Settings" "CurrentVersion" and deletes the version and
// crash checks' values of "Settings", so that the new version checks afresh.
void ForgetVersionChecks();

// Set by the switches "-surveysched" and "-systemnotifyeventopenapp": the editor was started by a
// reminder.
bool WasStartedByReminder();
// The related-program selection mask read by "-installrelated".
uint32_t GetRelatedProgramMask();
// Reads hexadecimal digits (either case) up to the first other character; 0 when there are none.
uint32_t ParseHexMask(const wchar_t* text);

// True while this build counts as a recent release (the Help menu then carries "Beta").
bool IsRecentRelease();
// Test seam: replaces the answer of IsRecentRelease, which otherwise depends on the build day (null
// restores it).
void SetRecentReleaseForTesting(bool (*answer)());
// The same for a version number, the build time and the current time (seconds since 1970).
bool IsRecentReleaseAt(double version, int64_t buildTime, int64_t now);
