#include "setup/Uninstaller.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/CommandLine.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/system/RunUnelevated.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"
#include "net/HttpClient.h"
#include "setup/ComponentHosts.h"
#include "setup/InstallShellSteps.h"
#include "setup/SelfInstaller.h"
#include "setup/UsageFeedback.h"
#include "ui/dialogs/LPropertyPage.h"
#include "ui/dialogs/MessageDialogs.h"

#include <sddl.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

const UninstallReason kUninstallReasons[kUninstallReasonCount] = {
        {L"NotUsed", L"I don't use it very often", nullptr, nullptr,
         L"A full list of our products can be found at the below website. You may find another product that is "
         L"more suitable for your needs."},
        {L"Problem", L"I have problems using it", L"Please tell us what problems you have had?",
         L"[Enter the problem you had here]", nullptr},
        {L"Features", L"It doesn't have features that I want", L"Please let us know what features are missing?",
         L"[Enter which features were missing here]", nullptr},
        {L"Prefer", L"I prefer another product", L"Please tell us why you prefer the other product? [Optional]",
         L"[Enter which product you preferred and why]", nullptr},
        {L"Other", L"Other", nullptr, L"[Enter the reason for uninstall]", nullptr},
};

namespace {

constexpr uint32_t kCopyRetryMs = 3000;

void RunningProgram(wchar_t* out)
{
    out[0] = 0;
    const DWORD length = GetModuleFileNameW(nullptr, out, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        out[0] = 0;
}

// A folder whose content only administrators and the system may change; users may read and run it.
bool CreateAdministratorsFolder(const wchar_t* path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;GRGX;;;BU)",
                                                              SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
    const BOOL made = CreateDirectoryW(path, &attributes);
    LocalFree(descriptor);
    return made != FALSE;
}

bool IsProcessElevated()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    const bool elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size) &&
                          elevation.TokenIsElevated != 0;
    CloseHandle(token);
    return elevated;
}

bool StartCopy(const wchar_t* copy, const wchar_t* folder, const wchar_t* parameters, const wchar_t* verb)
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = verb;
    info.lpFile = copy;
    info.lpParameters = parameters;
    info.lpDirectory = folder;
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

// Copies the installer into the temporary folder's "qibuninst" and lists both for deletion at restart.
void ScheduleOwnDeletion()
{
    wchar_t self[MAX_PATH];
    RunningProgram(self);
    if (!self[0])
        return;
    MoveFileExW(self, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING);
    wchar_t folder[MAX_PATH];
    ExtractFolderPath(folder, self);
    wchar_t name[MAX_PATH];
    ExtractFileName(name, folder);
    if (_wcsicmp(name, L"qibuninst") == 0)
        MoveFileExW(folder, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING);
}

