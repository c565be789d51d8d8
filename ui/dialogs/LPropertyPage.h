// Pages of property sheets and wizards. A page object is the lParam of its PROPSHEETPAGE; the page
// dialog procedure binds it at WM_INITDIALOG and forwards to LWindow::StaticDialogProc. Pages answer
// the sheet's notifications through DWLP_MSGRESULT.
#pragma once

#include "ui/dialogs/DialogTemplate.h"
#include "ui/window/LDialog.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstdint>

// The caption of wizards and in-memory wizard pages.
constexpr const wchar_t* kProductCaption = L"Quorvel Graphic Design Software";
// The sheet property that asks pages for the dark panel background (value 1).
constexpr const wchar_t* kPropSheetDarkThemeProperty = L"PropSheetDarkTheme";

class LPropertyPage : public LDialog {
public:
    LPropertyPage() = default;

    // Sends the result to the sheet as WM_COMMAND.
    void End(INT_PTR result) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    virtual void OnSetActive() {}
    virtual void OnKillActive() {}

    // The page from the program's dialog resource: help, the page procedure and the object; the page's
    // controls are skinned at initialisation.
    void InitFromResource(int templateId);
    // The size, instance, page procedure and object; wizard buttons Back and Next.
    void InitBase();

    PROPSHEETPAGEW& Page() { return m_page; }
    const PROPSHEETPAGEW& Page() const { return m_page; }

    // The window that frames the page: on Windows Vista or later the page's third parent, otherwise
    // its parent.
    HWND GetWizardFrame() const;

    // The dialog procedure of every page.
    static INT_PTR CALLBACK PageDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    // The "window" theme class is active for the page (checked once per theme change).
    bool IsPageThemeActive();
    void SetMessageResult(LONG_PTR result);

    PROPSHEETPAGEW m_page = {};
    uint32_t m_wizardButtons = PSWIZB_NEXT;
    bool m_themeChecked = false;
    bool m_themeActive = false;
};

class LWizardPage : public LPropertyPage {
public:
    LWizardPage() = default;
    ~LWizardPage() override;

    // Presses the sheet's Cancel button (posted).
    void End(INT_PTR result) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Builds the page's template in memory (95 by 26 characters, captioned with the product name)
    // with header title and subtitle; help is off.
    bool InitInMemory(const wchar_t* headerTitle, const wchar_t* headerSubtitle);
    // The same at a size in dialog units.
    bool InitInMemorySized(const wchar_t* headerTitle, const wchar_t* headerSubtitle, int width, int height);

    uint32_t WizardButtons() const { return m_wizardButtons; }
    void SetWizardButtons(uint32_t buttons) { m_wizardButtons = buttons; }
    bool HasHelp() const { return m_hasHelp; }
    void SetHasHelp(bool help) { m_hasHelp = help; }

    // Sheet buttons, each masked by the page's wizard buttons (posted to the sheet).
    void SetWizardNextEnabled(bool enabled);
    void SetWizardButtonsEnabled(bool enabled);
    void SetWizardFinishOnly();
    void SetFinishText(const wchar_t* text);
    void SetCancelText(const wchar_t* text);
    void PressNext();
    void PressFinish();

private:
    LDialogTemplate m_template;
    bool m_hasHelp = true;
};

// Pages of a property sheet (handles made by AddPropertyPage).
struct LPropertySheetPages {
    static constexpr int kCapacity = 32;
    HPROPSHEETPAGE pages[kCapacity] = {};
    int count = 0;
};

// Wizard page records (filled by AddWizardPageFromTemplate or InitWizardPage).
struct LWizardPageRecords {
    static constexpr int kCapacity = 32;
    PROPSHEETPAGEW pages[kCapacity] = {};
    int count = 0;
};

// Creates the page from the dialog resource and appends it to the sheet's pages; false when the page
// cannot be made or the list is full.
bool AddPropertyPage(LPropertySheetPages& sheet, LPropertyPage& page, int resourceId);
// Runs a property sheet of the pages with the header flags and sheet callback given (PSH_USEICONID
// shows icon resource 1; a callback needs PSH_USECALLBACK); the sheet's answer (-1 when it cannot run).
INT_PTR RunPropertySheet(HWND owner, LPropertySheetPages& sheet, const wchar_t* caption,
                         DWORD flags = PSH_HASHELP | PSH_NOAPPLYNOW, PFNPROPSHEETCALLBACK callback = nullptr);

// Fills a page record with the flags and texts; the page's help follows PSP_HASHELP of the flags.
void InitWizardPage(PROPSHEETPAGEW& record, LWizardPage& page, const wchar_t* title, const wchar_t* headerTitle,
                    const wchar_t* headerSubtitle, DWORD flags);
// Builds the page's template at the size in dialog units and fills the next record; false when the
// template cannot be built or the records are full.
bool AddWizardPageFromTemplate(LWizardPageRecords& records, LWizardPage& page, const wchar_t* headerTitle,
                               const wchar_t* headerSubtitle, int width, int height);
// The same at 95 by 26 characters.
bool AddWizardPage(LWizardPageRecords& records, LWizardPage& page, const wchar_t* headerTitle,
                   const wchar_t* headerSubtitle);
// Runs the wizard (the first page shows Next, the last Finish with Back, a single page Finish only);
// true when the sheet answers 1.
bool RunWizard(HWND owner, PROPSHEETPAGEW* records, int count, const wchar_t* caption);

// The sheet callback of wizards with help pages.
int CALLBACK WizardSheetCallback(HWND sheet, UINT message, LPARAM lparam);
