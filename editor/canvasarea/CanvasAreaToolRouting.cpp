// CanvasAreaWindow: the operations that live with the tool registry: whether the active tool's element
// may take an effect, Select All within the current layer, the tabs' hover texts and the keys the
// editor forwards to the canvas.
#include "editor/canvasarea/CanvasAreaWindow.h"

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/ElementOptionsPopup.h"
#include "editor/effects/EffectExchange.h"
#include "editor/layers/LayerElementList.h"
#include "editor/layers/LayersPanel.h"
#include "document/project/Layer.h"
#include "editor/selection/SelectedElementSet.h"

namespace {

bool CanUseEffectOn(const CanvasView* canvas, const CanvasAreaPanels* panels, EffectPanelHost::Panel panel)
{
    const Tool* tool = canvas ? canvas->GetActiveTool() : nullptr;
    return CanUseEffect(tool, panels ? panels->EffectPanels() : nullptr, panel);
}

} // namespace

bool CanvasAreaWindow::CanUseDropShadow() const
{
    return CanUseEffectOn(m_canvas, m_panels, EffectPanelHost::DropShadow);
}

bool CanvasAreaWindow::CanUseBevelEmboss() const
{
    return CanUseEffectOn(m_canvas, m_panels, EffectPanelHost::BevelEmboss);
}

bool CanvasAreaWindow::CanUseInnerGlow() const
{
    return CanUseEffectOn(m_canvas, m_panels, EffectPanelHost::FirstGlow);
}

bool CanvasAreaWindow::CanUseOuterGlow() const
{
    return CanUseEffectOn(m_canvas, m_panels, EffectPanelHost::SecondGlow);
}

void CanvasAreaWindow::SelectAllInLayer()
{
    Layer* layer = m_selection ? m_selection->CurrentLayer() : nullptr;
    if (!layer || !layer->visible)
        return;
    m_selection->EmptySelected();
    for (const SelectedNode* node = m_selection->Selectable(); node; node = node->next)
        m_selection->AddElement(node->element);
    // Announced even when the layer has nothing to select: the old selection went.
    if (m_selection->IsChangePending())
        m_selection->FlushPending(nullptr);
    else
        m_selection->NotifySelectionChanged(nullptr);
}

void CanvasAreaWindow::UpdateTabTooltip(TabBarTab* tab, const wchar_t* fullName)
{
    if (!tab)
        return;
    // The title is cut where its room in the tab ends; only a cut title needs the full name.
    const int room = tab->titleRect.right - tab->titleRect.left;
    m_tabs.SetTabTooltip(tab, fullName && m_tabs.MeasureTitle(tab) > room ? fullName : L"");
}

bool CanvasAreaWindow::IsCanvasFocused() const
{
    HWND focus = GetFocus();
    if (!focus)
        return false;
    if (m_canvas && m_canvas->Handle() == focus)
        return true;
    // The floating tool window exists only while its feature is on.
    HWND floating = m_floatingTools && m_floatingTools->IsShown() ? m_floatingTools->Handle() : nullptr;
    return floating && (focus == floating || IsChild(floating, focus));
}

bool CanvasAreaWindow::OnKeyPress(int key)
{
    if (!m_canvas)
        return false;
    if (IsCanvasFocused() && m_canvas->MayPan())
        return m_canvas->OnToolKeyPress(key);
    // Enter in the current layer's rename box ends the rename (a new name goes to the editor).
    LayersPanel* layers = m_panels ? m_panels->LayerList() : nullptr;
    LayerElementList* row = layers ? layers->CurrentItem() : nullptr;
    if ((key & 0xFFFF) == VK_RETURN && row && row->IsRenaming()) {
        layers->EndRename();
        return true;
    }
    if (m_canvas->Handle() && GetFocus() != m_canvas->Handle())
        SetFocus(m_canvas->Handle());
    return m_canvas->OnToolKeyPress(key);
}
