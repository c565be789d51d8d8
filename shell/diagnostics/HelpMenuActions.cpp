#include "shell/diagnostics/HelpMenuActions.h"

#include "foundation/files/FileQueries.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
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

void OpenSuggestionsPage()
{
    LString address;
    address.SetFormatted(L"%s?software=Quorvel&version=12.00", MakerSuggestionsPage());
    OpenWebAddress(address.Text());
}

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

bool HandleHelpMenuCommand(int id, HWND owner)
{
    switch (id) {
    case kCmdOptionalPrograms:
        ShowOptionalProgramsDialog(owner);
        return true;
    case kCmdCheckForUpdatedVersion:
        CheckForUpdatesInteractive(owner);
        return true;
    case kCmdSupportPage:
        OpenWebAddress(ProductSupportPage());
        return true;
    case kCmdSendImprovementSuggestion:
        OpenSuggestionsPage();
        return true;
    case kCmdSendBugReport:
        OpenProblemReportPage();
        return true;
    case kCmdMakerHomePage:
        OpenMakerPage(L"+index");
        return true;
    case kCmdSignUpToNewsletter:
        OpenNewsletterPage();
        return true;
    case kCmdBetaNotice:
        ShowReleaseNotice(owner);
        return true;
    case kCmdGraphicsSoftwareCatalog:
        OpenWebAddress(MakerGraphicsCatalogPage());
        return true;
    case kCmdCommunityForum:
        OpenWebAddress(ProductForumPage());
        return true;
    case kCmdLikeOnFacebook:
        OpenWebAddress(MakerFacebookPage());
        return true;
    case kCmdFollowOnTwitter:
        OpenWebAddress(MakerTwitterPage());
        return true;
    case kCmdAbout:
        ShowAboutWindow(owner);
        return true;
    default:
        return false;
    }
}

bool HandleMainFrameCommand(int id, HWND frame)
{
    switch (id) {
    case 98:
        OpenSuiteLauncher(frame, L"Graphics");
        return true;
    case 801:
        if (frame)
            PostMessageW(frame, WM_CLOSE, 0, 0);
        return true;
    case kCmdOptionalPrograms:
        ShowOptionalProgramsDialog(frame);
        return true;
    case kCmdHomePage:
        OpenWebAddress(ProductHomePage());
        return true;
    case kCmdSupportPage:
        OpenWebAddress(ProductSupportPage());
        return true;
    case kCmdSendImprovementSuggestion:
        OpenSuggestionsPage();
        return true;
    case kCmdSendBugReport:
        OpenProblemReportPageAsStored();
        return true;
    case kCmdMakerHomePage:
        OpenMakerPage(L"+index");
        return true;
    case kCmdBetaNotice:
        ShowReleaseNotice(frame);
        return true;
    case kCmdCommunityForum:
        OpenWebAddress(ProductForumPage());
        return true;
    case kCmdAbout:
        ShowAboutWindow(frame);
        return true;
    default:
        return false;
    }
}
