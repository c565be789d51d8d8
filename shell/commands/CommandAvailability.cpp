// Whether a command may run (its button's state) and, when it may not, the balloon that says why.
#include "shell/EditorWindow.h"

#include "document/elements/ElementMultiSelectTool.h"
#include "document/elements/Element.h"
#include "document/elements/Tool.h"
#include "document/pathtools/BezierTool.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "shell/EditorTools.h"
#include "tools/ToolCommands.h"
#include "ui/bars/LTabbedToolBar.h"

#include <cwchar>

namespace {

bool IsShapeToolKind(int32_t kind)
{
    return (kind >= 2 && kind <= 6) || kind == 17;
}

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
    constexpr int kSelectButtons[] = {2057, 2225, 2224, 2248, 2249};
    if (anchor != kSelectButtons[0] || bar.CurrentTab() < 0 || bar.CurrentTab() >= bar.TabCount())
        return anchor;
    const std::vector<ToolBarItem>& row = bar.Tab(bar.CurrentTab()).items;
    for (int button : kSelectButtons)
        for (const ToolBarItem& item : row)
            if (item.command == button && !item.hidden)
                return button;
    return anchor;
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
    // The path tools' own steps count too (the pixel brush's come with the pixel brush).
    BezierTool* pathTool = CurrentPathTool();
    f[2] = m_current->CanUndo() || (pathTool && pathTool->CanUndo()) ? 0 : 1;
    f[3] = m_current->CanRedo() || (pathTool && pathTool->CanRedo()) ? 0 : 1;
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
    if (m_canvas && project->width > 0 && project->height > 0) {
        const float zoom = m_canvas->Zoom() > 0.0f ? m_canvas->Zoom() : 1.0f;
        f[9] = project->width * zoom <= m_canvas->width && project->height * zoom <= m_canvas->height ? 1 : 0;
    } else {
        f[9] = 1;
    }
    f[10] = kind == 20 && tool->HasGroup() ? 0 : 1;
    f[11] = LayerHoldsKind(layer, IsShapeToolKind) ? 0 : 1;
    f[12] = IsShapeToolKind(kind) ? 0 : 1;
    f[13] = LayerHoldsKind(layer, [](int32_t k) { return k == 11; }) ? 0 : 1;
    f[14] = kind == 11 ? 0 : 1;
    // Path combination comes later: no pair of paths can be combined yet.
    f[15] = 1;
    f[16] = LayerHoldsKind(layer, [](int32_t k) { return IsShapeToolKind(k) || k == 7 || k == 8; }) ? 0 : 1;
    // An effect cannot be used without a tool or on a tool whose element does not take it.
    f[20] = tool && tool->SupportsDropShadow() ? 0 : 1;
    f[21] = tool && tool->SupportsBevelEmboss() ? 0 : 1;
    f[22] = tool && tool->SupportsGlow() ? 0 : 1;
    f[23] = f[22];
    f[18] = tool && tool->editsPath ? 1 : 0;
    f[19] = IsShapeSelection(tool) ? 1 : 0;
    f[28] = kind == 16 || kind == 13 ? 1 : 0;
    f[26] = tool && tool->editsPath && tool->dragging ? 1 : 0;
    f[25] = tool && tool->SupportsRotatePanel() ? 1 : 0;
    f[24] = kind == 11 ? 1 : 0;
}

void EditorWindow::ExplainUnavailableCommand(int id, const wchar_t* usageName, bool toolFlag)
{
    if (m_startScreenShown)
        return;
    if (!m_conditionsEvaluated) {
        EvaluateCommandConditions(m_conditions);
        m_conditionsEvaluated = true;
    }
    CommandExplanation explanation;
    FindCommandExplanation(id, usageName, m_conditions, explanation);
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
