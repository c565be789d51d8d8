#pragma once
// BezierOptionsPanel ("Bezier Tool", panel 4022): the kind of element the Bezier tool's path becomes
// (pencil, pen, marker, brush, crayon or spray), "Create Element" (notification 59 with the kind) and
// "Remove Points" (notification 35; the host then loads the panel, which clears the tool's points).
// Choosing a kind sends notification 80 (wParam 1 for the pen: the fill swatch follows).
#include "panels/paths/PathPanelButtons.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

constexpr int kBezierPanelId = 4022;
constexpr int kBezierKindCombo = 3000;
constexpr int kBezierCreateButton = 3001;
constexpr int kBezierRemoveButton = 3002;
constexpr int kBezierKindChanged = 3003;
// Notifications of the path panels (WM_APP + 200 + code).
constexpr int kNotifyFinishPath = 59;
constexpr int kNotifyReloadToolPanel = 35;
constexpr int kNotifyFillSwatchFollows = 80;

class BezierOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    // notify: the window that receives the panel's notifications (the tool panel host).
    explicit BezierOptionsPanel(HWND notify);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // The chosen kind's element key: "pencil", "pen", "marker", "brush", "crayon" or "spray".
    const wchar_t* GetChosenKey() const;
    const wchar_t* ElementKind() const override { return GetChosenKey(); }
    void LoadFromTool(Tool* tool) override;
    int ChosenIndex() const { return m_index; }
    // Remembers the kind at the list position (what a choice in the list does before its notification).
    void ChooseKind(int index);
    const PathPanelButtons& Buttons() const { return m_buttons; }

private:
    void Send(int code, WPARAM wparam, LPARAM lparam = 0);
    void ApplyButtonStates();

    HWND m_notify;
    HWND m_tooltips = nullptr;
    int m_index = 0;
    PathPanelButtons m_buttons;
};