// Loads DLLs only from the system folder from here on: the copy runs from a temporary folder, which
// must not lend it libraries.
void RestrictDllSearch()
{
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto set = kernel ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(
                                reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                      : nullptr;
    if (set)
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

bool ContainsMalwareWord(const wchar_t* comment)
{
    wchar_t lower[kMostCommentCharacters + 64];
    CopyToBufferW(lower, comment, kMostCommentCharacters + 64);
    CharLowerW(lower);
    return wcsstr(lower, L"virus") || wcsstr(lower, L"malware") || wcsstr(lower, L"trojan");
}

// The uninstall wizard's pages.
constexpr int kConfirmTextItem = 401;
constexpr int kFeedbackIntroItem = 410;
constexpr int kFeedbackNoItem = 411;
constexpr int kFeedbackYesItem = 412;
constexpr int kFeedbackReasonItem = 413;
constexpr int kFeedbackHintItem = 414;
constexpr int kFeedbackCommentItem = 415;
constexpr int kFeedbackIconItem = 416;
constexpr int kFeedbackInformationItem = 417;
constexpr int kFeedbackLinkItem = 418;

HWND AddUninstallItem(LWindow& window, int id, const wchar_t* className, DWORD style, const wchar_t* text, int x, int y,
                      int width, int height, DWORD exStyle = 0)
{
    HWND item = window.CreateChildControl(text, id, className, WS_CHILD | WS_VISIBLE | style, exStyle);
    window.MoveItemInDialogUnits(id, x, y, width, height);
    return item;
}

struct UninstallWizardState {
    bool notConfirmed = true;
};

class UninstallConfirmPage : public LWizardPage {
public:
    explicit UninstallConfirmPage(UninstallWizardState& state) : m_state(state) {}
    void OnInitDialog() override
    {
        AddUninstallItem(
                *this, kConfirmTextItem, L"Static", SS_LEFT,
                L"Quorvel Graphic Design Software will be removed from your computer: the program, its shortcuts, "
                L"file types and settings.\r\n\r\nClick Next to uninstall Quorvel, or Cancel to keep it.",
                7, 7, 304, 60);
    }
    bool OnOK() override
    {
        m_state.notConfirmed = false;
        return true;
    }

private:
    UninstallWizardState& m_state;
};

class LUninstallFeedbackDlg : public LWizardPage {
public:
    explicit LUninstallFeedbackDlg(UninstallWizardState& state) : m_state(state) {}
    void OnInitDialog() override
    {
        AddUninstallItem(
                *this, kFeedbackIntroItem, L"Static", SS_LEFT,
                L"Please let us know why you are uninstalling. This is sent to our server anonymously and is used "
                L"to help us make Quorvel better.",
                7, 2, 304, 18);
        AddUninstallItem(*this, kFeedbackNoItem, L"Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
                         L"No, I don't want to tell you", 7, 22, 304, 10);
        AddUninstallItem(*this, kFeedbackYesItem, L"Button", BS_AUTORADIOBUTTON,
                         L"Yes, send these comments to developers", 7, 33, 304, 10);
        HWND list = AddUninstallItem(*this, kFeedbackReasonItem, L"ComboBox",
                                     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, L"", 17, 45, 200, 100);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"[Click to select reason]"));
        for (const UninstallReason& reason : kUninstallReasons)
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(reason.text));
        SendMessageW(list, CB_SETCURSEL, 0, 0);
        AddUninstallItem(*this, kFeedbackHintItem, L"Static", SS_LEFT, L"", 17, 60, 294, 9);
        HWND comment = AddUninstallItem(*this, kFeedbackCommentItem, L"Edit",
                                        ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, L"",
                                        17, 70, 294, 40, WS_EX_CLIENTEDGE);
        SendMessageW(comment, EM_LIMITTEXT, kMostCommentCharacters, 0);
        HWND icon = AddUninstallItem(*this, kFeedbackIconItem, L"Static", SS_ICON, L"", 17, 70, 12, 12);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_INFORMATION)), 0);
        AddUninstallItem(*this, kFeedbackInformationItem, L"Static", SS_LEFT, L"", 35, 70, 276, 30);
        AddUninstallItem(*this, kFeedbackLinkItem, L"SysLink", WS_TABSTOP, L"<a>Qib Software home page</a>", 35, 102,
                         200, 9);
        CheckDlgButton(m_window, kFeedbackYesItem, BST_CHECKED);
        ShowReason(0);
    }
    void OnSetActive() override
    {
        if (m_state.notConfirmed) {
            m_leaving = true;
            PostMessageW(GetParent(m_window), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            return;
        }
        SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        PostMessageW(GetParent(m_window), PSM_SETWIZBUTTONS, 0, WizardButtons());
    }
    bool OnCancel() override { return true; }
    void OnCommand(WPARAM wparam, int code) override
    {
        const int id = LOWORD(wparam);
        if (code == BN_CLICKED && (id == kFeedbackNoItem || id == kFeedbackYesItem)) {
            UpdateEnabled();
            return;
        }
        if (id == kFeedbackReasonItem && code == CBN_SELCHANGE) {
            ShowReason(static_cast<int>(SendDlgItemMessageW(m_window, kFeedbackReasonItem, CB_GETCURSEL, 0, 0)));
            return;
        }
        LWizardPage::OnCommand(wparam, code);
    }
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_NOTIFY) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lparam);
            if (header && header->idFrom == kFeedbackLinkItem &&
                (header->code == NM_CLICK || header->code == NM_RETURN)) {
                wchar_t address[MAX_PATH];
                char host[MAX_PATH];
                ReadComponentHost(ComponentHost::Web, host);
                FormatToBuffer(address, L"https://%S/", host);
                ShellOpen(address);
                return 1;
            }
        }
        return LWizardPage::HandleMessage(message, wparam, lparam);
    }
    bool OnOK() override
    {
        if (IsDlgButtonChecked(m_window, kFeedbackNoItem) == BST_CHECKED)
            return true;
        const int selected = static_cast<int>(SendDlgItemMessageW(m_window, kFeedbackReasonItem, CB_GETCURSEL, 0, 0));
        if (selected < 1 || selected > kUninstallReasonCount) {
            ShowItemWarningBalloon(kFeedbackReasonItem, L"Please select your uninstall reason from the drop down list.",
                                   L"Uninstall Reason");
            return false;
        }
        const UninstallReason& reason = kUninstallReasons[selected - 1];
        wchar_t comment[kMostCommentCharacters + 64] = {};
        if (!reason.information) {
            if (GetWindowTextLengthW(Item(kFeedbackCommentItem)) > kMostCommentCharacters) {
                ShowItemWarningBalloon(kFeedbackCommentItem, L"Your comment cannot exceed 300 characters.",
                                       L"Uninstall Reason");
                return false;
            }
            GetDlgItemTextW(m_window, kFeedbackCommentItem, comment, kMostCommentCharacters + 1);
            if (wcscmp(reason.key, L"Other") == 0 && !comment[0]) {
                wchar_t failed[MAX_PATH];
                ReadSettingString(L"UsageStats", L"LastFailed", L"", failed);
                if (!failed[0])
                    return true;
            }
        }
        if ((wcscmp(reason.key, L"Problem") == 0 || wcscmp(reason.key, L"Other") == 0) &&
            ContainsMalwareWord(comment)) {
            wchar_t antivirus[MAX_PATH];
            GetAntivirusProductName(antivirus);
            FormatToSizedBuffer(comment + wcslen(comment), static_cast<uint32_t>(64), L"  [%s]", antivirus);
        }
        SendUninstallReport(reason.key, comment);
        return true;
    }

