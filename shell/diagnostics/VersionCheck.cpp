#include "shell/diagnostics/VersionCheck.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/LocalTime.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "net/WebTransfers.h"
#include "setup/InstallerDownload.h"
#include "setup/UpdateCheck.h"
#include "shell/diagnostics/ShellPrompts.h"
#include "shell/diagnostics/WebLinks.h"
#include "shell/diagnostics/WebPages.h"
#include "ui/dialogs/LTaskDialog.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr uint32_t kMaxReply = 2048;
constexpr uint32_t kMaxValue = 259;
constexpr DWORD kConnectWait = 17048;

// The value of key in text: from after the key to the next "&" or the end, at most 259 bytes; null
// when the key is missing. search is where the key may start (keys come in order).
const char* FindValue(const char* text, const char* key, char* value, const char*& search)
{
    const char* at = strstr(search, key);
    if (!at)
        return nullptr;
    at += strlen(key);
    const char* end = strchr(at, '&');
    size_t length = end ? static_cast<size_t>(end - at) : strlen(at);
    search = at + length;
    if (length > kMaxValue)
        length = kMaxValue;
    memcpy(value, at, length);
    value[length] = 0;
    (void)text;
    return value;
}

class DownloadWindow : public ProgressTaskDialog {
public:
    DownloadWindow() : ProgressTaskDialog(L"Downloading Update") {}
    bool RunTask() override
    {
        m_result = DownloadAndRunInstaller(*this, m_baseName, L"Quorvel", L"vc", false);
        if (m_result == 2)
            ReportError(L"The installer could not be downloaded. Please check your internet connection and "
                        L"firewall settings and try again later.");
        return true;
    }
    void SetBaseName(const wchar_t* name) { CopyToBufferW(m_baseName, name, MAX_PATH); }
    int Result() const { return m_result; }

private:
    wchar_t m_baseName[MAX_PATH] = {};
    int m_result = 2;
};

void OpenInformationAddress(const wchar_t* info)
{
    // The reply is outside data: only an HTTPS page of the maker's own hosts is opened.
    OpenWebAddress(IsMakerHttpsAddress(info) ? info : ProductHomePage());
}

int RunVersionRequest(HWND owner, VersionCheckRequest& request)
{
    UpdateCheckDialog window(&request, 0);
    window.Run(owner);
    return window.Result();
}

void WriteOsCheck(const StartupCheckFacts& facts)
{
    WriteSettingInt(L"Settings", L"OSCheck", facts.windowsVersion);
    WriteSettingInt(L"Settings", L"OSCheckWinRelease", facts.windowsRelease);
}

} // namespace

double BuiltInVersion()
{
    return atof("12.00");
}

int ParseVersionReply(const char* reply, uint32_t length, VersionCheckRequest& out)
{
    char text[kMaxReply + 1];
    if (length > kMaxReply)
        length = kMaxReply;
    memcpy(text, reply, length);
    text[length] = 0;
    char version[kMaxValue + 1];
    char info[kMaxValue + 1];
    char download[kMaxValue + 1];
    const char* search = text;
    if (!FindValue(text, "version=", version, search) || !FindValue(text, "info=", info, search) ||
        !FindValue(text, "download=", download, search) || !download[0])
        return 2;
    out.version = atof(version);
    out.info[0] = 0;
    if (MultiByteToWideChar(CP_UTF8, 0, info, -1, out.info, 260) <= 0)
        out.info[0] = 0;
    out.info[259] = 0;
    return 0;
}

int FetchVersionInfo(LTaskContext& task, VersionCheckRequest* request, uint32_t)
{
    task.SetStatusText(L"Checking for updated version...", 0);
    task.SetStatusText(L"This should be quick. Please wait a moment...", 1);
    if (task.IsStopRequested())
        return 1;
    if (!request)
        return 2;
    wchar_t address[MAX_PATH];
    _snwprintf(address, MAX_PATH, L"https://%ls/versions/quorvel.txt", MakerSiteHost(MakerSite::Versions));
    address[MAX_PATH - 1] = 0;
    LByteString body;
    int status = 0;
    const int result = HttpGetToBuffer(task, address, kMaxReply, kConnectWait, body, status);
    if (result != 0)
        return result;
    if (ParseVersionReply(body.Text(), body.length < kMaxReply ? body.length : kMaxReply, *request) != 0)
        return 2;
    task.SetProgress(1.0);
    return 0;
}

