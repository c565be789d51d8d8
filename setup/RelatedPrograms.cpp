#include "setup/RelatedPrograms.h"

#include <atomic>
#include <cwchar>

#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LTaskContext.h"
#include "net/Sockets.h"
#include "setup/ComponentHosts.h"
#include "setup/ComponentInstall.h"
#include "setup/InstallerRun.h"
#include "ui/dialogs/MessageDialogs.h"

namespace {

const RelatedProduct kBuiltInTable[kRelatedProgramRows] = {
        {L"Lumora Photo Editor", L"lumorasetup", L"Lumora", L"InstallDate", L"+lumora", false,
         L"Retouch, crop and resize your photos, and fix colour and exposure."},
        {L"Tessella Video Editor", L"tessellasetup", L"Tessella", L"InstallDate", L"+tessella", false,
         L"Cut and join video clips, add titles and make slideshows."},
        {L"Cadenza Audio Editor", L"cadenzasetup", L"Cadenza", L"InstallDate", L"cadenza", false,
         L"Record, edit and clean up sound and music."},
        {L"Ledgerly Invoices", L"ledgerlysetup", L"Ledgerly", L"InstallDate", L"+ledgerly", false,
         L"Create and send invoices and keep track of payments."},
        {L"Parcelio File Archiver", L"parceliosetup", L"Parcelio", L"InstallDate", L"parcelio", false,
         L"Zip, unzip and share archives of your files."},
        {L"Velmora Animation", L"velmorasetup", L"Velmora", L"InstallDate", L"velmora", false,
         L"Turn your designs into animations and animated pictures."},
};

const RelatedProduct* g_table = kBuiltInTable;
int g_count = kRelatedProgramRows;
uint8_t g_state[kMostRelatedRows];
std::atomic<uint32_t> g_selection{0};

const wchar_t kFailureTitle[] = L"Component Download Failure";
const wchar_t kFailureText[] = L"Automatic download of the install-on-demand component \"%s\" failed.\r\nThis might be "
                               L"caused by your firewall being set to block automatic connections.";
const wchar_t kWebsiteText[] = L"Automatic download of the install-on-demand component \"%s\" failed.\r\nThis might be "
                               L"caused by your firewall being set to block automatic connections.\r\n\r\nThe website "
                               L"will now be opened where you can download it manually.";

bool AskTryAgain(HWND owner, const wchar_t* text, const wchar_t* title)
{
    return AskOkCancel(L"Try Again", L"Skip", owner, text, title);
}

void WarnOpeningWebsite(HWND owner, const wchar_t* text, const wchar_t* title)
{
    ShowMessageOneButton(L"Open Website", owner, text, title, TD_WARNING_ICON, MB_ICONWARNING);
}

RelatedInstallPrompts g_prompts = {AskTryAgain, WarnOpeningWebsite};

bool IsNewRootOnly(const RelatedProduct& row)
{
    return row.categoryKey && row.categoryKey[0] == L'+';
}

int InstallRow(LTaskContext& task, const RelatedProduct& row)
{
    return DownloadAndRunProgramInstaller(task, L"", row.setupFileName, row.productName, IsNewRootOnly(row), L"rp",
                                          true);
}

} // namespace

const RelatedProduct* RelatedProgramTable()
{
    return g_table;
}

int RelatedProgramCount()
{
    return g_count;
}

uint8_t RelatedProgramState(int row)
{
    return row >= 0 && row < g_count ? g_state[row] : 0;
}

void SetRelatedProgramState(int row, uint8_t state)
{
    if (row >= 0 && row < g_count)
        g_state[row] = state;
}

bool IsRelatedProgramOffered(int row)
{
    // One row counted on its own: its platform restriction, then its settings key.
    return row >= 0 && row < g_count && CountMissingRelatedProducts(&g_table[row], 1) == 1;
}

int BuildOfferedRelatedRows(int* rows)
{
    int shown = 0;
    for (int i = 0; i < g_count; ++i) {
        g_state[i] &= kRelatedRowSelected;
        if (shown < kMostOfferedRows && IsRelatedProgramOffered(i)) {
            g_state[i] |= kRelatedRowShown;
            rows[shown++] = i;
        }
    }
    return shown;
}

uint32_t RelatedProgramSelection()
{
    return g_selection.load();
}

void SetRelatedProgramSelection(uint32_t mask)
{
    g_selection.store(mask);
}

bool StartRelatedInstallProcess()
{
    const uint32_t mask = g_selection.load();
    wchar_t folder[kPathChars] = {};
    if (mask == 0 || !ReadSettingString(L"Settings", L"InstallerPath", L"", folder) || !folder[0])
        return false;
    wchar_t program[kPathChars];
    JoinPath(program, folder, L"quorvel.exe");
    wchar_t parameters[64];
    FormatToSizedBuffer(parameters, 64, L"-installrelated %x", mask);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = program;
    info.lpParameters = parameters;
    info.nShow = SW_SHOWNORMAL;
    const bool started = LaunchInstallerProcess(info) == 0;
    if (info.hProcess)
        CloseHandle(info.hProcess);
    return started;
}

int InstallRelatedProgramsInForeground(LTaskContext& task, HWND owner, uint32_t mask)
{
    int installed = 0;
    bool pageOpened = false;
    for (int i = 0; i < g_count && i < kMostRelatedRows; ++i) {
        if (!(mask & (1u << i)))
            continue;
        const RelatedProduct& row = g_table[i];
        int result = InstallRow(task, row);
        if (result == kNetFailed) {
            wchar_t text[1024];
            FormatToSizedBuffer(text, 1024, kFailureText, row.displayName);
            if (g_prompts.askTryAgain(owner, text, kFailureTitle))
                result = InstallRow(task, row);
            // One page per run: a browser window for every failed row would bury the wizard.
            if (result == kNetFailed && !pageOpened) {
                FormatToSizedBuffer(text, 1024, kWebsiteText, row.displayName);
                g_prompts.warnOpeningWebsite(owner, text, kFailureTitle);
                wchar_t address[kPathChars];
                FormatMakerPageAddress(address, row.categoryKey);
                OpenAddressInBrowser(address);
                pageOpened = true;
            }
        }
        if (result == kNetStopped)
            break;
        if (result == kNetDone)
            ++installed;
    }
    if (installed > 0)
        task.Sleep(1500);
    return installed;
}

RelatedInstallPrompts SetRelatedInstallPromptsForTesting(const RelatedInstallPrompts* prompts)
{
    const RelatedInstallPrompts old = g_prompts;
    g_prompts.askTryAgain = prompts && prompts->askTryAgain ? prompts->askTryAgain : AskTryAgain;
    g_prompts.warnOpeningWebsite =
            prompts && prompts->warnOpeningWebsite ? prompts->warnOpeningWebsite : WarnOpeningWebsite;
    return old;
}

void SetRelatedProgramTableForTesting(const RelatedProduct* rows, int count)
{
    g_table = rows ? rows : kBuiltInTable;
    g_count = rows ? (count < 0 ? 0 : (count > kMostRelatedRows ? kMostRelatedRows : count)) : kRelatedProgramRows;
    for (uint8_t& state : g_state)
        state = 0;
}