private:
    void ShowReason(int selected)
    {
        const UninstallReason* reason =
                selected >= 1 && selected <= kUninstallReasonCount ? &kUninstallReasons[selected - 1] : nullptr;
        const bool information = reason && reason->information;
        SetDlgItemTextW(m_window, kFeedbackHintItem, reason && reason->question ? reason->question : L"");
        ShowWindow(Item(kFeedbackHintItem), information ? SW_HIDE : SW_SHOW);
        ShowWindow(Item(kFeedbackCommentItem), information ? SW_HIDE : SW_SHOW);
        ShowWindow(Item(kFeedbackIconItem), information ? SW_SHOW : SW_HIDE);
        ShowWindow(Item(kFeedbackInformationItem), information ? SW_SHOW : SW_HIDE);
        ShowWindow(Item(kFeedbackLinkItem), information ? SW_SHOW : SW_HIDE);
        SetDlgItemTextW(m_window, kFeedbackInformationItem, information ? reason->information : L"");
        if (!information)
            SendDlgItemMessageW(
                    m_window, kFeedbackCommentItem, EM_SETCUEBANNER, TRUE,
                    reinterpret_cast<LPARAM>(reason && reason->prompt ? reason->prompt : L"[Type any comments here]"));
        UpdateEnabled();
    }
    void UpdateEnabled()
    {
        const bool yes = IsDlgButtonChecked(m_window, kFeedbackYesItem) == BST_CHECKED;
        EnableWindow(Item(kFeedbackReasonItem), yes);
        EnableWindow(Item(kFeedbackHintItem), yes);
        EnableWindow(Item(kFeedbackLinkItem), yes);
    }

    UninstallWizardState& m_state;
    bool m_leaving = false;
};

} // namespace

void GetUninstallerCopyFolder(bool elevated, wchar_t* out)
{
    wchar_t base[MAX_PATH] = {};
    if (elevated) {
        const UINT length = GetWindowsDirectoryW(base, MAX_PATH - 16);
        if (length == 0 || length >= MAX_PATH - 16)
            base[0] = 0;
        else
            wcscat(base, L"\\Temp");
    } else {
        GetTempFolder(base);
    }
    out[0] = 0;
    if (base[0])
        JoinPath(out, base, L"qibuninst");
}

