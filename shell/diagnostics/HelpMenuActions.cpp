#include "shell/diagnostics/HelpMenuActions.h"

#include "foundation/files/FileQueries.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "setup/FeedbackPages.h"
#include "setup/InstallModes.h"
#include "shell/ShellStubs.h"
#include "shell/commands/CommandIds.h"
#include "shell/diagnostics/AboutWindow.h"
#include "shell/diagnostics/CrashRecord.h"
#include "shell/diagnostics/DiagnosticRecord.h"
#include "shell/diagnostics/InstallationIdentity.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/diagnostics/VersionCheck.h"
#include "shell/diagnostics/WebLinks.h"
#include "shell/diagnostics/WebPages.h"
#include "shell/launcher/SuiteLauncher.h"
#include "ui/dialogs/LTaskDialog.h"

#include <shellapi.h>

namespace {

void RunPreviousInstaller(const wchar_t* path)
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = path;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

} // namespace

void OpenProblemReportPage()
{
    wchar_t id[MAX_PATH];
    GetInstallationId(id);
    LString record;
    BuildDiagnosticRecord(record, nullptr, false, 0, 0);
    wchar_t fault[MAX_PATH];
    FormatFaultRecord(fault);
    LString address;
    address.SetFormatted(L"%s?software=Quorvel&version=12.00&iid=%s&data=%U&rdf=%s&appbits=32", ProblemReportPage(), id,
                         record.Text(), fault);
    OpenWebAddress(address.Text());
}

void OpenProblemReportPageAsStored()
{
    wchar_t id[MAX_PATH];
    ReadSettingString(L"Software", L"IID", L"", id);
    LString record;
    BuildDiagnosticRecord(record, nullptr, false, 0, 0);
    wchar_t fault[MAX_PATH];
    FormatFaultRecord(fault);
    LString address;
    address.SetFormatted(L"%s?software=Quorvel&version=12.00&iid=%s&data=%U&rdf=%s", ProblemReportPage(), id,
                         record.Text(), fault);
    OpenWebAddress(address.Text());
}

void ShowReleaseNotice(HWND parent)
{
    wchar_t previous[MAX_PATH];
    ReadMachineSettingString(L"Software", L"PreviousInstaller", L"", previous);
    if (!previous[0])
        ReadSettingString(L"Software", L"PreviousInstaller", L"", previous);
    if (previous[0] && !PathExists(previous))
        previous[0] = 0;
    LTaskDialogButton buttons[] = {
            {5000, L"Report a Problem", L"Click here if you would like to report a problem with Quorvel."},
            {5001, L"Check for Updated Version", L"Click here to check for a more recent version of Quorvel."},
            {5002, L"Revert to Previous Version",
             L"Click here if you would like to restore the previous installation of Quorvel."},
            {0, nullptr, nullptr},
    };
    if (!previous[0])
        buttons[2] = {0, nullptr, nullptr};
    const int choice = ChooseShellCommandLink(parent, L"Quorvel - v 12.00 Beta",
                                              L"This is a recent release of Quorvel.\r\nIf you find any problems "
                                              L"with this release please let us know by reporting them.",
                                              buttons, 5000);
    if (choice == 5000)
        OpenProblemReportPage();
    else if (choice == 5001)
        CheckForUpdatesInteractive(parent);
    else if (choice == 5002 && previous[0])
        RunPreviousInstaller(previous);
}

void CountSuiteUsageInside()
{
    WriteSettingInt(L"SuiteUsage", L"oi", ReadSettingInt(L"SuiteUsage", L"oi", 0) + 1);
}

void CountSuiteUsageOutside()
{
    WriteSettingInt(L"SuiteUsage", L"oe", ReadSettingInt(L"SuiteUsage", L"oe", 0) + 1);
}

void OpenSuiteLauncher(HWND parent, const wchar_t* category)
{
    if (parent)
        CountSuiteUsageInside();
    else
        CountSuiteUsageOutside();
    ShowLauncher(parent, category ? category : L"");
}

namespace {

// Who asks: the frame's Help menu, or the editor's second frame window, which takes a few commands of
// its own (the launcher, close, the home page) and not the menu's others.
enum class HelpCaller { HelpMenu, MainFrame };

// The help commands of both callers in one place; true when the command is one of the caller's.
bool RunHelpCommand(int id, HWND owner, HelpCaller caller)
{
    const bool menu = caller == HelpCaller::HelpMenu;
    switch (id) {
    case kCmdLauncher:
        if (menu)
            return false;
        OpenSuiteLauncher(owner, L"Graphics");
        return true;
    case kCmdExit:
        if (menu)
            return false;
        if (owner)
            PostMessageW(owner, WM_CLOSE, 0, 0);
        return true;
    case kCmdOptionalPrograms:
        ShowOptionalProgramsDialog(owner);
        return true;
    case kCmdCheckForUpdatedVersion:
        if (!menu)
            return false;
        CheckForUpdatesInteractive(owner);
        return true;
    case kCmdHomePage:
        if (menu)
            return false;
        OpenWebAddress(ProductHomePage());
        return true;
    case kCmdSupportPage:
        OpenWebAddress(ProductSupportPage());
        return true;
    case kCmdSendImprovementSuggestion:
        OpenSuggestionPage();
        return true;
    case kCmdSendBugReport:
        // The second frame window sends the installation id as stored.
        if (menu)
            OpenProblemReportPage();
        else
            OpenProblemReportPageAsStored();
        return true;
    case kCmdMakerHomePage:
        OpenMakerPage(L"+index");
        return true;
    case kCmdSignUpToNewsletter:
        if (!menu)
            return false;
        OpenNewsletterPage();
        return true;
    case kCmdBetaNotice:
        ShowReleaseNotice(owner);
        return true;
    case kCmdGraphicsSoftwareCatalog:
        if (!menu)
            return false;
        OpenWebAddress(MakerGraphicsCatalogPage());
        return true;
    case kCmdCommunityForum:
        OpenWebAddress(ProductForumPage());
        return true;
    case kCmdLikeOnFacebook:
        if (!menu)
            return false;
        OpenWebAddress(MakerFacebookPage());
        return true;
    case kCmdFollowOnTwitter:
        if (!menu)
            return false;
        OpenWebAddress(MakerTwitterPage());
        return true;
    case kCmdAbout:
        ShowAboutWindow(owner);
        return true;
    default:
        return false;
    }
}

} // namespace

bool HandleHelpMenuCommand(int id, HWND owner)
{
    return RunHelpCommand(id, owner, HelpCaller::HelpMenu);
}

bool HandleMainFrameCommand(int id, HWND frame)
{
    return RunHelpCommand(id, frame, HelpCaller::MainFrame);
}
