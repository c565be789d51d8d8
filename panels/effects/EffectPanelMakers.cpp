#include "panels/effects/EffectPanelMakers.h"

#include "panels/effects/BevelEmbossPanel.h"
#include "panels/effects/DropShadowPanel.h"
#include "panels/effects/GlowPanel.h"
#include "tools/ToolPanelHost.h"

#include <new>

OptionPanel* MakeEffectPanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    HWND notify = host.Handle() ? host.Handle() : host.EditorWindow();
    switch (row.slot) {
    case ToolPanel::DropShadow:
        return new (std::nothrow) DropShadowPanel(notify);
    case ToolPanel::BevelEmboss:
        return new (std::nothrow) BevelEmbossPanel(row.panelId, row.caption, notify);
    case ToolPanel::InnerGlow:
    case ToolPanel::OuterGlow:
        return new (std::nothrow) GlowPanel(row.panelId, row.caption, notify);
    default:
        return nullptr;
    }
}
