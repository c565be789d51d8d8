#include "setup/OptionalProgramsWizard.h"

#include <commctrl.h>

#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "setup/InstallModes.h"
#include "ui/dialogs/ProgressTaskDialog.h"

namespace {

const wchar_t kIntroText[] =
        L"These options are not required for Quorvel to function. They are optional extras that may complement "
        L"Quorvel and provide additional functionality.\r\n\r\nSelect the tools you would like to use:";
const wchar_t kProgressHeading[] = L"Installing Related Programs";
const wchar_t kProgressText[] = L"Please wait while setup installs the selected related programs on your computer.";

// Layout in dialog units.
constexpr int kPageWidth = 325;
constexpr int kPageHeight = 167;
constexpr int kTallPageHeight = 202;
constexpr int kFirstRowTop = 57;
constexpr int kRowPitch = 37;
constexpr int kRowAreaLeft = 10;
constexpr int kRowAreaRight = 300;
constexpr int kRowAreaAbove = 10;
constexpr int kRowAreaBelow = 28;

// Progress page items (its heading and text are the wizard header's).
constexpr int kRelatedProgressBarItem = 120;
constexpr int kRelatedProgressLine0Item = 121;
constexpr int kRelatedProgressLine1Item = 122;

// A child in the page's font, placed in dialog units.
HWND AddControl(LWindow& window, int id, const wchar_t* className, DWORD style, const wchar_t* text, int x, int y,
                int width, int height)
{
    HWND control = window.CreateChildControl(text, id, className, WS_CHILD | WS_VISIBLE | style, 0);
    window.MoveItemInDialogUnits(id, x, y, width, height);
    return control;
}

int PageHeight(int shownRows)
{
    return shownRows >= kMostOfferedRows ? kTallPageHeight : kPageHeight;
}

int PageWidth()
{
    return IsWindowsVistaOrLater() ? kPageWidth : kPageWidth + 22;
}

} // namespace

RelatedOfferRows::~RelatedOfferRows()
{
    if (m_nameFont)
        DeleteObject(m_nameFont);
}

int RelatedOfferRows::Build()
{
    m_shown = BuildOfferedRelatedRows(m_rows);
    return m_shown;
}

void RelatedOfferRows::Create(LWindow& window)
{
    m_window = window.Handle();
    AddControl(window, kOptionalIntroItem, L"Static", SS_LEFT, kIntroText, 7, 0, 300, 42);
    AddControl(window, kOptionalSelectAllItem, L"Button", WS_TABSTOP | BS_AUTOCHECKBOX, L"Select all", 7, 43, 150, 10);
    LOGFONTW face = {};
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0)))
        GetObjectW(font, sizeof(face), &face);
    face.lfWeight = FW_BOLD;
    face.lfHeight = face.lfHeight < 0 ? face.lfHeight - 2 : face.lfHeight + 2;
    if (!m_nameFont)
        m_nameFont = CreateFontIndirectW(&face);
    const RelatedProduct* table = RelatedProgramTable();
    for (int k = 0; k < m_shown; ++k) {
        const RelatedProduct& row = table[m_rows[k]];
        const int top = kFirstRowTop + kRowPitch * k;
        AddControl(window, kOptionalRowCheckItem + k, L"Button", WS_TABSTOP | BS_AUTOCHECKBOX, L"", 10, top + 1, 10,
                   10);
        HWND name = AddControl(window, kOptionalRowNameItem + k, L"Static", SS_LEFT | SS_NOPREFIX, row.displayName, 24,
                               top, 270, 12);
        if (name && m_nameFont)
            SendMessageW(name, WM_SETFONT, reinterpret_cast<WPARAM>(m_nameFont), FALSE);
        AddControl(window, kOptionalRowMakerItem + k, L"Static", SS_LEFT, L"by Qib Software", 24, top + 12, 270, 8);
        AddControl(window, kOptionalRowDescriptionItem + k, L"Static", SS_LEFT | SS_NOPREFIX,
                   row.description ? row.description : L"", 24, top + 20, 276, 16);
        SetTicked(k, (RelatedProgramState(m_rows[k]) & kRelatedRowSelected) != 0);
    }
    window.HideItem(kOptionalSelectAllItem, m_shown == 1);
    SyncSelectAll();
}

