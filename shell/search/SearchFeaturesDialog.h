// The "Search Features" dialog: a keyword field, the Search button, the count and the table of every
// match (feature and location), a link that searches the online help, Close and Help. A chosen row is
// posted to the owner window as WM_APP + 200 + the result code with a copy of the entry, which the owner
// frees; the dialog then closes.
#pragma once

#include "shell/search/FeatureSearch.h"
#include "ui/widgets/LWidgetDialog.h"
#include "ui/window/DeferredCall.h"

#include <windows.h>

#include <string>

class LEditWidget;
class LLabelWidget;
class LPanelWidget;

// Widget ids of the dialog.
constexpr int32_t kSearchDialogLabelId = 2000;
constexpr int32_t kSearchDialogKeywordId = 2001;
constexpr int32_t kSearchDialogSearchId = 2002;
constexpr int32_t kSearchDialogCountId = 2003;
constexpr int32_t kSearchDialogResultsId = 2004;
constexpr int32_t kSearchDialogHelpLinkId = 2005;
// The dialog's size in dialog units.
constexpr int kSearchDialogWidth = 400;
constexpr int kSearchDialogHeight = 240;

class SearchFeaturesDialog : public LDialogWindowWidget {
public:
    explicit SearchFeaturesDialog(FeatureSearch& search) : m_search(search) {}

    // Where chosen results go.
    void SetResultTarget(HWND owner, int code)
    {
        m_resultOwner = owner;
        m_resultCode = code;
    }
    void SetSearchText(const wchar_t* text);
    const std::wstring& SearchText() const { return m_text; }
    void SetOpenedByShortcut(bool shortcut) { m_byShortcut = shortcut; }
    bool OpenedByShortcut() const { return m_byShortcut; }

    // Runs the dialog modally over the owner with the search text set before.
    int Run(HWND owner);

    // The Search button: the keyword is searched without limit, the results shown and the text logged.
    void SearchKeyword();
    // A row of the table was activated: its result goes to the owner and the dialog closes.
    void ChooseRow(int row);
    // The link: the keyword in the online help.
    void SearchOnlineHelp();

    void BuildWidgets() override;
    // The dialog's window is going and takes the widgets with it: the dialog forgets them and drops a
    // chosen row or Close still waiting, so nothing reaches a freed widget after the run.
    void OnDestroying() override;
    void Layout() override;
    void ChildNotify(int32_t childId, int32_t code) override;
    // Enter searches (the dialog stays open).
    bool OnOK() override;
    void ShowHelp() override;

    int ResultRows() const;
    std::wstring CountText() const;
    LEditWidget* KeywordField() const { return m_keyword; }
    LPanelWidget* ResultTable() const { return m_table; }
    LWidget* CloseButton() const { return m_close; }

private:
    // Ending the dialog from inside a widget's own event would free the widget under its feet: the
    // chosen row and Close run once the event has returned.
    static void RunPendingAction(void* target);
    void ShowResults();
    std::wstring KeywordText() const;

    FeatureSearch& m_search;
    std::wstring m_text;
    HWND m_resultOwner = nullptr;
    int m_resultCode = 0;
    bool m_byShortcut = false;
    int m_pendingAction = 0; // the table's id (a row was chosen) or IDCANCEL
    DeferredCall m_deferred{RunPendingAction, 0};
    LLabelWidget* m_label = nullptr;
    LEditWidget* m_keyword = nullptr;
    LWidget* m_searchButton = nullptr;
    LLabelWidget* m_count = nullptr;
    LPanelWidget* m_table = nullptr;
    LWidget* m_helpLink = nullptr;
    LWidget* m_close = nullptr;
    LWidget* m_help = nullptr;
};
