// The effect commands: Drop Shadow (2186), Bevel/Emboss (2187), Inner Glow (2188) and Outer Glow
// (2189). An available one shows its effect panel and the selected element takes the panels'
// settings, the new effect with them. A refused one whose element has the effect already takes it
// away again (its panel is hidden and the element follows the panels) before anything is explained.
#include "shell/commands/EffectCommands.h"

#include "shell/EditorWindow.h"

#include "document/bases/Tool.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "shell/ElementSettingsPanels.h"
#include "shell/EditorTools.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/commands/ToolAvailability.h"
#include "tools/ToolPanelHost.h"
#include "ui/bars/LTabbedToolBar.h"

namespace {

constexpr int kEffectsTabPosition = 6;
constexpr int kNoToolCondition = 6;

// Each effect command's panel: as the availability rules name it, its slot and its identifier, and the
// canvas area's test whether the active tool's element may take the effect.
struct EffectCommandPanel {
    int command;
    EffectPanelHost::Panel panel;
    ToolPanel slot;
    int32_t panelId;
    bool (CanvasAreaWindow::*usable)() const;
};

constexpr EffectCommandPanel kEffectCommandPanels[] = {
        {kCmdDropShadow, EffectPanelHost::DropShadow, ToolPanel::DropShadow, kDropShadowPanelId,
         &CanvasAreaWindow::CanUseDropShadow},
        {kCmdBevelEmboss, EffectPanelHost::BevelEmboss, ToolPanel::BevelEmboss, kBevelEmbossPanelId,
         &CanvasAreaWindow::CanUseBevelEmboss},
        {kCmdInnerGlow, EffectPanelHost::FirstGlow, ToolPanel::InnerGlow, kInnerGlowPanelId,
         &CanvasAreaWindow::CanUseInnerGlow},
        {kCmdOuterGlow, EffectPanelHost::SecondGlow, ToolPanel::OuterGlow, kOuterGlowPanelId,
         &CanvasAreaWindow::CanUseOuterGlow},
};

// The row of an effect command (the outer glow's for any other id).
const EffectCommandPanel& EffectOfCommand(int id)
{
    for (const EffectCommandPanel& row : kEffectCommandPanels)
        if (row.command == id)
            return row;
    return kEffectCommandPanels[3];
}

bool ToolTakesEffect(const Tool& tool, EffectPanelHost::Panel panel)
{
    switch (panel) {
    case EffectPanelHost::DropShadow:
        return tool.SupportsDropShadow();
    case EffectPanelHost::BevelEmboss:
        return tool.SupportsBevelEmboss();
    default:
        return tool.SupportsGlow();
    }
}

} // namespace

bool IsEffectCommand(int id)
{
    return id >= kCmdDropShadow && id <= kCmdOuterGlow;
}

void EditorWindow::AddEffectToElement(int id)
{
    EditorTools* tools = Tools();
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!tools || !tool)
        return;
    const EffectCommandPanel& effect = EffectOfCommand(id);
    const EffectPanelHost::Panel panel = effect.panel;
    if (!ToolTakesEffect(*tool, panel))
        return;
    ToolPanelHost& host = *tools->PanelHost();
    // Without its panel the effect has no settings to take: the message bar says so.
    if (!host.HasPanel(effect.slot)) {
        ShowHint(kCommandNotBuiltText);
        return;
    }
    bool shown = false;
    switch (panel) {
    case EffectPanelHost::DropShadow:
        shown = host.ShowDropShadowPanel(static_cast<const ShadowStyle*>(nullptr));
        break;
    case EffectPanelHost::BevelEmboss:
        shown = host.ShowBevelEmbossPanel(static_cast<const float*>(nullptr));
        break;
    case EffectPanelHost::FirstGlow:
        shown = host.ShowInnerGlowPanel(static_cast<const GlowStyle*>(nullptr));
        break;
    case EffectPanelHost::SecondGlow:
        shown = host.ShowOuterGlowPanel(static_cast<const GlowStyle*>(nullptr));
        break;
    }
    // The shown panel is the one that changed last, so the element takes its effect with the settings.
    if (!shown)
        return;
    ApplySettingsToElement(tool, nullptr);
    // The element's change updates the panels for the selection, which with the Select tool's empty key
    // hides every effect panel: they show again from the element's new record (its tool is a new one).
    Tool* changed = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (Element* element = changed ? Project::FindToolElement(m_selection.CurrentLayer(), changed) : nullptr)
        ShowSelectedElementSettings(element, host);
}

bool EditorWindow::TryEffectPanel(int id, const wchar_t* usageName)
{
    // Without a tool the command is always explained.
    if (RefusalCondition(id, usageName) == kNoToolCondition)
        return false;
    if (!m_current || !m_current->currentProject || !m_ribbonTabs.edit)
        return false;
    if (m_toolBar && m_toolBar->CurrentTab() == kEffectsTabPosition)
        return false;
    EditorTools* tools = Tools();
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!tools || !tool || !m_canvasArea)
        return false;
    const EffectCommandPanel& effect = EffectOfCommand(id);
    ToolPanelHost& host = *tools->PanelHost();
    if (!ToolTakesEffect(*tool, effect.panel) || (m_canvasArea.get()->*effect.usable)())
        return false;
    // The element has the effect: its panel goes, and the element follows the panels without it.
    host.HidePanel(effect.panel);
    host.SetLastChanged(effect.panelId, -1);
    ApplySettingsToElement(tool, nullptr);
    return true;
}
