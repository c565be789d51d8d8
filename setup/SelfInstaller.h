// The self-installer: the program's executable copies itself into the install folder, unpacks the
// install-data file named after "-instdata" (setup/InstallData.h), records the installation through the
// shell's steps (setup/InstallShellSteps.h) and starts the installed program. Quietly (environment
// variable LQUIET) or in bootstrap mode it runs the "Install" thread and waits; otherwise it shows the
// setup wizard (setup/SetupWizardPages.h), whose agreement page starts the thread.
#pragma once

#include "foundation/threads/LThread.h"
#include "setup/InstallData.h"

#include <windows.h>

#include <atomic>

constexpr wchar_t kInstallerInstanceClass[] = L"QibSoftware_InstanceInst";
constexpr wchar_t kBootstrapInstanceClass[] = L"QibSoftware_InstanceBoot";
constexpr wchar_t kSetupInstanceTitle[] = L"Quorvel";

// The "Install" thread. Its status starts at 1 (not finished) and is the install status once the body
// has returned; a stop request ends it with 1.
class InstallThread : public LThread {
public:
    // digests: what the unpacking compares each row with (null: the executable's own resource).
    explicit InstallThread(const InstallFileDigest* digests = nullptr);
    ~InstallThread() override;

    void Run() override;
    int Status() const { return m_status.load(); }
    // StartInstallThread started the body (the wizard's agreement page records it).
    bool WasStarted() const { return m_started; }
    // Waits until the body has returned (at once when it never started).
    void WaitForEnd();

private:
    friend bool StartInstallThread(InstallThread& thread);

    const InstallFileDigest* m_digests;
    std::atomic<int> m_status{kInstallNotFinished};
    bool m_started = false;
};

// Determines the install folder; when it does not exist shows the administrator message and returns
// false; runs the shell's pre-install step and, when that agrees, starts the thread at the lowest
// priority. False means nothing was started and nothing installed.
bool StartInstallThread(InstallThread& thread);

// The install folder, kept for the process once determined: "Qib Software\Quorvel" below Program Files
// when a folder can be made in it ("InstalledByAdmin" "1"), else "Qib Software\Program Files\Quorvel"
// below the user's application data (a per-user installation, no "InstalledByAdmin"). Always true.
bool DetermineInstallFolder(wchar_t* out);
// The folder known to this process, else "InstallerPath" of the user, else of the machine; true when
// one was found.
// (IsInstalledByAdmin, the setting "InstalledByAdmin", is setup/FileTypes.h's.)
bool GetInstalledProgramPath(wchar_t* out);
// The install folder this process determined (it runs as the installer); false (out empty) otherwise.
// Nothing is read from the settings, whose machine-wide key every user may write.
bool GetThisProcessInstallFolder(wchar_t* out);
// True once this process installs, or found an installation, for the current user only.
bool IsPerUserInstallation();

// The message of a status (null for 0, 2 and 4), and the box "Install Error" that shows it.
const wchar_t* InstallErrorText(int status);
void ShowInstallError(int status, HWND owner);

// HKEY_CURRENT_USER RunOnce "QuorvelInstall": the installer's arguments, while an interactive
// installation runs.
void WriteInstallResumeEntry();
void RemoveInstallResumeEntry();
// "-instsvar" into "Software" "InstallerSVar", "-instrefdata" into "Software" "RefData".
void SaveInstallerSVarArgument();
void SaveInstallerRefDataArgument();

// The "-installer" (bootstrap false) and "-bootstrap" modes; the process exit code: 0 installed, 2 not
// installed (another installer runs, the user left the wizard), 9 the installation was refused before
// it started, or the failed install status.
constexpr int kInstallRefused = 9;
int RunSelfInstaller(bool bootstrap);

// Tests move the roots the install folders are made under (null members: the system's folders; null
// restores all) and forget the folder this process determined.
struct InstallFolderRoots {
    const wchar_t* programFiles;
    const wchar_t* appData;
    const wchar_t* commonData;
};
void SetInstallFolderRootsForTesting(const InstallFolderRoots* roots);
void ForgetInstallFolderForTesting();
// Tests replace the test whether a folder can be made in the machine-wide folder: the answer is the
// Windows error of the attempt (0: it could). Null restores the real attempt.
using InstallFolderProbe = DWORD (*)(const wchar_t* machineFolder);
void SetInstallFolderProbeForTesting(InstallFolderProbe probe);

// The roots as the installer and uninstaller use them (the tests' when set), into 260 characters.
void GetProgramFilesRoot(wchar_t* out);
void GetUserAppDataRoot(wchar_t* out);
void GetInstallCommonDataFolder(wchar_t* out);
