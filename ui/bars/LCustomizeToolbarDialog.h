// The Customize Toolbar dialog: a resizable modal dialog with one check-box list of the commands
// that may go on the command bar's custom row.
#pragma once

#include "ui/bars/LTabbedToolBar.h"
#include "ui/window/LDialog.h"

#include <cstdint>
#include <vector>

constexpr int kCustomizeListId = 1000;
constexpr int kCustomizeListCommand = 2000;
constexpr int kCustomizeHelpArticle = 10270;

// An item copy without the loaded pictures (they load again on first draw).
void CopyToolBarItem(const ToolBarItem& source, ToolBarItem& target);

class LCustomizeToolbarDialog : public LDialog {
public:
    // Candidate i starts checked when its command is among the current items. The candidates are
    // the caller's and must outlive the dialog.
    LCustomizeToolbarDialog(const std::vector<ToolBarItem>* candidates, const std::vector<ToolBarItem>& current);

    void OnInitDialog() override;
    void ShowHelp() override;
    void OnCommand(WPARAM wparam, int code) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Copies of the checked candidates in list order.
    void GetSelectedItems(std::vector<ToolBarItem>& out) const;
    const std::vector<uint8_t>& Selection() const { return m_selection; }

private:
    void PlaceControls();

    const std::vector<ToolBarItem>* m_candidates;
    std::vector<uint8_t> m_selection;
};
