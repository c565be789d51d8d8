#include "setup/SetupWizardPages.h"

#include "foundation/files/TempNames.h"
#include "foundation/files/Paths.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "setup/ComponentHosts.h"
#include "setup/InstallerRun.h"
#include "setup/InstallerSignature.h"
#include "setup/OptionalProgramsWizard.h"
#include "setup/RelatedPrograms.h"
#include "setup/SelfInstaller.h"
#include "ui/dialogs/LPropertyPage.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/ProgressTaskDialog.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

#include <cwchar>

const InstallLanguageRow kInstallLanguageTable[kInstallLanguageCount] = {
        {L"PT", L"11.46", L"/quorvel/pt/quorvelsetup.exe", L"/components/pt/quorvelsetup.exe"},
        {L"EN", L"11.53", L"/quorvel/quorvelsetup.exe", L"/components/quorvelsetup.exe"},
        {L"DE", L"11.48", L"/quorvel/de/quorvelsetup.exe", L"/components/de/quorvelsetup.exe"},
        {L"JP", L"11.48", L"/quorvel/jp/quorvelsetup.exe", L"/components/jp/quorvelsetup.exe"},
        {L"FR", L"11.49", L"/quorvel/fr/quorvelsetup.exe", L"/components/fr/quorvelsetup.exe"},
        {L"KO", L"11.49", L"/quorvel/ko/quorvelsetup.exe", L"/components/ko/quorvelsetup.exe"},
        {L"ES", L"11.50", L"/quorvel/es/quorvelsetup.exe", L"/components/es/quorvelsetup.exe"},
        {L"IT", L"11.49", L"/quorvel/it/quorvelsetup.exe", L"/components/it/quorvelsetup.exe"},
        {L"CN", L"11.47", L"/quorvel/cn/quorvelsetup.exe", L"/components/cn/quorvelsetup.exe"},
        {L"RU", L"11.47", L"/quorvel/ru/quorvelpsetup.exe", L"/components/ru/quorvelpsetup.exe"},
        {L"NL", L"11.49", L"/quorvel/nl/quorvelpsetup.exe", L"/components/nl/quorvelpsetup.exe"},
        {L"SV", L"11.47", L"/quorvel/sv/quorvelsetup.exe", L"/components/sv/quorvelsetup_sv.exe"},
};

