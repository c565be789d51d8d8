#include "setup/HandOverMode.h"

#include "foundation/files/Paths.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/text/LFormat.h"
#include "setup/CompanionPrograms.h"
#include "setup/ComponentHosts.h"
#include "setup/ComponentInstallDialog.h"
#include "setup/InstallerRun.h"
#include "setup/SuiteExtensions.h"
#include "setup/SuiteHandOverTables.h"
#include "ui/dialogs/ProgressTaskDialog.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

constexpr DWORD kLockWaitMs = 600000;
constexpr int kInstalledChecks = 962;
constexpr DWORD kInstalledCheckSleepMs = 125;
// Longest command line the start takes, terminator included.
constexpr size_t kStartCommandChars = 520;

bool AskInstallInDialog(const wchar_t* displayName, const wchar_t* aboutAddress)
{
    return ComponentInstallDialog(nullptr, displayName, aboutAddress);
}

const HandOverHooks kShellHandOverHooks = {AskInstallInDialog, DownloadAndRunComponentInstaller};
HandOverHooks g_handOverHooks = kShellHandOverHooks;

// The installer's download and run in the download form of the progress window.
class HandOverDownloadDialog : public ProgressTaskDialog {
public:
    explicit HandOverDownloadDialog(const HandOverProgram& program)
            : ProgressTaskDialog(L"Download install-on-demand"), m_program(program)
    {}
    bool RunTask() override
    {
        m_result = g_handOverHooks.download(*this, m_program.displayName, m_program.installerName, L"ie", true);
        return m_result == 0;
    }
    int Result() const { return m_result; }

private:
    const HandOverProgram& m_program;
    int m_result = 2;
};

int DownloadInProgressWindow(const HandOverProgram& program)
{
    HandOverDownloadDialog dialog(program);
    HICON icon = nullptr;
    ExtractIconExW(L"shell32.dll", 20, &icon, nullptr, 1);
    if (icon)
        dialog.InitForDownload(icon);
    if (icon)
        DestroyIcon(icon);
    dialog.Run(nullptr);
    return dialog.Result();
}

void ReleaseHandOverLock(HANDLE lock)
{
    if (!lock)
        return;
    ReleaseMutex(lock);
    CloseHandle(lock);
}

// Installs the program on demand; true when the hand-over may go on to start it.
bool InstallOnDemand(const HandOverProgram& program)
{
    wchar_t lockName[kPathChars];
    FormatToSizedBuffer(lockName, kPathChars, L"ExtSysRun-%s", program.key);
    HANDLE lock = CreateMutexW(nullptr, TRUE, lockName);
    if (lock && GetLastError() == ERROR_ALREADY_EXISTS) {
        // Another hand-over installs the program: wait for it, then start what it installed.
        const DWORD waited = WaitForSingleObject(lock, kLockWaitMs);
        if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
            ReleaseMutex(lock);
        CloseHandle(lock);
        return true;
    }
    wchar_t about[kPathChars];
    FormatHandOverAboutAddress(about, program.webPath);
    if (!g_handOverHooks.askInstall(program.displayName, about)) {
        ReleaseHandOverLock(lock);
        return false;
    }
    if (DownloadInProgressWindow(program) != 0) {
        ReleaseHandOverLock(lock);
        return false;
    }
    RemoveHandOverVerbsOfInstalledPrograms();
    for (int check = 0; check < kInstalledChecks && !IsMakerProgramInstalled(program.key); ++check)
        Sleep(kInstalledCheckSleepMs);
    ReleaseHandOverLock(lock);
    return true;
}

// Starts the program with the file in quotes; a file that would not fit or carries a quote (which
// would end the argument early) starts nothing.
void StartWithFile(const wchar_t* key, const wchar_t* file)
{
    wchar_t executable[kPathChars];
    if (!FindProgramExecutable(false, key, executable))
        return;
    wchar_t command[kStartCommandChars];
    int written;
    if (file && file[0])
        written = _snwprintf(command, kStartCommandChars, L"\"%ls\" \"%ls\"", executable, file);
    else
        written = _snwprintf(command, kStartCommandChars, L"\"%ls\"", executable);
    if (written < 0 || static_cast<size_t>(written) >= kStartCommandChars)
        return;
    RunProcessAndWaitIdle(command, SW_SHOWNORMAL);
}

} // namespace

void FormatHandOverAboutAddress(wchar_t* out, const wchar_t* webPath)
{
    char host[kPathChars];
    ReadComponentHost(ComponentHost::Web, host);
    FormatToBuffer(out, L"https://%S/%sindex.html?ref=qibiodabout", host, webPath ? webPath : L"");
}

void RunHandOver(const wchar_t* const* arguments, int count)
{
    if (!arguments || count < 3)
        return;
    const HandOverProgram* program = FindHandOverProgram(arguments[2]);
    if (!program)
        return;
    const wchar_t* file = count > 3 ? arguments[3] : nullptr;
    if (file && wcschr(file, L'"'))
        return;
    if (!IsMakerProgramInstalled(program->key) && !InstallOnDemand(*program))
        return;
    StartWithFile(program->key, file);
}

HandOverHooks SetHandOverHooksForTesting(const HandOverHooks* hooks)
{
    const HandOverHooks previous = g_handOverHooks;
    g_handOverHooks.askInstall = hooks && hooks->askInstall ? hooks->askInstall : kShellHandOverHooks.askInstall;
    g_handOverHooks.download = hooks && hooks->download ? hooks->download : kShellHandOverHooks.download;
    return previous;
}
