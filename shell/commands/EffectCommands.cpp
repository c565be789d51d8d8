// The effect commands: Drop Shadow (2186), Bevel/Emboss (2187), Inner Glow (2188) and Outer Glow
// (2189). An available one shows its effect panel and the selected element takes the panels'
// settings, the new effect with them. A refused one whose element has the effect already takes it
// away again (its panel is hidden and the element follows the panels) before anything is explained.
#include "shell/commands/EffectCommands.h"

#include "shell/EditorWindow.h"

#include "document/elements/Tool.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "shell/EditorTools.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/commands/ToolAvailability.h"
#include "tools/ToolPanelHost.h"
#include "ui/bars/LTabbedToolBar.h"

namespace {

constexpr int kEffectsTabPosition = 6;
constexpr int kNoToolCondition = 6;

EffectPanelHost::Panel PanelOfEffectCommand(int id)
{
    switch (id) {
    case 2186:
        return EffectPanelHost::DropShadow;
    case 2187:
        return EffectPanelHost::BevelEmboss;
    case 2188:
        return EffectPanelHost::FirstGlow;
    default:
        return EffectPanelHost::SecondGlow;
    }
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

ToolPanel EffectSlotOf(EffectPanelHost::Panel panel)
{
    switch (panel) {
    case EffectPanelHost::DropShadow:
        return ToolPanel::DropShadow;
    case EffectPanelHost::BevelEmboss:
        return ToolPanel::BevelEmboss;
    case EffectPanelHost::FirstGlow:
        return ToolPanel::InnerGlow;
    default:
        return ToolPanel::OuterGlow;
    }
}

int32_t PanelIdOf(EffectPanelHost::Panel panel)
{
    switch (panel) {
    case EffectPanelHost::DropShadow:
        return kDropShadowPanelId;
    case EffectPanelHost::BevelEmboss:
        return kBevelEmbossPanelId;
    case EffectPanelHost::FirstGlow:
        return kInnerGlowPanelId;
    default:
        return kOuterGlowPanelId;
    }
}

} // namespace

bool IsEffectCommand(int id)
{
    return id >= 2186 && id <= 2189;
}

void EditorWindow::AddEffectToElement(int id)
{
    EditorTools* tools = Tools();
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!tools || !tool)
        return;
    const EffectPanelHost::Panel panel = PanelOfEffectCommand(id);
    if (!ToolTakesEffect(*tool, panel))
        return;
    ToolPanelHost& host = *tools->PanelHost();
    // Without its panel the effect has no settings to take: the message bar says so.
    if (!host.HasPanel(EffectSlotOf(panel))) {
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
    if (shown)
        ApplySettingsToElement(tool, nullptr);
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
    if (!tools || !tool)
        return false;
    const EffectPanelHost::Panel panel = PanelOfEffectCommand(id);
    ToolPanelHost& host = *tools->PanelHost();
    if (!ToolTakesEffect(*tool, panel) || CanUseEffect(tool, &host, panel))
        return false;
    // The element has the effect: its panel goes, and the element follows the panels without it.
    host.HidePanel(panel);
    host.SetLastChanged(PanelIdOf(panel), -1);
    ApplySettingsToElement(tool, nullptr);
    return true;
}
