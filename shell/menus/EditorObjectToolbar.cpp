// EditorWindow: the object toolbar, the Element Options popup that floats beside the selected element
// while the feature pair "QUORVELFloatingtoolsnewon" / "QUORVELFloatingtoolsnewoff" is on. It is placed
// after every tool change, its actions work on the selected element, and once it has closed by itself
// the element menu offers it again ("Open Object Toolbar", 2211).
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ElementOptionsPopup.h"
#include "foundation/settings/FeatureFlags.h"
#include "panels/colour/ColorPickerPanel.h"
#include "shell/EditorTools.h"
#include "shell/GroupedChange.h"
#include "shell/documents/EditorPrompts.h"
#include "tools/ColourPanelAccess.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

bool ToolShowsObjectToolbar(const Tool& tool)
{
    const int32_t kind = tool.GetKind();
    return kind >= 0 && (kind < 20 || ElementTypeHasOptionsPopup(kind));
}

// Clicks a button of the colour panel (its stroke or fill swatch), which opens the colour dialog.
void ClickPanelButton(HWND button)
{
    if (button && GetParent(button))
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
}

} // namespace

void EditorWindow::CreateObjectToolbar()
{
    if (!m_objectToolbar && GetFeatureFlagByKeys(L"QUORVELFloatingtoolsnewon", L"QUORVELFloatingtoolsnewoff"))
        m_objectToolbar.reset(new (std::nothrow) ElementOptionsPopup(Handle()));
    // The canvas area keeps it open on command 2211 and enables its parts.
    if (m_canvasArea)
        m_canvasArea->SetFloatingTools(m_objectToolbar.get());
}

Tool* EditorWindow::ObjectToolbarTool(Element*& element, Layer*& layer) const
{
    element = nullptr;
    layer = m_selection.CurrentLayer();
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!tool || !layer || tool->GetKind() == kElementSelectWidgetKind || !ToolShowsObjectToolbar(*tool))
        return nullptr;
    element = Project::FindToolElement(layer, tool);
    return element ? tool : nullptr;
}

void EditorWindow::PlaceObjectToolbar()
{
    if (!m_objectToolbar || !m_canvas || !m_canvas->Handle() || m_canvas->Zoom() <= 0.0f)
        return;
    Element* element = nullptr;
    Layer* layer = nullptr;
    Tool* tool = ObjectToolbarTool(element, layer);
    if (!tool || tool->dragging || layer->locked)
        return;
    // Left of the element, level with its top, kept inside the canvas.
    LRectF box = tool->GetBounds();
    if (tool->GetRotation() != 0.0f)
        box = tool->GetRotatedBounds(box, tool->GetRotation());
    const float zoom = m_canvas->Zoom();
    // Character widths of the popup's owner, which sizes the popup by them too.
    const int cw = ::CharWidthsToPixels(Handle(), 1.0f);
    RECT client = {};
    GetClientRect(m_canvas->Handle(), &client);
    const int left = m_canvas->PageOriginX() + static_cast<int>(box.left * zoom);
    const int top = m_canvas->PageOriginY() + static_cast<int>(box.top * zoom);
    const int height = m_objectToolbar->GetHeight();
    POINT at = {std::max(cw, std::min(left - cw - 6 * cw, static_cast<int>(client.right) - 6 * cw)),
                std::max(cw, std::min(top, static_cast<int>(client.bottom) - height))};
    MapWindowPoints(m_canvas->Handle(), Handle(), &at, 1);
    const bool topMost = element->next == nullptr;
    const bool bottomMost = layer->elements == element;
    m_objectToolbar->Show(tool, topMost, bottomMost, at.x, at.y);
    // The canvas keeps the popup's area out of its hit testing.
    RECT screen = {};
    if (m_objectToolbar->IsShown() && GetWindowRect(m_objectToolbar->Handle(), &screen))
        m_canvas->AddHintArea(m_objectToolbar->Handle(), screen);
}