bool RelatedOfferRows::IsTicked(int k) const
{
    return SendDlgItemMessageW(m_window, kOptionalRowCheckItem + k, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RelatedOfferRows::SetTicked(int k, bool ticked)
{
    SendDlgItemMessageW(m_window, kOptionalRowCheckItem + k, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool RelatedOfferRows::AnyTicked() const
{
    for (int k = 0; k < m_shown; ++k)
        if (IsTicked(k))
            return true;
    return false;
}

void RelatedOfferRows::SyncSelectAll()
{
    bool all = m_shown > 0;
    for (int k = 0; k < m_shown; ++k)
        all = all && IsTicked(k);
    SendDlgItemMessageW(m_window, kOptionalSelectAllItem, BM_SETCHECK, all ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool RelatedOfferRows::HandleCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    if (id == kOptionalSelectAllItem) {
        const bool all = SendDlgItemMessageW(m_window, kOptionalSelectAllItem, BM_GETCHECK, 0, 0) == BST_CHECKED;
        for (int k = 0; k < m_shown; ++k)
            SetTicked(k, all);
        SyncSelectAll();
        return true;
    }
    if (id >= kOptionalRowCheckItem && id < kOptionalRowCheckItem + m_shown) {
        SyncSelectAll();
        return true;
    }
    return false;
}

bool RelatedOfferRows::HandleClick(LPARAM lparam)
{
    const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    for (int k = 0; k < m_shown; ++k) {
        const int top = kFirstRowTop + kRowPitch * k;
        RECT area = {kRowAreaLeft, top - kRowAreaAbove, kRowAreaRight, top + kRowAreaBelow};
        MapDialogRect(m_window, &area);
        if (PtInRect(&area, point)) {
            SetTicked(k, !IsTicked(k));
            SyncSelectAll();
            return true;
        }
    }
    return false;
}

uint32_t RelatedOfferRows::Record()
{
    uint32_t mask = 0;
    for (int k = 0; k < m_shown; ++k) {
        const int row = m_rows[k];
        uint8_t state = RelatedProgramState(row) & ~kRelatedRowSelected;
        if (IsTicked(k)) {
            mask |= 1u << row;
            state |= kRelatedRowSelected;
        }
        SetRelatedProgramState(row, state);
    }
    SetRelatedProgramSelection(mask);
    return mask;
}

void RelatedOfferRows::Clear()
{
    for (int k = 0; k < m_shown; ++k) {
        SetTicked(k, false);
        SetRelatedProgramState(m_rows[k], RelatedProgramState(m_rows[k]) & ~kRelatedRowSelected);
    }
    SetRelatedProgramSelection(0);
}

OptionalProgramsDialog::OptionalProgramsDialog(bool inSetup) : m_inSetup(inSetup)
{}

bool OptionalProgramsDialog::InitPage(const wchar_t* headerTitle, const wchar_t* headerSubtitle)
{
    m_offer.Build();
    return InitInMemorySized(headerTitle, headerSubtitle, PageWidth(), PageHeight(m_offer.Shown()));
}

const wchar_t* OptionalProgramsDialog::SkipText() const
{
    if (!m_inSetup)
        return nullptr;
    return m_offer.Shown() == 1 ? L"Skip" : L"Skip All";
}

void OptionalProgramsDialog::OnInitDialog()
{
    m_offer.Create(*this);
    SetWizardNextEnabled(m_offer.AnyTicked());
}

void OptionalProgramsDialog::OnSetActive()
{
    if (const wchar_t* skip = SkipText())
        SetCancelText(skip);
    SetWizardNextEnabled(m_offer.AnyTicked());
}

bool OptionalProgramsDialog::OnOK()
{
    m_offer.Record();
    WriteRelatedRuns(-1);
    return true;
}

bool OptionalProgramsDialog::OnCancel()
{
    m_offer.Clear();
    WriteRelatedRuns(0);
    return true;
}

void OptionalProgramsDialog::OnCommand(WPARAM wparam, int code)
{
    if (m_offer.HandleCommand(LOWORD(wparam), code)) {
        SetWizardNextEnabled(m_offer.AnyTicked());
        return;
    }
    LWizardPage::OnCommand(wparam, code);
}

INT_PTR OptionalProgramsDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_LBUTTONDOWN && m_offer.HandleClick(lparam)) {
        SetWizardNextEnabled(m_offer.AnyTicked());
        return 1;
    }
    return LWizardPage::HandleMessage(message, wparam, lparam);
}

OptionalExtrasDialog::OptionalExtrasDialog()
{
    m_offer.Build();
}

bool OptionalExtrasDialog::Run(HWND owner)
{
    const float lines = static_cast<float>(PageHeight(m_offer.Shown()) + 30) / 8.0f;
    return DoModalSized(owner, static_cast<float>(kPageWidth) / 4.0f, lines);
}

void OptionalExtrasDialog::OnInitDialog()
{
    SetWindowTextW(m_window, L"Optional Extras for Quorvel");
    m_offer.Create(*this);
    const int bottom = PageHeight(m_offer.Shown());
    AddControl(*this, kExtrasSeparatorItem, L"Static", SS_ETCHEDHORZ, L"", 7, bottom, kPageWidth - 14, 2);
    AddControl(*this, kExtrasAskLaterItem, L"Button", WS_TABSTOP | BS_PUSHBUTTON, L"Ask Me Later", 7, bottom + 8, 70,
               14);
    AddControl(*this, kExtrasNoThanksItem, L"Button", WS_TABSTOP | BS_PUSHBUTTON, L"No Thanks", 81, bottom + 8, 60, 14);
    AddControl(*this, IDOK, L"Button", WS_TABSTOP | BS_DEFPUSHBUTTON, L"OK", kPageWidth - 67, bottom + 8, 60, 14);
    UpdateButtons();
}

void OptionalExtrasDialog::UpdateButtons()
{
    const bool any = m_offer.AnyTicked();
    EnableItem(IDOK, any);
    EnableItem(kExtrasAskLaterItem, !any);
    EnableItem(kExtrasNoThanksItem, !any);
}

bool OptionalExtrasDialog::OnOK()
{
    if (!m_offer.AnyTicked())
        return false;
    m_selection = m_offer.Record();
    WriteRelatedRuns(-1);
    m_result = kExtrasAccepted;
    return true;
}

bool OptionalExtrasDialog::OnCancel()
{
    WriteRelatedRuns(0);
    m_result = kExtrasPostponed;
    return true;
}

void OptionalExtrasDialog::OnCommand(WPARAM wparam, int code)
{
    const int id = LOWORD(wparam);
    if (m_offer.HandleCommand(id, code)) {
        UpdateButtons();
        return;
    }
    if (code == BN_CLICKED && id == kExtrasNoThanksItem) {
        WriteRelatedRuns(-1);
        m_result = kExtrasDeclined;
        End(IDCANCEL);
        return;
    }
    if (code == BN_CLICKED && id == kExtrasAskLaterItem) {
        OnCancel();
        End(IDCANCEL);
        return;
    }
    LDialog::OnCommand(wparam, code);
}

INT_PTR OptionalExtrasDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_LBUTTONDOWN && m_offer.HandleClick(lparam)) {
        UpdateButtons();
        return 1;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}

namespace {

class RelatedInstallProgress : public ProgressTaskDialog {
public:
    RelatedInstallProgress() : ProgressTaskDialog(L"Installing Related Programs") {}
    bool RunTask() override
    {
        InstallRelatedProgramsInForeground(*this, Handle(), RelatedProgramSelection());
        return true;
    }
};

} // namespace

int OfferOptionalExtrasDialog(HWND owner)
{
    OptionalExtrasDialog offer;
    offer.Run(owner);
    if (offer.Result() == kExtrasAccepted && offer.Selection() != 0) {
        RelatedInstallProgress progress;
        progress.Run(owner);
    }
    return offer.Result();
}

RelatedProgramsProgressDialog::RelatedProgramsProgressDialog()
        : ProgressWizardPage(kRelatedProgressBarItem, kRelatedProgressLine0Item, kRelatedProgressLine1Item, 0)
{}

bool RelatedProgramsProgressDialog::InitPage(int height)
{
    return InitInMemorySized(kProgressHeading, kProgressText, PageWidth(), height);
}

void RelatedProgramsProgressDialog::OnInitDialog()
{
    AddControl(*this, kRelatedProgressLine0Item, L"Static", SS_LEFT | SS_NOPREFIX, L"", 7, 40, 300, 10);
    AddControl(*this, kRelatedProgressBarItem, PROGRESS_CLASSW, 0, L"", 7, 54, 300, 12);
    AddControl(*this, kRelatedProgressLine1Item, L"Static", SS_LEFT | SS_NOPREFIX, L"", 7, 70, 300, 10);
    ProgressWizardPage::OnInitDialog();
}

void RelatedProgramsProgressDialog::OnSetActive()
{
    // Neither Back nor Finish while the programs install; Cancel stops the installation.
    SetWizardButtons(PSWIZB_DISABLEDFINISH);
    if (HWND sheet = GetParent(m_window))
        PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_DISABLEDFINISH);
    StartWork(Run, this);
}

void RelatedProgramsProgressDialog::Run(ProgressWizardPage& page, void* data)
{
    auto* self = static_cast<RelatedProgramsProgressDialog*>(data);
    self->m_installed = InstallRelatedProgramsInForeground(page, page.Handle(), RelatedProgramSelection());
    page.SetWizardButtons(PSWIZB_FINISH);
    page.SetWizardFinishOnly();
    page.PressFinish();
}

bool RunOptionalProgramsWizard(HWND owner)
{
    SetRelatedProgramSelection(0);
    OptionalProgramsDialog offer(false);
    RelatedProgramsProgressDialog progress;
    LWizardPageRecords records;
    if (!offer.InitPage(kOptionalProgramsTitle, L"Optional useful programs and utilities"))
        return false;
    records.pages[records.count++] = offer.Page();
    if (!progress.InitPage(PageHeight(offer.ShownRows())))
        return false;
    records.pages[records.count++] = progress.Page();
    // A wizard frame shows the current page's title, which the in-memory pages would take from their
    // template.
    for (int i = 0; i < records.count; ++i) {
        records.pages[i].dwFlags |= PSP_USETITLE;
        records.pages[i].pszTitle = kOptionalProgramsTitle;
    }
    return RunWizard(owner, records.pages, records.count, kOptionalProgramsTitle);
}

void ShowOptionalProgramsDialog(HWND__* owner)
{
    RunOptionalProgramsWizard(owner);
}

int CountOptionalProgramOffers()
{
    return CountMissingRelatedProducts(RelatedProgramTable(), RelatedProgramCount());
}
