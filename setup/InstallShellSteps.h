// The application shell's steps around an installation, which the installer and uninstaller call up to:
// the shell sits above this library, so it installs its table at start-up (shell/main.cpp). Until then
// the steps do nothing: the preparation and the uninstall step answer true, nothing is recorded.
#pragma once

class LString;

struct InstallShellSteps {
    // Before the files are unpacked: the program's folders, old shortcuts and hand-over registrations;
    // false when the installation must not start.
    bool (*preInstall)();
    // After the files are in place in installFolder: settings of the new installation, shortcuts, file
    // types, the uninstall entry (with "-usermode" for a per-user installation).
    void (*postInstall)(const wchar_t* installFolder, bool perUser);
    // Removes the installation of installFolder: shortcuts, file types, tasks, settings, the uninstall
    // entry and the program folders; false when it refused (the program is in use by another user).
    bool (*uninstall)(const wchar_t* installFolder);
    // Appends the usage parameters of report forms ("&usage=...", "&usagestats=..."; nothing without the
    // user's consent).
    void (*appendUsageParameters)(LString& text);
};

// Installs the shell's table (kept, not copied; null restores the do-nothing steps); returns the table
// installed before, so that tests can put it back.
const InstallShellSteps* InstallInstallShellSteps(const InstallShellSteps* steps);

bool RunPreInstallStep();
void RunPostInstallStep(const wchar_t* installFolder, bool perUser);
bool RunUninstallStep(const wchar_t* installFolder);
void AppendReportUsageParameters(LString& text);