void EditorWindow::FollowToolsWithObjectToolbar(bool refresh)
{
    // Only a toolbar on screen follows: one closed by time-out stays closed.
    if (!m_objectToolbar || !m_objectToolbar->IsShown())
        return;
    if (!refresh) {
        PlaceObjectToolbar();
        return;
    }
    Element* element = nullptr;
    Layer* layer = nullptr;
    Tool* tool = ObjectToolbarTool(element, layer);
    if (!tool) {
        // Its tool left the canvas: the actions have nothing to work on.
        DestroyWindow(m_objectToolbar->Handle());
        return;
    }
    if (layer->locked)
        return;
    // The actions follow the tool where the toolbar stands.
    RECT screen = {};
    GetWindowRect(m_objectToolbar->Handle(), &screen);
    POINT at = {screen.left, screen.top};
    ScreenToClient(Handle(), &at);
    m_objectToolbar->Show(tool, element->next == nullptr, layer->elements == element, at.x, at.y);
}

bool EditorWindow::OffersObjectToolbar(const Tool* tool) const
{
    return tool && m_objectToolbar && m_objectToolbar->ClosedByTimeOut() && !m_objectToolbar->IsShown() &&
           m_objectToolbar->ShownTool() == tool && m_canvas && m_canvas->GetActiveTool() == tool &&
           ToolShowsObjectToolbar(*tool);
}

void EditorWindow::OnObjectToolbarAction(WPARAM wparam, LPARAM lparam)
{
    const int action = static_cast<int>(static_cast<intptr_t>(wparam));
    HWND popup = m_objectToolbar && m_objectToolbar->IsShown() ? m_objectToolbar->Handle() : nullptr;
    if (action == -1) {
        // A greyed action explains itself while the popup waits.
        const auto* text = reinterpret_cast<const wchar_t*>(lparam);
        if (!text)
            return;
        if (popup)
            EnableWindow(popup, FALSE);
        TellEditorMessage(Handle(), text, L"Disabled Option", false);
        if (popup)
            EnableWindow(popup, TRUE);
        return;
    }
    Element* element = nullptr;
    Layer* layer = nullptr;
    Tool* tool = ObjectToolbarTool(element, layer);
    if (!tool || action < 0 || action >= kElementOptionsItemCount)
        return;
    switch (action) {
    case kOptionBorderColour:
    case kOptionFillColour: {
        EditorTools* tools = Tools();
        ColourPanelAccess* colour = tools ? tools->PanelHost()->ColourPanel() : nullptr;
        HWND stroke = colour ? colour->StrokeButton() : nullptr;
        HWND button = stroke && action == kOptionFillColour ? GetDlgItem(GetParent(stroke), kColourFillButton) : stroke;
        if (popup)
            EnableWindow(popup, FALSE);
        ClickPanelButton(button);
        if (popup)
            EnableWindow(popup, TRUE);
        break;
    }
    case kOptionFlipHorizontal:
        SendMessageW(Handle(), WM_COMMAND, kCmdFlipHorizontal, 0);
        break;
    case kOptionFlipVertical:
        SendMessageW(Handle(), WM_COMMAND, kCmdFlipVertical, 0);
        break;
    case kOptionBringToFront:
    case kOptionSendToBack:
        ArrangeElement(element, layer, action == kOptionBringToFront);
        break;
    case kOptionVisibility:
        ToggleElementVisibility(element);
        break;
    case kOptionDuplicate:
        if (!CheckLayerUnlocked(nullptr))
            return;
        if (Element* copy = element->Clone())
            AddPastedElements(copy);
        break;
    case kOptionDelete:
        DeleteElements();
        break;
    default:
        break;
    }
    RefreshCommandStates();
}

void EditorWindow::ArrangeElement(Element* element, Layer* layer, bool toFront)
{
    // Positions count from the front: 0 is the top-most place, count - 1 the bottom-most.
    const auto count = static_cast<int32_t>(layer ? layer->CountElements() : 0);
    if (PlaceElementInLayer(element, layer, toFront ? 0 : count - 1, toFront ? L"Bring to Front" : L"Send to Back"))
        PlaceObjectToolbar();
}

bool EditorWindow::PlaceElementInLayer(Element* element, Layer* layer, int32_t positionFromFront, const wchar_t* step)
{
    if (!layer || !CheckLayerUnlocked(layer))
        return false;
    const bool moved = RecordGroupedChange(*this, step, [&](Project& project, UndoActionGroup* group) {
        return project.TransferElement(element, positionFromFront, layer, group);
    });
    if (!moved)
        return false;
    if (EditorTools* tools = Tools())
        tools->RefreshLayer(layer);
    RefreshSelectionState();
    CommitEdit();
    return true;
}