namespace {

const InstallLanguageTexts kLanguageTexts[] = {
        {L"cn", L"您想下载并安装中文版 Quorvel 吗？", L"下载并安装中文版 (v %s)", L"正在下载安装程序",
         L"正在下载中文安装程序"},
        {L"de", L"Möchten Sie die deutsche Version von Quorvel herunterladen und installieren?",
         L"Auf Deutsch herunterladen und installieren (v %s)", L"Installationsprogramm wird heruntergeladen",
         L"Deutsches Installationsprogramm wird heruntergeladen"},
        {L"en", L"Would you like to download and install the English version of Quorvel?",
         L"Download and install in English (v %s)", L"Downloading Installer", L"Downloading English installer"},
        {L"es", L"¿Desea descargar e instalar la versión en español de Quorvel?",
         L"Descargar e instalar en español (v %s)", L"Descargando el instalador",
         L"Descargando el instalador en español"},
        {L"fr", L"Voulez-vous télécharger et installer la version française de Quorvel ?",
         L"Télécharger et installer en français (v %s)", L"Téléchargement du programme d'installation",
         L"Téléchargement du programme d'installation français"},
        {L"it", L"Desideri scaricare e installare la versione italiana di Quorvel?",
         L"Scarica e installa in italiano (v %s)", L"Download del programma di installazione",
         L"Download del programma di installazione italiano"},
        {L"jp", L"Quorvel の日本語版をダウンロードしてインストールしますか？",
         L"日本語版をダウンロードしてインストール (v %s)", L"インストーラーをダウンロードしています",
         L"日本語のインストーラーをダウンロードしています"},
        {L"ko", L"Quorvel 한국어 버전을 다운로드하여 설치하시겠습니까?", L"한국어로 다운로드 및 설치 (v %s)",
         L"설치 프로그램 다운로드 중", L"한국어 설치 프로그램 다운로드 중"},
        {L"nl", L"Wilt u de Nederlandse versie van Quorvel downloaden en installeren?",
         L"Downloaden en installeren in het Nederlands (v %s)", L"Installatieprogramma downloaden",
         L"Nederlands installatieprogramma downloaden"},
        {L"ru", L"Хотите загрузить и установить русскую версию Quorvel?", L"Загрузить и установить на русском (v %s)",
         L"Загрузка установщика", L"Загрузка русского установщика"},
};

const wchar_t kLicenceText[] =
        L"QUORVEL GRAPHIC DESIGN SOFTWARE END-USER LICENSE AGREEMENT\r\n\r\n"
        L"This agreement is between you and Qib Software. By installing, copying or using Quorvel you agree to "
        L"its terms. If you do not agree, do not install or use the software.\r\n\r\n"
        L"1. Licence. Qib Software grants you a non-exclusive licence to install and use Quorvel on your "
        L"computers.\r\n\r\n"
        L"2. Restrictions. You may not reverse engineer, decompile or disassemble the software, except where the "
        L"law expressly permits it, nor rent, lease or lend it.\r\n\r\n"
        L"3. Updates and components. The software may download updates and optional components from Qib "
        L"Software's servers when you use the features that need them.\r\n\r\n"
        L"4. No warranty. The software is provided \"as is\", without warranty of any kind. Qib Software is not "
        L"liable for any damages arising from the use of the software.\r\n\r\n"
        L"5. Termination. This licence ends if you fail to comply with its terms; you must then remove the "
        L"software from your computers.";

const wchar_t kWizardCaption[] = L"Installing Quorvel v 12.00";
const wchar_t kVersion[] = L"12.00";

// Sheet button ids of the property-sheet control.
constexpr int kSheetBack = 0x3023;
constexpr int kSheetNext = 0x3024;
constexpr int kSheetFinish = 0x3025;

constexpr int kSetupPageWidth = 325;
constexpr int kSetupPageHeight = 167;
constexpr int kSetupTallPageHeight = 202;
constexpr int kLanguagePageHeight = 166;

const wchar_t* g_testLanguage = nullptr;

int SetupPageWidth()
{
    return IsWindowsVistaOrLater() ? kSetupPageWidth : kSetupPageWidth + 22;
}

HWND AddItem(LWindow& window, int id, const wchar_t* className, DWORD style, const wchar_t* text, int x, int y,
             int width, int height, DWORD exStyle = 0)
{
    HWND item = window.CreateChildControl(text, id, className, WS_CHILD | WS_VISIBLE | style, exStyle);
    window.MoveItemInDialogUnits(id, x, y, width, height);
    return item;
}

// The height in dialog units the text takes at width dialog units in the window's font.
int PageTextHeight(HWND window, const wchar_t* text, int width)
{
    RECT units = {0, 0, width, 8};
    MapDialogRect(window, &units);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT box = {0, 0, units.right, 0};
    DrawTextW(dc, text, -1, &box, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return units.bottom > 0 ? (box.bottom * 8 + units.bottom - 1) / units.bottom : 10;
}

void ShowSheetButton(HWND sheet, int id, bool show)
{
    if (HWND button = GetDlgItem(sheet, id))
        ShowWindow(button, show ? SW_SHOW : SW_HIDE);
}

// The first page's duty: the installer's instance window names the wizard, which is centred on the
// screen with its top-left corner at least 10 pixels from the screen's.
void SetSetupWindowUserData(HWND instanceWindow, HWND wizard)
{
    if (!instanceWindow || !wizard)
        return;
    SetWindowLongPtrW(instanceWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(wizard));
    RECT frame = {};
    GetWindowRect(wizard, &frame);
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int x = work.left + (work.right - work.left - (frame.right - frame.left)) / 2;
    int y = work.top + (work.bottom - work.top - (frame.bottom - frame.top)) / 2;
    if (x < work.left + 10)
        x = work.left + 10;
    if (y < work.top + 10)
        y = work.top + 10;
    SetWindowPos(wizard, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormatWebAddress(wchar_t* out, const wchar_t* path)
{
    char host[MAX_PATH];
    ReadComponentHost(ComponentHost::Web, host);
    FormatToBuffer(out, L"https://%S%s", host, path);
}

// Downloads a localized installer, checks its signature and starts it.
class LanguageDownload : public ProgressTaskDialog {
public:
    LanguageDownload(const InstallLanguageRow& row, const InstallLanguageTexts& texts)
            : ProgressTaskDialog(texts.shortStatus), m_row(row), m_texts(texts)
    {}
    bool RunTask() override
    {
        SetStatusText(m_texts.longStatus, 0);
        wchar_t folder[MAX_PATH];
        if (!CreateUniqueTempFolder(folder)) {
            ReportError(L"The installer could not be downloaded.");
            return false;
        }
        wchar_t path[MAX_PATH];
        JoinPath(path, folder, L"Installer.exe");
        wchar_t url[MAX_PATH];
        FormatWebAddress(url, m_row.primaryPath);
        int result = DownloadVerified(url, path);
        if (result == 2 && m_row.fallbackPath) {
            char host[MAX_PATH];
            ReadComponentHost(ComponentHost::Versions, host);
            FormatToBuffer(url, L"https://%S%s", host, m_row.fallbackPath);
            result = DownloadVerified(url, path);
        }
        if (result == 1)
            return false;
        if (result != 0) {
            ReportError(L"The installer could not be downloaded.");
            return false;
        }
        wchar_t command[MAX_PATH + 2];
        FormatToSizedBuffer(command, MAX_PATH + 2, L"\"%s\"", path);
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessW(path, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            ReportError(L"The installer could not be run.");
            return false;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        m_started = true;
        return true;
    }
    bool Started() const { return m_started; }

private:
    // A file whose signature fails counts as a failed download.
    int DownloadVerified(const wchar_t* url, const wchar_t* path)
    {
        const int result = DownloadUrlToFileW(*this, url, path);
        if (result != 0)
            return result;
        if (VerifyInstallerSignature(path))
            return 0;
        DeleteFileW(path);
        return 2;
    }

    const InstallLanguageRow& m_row;
    const InstallLanguageTexts& m_texts;
    bool m_started = false;
};

constexpr int kLanguageQuestionItem = 101;
constexpr int kLanguageDownloadItem = 102;
constexpr int kLanguageContinueItem = 103;

class InstallLanguageDialog : public LWizardPage {
public:
    InstallLanguageDialog(HWND* instanceWindow, int row) : m_instance(instanceWindow), m_row(row)
    {
        wchar_t code[3] = {static_cast<wchar_t>(towlower(kInstallLanguageTable[row].code[0])),
                           static_cast<wchar_t>(towlower(kInstallLanguageTable[row].code[1])), 0};
        m_texts = GetInstallLanguageTexts(code);
    }
    bool InitPage() { return InitInMemorySized(L"Language Selection", L"", kSetupPageWidth, kLanguagePageHeight); }
    void OnInitDialog() override
    {
        const bool vista = IsWindowsVistaOrLater();
        const int margin = vista ? 0 : 7;
        const int width = kSetupPageWidth - 2 * margin;
        const int questionHeight = PageTextHeight(m_window, m_texts->question, width);
        AddItem(*this, kLanguageQuestionItem, L"Static", SS_LEFT, m_texts->question, margin, 7, width, questionHeight);
        wchar_t text[MAX_PATH];
        FormatToBuffer(text, m_texts->button, kInstallLanguageTable[m_row].version);
        const DWORD style = WS_TABSTOP | (vista ? BS_COMMANDLINK : BS_PUSHBUTTON);
        const int height = vista ? 28 : 21;
        const int top = 7 + questionHeight + 14;
        AddItem(*this, kLanguageDownloadItem, L"Button", style, text, margin, top, width, height);
        FormatToBuffer(text, L"Continue installing English (v %s)", kVersion);
        AddItem(*this, kLanguageContinueItem, L"Button", style, text, margin, top + height + 4, width, height);
        if (m_instance) {
            SetSetupWindowUserData(*m_instance, GetParent(m_window));
            m_instance = nullptr;
        }
    }
    void OnSetActive() override
    {
        HWND sheet = GetParent(m_window);
        if (IsWindowsVistaOrLater()) {
            ShowSheetButton(sheet, kSheetBack, false);
            ShowSheetButton(sheet, kSheetNext, false);
            ShowSheetButton(sheet, IDCANCEL, false);
        } else {
            ShowSheetButton(sheet, kSheetBack, false);
            EnableWindow(GetDlgItem(sheet, IDCANCEL), FALSE);
        }
    }
    void OnKillActive() override
    {
        HWND sheet = GetParent(m_window);
        ShowSheetButton(sheet, kSheetNext, true);
        ShowSheetButton(sheet, IDCANCEL, true);
        EnableWindow(GetDlgItem(sheet, IDCANCEL), TRUE);
    }
    bool OnCancel() override
    {
        return AskExitSetup(L"Continue Install", GetParent(m_window), L"This will cancel your Quorvel installation.");
    }
    void OnCommand(WPARAM wparam, int code) override
    {
        const int id = LOWORD(wparam);
        if (code == BN_CLICKED && id == kLanguageContinueItem) {
            PressNext();
            return;
        }
        if (code == BN_CLICKED && id == kLanguageDownloadItem) {
            LanguageDownload download(kInstallLanguageTable[m_row], *m_texts);
            download.Run(GetParent(m_window));
            if (download.Started())
                PressFinish();
            return;
        }
        LWizardPage::OnCommand(wparam, code);
    }

private:
    HWND* m_instance;
    int m_row;
    const InstallLanguageTexts* m_texts = nullptr;
};

constexpr int kAgreementTextItem = 200;
constexpr int kAgreementLicenceItem = 201;

class InstallAgreementDialog : public LWizardPage {
public:
    InstallAgreementDialog(HWND* instanceWindow, InstallThread& thread, int height)
            : m_instance(instanceWindow), m_thread(thread), m_height(height)
    {}
    bool InitPage()
    {
        const bool vista = IsWindowsVistaOrLater();
        return InitInMemorySized(vista ? L"Quorvel Graphic Design Software by Qib Software" : L"Quorvel",
                                 vista ? L"" : L"by Qib Software", SetupPageWidth(), m_height);
    }
    bool Refused() const { return m_refused; }
    void OnInitDialog() override
    {
        const bool vista = IsWindowsVistaOrLater();
        const int left = vista ? 0 : 22;
        const int right = vista ? 13 : 23;
        const int width = SetupPageWidth() - left - right;
        const wchar_t* thanks = L"Thank you for installing Quorvel. ";
        const int top = vista ? 0 : 4;
        const int textHeight = PageTextHeight(m_window, thanks, width);
        AddItem(*this, kAgreementTextItem, L"Static", SS_LEFT, thanks, left, top, width, textHeight);
        const int decline = m_height - 12;
        const int accept = decline - 13;
        const int boxTop = top + textHeight + 7;
        AddItem(*this, kAgreementLicenceItem, L"Edit",
                ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, kLicenceText, left, boxTop,
                width, accept - 7 - boxTop, WS_EX_CLIENTEDGE);
        AddItem(*this, kAgreementAcceptItem, L"Button", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
                kAgreementAcceptText, left, accept, width, 12);
        AddItem(*this, kAgreementDeclineItem, L"Button", BS_AUTORADIOBUTTON, kAgreementDeclineText, left, decline,
                width, 12);
        CheckDlgButton(m_window, kAgreementAcceptItem, BST_CHECKED);
        if (m_instance) {
            SetSetupWindowUserData(*m_instance, GetParent(m_window));
            m_instance = nullptr;
        }
    }
    void OnSetActive() override
    {
        if (!m_wasActive && IsWindowsVistaOrLater())
            ForceForegroundWindow(GetParent(m_window));
        m_wasActive = true;
        UpdateButtons();
    }
    void OnCommand(WPARAM wparam, int code) override
    {
        const int id = LOWORD(wparam);
        if (code == BN_CLICKED && (id == kAgreementAcceptItem || id == kAgreementDeclineItem)) {
            UpdateButtons();
            return;
        }
        LWizardPage::OnCommand(wparam, code);
    }
    // Next with the terms accepted starts the installation; Finish without them asks first.
    bool OnOK() override
    {
        if (!Accepted())
            return AskToLeave();
        if (!StartInstallThread(m_thread)) {
            // Nothing was installed: the wizard ends without going on.
            m_refused = true;
            PostMessageW(GetParent(m_window), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            return false;
        }
        return true;
    }
    bool OnCancel() override
    {
        if (m_refused)
            return true;
        // Escape alone does not end the wizard; the Cancel button asks.
        if (GetKeyState(VK_ESCAPE) < 0)
            return false;
        return AskToLeave();
    }

private:
    bool Accepted() const { return IsDlgButtonChecked(m_window, kAgreementAcceptItem) == BST_CHECKED; }
    bool AskToLeave()
    {
        if (!AskExitSetup(L"Back", GetParent(m_window), kAgreementExitQuestion))
            return false;
        OpenDeclinedPage();
        return true;
    }
    static void OpenDeclinedPage()
    {
        wchar_t setup[MAX_PATH];
        FormatWebAddress(setup, L"/quorvel/quorvelsetup.exe");
        wchar_t encoded[MAX_PATH];
        FormatToBuffer(encoded, L"%U", setup);
        wchar_t address[MAX_PATH];
        FormatWebAddress(address, L"/general/eulaconfirm.html");
        wchar_t query[2 * MAX_PATH];
        FormatToSizedBuffer(query, 2 * MAX_PATH,
                            L"%s?software=Quorvel&appname=Quorvel&version=%s&bootstrap=false&installer=%s", address,
                            kVersion, encoded);
        ShellOpen(query);
    }
    void UpdateButtons()
    {
        HWND sheet = GetParent(m_window);
        const bool accepted = Accepted();
        const bool vista = IsWindowsVistaOrLater();
        SetWizardButtons(accepted ? PSWIZB_NEXT : PSWIZB_FINISH);
        SendMessageW(sheet, PSM_SETWIZBUTTONS, 0, WizardButtons());
        if (accepted && vista)
            SetDlgItemTextW(sheet, kSheetNext, L"    Next >    ");
        ShowSheetButton(sheet, kSheetBack, !vista);
        ShowSheetButton(sheet, IDCANCEL, !(accepted && vista));
        EnableWindow(GetDlgItem(sheet, IDCANCEL), !(accepted && !vista));
    }

    HWND* m_instance;
    InstallThread& m_thread;
    int m_height;
    bool m_wasActive = false;
    bool m_refused = false;
};

class InstallExtrasPage : public OptionalProgramsDialog {
public:
    explicit InstallExtrasPage(HWND* instanceWindow) : OptionalProgramsDialog(true), m_instance(instanceWindow) {}
    // "Skip" passes the offer by: the installation runs on, so the wizard moves on to the progress page.
    bool OnCancel() override
    {
        OptionalProgramsDialog::OnCancel();
        HWND sheet = GetParent(m_window);
        m_skipping = true;
        SendMessageW(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
        return false;
    }
    bool OnOK() override { return m_skipping || OptionalProgramsDialog::OnOK(); }
    void OnInitDialog() override
    {
        OptionalProgramsDialog::OnInitDialog();
        if (m_instance) {
            SetSetupWindowUserData(*m_instance, GetParent(m_window));
            m_instance = nullptr;
        }
    }

private:
    HWND* m_instance;
    bool m_skipping = false;
};

constexpr int kProgressWaitItem = 301;
constexpr int kProgressNoteItem = 302;
constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressPollMs = 200;
const wchar_t kOldProcedureProperty[] = L"OldWndProc";

// The wizard's window while the installation runs: Windows is asked not to end the session.
LRESULT CALLBACK BlockEndSessionProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcedureProperty));
    if (message == WM_QUERYENDSESSION)
        return 0;
    return old ? CallWindowProcW(old, window, message, wparam, lparam)
               : DefWindowProcW(window, message, wparam, lparam);
}

using ShutdownBlockReasonCreateFunction = BOOL(WINAPI*)(HWND, LPCWSTR);
using ShutdownBlockReasonDestroyFunction = BOOL(WINAPI*)(HWND);

FARPROC User32Function(const char* name)
{
    HMODULE user = GetModuleHandleW(L"user32.dll");
    return user ? GetProcAddress(user, name) : nullptr;
}

void BlockShutdownDuringInstall(HWND wizard)
{
    if (auto create = reinterpret_cast<ShutdownBlockReasonCreateFunction>(
                reinterpret_cast<void*>(User32Function("ShutdownBlockReasonCreate"))))
        create(wizard, L"Installation in progress. This should take less than a minute. Please wait...");
}

void UnblockShutdown(HWND wizard)
{
    if (auto destroy = reinterpret_cast<ShutdownBlockReasonDestroyFunction>(
                reinterpret_cast<void*>(User32Function("ShutdownBlockReasonDestroy"))))
        destroy(wizard);
}

class InstallProgressWindow : public LWizardPage {
public:
    InstallProgressWindow(HWND* instanceWindow, InstallThread& thread, int height)
            : m_instance(instanceWindow), m_thread(thread), m_height(height)
    {}
    bool InitPage() { return InitInMemorySized(L"Installing Quorvel", L"", SetupPageWidth(), m_height); }
    void OnInitDialog() override
    {
        const int margin = IsWindowsVistaOrLater() ? 0 : 7;
        const int width = SetupPageWidth() - 2 * margin;
        AddItem(*this, kProgressWaitItem, L"Static", SS_LEFT, L"Please wait...", margin, 7, width, 10);
        AddItem(*this, kProgressNoteItem, L"Static", SS_LEFT, L"Quorvel is installing and will be ready to use soon.",
                margin, 17, width, 10);
        HWND bar = AddItem(*this, kProgressBarItem, PROGRESS_CLASSW, PBS_MARQUEE, L"", margin, 35, width, 12);
        SendMessageW(bar, PBM_SETMARQUEE, TRUE, 100);
        SetCancelText(L"Cancel");
        if (m_instance) {
            SetSetupWindowUserData(*m_instance, GetParent(m_window));
            m_instance = nullptr;
        }
    }
    void OnSetActive() override
    {
        HWND sheet = GetParent(m_window);
        if (IsWindowsVistaOrLater()) {
            if (!GetPropW(sheet, kOldProcedureProperty)) {
                const LONG_PTR old =
                        SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BlockEndSessionProc));
                SetPropW(sheet, kOldProcedureProperty, reinterpret_cast<HANDLE>(old));
            }
            BlockShutdownDuringInstall(sheet);
        }
        SetWizardButtons(PSWIZB_DISABLEDFINISH);
        PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_DISABLEDFINISH);
        if (IsWindowsVistaOrLater()) {
            ShowSheetButton(sheet, kSheetBack, false);
            ShowSheetButton(sheet, kSheetFinish, false);
            ShowSheetButton(sheet, IDCANCEL, false);
        }
        SetTimer(m_window, kProgressTimer, kProgressFirstTickMs, nullptr);
    }
    void OnKillActive() override { Restore(); }
    bool OnCancel() override { return false; }
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_TIMER && wparam == kProgressTimer) {
            KillTimer(m_window, kProgressTimer);
            if (m_thread.IsRunning()) {
                SetTimer(m_window, kProgressTimer, kProgressPollMs, nullptr);
                return 1;
            }
            RemoveInstallResumeEntry();
            const int status = m_thread.Status();
            if (status != kInstallDone)
                ShowInstallError(status, m_window);
            Restore();
            HWND sheet = GetParent(m_window);
            ShowSheetButton(sheet, kSheetFinish, true);
            PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_FINISH);
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
            return 1;
        }
        if (message == WM_DESTROY)
            Restore();
        return LWizardPage::HandleMessage(message, wparam, lparam);
    }