void StartUninstaller(bool quiet)
{
    wchar_t self[MAX_PATH];
    RunningProgram(self);
    if (!self[0])
        return;
    const bool vista = IsWindowsVistaOrLater();
    if (vista && HasCommandLineArgument(L"-usermode") && IsCurrentUserAdmin() && IsProcessElevated()) {
        RunUnelevated(self, quiet ? L"-uninstall -quiet" : L"-uninstall", SW_SHOWNORMAL);
        return;
    }
    wchar_t programFolder[MAX_PATH];
    ExtractFolderPath(programFolder, self);
    const bool runAs = vista && !IsFolderWritable(programFolder);
    const bool elevated = runAs || IsProcessElevated();
    wchar_t folder[MAX_PATH];
    GetUninstallerCopyFolder(elevated, folder);
    if (!folder[0])
        return;
    DeleteFolderTreeWithRetry(folder, kCopyRetryMs);
    if (!(elevated ? CreateAdministratorsFolder(folder) : CreateFolderTree(folder)))
        return;
    wchar_t copy[MAX_PATH];
    JoinPath(copy, folder, L"uninst.exe");
    if (!CopyFileWithRetry(kCopyRetryMs, self, copy))
        return;
    const wchar_t* parameters = quiet ? L"-uninstall2 -quiet" : L"-uninstall2";
    if (runAs && StartCopy(copy, folder, parameters, L"runas"))
        return;
    StartCopy(copy, folder, parameters, L"open");
}

void RunUninstaller(bool quiet)
{
    RestrictDllSearch();
    if (quiet || ConfirmUninstall()) {
        wchar_t folder[MAX_PATH] = {};
        GetInstalledProgramPath(folder);
        if (RunUninstallStep(folder)) {
            if (!quiet) {
                char host[MAX_PATH];
                ReadComponentHost(ComponentHost::Web, host);
                wchar_t text[2 * MAX_PATH];
                FormatToSizedBuffer(text, 2 * MAX_PATH,
                                    L"Uninstall is complete. We are sorry to see you go. If you change your mind and "
                                    L"decide to reinstall Quorvel, please visit https://%S/",
                                    host);
                ShowMessageOneButton(L"Close", nullptr, text, L"Uninstall Completed", nullptr, MB_ICONINFORMATION);
            }
            DeleteUsageCountFile();
        }
    }
    ScheduleOwnDeletion();
}

