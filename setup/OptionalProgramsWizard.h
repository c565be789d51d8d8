// The offers of the maker's related programs (setup/RelatedPrograms.h) as optional extras: the rows
// they share, the page of the two-page wizard "Optional Programs and Extras" of the menus (the offer,
// then a progress page that installs the ticked programs), and the offer made after the program closes.
#pragma once

#include <windows.h>

#include "setup/RelatedPrograms.h"
#include "ui/dialogs/LPropertyPage.h"
#include "ui/dialogs/ProgressWizardPage.h"
#include "ui/window/LDialog.h"

// Item ids of the offer page; a shown row k (from 0) uses the row ids plus k.
constexpr int kOptionalIntroItem = 101;
constexpr int kOptionalSelectAllItem = 103;
constexpr int kOptionalRowCheckItem = 310;
constexpr int kOptionalRowNameItem = 330;
constexpr int kOptionalRowDescriptionItem = 340;
constexpr int kOptionalRowMakerItem = 390;

constexpr const wchar_t* kOptionalProgramsTitle = L"Optional Programs and Extras";

// The rows of an offer inside a window: the introduction (item 101), "Select all" (103, hidden for a
// single row) and up to four rows, each a check box, its name in bold a step larger, "by Qib Software"
// and its description, 37 dialog units apart from 57. A click anywhere in a row's area toggles it.
class RelatedOfferRows {
public:
    RelatedOfferRows() = default;
    ~RelatedOfferRows();
    RelatedOfferRows(const RelatedOfferRows&) = delete;
    RelatedOfferRows& operator=(const RelatedOfferRows&) = delete;

    // Chooses the rows (BuildOfferedRelatedRows); returns how many.
    int Build();
    // Creates the items in the window (after Build).
    void Create(LWindow& window);
    int Shown() const { return m_shown; }
    // The table row shown as row k; -1 outside the shown rows.
    int TableRow(int k) const { return k >= 0 && k < m_shown ? m_rows[k] : -1; }
    bool IsTicked(int k) const;
    void SetTicked(int k, bool ticked);
    bool AnyTicked() const;
    // A click on "Select all" or a row's check box; true when it was one (the rows changed).
    bool HandleCommand(int id, int code);
    // A left button press at the client point of lparam; true when it toggled a row.
    bool HandleClick(LPARAM lparam);
    // Records the ticked rows: their selected state bit and the selection mask, which it returns.
    uint32_t Record();
    // Unticks every row, clears their selected bit and the selection mask.
    void Clear();

private:
    // "Select all" is ticked exactly when every row is.
    void SyncSelectAll();

    HWND m_window = nullptr;
    int m_rows[kMostOfferedRows] = {};
    int m_shown = 0;
    HFONT m_nameFont = nullptr;
};

// The offer as a wizard page. Next records the ticked rows and ends further offers ("RelatedRuns" -1);
// Skip, Cancel or Escape clears the rows and postpones the offer ("RelatedRuns" 0). Next is enabled
// while a row is ticked. In setup the secondary button reads "Skip" for one row and "Skip All"
// otherwise.
class OptionalProgramsDialog : public LWizardPage {
public:
    explicit OptionalProgramsDialog(bool inSetup);

    // Chooses the rows and builds the page's template (taller for four rows); false without memory.
    bool InitPage(const wchar_t* headerTitle, const wchar_t* headerSubtitle);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnOK() override;
    bool OnCancel() override;
    void OnCommand(WPARAM wparam, int code) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    int ShownRows() const { return m_offer.Shown(); }
    int TableRow(int k) const { return m_offer.TableRow(k); }
    // The secondary button's text in setup; null outside setup.
    const wchar_t* SkipText() const;
    bool AnyTicked() const { return m_offer.AnyTicked(); }

private:
    bool m_inSetup;
    RelatedOfferRows m_offer;
};

// The offer made once after the program closes: "Optional Extras for Quorvel" with the rows, a
// separator and "Ask Me Later", "No Thanks" and "OK". OK is enabled only while a row is ticked, the
// other two only while none is. OK records the rows and ends further offers ("RelatedRuns" -1), "No
// Thanks" ends them too, "Ask Me Later" and closing postpone them ("RelatedRuns" 0).
constexpr int kExtrasAskLaterItem = 123;
constexpr int kExtrasNoThanksItem = 124;
constexpr int kExtrasSeparatorItem = 125;
enum OptionalExtrasResult { kExtrasPostponed = 0, kExtrasDeclined = 1, kExtrasAccepted = 2 };

class OptionalExtrasDialog : public LDialog {
public:
    OptionalExtrasDialog();
    bool Run(HWND owner);
    void OnInitDialog() override;
    bool OnOK() override;
    bool OnCancel() override;
    void OnCommand(WPARAM wparam, int code) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    int ShownRows() const { return m_offer.Shown(); }
    int Result() const { return m_result; }
    uint32_t Selection() const { return m_selection; }

private:
    void UpdateButtons();

    RelatedOfferRows m_offer;
    int m_result = kExtrasPostponed;
    uint32_t m_selection = 0;
};

// Shows the exit offer over owner and, when it was accepted, installs the ticked programs in a progress
// window "Installing Related Programs". Returns the offer's OptionalExtrasResult.
int OfferOptionalExtrasDialog(HWND owner);

// The progress page: installs the selection in the foreground when it becomes active, then finishes
// the wizard.
class RelatedProgramsProgressDialog : public ProgressWizardPage {
public:
    RelatedProgramsProgressDialog();
    bool InitPage(int height);
    void OnInitDialog() override;
    void OnSetActive() override;
    int Installed() const { return m_installed; }

private:
    static void Run(ProgressWizardPage& page, void* data);
    int m_installed = 0;
};

// The wizard of the menus (over owner); the selection mask starts at 0. True when it finished.
bool RunOptionalProgramsWizard(HWND owner);