private:
    void Restore()
    {
        HWND sheet = m_window ? GetParent(m_window) : nullptr;
        if (!sheet)
            return;
        if (HANDLE old = GetPropW(sheet, kOldProcedureProperty)) {
            SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            RemovePropW(sheet, kOldProcedureProperty);
            UnblockShutdown(sheet);
        }
    }

    HWND* m_instance;
    InstallThread& m_thread;
    int m_height;
};

} // namespace

const InstallLanguageTexts* GetInstallLanguageTexts(const wchar_t* code)
{
    for (const InstallLanguageTexts& texts : kLanguageTexts)
        if (code && wcscmp(texts.language, code) == 0)
            return &texts;
    return nullptr;
}

bool IsLanguageWithoutOffer(const wchar_t* code)
{
    return code && (wcscmp(code, L"ru") == 0 || wcscmp(code, L"pt") == 0 || wcscmp(code, L"zh") == 0);
}

int FindOfferedInstallLanguage(const wchar_t* code)
{
    if (!code || !code[0] || wcscmp(code, L"en") == 0 || IsLanguageWithoutOffer(code))
        return -1;
    if (_wcsicmp(code, L"ja") == 0)
        code = L"jp";
    for (size_t row = 0; row < kInstallLanguageCount; ++row) {
        if (_wcsicmp(kInstallLanguageTable[row].code, code) != 0)
            continue;
        wchar_t lower[3] = {static_cast<wchar_t>(towlower(code[0])), static_cast<wchar_t>(towlower(code[1])), 0};
        return GetInstallLanguageTexts(lower) ? static_cast<int>(row) : -1;
    }
    return -1;
}

