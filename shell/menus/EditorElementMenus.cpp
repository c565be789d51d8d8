// EditorWindow: the context menus of elements on the canvas and in the layers panel. What the menus
// depend on is gathered here; the menus are built by ElementMenus.
#include "shell/EditorWindow.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvas/ContextMenuShow.h"
#include "editor/layers/LayersPanel.h"
#include "foundation/settings/FeatureFlags.h"
#include "shell/EditorTools.h"
#include "shell/ProjectElementLookup.h"
#include "shell/menus/ElementMenus.h"
#include "text/elements/RichTextElement.h"
#include "tools/ToolCommands.h"

#include <vector>

namespace {

constexpr int32_t kRichTextKind = 16;
constexpr int kSelectSimilarCommand = kCmdSelectAllSimilar;
constexpr int kStrokeToolCommands[] = {kCmdPencil,  kCmdBrush,  kCmdSprayPaint,     kCmdMarker,
                                       kCmdPenTool, kCmdCrayon, kCmdCustomBrushTool};

bool ClipboardHolds(const wchar_t* format)
{
    const UINT id = RegisterClipboardFormatW(format);
    return id && IsClipboardFormatAvailable(id);
}

bool PasteAvailable()
{
    return IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB) ||
           IsClipboardFormatAvailable(CF_UNICODETEXT) || ClipboardHolds(L"QuorvelElement");
}

// The text of a rich text element, its runs one after another.
std::wstring RichTextOf(const Element* element)
{
    std::wstring text;
    const auto* rich = dynamic_cast<const RichTextElement*>(element);
    if (!rich)
        return text;
    const RichTextProperties record = rich->GetProperties();
    for (const TextRun* run = record.runs; run; run = run->next)
        text += run->text.Text();
    return text;
}

// The element kinds of the tool: its own, or its members' for a multiple selection.
std::vector<int32_t> KindsOf(Tool* tool)
{
    std::vector<int32_t> kinds;
    if (!tool)
        return kinds;
    if (tool->GetKind() == kMultiElementToolTypeId) {
        for (Tool* member : static_cast<ElementMultiSelectTool*>(tool)->GetTools())
            kinds.push_back(member->GetKind());
    } else {
        kinds.push_back(tool->GetKind());
    }
    return kinds;
}

// "Select All Similar Elements": one kind selected, and the layer holds more of it (for a multiple
// selection, at least one).
bool CanSelectSimilar(Tool* tool, const Layer* layer)
{
    const std::vector<int32_t> kinds = KindsOf(tool);
    if (kinds.empty() || !layer)
        return false;
    for (int32_t kind : kinds)
        if (kind != kinds[0] || kind == kSelectionWidgetKind || kind == kCanvasSelectToolKind)
            return false;
    int count = 0;
    for (const Element* element = layer->elements; element; element = element->next)
        if (static_cast<int32_t>(element->GetTypeId()) == kinds[0])
            ++count;
    return tool->GetKind() == kMultiElementToolTypeId ? count >= 1 : count > 1;
}

} // namespace

