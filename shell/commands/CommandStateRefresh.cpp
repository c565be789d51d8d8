// The command-state refresh: the enabled state of the ribbon items and menu entries from the current
// document, layer and tool, and the captions of Undo and Redo.
#include "shell/EditorWindow.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Element.h"
#include "document/bases/ElementTypeId.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "foundation/settings/FeatureFlags.h"
#include "newproject/StartScreenDialog.h"
#include "shell/commands/ToolAvailability.h"
#include "shell/EditorTools.h"
#include "shell/commands/ToolOwnSteps.h"
#include "ui/bars/LTabbedToolBar.h"

#include <cwchar>

namespace {

// What the enabled states are made of.
struct CommandStates {
    bool open = false;
    bool changed = false;
    bool anyVisible = false;
    bool layerVisible = false;
    bool layerLocked = false;
    bool layerEmpty = true;
    bool projectEmpty = true;
    bool moreThanOneLayer = false;
    bool layerAboveBottom = false;
    bool tool = false;
    bool area = false;
    bool areaReady = false;
    bool multi = false;
    bool grouped = false;
    bool noCut = false;
    bool shapeKinds = false;
    bool path = false;
    bool image = false;
    bool canFlip = false;
    int mirrorAxis = 0; // 0 none, 1 horizontal, 2 vertical
    bool rotation = false;
    bool textOrNoTool = false;
    bool crop = false;
    bool dropShadow = false;
    bool bevel = false;
    bool innerGlow = false;
    bool outerGlow = false;
    bool clipboardBitmap = false;
    bool clipboardPasteable = false;
    bool scrollable = false;
};

// The canvas's element tools include a shape, a closed pen path or a freehand stroke: what the knife cuts.
bool SelectionHoldsKnifeTarget(const Tool* tools)
{
    for (const Tool* tool = tools; tool; tool = tool->next)
        if (IsShapeToolKind(tool->GetKind()) || IsFreehandToolKind(tool->GetKind()) || IsClosedPenTool(tool))
            return true;
    return false;
}

bool ProjectHasElement(const Project* project)
{
    for (const Layer* layer = project ? project->layers : nullptr; layer; layer = layer->next)
        if (layer->elements)
            return true;
    return false;
}

struct EnableRun {
    int first;
    int last;
};

// The commands enabled while a document is open.
constexpr EnableRun kOpenRuns[] = {
        {kCmdSaveAs, kCmdPrint},
        {kCmdResizeImage, kCmdResizeCanvas},
        {kCmdEraser, kCmdBezierCurve},
        {kCmdCircle, kCmdBubble},
        {kCmdViewFullscreen, kCmdViewFullscreen},
        {kCmdAddWatermark, kCmdAddWatermark},
        {kCmdPixelBrush, kCmdPixelBrush},
        {kCmdBannerButton, kCmdShapeButton},
        {kCmdChangeBackground, kCmdResizeBanner},
        {kCmdChangeColor, kCmdWhiteBackground},
        {kCmdNewLayer, kCmdNewLayer},
        {kCmdDuplicateLayer, kCmdDuplicateLayer},
        {kCmdLockLayer, kCmdLayerVisibility},
        {kCmdSelectTabSelect, kCmdSelectTabSelect},
        {kCmdCustomShapes, kCmdCustomShapes},
        {kCmdHomeText, kCmdHomeText},
        {kCmdCreatePath, kCmdCreatePath},
        {kCmdEditTabBackground, kCmdEditTabBackground},
        {kCmdSelectionBrush, kCmdRoundedRectangle},
        {kCmdRectangle, kCmdRectangle},
        {kCmdMirror, kCmdMirror},
        {kCmdSendByEmail, kCmdSendByEmail},
        {kCmdUploadToFlickr, kCmdUploadToFlickr},
        {kCmdSaveToDropbox, kCmdSaveToGoogleDrive},
        // The drawing tools' drop-down and split buttons draw on a project as the plain tool buttons do.
        {kCmdCurvedText, kCmdCurvedText},
        {kCmdHomePen, kCmdHomePen},
        {kCmdDrawingPen, kCmdDrawingPen},
        {kCmdCustomBrushChecked, kCmdCustomBrushChecked},
        {kCmdPixelBrushOptions, kCmdPixelBrushOptions},
        {kCmdRectangleOptions, kCmdRectangleOptions},
        // The other tabs' tool buttons and the custom brush act on a project as well, as does Resize.
        {kCmdCustomBrushTool, kCmdCustomBrushTool},
        {kCmdDrawingSelect, kCmdDrawingSelect},
        {kCmdBannerSelect, kCmdBannerSelect},
        {kCmdEffectsSelect, kCmdEffectsSelect},
        {kCmdResize, kCmdResize},
};

// The undo step's caption: "Undo %s" with the step's name, plain "Undo" without one.
void FormatStepCaption(wchar_t (&out)[300], const wchar_t* verb, const UndoAction* action)
{
    wchar_t name[kUndoNameSize] = {};
    if (action)
        action->GetName(name);
    if (name[0])
        std::swprintf(out, 300, L"%ls %ls", verb, name);
    else
        std::swprintf(out, 300, L"%ls", verb);
}

} // namespace