void GetSetupUserLanguage(wchar_t* out, int size)
{
    if (g_testLanguage) {
        CopyToBufferW(out, g_testLanguage, static_cast<uint32_t>(size));
        return;
    }
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, out, size) <= 0)
        CopyToBufferW(out, L"en", static_cast<uint32_t>(size));
}

void SetSetupUserLanguageForTesting(const wchar_t* code)
{
    g_testLanguage = code;
}

SetupWizardResult RunSetupWizard(HWND instanceWindow, InstallThread& thread)
{
    SetupWizardResult result;
    SetRelatedProgramSelection(0);
    int offered[kMostOfferedRows] = {};
    const int relatedRows = BuildOfferedRelatedRows(offered);
    const int height = relatedRows >= kMostOfferedRows ? kSetupTallPageHeight : kSetupPageHeight;
    wchar_t language[16];
    GetSetupUserLanguage(language, 16);
    const int languageRow = FindOfferedInstallLanguage(language);

    // The first page built gets the instance window.
    HWND instance = instanceWindow;
    HWND* first = &instance;
    LWizardPageRecords records;
    InstallLanguageDialog languagePage(first, languageRow >= 0 ? languageRow : 0);
    if (languageRow >= 0 && languagePage.InitPage()) {
        records.pages[records.count++] = languagePage.Page();
        first = nullptr;
    }
    InstallAgreementDialog agreement(first, thread, height);
    if (agreement.InitPage()) {
        records.pages[records.count++] = agreement.Page();
        first = nullptr;
    }
    InstallExtrasPage extras(first);
    if (relatedRows > 0 && extras.InitPage(kOptionalProgramsTitle, L"Optional useful programs and utilities")) {
        records.pages[records.count++] = extras.Page();
        first = nullptr;
    }
    InstallProgressWindow progress(first, thread, height);
    if (progress.InitPage())
        records.pages[records.count++] = progress.Page();
    for (int i = 0; i < records.count; ++i) {
        records.pages[i].dwFlags |= PSP_USETITLE;
        records.pages[i].pszTitle = kWizardCaption;
    }
    RunWizard(nullptr, records.pages, records.count, kWizardCaption);
    result.refused = agreement.Refused();
    result.relatedSelected = RelatedProgramSelection() != 0;
    return result;
}
