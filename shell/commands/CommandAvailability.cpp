// Whether a command may run (its button's state) and, when it may not, the balloon that says why.
#include "shell/EditorWindow.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/pathtools/BezierTool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "shell/EditorTools.h"
#include "shell/commands/ToolAvailability.h"
#include "shell/commands/ToolOwnSteps.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolCommands.h"
#include "ui/bars/LTabbedToolBar.h"

#include <cwchar>

namespace {

bool IsAreaToolKind(int32_t kind)
{
    return kind == 23 || kind == 33;
}

// The multi-selection made only of shape tools.
bool IsShapeSelection(const Tool* tool)
{
    if (!tool)
        return false;
    if (IsShapeToolKind(tool->GetKind()))
        return true;
    const auto* multi = tool->GetKind() == 20 ? dynamic_cast<const ElementMultiSelectTool*>(tool) : nullptr;
    if (!multi || multi->GetTools().empty())
        return false;
    for (const Tool* member : multi->GetTools())
        if (!member || !IsShapeToolKind(member->GetKind()))
            return false;
    return true;
}

bool LayerHoldsKind(const Layer* layer, bool (*wanted)(int32_t))
{
    for (const Element* element = layer ? layer->elements : nullptr; element; element = element->next)
        if (wanted(static_cast<int32_t>(element->GetTypeId())))
            return true;
    return false;
}

// The Select tab carries its own Select button (2225), as some other tabs do with their switches: a
// balloon meant for Select stays on the tab just shown instead of going back to Home.
int BalloonButtonOnShownTab(LTabbedToolBar& bar, int anchor)
{
    constexpr int kSelectButtons[] = {kCmdSelectTool, kCmdSelectTabSelect, kCmdDrawingSelect, kCmdBannerSelect,
                                      kCmdEffectsSelect};
    if (anchor != kSelectButtons[0] || bar.CurrentTab() < 0 || bar.CurrentTab() >= bar.TabCount())
        return anchor;
    const std::vector<ToolBarItem>& row = bar.Tab(bar.CurrentTab()).items;
    for (int button : kSelectButtons)
        for (const ToolBarItem& item : row)
            if (item.command == button && !item.hidden)
                return button;
    return anchor;
}

// A pen stroke among the canvas's element tools whose element shows and whose path is closed.
bool HasClosedVisiblePen(const Tool* tools)
{
    for (const Tool* tool = tools; tool; tool = tool->next)
        if (tool->element && tool->element->visible && IsClosedPenTool(tool))
            return true;
    return false;
}

} // namespace

bool EditorWindow::IsCommandEnabled(int id) const
{
    if (!m_toolBar)
        return false;
    for (int t = 0; t < m_toolBar->TabCount(); ++t)
        for (const ToolBarItem& item : m_toolBar->Tab(t).items)
            if (item.command == id && !item.hidden && item.enabled && !item.disabled)
                return true;
    return false;
}