bool ConfirmUninstall()
{
    HWND instance = nullptr;
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kUninstallerInstanceClass;
        RegisterClassW(&windowClass);
        instance = CreateWindowExW(WS_EX_TOOLWINDOW, kUninstallerInstanceClass, L"Quorvel", WS_OVERLAPPED, 0, 0, 0, 0,
                                   nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    UninstallWizardState state;
    UninstallConfirmPage confirm(state);
    LUninstallFeedbackDlg feedback(state);
    LWizardPageRecords records;
    bool finished = false;
    if (AddWizardPageFromTemplate(records, confirm, L"Uninstall Confirmation", L"Uninstall Software", 318, 125) &&
        AddWizardPageFromTemplate(records, feedback, L"Send Uninstall Comments", L"Uninstall Software", 318, 125)) {
        records.pages[0].dwFlags |= PSP_USETITLE;
        records.pages[0].pszTitle = L"Confirm Uninstall";
        records.pages[1].dwFlags |= PSP_USETITLE;
        records.pages[1].pszTitle = L"FeedBack";
        finished = RunWizard(nullptr, records.pages, records.count,
                             L"Uninstalling Quorvel Graphic Design Software v 12.00");
    }
    if (instance)
        DestroyWindow(instance);
    return finished && !state.notConfirmed;
}

void BuildUninstallReport(const wchar_t* reasonKey, const wchar_t* comment, LString& form)
{
    wchar_t text[kMostCommentCharacters + 200];
    CopyToBufferW(text, comment ? comment : L"", kMostCommentCharacters + 64);
    wchar_t failed[MAX_PATH];
    wchar_t failedReason[MAX_PATH];
    ReadSettingString(L"UsageStats", L"LastFailed", L"", failed);
    ReadSettingString(L"UsageStats", L"LastFailedReason", L"", failedReason);
    if (failed[0]) {
        wchar_t key[2 * MAX_PATH];
        if (failedReason[0])
            FormatToSizedBuffer(key, 2 * MAX_PATH, L"%s_%s", failed, failedReason);
        else
            FormatToSizedBuffer(key, 2 * MAX_PATH, L"%s", failed);
        if (!text[0]) {
            FormatToSizedBuffer(text, kMostCommentCharacters + 200, L"LastFailKey=%s", key);
        } else {
            wchar_t longer[3 * MAX_PATH + kMostCommentCharacters];
            FormatToSizedBuffer(longer, 3 * MAX_PATH + kMostCommentCharacters, L"%s LastFailKey=%s", text, key);
            if (WideCharToMultiByte(CP_UTF8, 0, longer, -1, nullptr, 0, nullptr, nullptr) - 1 <= kMostCommentCharacters)
                CopyToBufferW(text, longer, kMostCommentCharacters + 200);
        }
    }
    int major = 0;
    int minor = 0;
    GetOsVersion(major, minor);
    const bool bits64 = sizeof(void*) == 8 || IsRunningUnderWow64();
    form.SetFormatted(L"software=Quorvel&version=12.00&report=UINSTALL&text=%U-%U", reasonKey, text);
    form.Format(L"&language=en&platform=Win&pclass=%d", GetWindowsEditionClass());
    form.Format(L"&osver=%d.%d&osbuild=%u", major, minor, GetOsBuildNumber());
    if (IsRunningOnWine())
        form.Append(L"&wine=1");
    if (IsHyperVGuestByBios() || IsRunningInVirtualMachine())
        form.Append(L"&vm=1");
    form.Format(L"&osbits=%d&ostype=%u", bits64 ? 64 : 32, GetProductType());
    wchar_t value[MAX_PATH];
    ReadSettingString(L"Settings", L"InstallDate", L"", value);
    form.Format(L"&extra1=%U", value);
    AppendReportUsageParameters(form);
    form.Format(L"&runsli=%d&minsli=%d&secsfr=%d&active10s=%d", ReadSettingInt(L"Settings", L"RunsSinceLastInstall", 0),
                ReadSettingInt(L"Settings", L"MinutesRunSinceLastInstall", 0),
                ReadSettingInt(L"Settings", L"FirstRunDurationSeconds", 0),
                ReadSettingInt(L"Settings", L"FirstRunActive10sec", 0));
    if (SettingExists(L"RDF", L"Time")) {
        wchar_t id[MAX_PATH];
        wchar_t thread[MAX_PATH];
        wchar_t stack[MAX_PATH];
        ReadSettingString(L"RDF", L"id", L"", id);
        ReadSettingString(L"RDF", L"Thread", L"", thread);
        ReadSettingString(L"RDF", L"CallStack", L"", stack);
        form.Format(L"&rdf=id=%U&th=%U&cs=%U", id, thread, stack);
    } else {
        form.Append(L"&rdf=");
    }
    ReadSettingString(L"SuiteUsage", L"Text", L"", value);
    form.Format(L"&suite=%U", value);
    ReadSettingString(L"Software", L"UCFAttempted", L"", value);
    if (value[0])
        form.Format(L"&ucfa=%U", value);
    ReadSettingString(L"Software", L"RefData", L"", value);
    form.Format(L"&refdata=%U", value);
}

int PostToReportEndpoint(const char* form)
{
    char host[MAX_PATH];
    ReadComponentHost(ComponentHost::Web, host);
    char url[2 * MAX_PATH];
    FormatToBufferA(url, sizeof(url), "https://%s/cgi-bin/report.exe", host);
    LNullTaskContext task;
    return PostForm(task, url, form);
}

void SendUninstallReport(const wchar_t* reasonKey, const wchar_t* comment)
{
    LString form;
    BuildUninstallReport(reasonKey, comment, form);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, form.Text(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return;
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, form.Text(), -1, &utf8[0], bytes, nullptr, nullptr);
    PostToReportEndpoint(utf8.c_str());
}