void EditorWindow::UpdateControls()
{
    ++m_refreshes;
    // The start screen keeps the focus; the editor behind it keeps its states.
    if (m_startScreenShown) {
        if (m_startScreen && m_startScreen->Handle() && IsWindowVisible(m_startScreen->Handle()))
            SetFocus(m_startScreen->Handle());
        return;
    }
    m_conditionsEvaluated = false;

    CommandStates s;
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* layer = project ? m_selection.CurrentLayer() : nullptr;
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    const int32_t kind = tool ? tool->GetKind() : -1;
    s.open = m_current != nullptr;
    s.changed = GetFeatureFlag(L"Yy6k") || (project && !project->IsAtSavedState()) ||
                (m_current && m_current->markedChanged);
    const bool drawingStroke = m_canvas && m_canvas->IsDrawingStroke();
    s.anyVisible = (project && project->HasVisibleElement()) || drawingStroke;
    s.layerVisible = layer && layer->visible;
    s.layerLocked = layer && layer->locked;
    s.layerEmpty = !layer || !m_selection.Selectable();
    s.projectEmpty = !ProjectHasElement(project);
    s.moreThanOneLayer = project && project->layers && project->layers->next;
    s.layerAboveBottom = project && layer && layer != project->layers;
    s.tool = tool != nullptr;
    s.area = kind == 23 || kind == 33;
    s.areaReady = s.area && HasSelectedArea(tool);
    s.multi = kind == 20;
    s.grouped = s.multi && tool->HasGroup();
    s.noCut = kind == 26 || kind == 24 || kind == 21 || kind == 25;
    s.shapeKinds = IsShapeToolKind(kind);
    if (s.multi) {
        const auto* multi = dynamic_cast<const ElementMultiSelectTool*>(tool);
        s.shapeKinds = multi && !multi->GetTools().empty();
        for (const Tool* member : multi ? multi->GetTools() : std::vector<Tool*>())
            s.shapeKinds = s.shapeKinds && member && IsShapeToolKind(member->GetKind());
    }
    s.path = tool && tool->editsPath;
    // The tool of an image element (its name "image"); the registry's key never names an element.
    s.image = kind == static_cast<int32_t>(ElementTypeId::Image);
    s.canFlip = CanFlipTool(tool);
    s.mirrorAxis = m_canvas ? m_canvas->MirrorAxis() : 0;
    s.rotation = tool && tool->SupportsRotatePanel();
    s.textOrNoTool = !tool || kind == 13;
    s.crop = kind == 26;
    // The canvas area tells which effects the element may take (its panels show those it has already).
    s.dropShadow = m_canvasArea && m_canvasArea->CanUseDropShadow();
    s.bevel = m_canvasArea && m_canvasArea->CanUseBevelEmboss();
    s.innerGlow = m_canvasArea && m_canvasArea->CanUseInnerGlow();
    s.outerGlow = m_canvasArea && m_canvasArea->CanUseOuterGlow();
    s.clipboardBitmap = IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB);
    const UINT elementFormat = RegisterClipboardFormatW(L"QuorvelElement");
    s.clipboardPasteable = s.clipboardBitmap || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
                           (elementFormat && IsClipboardFormatAvailable(elementFormat));
    s.scrollable = m_canvas && project && !m_canvas->IsScrollFree();

    HMENU menu = GetMenu();
    const auto enable = [this, menu](int command, bool enabled) {
        if (m_toolBar)
            m_toolBar->SetCommandDisabled(command, !enabled);
        if (menu)
            EnableMenuItem(menu, static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    for (const EnableRun& run : kOpenRuns)
        for (int command = run.first; command <= run.last; ++command)
            enable(command, s.open);
    enable(kCmdSave, s.changed);
    enable(kCmdSaveOptions, s.changed);
    enable(kCmdNewProjectFromClipboard, s.clipboardBitmap);
    enable(kCmdInsertImage, s.open && s.layerVisible);
    enable(kCmdInsertClipart, s.open && s.layerVisible);
    enable(kCmdSaveProjectAsTemplate, !s.projectEmpty);
    enable(kCmdCut, s.open && s.tool && !s.noCut);
    enable(kCmdDelete, s.open && s.tool && !s.noCut);
    enable(kCmdCopy, s.open && s.anyVisible);
    enable(kCmdPaste, s.open && s.clipboardPasteable);
    enable(kCmdCopyEffects, s.tool && !s.area && !s.multi);
    enable(kCmdPasteEffects, s.tool && !s.area && !s.multi);
    for (int command = kCmdAlignByTopEdge; command <= kCmdAlignByRightEdge; ++command)
        enable(command, s.multi);
    enable(kCmdAlign, s.multi);
    enable(kCmdGroup, s.multi && !s.grouped);
    enable(kCmdUngroup, s.grouped);
    enable(kCmdElementToPath, s.shapeKinds);
    for (int command = kCmdChangePathType; command <= kCmdPathTypeSpray; ++command)
        enable(command, s.path);
    enable(kCmdPathTypeCustomBrush, s.path);
    enable(kCmdSelectAll, s.open && !s.layerEmpty);
    enable(kCmdSelectNone, s.tool);
    enable(kCmdSelectInverse, s.open && s.area && s.areaReady);
    enable(kCmdModify, s.open && s.area && s.areaReady);
    enable(kCmdContractSelection, s.areaReady);
    enable(kCmdExpandSelection, s.areaReady);
    bool containedOnly = false;
    const bool combinable = PreparePathCombination(containedOnly);
    enable(kCmdCombine, combinable);
    enable(kCmdSubtract, combinable && !containedOnly);
    enable(kCmdIntersect, combinable && !containedOnly);
    enable(kCmdAddFrame, s.open && !s.layerLocked);
    enable(kCmdKnife, s.open && SelectionHoldsKnifeTarget(m_canvas ? m_canvas->ElementTools() : nullptr));
    for (int command = kCmdCurvedTextArc; command <= kCmdCurvedTextSquare; ++command)
        enable(command, s.open && s.textOrNoTool);
    enable(kCmdDeleteLayer, s.moreThanOneLayer);
    enable(kCmdMergeLayerDown, s.layerAboveBottom);
    enable(kCmdDistort, s.shapeKinds || s.path || s.image);
    enable(kCmdFlipHorizontal, (s.path || s.image) && s.canFlip);
    enable(kCmdFlipVertical, (s.path || s.image) && s.canFlip);
    enable(kCmdFlip, (s.path || s.image) && s.canFlip);
    // Each mirror entry while the other axis, or none, is set.
    enable(kCmdMirrorHorizontal, s.open && s.mirrorAxis != 1);
    enable(kCmdMirrorVertical, s.open && s.mirrorAxis != 2);
    enable(kCmdRotate, s.rotation);
    enable(kCmdDropShadow, s.open && !s.crop && s.dropShadow);
    enable(kCmdInnerGlow, s.open && !s.crop && s.innerGlow);
    enable(kCmdOuterGlow, s.open && !s.crop && s.outerGlow);
    enable(kCmdBevelEmboss, s.open && s.bevel);
    enable(kCmdEffects, s.open && !s.crop && (s.dropShadow || s.bevel || s.innerGlow || s.outerGlow));
    enable(kCmdTrace, s.image);
    enable(kCmdSketch, !s.projectEmpty);
    enable(kCmdColorize, !s.projectEmpty);
    enable(kCmdHandTool, s.open && s.scrollable);

    // Undo and Redo: the step each would take, the current tool's own steps first.
    const bool canUndo = m_current && m_current->CanUndo();
    const bool canRedo = m_current && m_current->CanRedo();
    wchar_t undo[300];
    wchar_t redo[300];
    FormatStepCaption(undo, L"Undo", canUndo ? project->history.GetAt(project->history.undoneCount) : nullptr);
    FormatStepCaption(redo, L"Redo", canRedo ? project->history.GetAt(project->history.undoneCount - 1) : nullptr);
    const ToolOwnSteps own = ReadToolOwnSteps(tool, OwnStepKinds::PathPixelAndCurvedText);
    const bool toolUndo = own.canUndo;
    const bool toolRedo = own.canRedo;
    if (toolUndo)
        std::swprintf(undo, 300, L"Undo %ls", own.undoName);
    else if (!canUndo && drawingStroke)
        std::swprintf(undo, 300, L"Undo Stroke Element Creation");
    if (toolRedo)
        std::swprintf(redo, 300, L"Redo %ls", own.redoName);
    enable(kCmdUndo, canUndo || toolUndo || drawingStroke);
    enable(kCmdRedo, canRedo || toolRedo);
    SetCommandCaption(kCmdUndo, undo);
    SetCommandCaption(kCmdRedo, redo);
}

void EditorWindow::SetCommandCaption(int command, const wchar_t* caption)
{
    // The ribbon button keeps its short label; its tip names the step.
    if (m_toolBar) {
        for (int t = 0; t < m_toolBar->TabCount(); ++t)
            for (ToolBarItem& item : m_toolBar->Tab(t).items)
                if (item.command == command)
                    std::swprintf(item.tooltip, sizeof(item.tooltip) / sizeof(item.tooltip[0]), L"%ls", caption);
    }
    // The menu entry keeps its shortcut text after the tab.
    HMENU menu = GetMenu();
    if (!menu)
        return;
    wchar_t old[300] = {};
    if (GetMenuStringW(menu, static_cast<UINT>(command), old, 299, MF_BYCOMMAND) <= 0)
        return;
    wchar_t text[300];
    const wchar_t* tab = std::wcschr(old, L'\t');
    std::swprintf(text, 300, L"%ls%ls", caption, tab ? tab : L"");
    if (std::wcscmp(text, old) == 0)
        return;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    SetMenuItemInfoW(menu, static_cast<UINT>(command), FALSE, &info);
}