void EditorWindow::EvaluateCommandConditions(CommandConditionFlags& flags)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* layer = m_selection.CurrentLayer();
    if (!m_current) {
        PresetConditionsWithoutDocument(flags);
        return;
    }
    if (!project || !layer) {
        PresetConditionsWithoutLayer(flags);
        return;
    }
    flags = CommandConditionFlags();
    uint8_t* f = flags.flag;
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    const int32_t kind = tool ? tool->GetKind() : -1;
    const bool changed = !project->IsAtSavedState() || m_current->markedChanged;
    f[1] = changed ? 0 : 1;
    // The Bezier, poly-line and pixel-brush tools' own steps count as steps to undo or redo.
    const ToolOwnSteps own = ReadToolOwnSteps(tool, OwnStepKinds::PathAndPixel);
    f[2] = m_current->CanUndo() || own.canUndo ? 0 : 1;
    f[3] = m_current->CanRedo() || own.canRedo ? 0 : 1;
    const UINT elementFormat = RegisterClipboardFormatW(L"QuorvelElement");
    const bool pasteable = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_BITMAP) ||
                           IsClipboardFormatAvailable(CF_DIB) ||
                           (elementFormat && IsClipboardFormatAvailable(elementFormat));
    f[4] = pasteable ? 0 : 1;
    f[5] = layer->elements ? 0 : 1;
    f[17] = project->HasVisibleElement() ? 0 : 1;
    f[6] = tool ? 0 : 1;
    f[7] = tool && kind != 20 ? 1 : 0;
    flags.areaSelection = IsAreaToolKind(kind);
    f[8] = HasSelectedArea(tool) ? 0 : 1;
    f[9] = !m_canvas || m_canvas->IsScrollFree() ? 1 : 0;
    f[10] = kind == 20 && tool->HasGroup() ? 0 : 1;
    f[11] = LayerHoldsKind(layer, IsShapeToolKind) ? 0 : 1;
    f[12] = IsShapeToolKind(kind) ? 0 : 1;
    f[13] = LayerHoldsKind(layer, [](int32_t k) { return k == 11; }) ? 0 : 1;
    f[14] = kind == 11 ? 0 : 1;
    bool containedOnly = false;
    f[15] = PreparePathCombination(containedOnly) ? 0 : 1;
    f[29] = containedOnly ? 1 : 0;
    const bool shapeOnLayer = LayerHoldsKind(layer, [](int32_t k) { return IsShapeToolKind(k) || k == 7 || k == 8; }) ||
                              HasClosedVisiblePen(m_canvas ? m_canvas->ElementTools() : nullptr);
    f[16] = shapeOnLayer ? 0 : 1;
    f[20] = m_canvasArea && m_canvasArea->CanUseDropShadow() ? 0 : 1;
    f[21] = m_canvasArea && m_canvasArea->CanUseBevelEmboss() ? 0 : 1;
    f[22] = m_canvasArea && m_canvasArea->CanUseInnerGlow() ? 0 : 1;
    f[23] = m_canvasArea && m_canvasArea->CanUseOuterGlow() ? 0 : 1;
    f[18] = tool && tool->editsPath ? 1 : 0;
    f[19] = IsShapeSelection(tool) ? 1 : 0;
    f[28] = kind == 16 || kind == 13 ? 1 : 0;
    f[26] = tool && tool->editsPath && tool->dragging ? 1 : 0;
    f[25] = tool && tool->SupportsRotatePanel() ? 1 : 0;
    // The sketch effect can be added to an image that does not show its sketch panel yet.
    const ToolPanelHost* host = Tools() ? Tools()->PanelHost() : nullptr;
    f[24] = kind == 11 && !(host && host->IsSketchPanelShown()) ? 1 : 0;
}

int EditorWindow::RefusalCondition(int id, const wchar_t* usageName, CommandExplanation* out)
{
    if (!m_conditionsEvaluated) {
        EvaluateCommandConditions(m_conditions);
        m_conditionsEvaluated = true;
    }
    CommandExplanation explanation;
    FindCommandExplanation(id, usageName, m_conditions, out ? *out : explanation);
    return out ? out->condition : explanation.condition;
}

void EditorWindow::ExplainUnavailableCommand(int id, const wchar_t* usageName, bool toolFlag)
{
    if (m_startScreenShown)
        return;
    CommandExplanation explanation;
    RefusalCondition(id, usageName, &explanation);
    m_lastExplanation = explanation;
    if (explanation.condition < 0)
        return;
    if (m_toolBar && explanation.tab > 0 && m_toolBar->CurrentTab() != explanation.tab &&
        explanation.tab < m_toolBar->TabCount())
        m_toolBar->ShowTab(explanation.tab);
    if (explanation.overCanvas) {
        // The canvas area shows the text as a balloon over the canvas's centre.
        if (m_canvasArea && m_canvasArea->Handle())
            SendMessageW(m_canvasArea->Handle(), WM_APP_NOTIFY_BASE + 70, reinterpret_cast<WPARAM>(explanation.text),
                         0);
    } else if (m_toolBar) {
        m_toolBar->ShowCommandBalloon(BalloonButtonOnShownTab(*m_toolBar, explanation.anchor), explanation.text,
                                      nullptr);
    }
    // A refused tool keeps its button checked only while it is the current tool.
    if (explanation.condition == 0 && toolFlag && m_toolBar) {
        const wchar_t* key = CurrentToolKey();
        const int current = key && key[0] ? ToolCommandFromKey(key) : kCmdSelectTool;
        m_toolBar->SetCommandChecked(id, id == current);
    }
}
