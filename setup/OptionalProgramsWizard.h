// The page that offers the maker's related programs (setup/RelatedPrograms.h) as optional extras, and
// the two-page wizard "Optional Programs and Extras" of the menus: the offer, then a progress page that
// installs the ticked programs.
#pragma once

#include <windows.h>

#include "setup/RelatedPrograms.h"
#include "ui/dialogs/LPropertyPage.h"
#include "ui/dialogs/ProgressWizardPage.h"

// Item ids of the offer page; a shown row k (from 0) uses the row ids plus k.
constexpr int kOptionalIntroItem = 101;
constexpr int kOptionalSelectAllItem = 103;
constexpr int kOptionalRowCheckItem = 310;
constexpr int kOptionalRowNameItem = 330;
constexpr int kOptionalRowDescriptionItem = 340;
constexpr int kOptionalRowMakerItem = 390;

constexpr const wchar_t* kOptionalProgramsTitle = L"Optional Programs and Extras";

// The offer: up to four rows of programs that are not installed, each a check box, its name in bold,
// "by Qib Software" and its description; "Select all" above them unless there is only one row. A click
// anywhere in a row's area toggles it. Next records the ticked rows (selection mask and the selected
// state bit) and ends further offers ("RelatedRuns" -1); Skip, Cancel or Escape clears the rows and
// postpones the offer ("RelatedRuns" 0). In setup the secondary button reads "Skip" for one row and
// "Skip All" otherwise.
class OptionalProgramsDialog : public LWizardPage {
public:
    explicit OptionalProgramsDialog(bool inSetup);
    ~OptionalProgramsDialog() override;
    OptionalProgramsDialog(const OptionalProgramsDialog&) = delete;
    OptionalProgramsDialog& operator=(const OptionalProgramsDialog&) = delete;

    // Chooses the rows and builds the page's template (taller for four rows); false without memory.
    bool InitPage(const wchar_t* headerTitle, const wchar_t* headerSubtitle);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnOK() override;
    bool OnCancel() override;
    void OnCommand(WPARAM wparam, int code) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    int ShownRows() const { return m_shown; }
    // The table row shown as row k; -1 outside the shown rows.
    int TableRow(int k) const { return k >= 0 && k < m_shown ? m_rows[k] : -1; }
    // The secondary button's text in setup; null outside setup.
    const wchar_t* SkipText() const;
    bool AnyTicked() const;

private:
    bool IsTicked(int k) const;
    void SetTicked(int k, bool ticked);
    // Brings "Select all" and the wizard's Next in line with the rows.
    void RowsChanged();
    // The shown row whose area holds the point (client pixels); -1 for none.
    int RowAt(POINT point) const;

    bool m_inSetup;
    int m_rows[kMostOfferedRows] = {};
    int m_shown = 0;
    HFONT m_nameFont = nullptr;
};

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
