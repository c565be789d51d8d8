#pragma once
// PolylineOptionsPanel ("Poly Line Tool", panel 4023): "Create Element" makes a poly-line element of
// the tool's path (notification 59 with "polyline"), "Remove Points" clears it, and two exclusive mode
// buttons switch between drawing and adding or deleting points; each change reaches the tool when the
// host loads the panel again (notification 35).
#include "panels/paths/PathPanelButtons.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

constexpr int kPolylinePanelId = 4023;
constexpr int kPolylineCreateButton = 3000;
constexpr int kPolylineRemoveButton = 3001;
constexpr int kPolylineDrawMode = 3002;
constexpr int kPolylineEditMode = 3003;

class PolylineOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    explicit PolylineOptionsPanel(HWND notify);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void LoadFromTool(Tool* tool) override;

    // The add/delete mode the panel shows (the tool takes it at the next load).
    bool InsertMode() const { return m_insertMode; }
    // Leaves the add/delete mode (the Select command while the mode is on).
    void ClearInsertMode() override;
    const PathPanelButtons& Buttons() const { return m_buttons; }

private:
    void Send(int code, WPARAM wparam, LPARAM lparam = 0);
    void ApplyStates();

    HWND m_notify;
    HWND m_tooltips = nullptr;
    bool m_insertMode = false;
    PathPanelButtons m_buttons;
};