void CheckForUpdatesInteractive(HWND owner)
{
    VersionCheckRequest request;
    if (RunVersionRequest(owner, request) != 0) {
        ShowShellInformation(owner, L"Online version information for Quorvel is not currently available.",
                             L"No Version Information");
        return;
    }
    if (BuiltInVersion() >= request.version) {
        if (AskShellQuestion(owner,
                             L"You are using the current version.\r\n\r\nSign up to the Qib Version Update "
                             L"Newsletter today to be notified of future releases.",
                             L"Version Current", L"Sign Up", L"Maybe Later"))
            OpenNewsletterPage();
        static const LTaskDialogButton kFollow[] = {
                {5001, L"Follow version updates on Facebook", L"Select if you have a Facebook account"},
                {5002, L"Follow version updates on Twitter", L"Select if you have a Twitter account"},
                {0, nullptr, nullptr},
        };
        const int choice = ChooseShellCommandLink(
                owner, L"Follow Qib Software Releases",
                L"Sign up to follow Qib Software for automatic, instant program release notifications of new versions.",
                kFollow, 5001);
        if (choice == 5001)
            OpenWebAddress(MakerFacebookPage());
        else if (choice == 5002)
            OpenWebAddress(MakerTwitterPage());
        return;
    }
    if (ReadSettingBool(L"Settings", L"PromptUpdateDisabled", false))
        return;
    if (AskShellQuestion(owner,
                         L"An updated version of Quorvel is now available for download online. Do you want to see "
                         L"more information about the new version?",
                         L"Updated Version Available", L"View", L"Cancel"))
        OpenInformationAddress(request.info);
}

double GetNewerVersion(int& result)
{
    result = 0;
    const int stored = ReadSettingInt(L"Settings", L"NewerVersion", 0);
    if (stored / 100.0 > BuiltInVersion())
        return stored / 100.0;
    VersionCheckRequest request;
    result = RunVersionRequest(nullptr, request);
    if (result != 0)
        return 0;
    WriteSettingInt(L"Settings", L"NewerVersion", static_cast<int>(request.version * 100));
    return request.version;
}

int DownloadAndRunUpdate()
{
    static const wchar_t kInstallers[] = L"quorvelsetup.exe,quorvelsetup.exe";
    const wchar_t* dot = wcschr(kInstallers, L'.');
    if (!dot || dot == kInstallers)
        return 2;
    wchar_t baseName[MAX_PATH] = {};
    CopyRunToBufferW(baseName, kInstallers, static_cast<size_t>(dot - kInstallers), MAX_PATH);
    DownloadWindow window;
    window.SetBaseName(baseName);
    window.Run(nullptr);
    return window.Result();
}

StartupCheckFacts ReadStartupCheckFacts()
{
    StartupCheckFacts facts = {};
    int major = 0;
    int minor = 0;
    GetOsVersion(major, minor);
    facts.windowsVersion = major * 100 + minor;
    facts.windowsRelease = static_cast<int>(GetWindows10ReleaseId());
    facts.now = static_cast<uint32_t>(time(nullptr));
    GetBuildTime(facts.buildTime);
    facts.releaseTime = GetOsReleaseTime();
    return facts;
}

bool StartupVersionCheck(bool mayUpdateWithoutAsking, const StartupCheckFacts& facts)
{
    const bool afterCrash = ReadSettingBool(L"Settings", L"VersionCheckAfterCrash", false);
    DeleteSettingValue(L"Settings", L"VersionCheckAfterCrash");
    uint32_t sixMonths = 0;
    uint32_t eighteenMonths = 0;
    AddMonths(facts.buildTime, sixMonths, 6);
    AddMonths(facts.buildTime, eighteenMonths, 18);
    bool check = false;
    if (afterCrash) {
        const uint32_t lastCheck = static_cast<uint32_t>(ReadSettingInt(L"Settings", L"LastCrashCheck", 0));
        if (facts.now > sixMonths || facts.now - lastCheck > 2419200u) {
            WriteSettingInt(L"Settings", L"LastCrashCheck", static_cast<int>(facts.now));
            check = true;
        }
    }
    if (!check) {
        if (facts.now < eighteenMonths)
            return true;
        if (ReadSettingInt(L"Settings", L"OSCheck", 0) == facts.windowsVersion &&
            ReadSettingInt(L"Settings", L"OSCheckWinRelease", 0) == facts.windowsRelease)
            return true;
    }
    const bool windows101 = facts.windowsVersion >= 1001;
    const bool automatic =
            mayUpdateWithoutAsking && facts.windowsVersion >= 1000 && (windows101 || facts.windowsRelease > 2307);
    if (!automatic && !windows101 && facts.releaseTime != 0xFFFFFFFFu) {
        uint32_t supportEnd = 0;
        AddMonths(facts.releaseTime, supportEnd, 60);
        if (facts.now >= supportEnd)
            return true;
    }
    int result = 0;
    const double newer = GetNewerVersion(result);
    if (result == 1)
        return false;
    if (result != 0)
        return true;
    if (BuiltInVersion() >= newer) {
        WriteOsCheck(facts);
        return true;
    }
    if (automatic) {
        DownloadAndRunUpdate();
        return false;
    }
    WriteOsCheck(facts);
    if (ReadSettingBool(L"Settings", L"PromptUpdateDisabled", false))
        return true;
    if (!AskShellQuestion(nullptr,
                          L"New features and bug fixes have been added to Quorvel.\r\n\r\nClick Update to download "
                          L"and install the new version.",
                          L"Updated Version Available", L"Update", L"Maybe later"))
        return true;
    return DownloadAndRunUpdate() == 2;
}

bool RunStartupUpdateCheck()
{
    return !StartupVersionCheck(false, ReadStartupCheckFacts());
}

void InstallVersionCheck()
{
    SetVersionCheck(FetchVersionInfo);
}
