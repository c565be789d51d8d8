// The stack of option panels in the side area: docked, visible panels one below the other at their
// own heights, a "Restore" button when none is shown, single-expansion mode, and the docking back
// of floating panels. The dock lists the panels; OptionPanelHost::DestroyPanels hands them to the dock's
// window, which deletes them when it is destroyed.
#pragma once

#include "ui/panels/OptionPanel.h"

// Sent to the dock's parent after "Restore" docked every floating panel.
constexpr int kDockRestored = 109;
constexpr int kDockRestoreButton = 2001;

class OptionPanelDock : public LChildDialog {
public:
    OptionPanelDock() : LChildDialog(false, true) {}

    void OnInitDialog() override;
    void OnDestroy() override;
    void Layout(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // Appends the panel to the list (its next link is cleared); its window is made by the caller.
    void AppendPanel(OptionPanel* panel);
    OptionPanel* FirstPanel() const { return m_first; }
    // Forgets the list (the panels stay as they are).
    void ClearPanels() { m_first = nullptr; }
    OptionPanel* FindPanel(int panelId) const;
    // The content height is the sum of the heights of the visible, docked panels.
    void UpdateContentSize();
    // No panel is visible and docked.
    bool IsEmpty() const;
    // In single-expansion mode: collapses every other panel and expands the chosen one.
    void ExpandOnly(int panelId, bool animate);
    void SetSingleExpansion(bool on) { m_singleExpansion = on; }
    bool IsSingleExpansion() const { return m_singleExpansion; }
    // Lays the panels out again at the current scroll position.
    void Relayout();
    // The panel of that identifier: highlighted (unless no-highlight is set), collapsed or expanded, its
    // content enabled only when expanded; every other panel loses its highlight (unless no-highlight),
    // and in single-expansion mode is collapsed. Then the dock is laid out again.
    void SetPanelExpanded(int panelId, bool expanded);
    // Panels are then never highlighted as the active one.
    void SetNoHighlight(bool on) { m_noHighlight = on; }
    bool IsNoHighlight() const { return m_noHighlight; }

private:
    static INT_PTR OnPanelNotification(LWindow* window, const LMessageParams* params, LHandlerData* data);
    static bool IsDocked(const OptionPanel* panel) { return panel->IsPanelVisible() && !panel->IsFloating(); }

    OptionPanel* m_first = nullptr;
    bool m_singleExpansion = false;
    bool m_noHighlight = false;
};
