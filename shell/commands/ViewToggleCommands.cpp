// The View menu's toggles of grid lines and snapping: each inverts its own setting of "Options" and its
// own check mark, nothing else.
#include "shell/EditorWindow.h"

#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "foundation/settings/LSettings.h"
#include "ui/bars/LTabbedToolBar.h"

namespace {

struct ViewToggle {
    int command;
    const wchar_t* setting;
    bool byDefault; // as the option readers answer without a stored value
};

constexpr ViewToggle kViewToggles[] = {
        {kCmdDisplayGridLines, L"GridLines", false},
        {kCmdEnableSnappingToGridLines, L"MoveResizeSnapping", true},
        {kCmdEnableSnappingToOtherElements, L"OtherElementSnapping", true},
        {kCmdEnableRotationSnapping, L"RotationSnapping", true},
};

} // namespace

bool EditorWindow::ToggleViewOption(int id)
{
    for (const ViewToggle& toggle : kViewToggles) {
        if (toggle.command != id)
            continue;
        const bool on = !ReadSettingBool(L"Options", toggle.setting, toggle.byDefault);
        WriteSettingBool(L"Options", toggle.setting, on);
        if (m_toolBar)
            m_toolBar->SetCommandChecked(id, on);
        if (HMENU menu = GetMenu())
            CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
        // The rulers lay the grid lines out from the setting; the canvas shows them.
        if (id == kCmdDisplayGridLines && m_canvasArea)
            m_canvasArea->RefreshGrid();
        return true;
    }
    return false;
}