void EditorWindow::ShowElementMenu(Tool* tool)
{
    ElementMenuFacts facts;
    Project* project = m_current ? m_current->currentProject : nullptr;
    facts.kind = tool ? tool->GetKind() : -1;
    facts.hasDocument = m_current != nullptr;
    facts.hasProject = project != nullptr;
    if (project) {
        facts.projectWidth = project->width;
        facts.projectHeight = project->height;
        facts.projectUnsaved = !project->IsAtSavedState() || project->filePath[0] == 0;
        facts.canUndo = project->history.undoneCount < project->history.GetCount();
        facts.canRedo = project->history.undoneCount > 0;
    }
    facts.pasteAvailable = PasteAvailable();
    facts.pasteEffectsAvailable = ClipboardHolds(L"QuorvelEffects");
    facts.sketchFlag = GetFeatureFlag(L"Rmse");
    facts.blendFlag = GetFeatureFlag(L"Fuwd");
    facts.selectSimilar = CanSelectSimilar(tool, m_selection.CurrentLayer());
    if (tool) {
        facts.bevel = tool->SupportsBevelEmboss();
        facts.shadow = tool->SupportsDropShadow();
        facts.glow = tool->SupportsGlow();
        facts.sketch = facts.kind == 11;
        // The blend submenu greys the element's own mode.
        if (const Element* element = Project::FindToolElement(m_selection.CurrentLayer(), tool))
            facts.blendMode = element->GetBlendMode();
        facts.usesFill = tool->UsesFillColour();
        facts.locked = tool->IsGrouped();
        facts.isGroup = tool->HasGroup() && !tool->IsGroupMemberEdit();
        if (facts.kind == kMultiElementToolTypeId) {
            // A multiple selection is a group when all its members share one.
            const std::vector<Tool*>& members = static_cast<ElementMultiSelectTool*>(tool)->GetTools();
            facts.isGroup = !members.empty();
            for (Tool* member : members) {
                if (!member->HasGroup() || member->GetGroupId() != members[0]->GetGroupId() ||
                    member->IsGroupMemberEdit())
                    facts.isGroup = false;
            }
            if (facts.isGroup)
                for (Tool* member : members)
                    facts.memberEntries.push_back(GroupMemberEntry(
                            member->GetKind(), member->GetKind() == kRichTextKind ? RichTextOf(member->element).c_str()
                                                                                  : member->GetDisplayName()));
        }
    }
    const int toolCommand = ToolCommandFromKey(CurrentToolKey());
    for (int command : kStrokeToolCommands)
        facts.strokeToolCurrent = facts.strokeToolCurrent || command == toolCommand;
    facts.convertToPathEnabled = IsCommandEnabled(kCmdElementToPath);
    facts.objectToolbar = OffersObjectToolbar(tool);
    m_editMemberEntries = static_cast<int>(facts.memberEntries.size());
    HMENU menu = BuildElementMenu(facts);
    if (!menu)
        return;
    ShowContextMenu(Handle(), menu, false);
    DestroyMenu(menu);
}

void EditorWindow::ShowLayerElementMenu(Element* element)
{
    if (element && !ProjectHoldsElement(m_current ? m_current->currentProject : nullptr, element))
        element = nullptr;
    LayerElementMenuFacts facts;
    facts.hasElement = element != nullptr;
    facts.renameFlag = GetFeatureFlag(L"Wh4k");
    facts.panelEditFlag = GetFeatureFlag(L"Vbwc");
    facts.visible = element ? element->visible : true;
    facts.pasteAvailable = PasteAvailable();
    Tool* active = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    facts.selectSimilar = CanSelectSimilar(active, m_selection.CurrentLayer());
    facts.multiSelection = active && active->GetKind() == kMultiElementToolTypeId;
    if (facts.multiSelection) {
        facts.isGroup = active->HasGroup() && !active->IsGroupMemberEdit();
        facts.locked = active->IsGrouped();
    }
    HMENU menu = BuildLayerElementMenu(facts);
    if (!menu)
        return;
    const int command = ShowContextMenu(Handle(), menu, true);
    DestroyMenu(menu);
    if (command == kSelectSimilarCommand) {
        // The row's own list picks the elements of its kind.
        LayersPanel* panel = Tools() ? Tools()->Layers().Panel() : nullptr;
        if (panel && panel->Handle() && panel->CurrentItem())
            SendMessageW(panel->Handle(), WM_APP_NOTIFY_BASE + kLayerNotifySameType,
                         reinterpret_cast<WPARAM>(panel->CurrentItem()), 0);
    } else if (command) {
        SendMessageW(Handle(), WM_COMMAND, static_cast<WPARAM>(command), 0);
    }
}

void EditorWindow::ForwardToElementList(int command)
{
    LayersPanel* panel = Tools() ? Tools()->Layers().Panel() : nullptr;
    LayerElementList* item = panel ? panel->CurrentItem() : nullptr;
    if (item && item->Handle())
        SendMessageW(item->Handle(), WM_COMMAND, static_cast<WPARAM>(command), 0);
}
