// The drop-down menus of the command bar, opened at their buttons.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/records/EffectStyles.h"
#include "editor/canvas/CanvasView.h"
#include "foundation/memory/LOptionalValue.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LStringArray.h"
#include "shell/commands/ToolAvailability.h"
#include "shell/recent/RecentFiles.h"
#include "shell/ribbon/DropDownMenus.h"
#include "ui/bars/LTabbedToolBar.h"

namespace {

// A command is available when the bar holds an item with it that is neither hidden nor disabled.
bool IsBarCommandAvailable(void* context, int command)
{
    auto* bar = static_cast<LTabbedToolBar*>(context);
    for (int t = 0; bar && t < bar->TabCount(); ++t)
        for (const ToolBarItem& item : bar->Tab(t).items)
            if (item.command == command && !item.hidden && item.enabled && !item.disabled)
                return true;
    return false;
}

void ReadToolState(Tool* tool, DropDownState& state)
{
    if (!tool)
        return;
    state.canFlip = CanFlipTool(tool);
    state.effectSupported[0] = tool->SupportsDropShadow();
    state.effectSupported[1] = tool->SupportsBevelEmboss();
    state.effectSupported[2] = state.effectSupported[3] = tool->SupportsGlow();
    if (!tool->element)
        return;
    ShadowHolder shadow;
    LOptionalValue bevel;
    GlowHolder glows;
    tool->element->GetEffects(shadow, bevel, glows);
    state.effectPresent[0] = shadow.shadow != nullptr;
    state.effectPresent[1] = bevel.HasValue();
    state.effectPresent[2] = glows.first != nullptr;
    state.effectPresent[3] = glows.second != nullptr;
}

} // namespace

bool EditorWindow::ShowDropDownMenu(int id)
{
    DropDownState state;
    state.lastStrokeCommand = m_lastStrokeCommand;
    state.menuBitmaps = IsWindowsVistaOrLater();
    state.curvedTextMenu = GetFeatureFlag(L"Skyh");
    state.shrinkWording = GetFeatureFlag(L"Rtei");
    state.clipboardProject = GetFeatureFlag(L"OBEi");
    state.selectionBrush = GetFeatureFlag(L"Z1fk");
    state.clipboardBitmap = IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB);
    state.available = IsBarCommandAvailable;
    state.context = m_toolBar.get();
    if (m_canvas) {
        ReadToolState(m_canvas->GetActiveTool(), state);
        // The axis the rulers' centre guide shows now.
        m_canvas->ReadMirrorAxes();
        state.mirrorAxis = m_canvas->MirrorAxis();
    }
    if (id == kCmdWatermarkOptions) {
        LStringArray recent;
        ListRecentFiles(recent);
        for (uint32_t i = 0; i < recent.GetCount(); ++i)
            if (const wchar_t* path = recent.GetAt(i))
                state.recentImages.emplace_back(path);
    }
    // Without the curved-text menu the command draws the text's path.
    if (id == kCmdDrawPath && !state.curvedTextMenu) {
        SendCommand(kCmdCurvedText);
        return true;
    }
    DropDownPlace place;
    HMENU menu = BuildDropDownMenu(id, state, place);
    if (!menu)
        return false;
    POINT at = {};
    GetCursorPos(&at);
    if (m_toolBar) {
        if (place.tab && m_toolBar->CurrentTab() != place.tab)
            m_toolBar->ShowTab(place.tab);
        int x = 0, y = 0, width = 0, height = 0;
        if (m_toolBar->GetItemAnchor(place.anchor, x, y, width, height)) {
            at = {x, y + height};
            ClientToScreen(Handle(), &at);
        }
    }
    TrackDropDown(menu, at.x, at.y);
    DestroyMenu(menu);
    return true;
}

void EditorWindow::TrackDropDown(HMENU menu, int x, int y)
{
    TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, x, y, Handle(), nullptr);
}
