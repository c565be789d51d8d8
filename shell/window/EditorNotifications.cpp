// EditorWindow: the notifications of the canvas area and its children (WM_APP + 200 + code). Pointers a
// notification hands over are taken only from the canvas's ledger of handed-out blocks, and a sent one
// only when it was sent by this thread, so a message from another thread or process, or a posted one
// with a block nobody handed out, changes nothing.
#include "shell/EditorWindow.h"

#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ElementOptionsStrip.h"
#include "editor/canvasarea/ZoomSteps.h"
#include "editor/galleries/GalleryListView.h"
#include "editor/layers/LayerPanelNotify.h"
#include "editor/layers/LayersPanel.h"
#include "foundation/settings/FeatureFlags.h"
#include "shell/CanvasNotificationChecks.h"
#include "shell/EditorTools.h"
#include "shell/options/OptionsSheet.h"
#include "shell/ribbon/RibbonBuilder.h"
#include "shell/search/SearchBox.h"
#include "graphics/LGdipPath.h"
#include "tools/LayerPanelLink.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolCommands.h"
#include "tools/ToolPanelAccess.h"
#include "tools/paths/PathToolKinds.h"
#include "tools/widgets/FillToolWidget.h"
#include "ui/bars/LTabbedToolBar.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace {

EditorToolHooks g_toolHooks;

// Codes the editor registers; 18, 27 and 34 are registered without an action of their own. 10, 37 and 62 carry
// the canvas area's part of those codes, which needs the tools' colour panel.
constexpr int kRegisteredCodes[] = {kCanvasNotifyDragFinished,
                                    kCanvasNotifyPanelApplied,
                                    kCanvasNotifyToolChanged,
                                    kLayerNotifyMoved,
                                    kLayerNotifyVisibility,
                                    kCanvasNotifyColourPicked,
                                    kCanvasNotifyLayerChanged,
                                    kCanvasNotifyApplyToolSettings,
                                    kCanvasNotifyToolMoved,
                                    kLayerNotifyNew,
                                    kLayerNotifyDelete,
                                    kLayerNotifyDuplicate,
                                    kOptionsNotifyUnitChanged,
                                    kCanvasNotifyCropRectangle,
                                    kCanvasNotifyToolBounds,
                                    kCanvasNotifyProgress,
                                    kNotifyCloseDocument,
                                    kNotifyActivateDocument,
                                    kLayerNotifyRename,
                                    kCanvasNotifyPointerMoved,
                                    kCanvasNotifyPanelChanged,
                                    kPanelNotifyToolSize,
                                    kCanvasNotifyStrokePaint,
                                    kOptionsNotifyTouchPadsChanged,
                                    kCanvasNotifyWheel,
                                    kCanvasNotifyImageShown,
                                    kLayerNotifyFillList,
                                    kCanvasNotifySelectToolWanted,
                                    kLayerNotifyMergeDown,
                                    kCanvasNotifyElementMenu,
                                    kLayerNotifyBackground,
                                    kPanelNotifyStrokeKind,
                                    kNotifyFinishPathTool,
                                    kRulerNotifyGuidesChanged,
                                    kNotifyFillRequest,
                                    kCanvasNotifyFillPaint,
                                    kCanvasNotifyDeferredCommand,
                                    kNotifyGalleryArea,
                                    kLayerNotifyOpacity,
                                    kLayerNotifyElementMoved,
                                    kCanvasNotifyCurvedTextPreset,
                                    kLayerNotifyListSelection,
                                    kNotifyNewDocument,
                                    kNotifySelectionChanged,
                                    kNotifyGalleryChosen,
                                    kCanvasNotifyScrolled,
                                    kCanvasNotifyFillSwatches,
                                    kCanvasNotifyCaretMoved,
                                    kLayerNotifyLock,
                                    kLayerNotifyElementVisible,
                                    kLayerNotifyFillPanel,
                                    kLayerNotifyElementToLayer,
                                    kRulerNotifyCentreGuideRemoved,
                                    kCanvasNotifyBezierOutline,
                                    kCanvasNotifyToolWidgetDone,
                                    kCanvasNotifyColourToolWanted,
                                    kCanvasNotifyPan,
                                    kCanvasNotifyRotateClosed,
                                    kCanvasNotifyRotateApplied,
                                    kElementOptionsNotify,
                                    kCanvasNotifyMoveElement,
                                    kCanvasNotifyFlipImage,
                                    kCanvasNotifyHideElement,
                                    kCanvasNotifyDuplicateElement,
                                    kCanvasNotifyDeleteElement,
                                    kCanvasNotifyToolPress,
                                    kCanvasNotifyNewBanner,
                                    kCanvasNotifyToolBox,
                                    kCanvasNotifyRefreshed,
                                    kLayerNotifyElementRenamed,
                                    kLayerNotifyElementMenu,
                                    kCanvasNotifyMarkedElement,
                                    kCanvasNotifySearchFocus,
                                    kSearchFieldChangeCode,
                                    kSearchFieldTextCode,
                                    kCanvasNotifyToolUndoAction,
                                    kLayerNotifyCanvasSize,
                                    kLayerNotifyBackgroundImage,
                                    kCanvasNotifyBackgroundPaint,
                                    kLayerNotifyCopy,
                                    kLayerNotifyPaste,
                                    kCanvasNotifyElementRendered,
                                    kCanvasNotifyFullScreen,
                                    kCanvasNotifyAltKey,
                                    kCanvasNotifyBurstEnded,
                                    kCanvasNotifyPenToolWanted,
                                    kPanelNotifySelectionBoxes,
                                    kCanvasNotifyColouriseCommitted,
                                    kCanvasNotifyStrokeFinished,
                                    kCanvasNotifyLayerMessage};

// The tool state the panels follow: a press the canvas reports (98). A freehand panel's Apply or Cancel (84)
// ends at the canvas area, which applies or drops the tool's pending change.
constexpr int kToolStateCodes[] = {kCanvasNotifyToolState};

// The text panels' pending change goes to the tool when it is a text tool of theirs.
bool ApplyTextPanels(ToolPanelHost& host, Tool* tool)
{
    if (!tool)
        return false;
    for (ToolPanel slot : {ToolPanel::Text, ToolPanel::CurvedText})
        if (ToolPanelAccess* panel = host.Access(slot); panel && panel->ApplyToTool(tool))
            return true;
    return false;
}

} // namespace

EditorToolHooks SetEditorToolHooks(const EditorToolHooks& hooks)
{
    const EditorToolHooks previous = g_toolHooks;
    g_toolHooks = hooks;
    return previous;
}

const EditorToolHooks& GetEditorToolHooks()
{
    return g_toolHooks;
}

bool EditorWindow::IsCanvasNotificationCode(int code)
{
    for (int registered : kRegisteredCodes)
        if (registered == code)
            return true;
    for (int registered : kToolStateCodes)
        if (registered == code)
            return true;
    return false;
}

void EditorWindow::CreateFromDrag(EditablePath* path, EditablePath* mirrored, bool sent)
{
    bool created = false;
    if (path && g_toolHooks.createFromDrag)
        created = g_toolHooks.createFromDrag(*this, path, mirrored); // a stroke takes its path over
    delete path;
    delete mirrored;
    if (created) {
        // A drag's new element changes what the blended elements of the other layers lie over.
        Project* project = m_current ? m_current->currentProject : nullptr;
        if (sent && project)
            project->InvalidateBlended(m_selection.CurrentLayer());
        CommitEdit();
    } else if (sent && m_canvas) {
        // Nothing came of the drag: its preview goes.
        m_canvas->DropKeptDragPreview();
    }
}

void EditorWindow::WheelZoom(int notches)
{
    if (!m_canvas || m_canvas->Zoom() <= 0.0f)
        return;
    const int percent = static_cast<int>(std::lround(m_canvas->Zoom() * 100.0f));
    ZoomBy(::WheelZoom(percent, notches));
}

// The drawing tools' notifications: drags and strokes, the tools' changes and their paths.
EditorWindow::LayerNoteResult EditorWindow::OnToolNotification(int code, WPARAM wparam, LPARAM lparam)
{
    switch (code) {
    case kCanvasNotifyDragFinished: {
        auto* path = reinterpret_cast<EditablePath*>(wparam);
        // Only a path this thread's canvas handed over, sent from this thread.
        if (!SentByThisThread() || !m_canvas)
            return LayerNoteResult::Quiet;
        if (lparam != 0) {
            // The pixel brush: the cells of the canvas's own painter, nothing else.
            if (path && m_canvas->HandOffs().Take(path))
                delete path;
            if (lparam != reinterpret_cast<LPARAM>(&m_canvas->PixelPainter()) || !m_current)
                return LayerNoteResult::Quiet;
            CreatePixelArtElement(m_canvas->PixelPainter().head, 1);
            break;
        }
        if (!m_canvas->HandOffs().Take(path))
            return LayerNoteResult::Quiet;
        CreateFromDrag(path, nullptr, true);
        break;
    }
    case kCanvasNotifyStrokeFinished: {
        auto* path = reinterpret_cast<EditablePath*>(wparam);
        auto* mirrored = reinterpret_cast<EditablePath*>(lparam);
        if (!m_canvas || !m_canvas->HandOffs().Take(path))
            return LayerNoteResult::Quiet;
        if (mirrored && !m_canvas->HandOffs().Take(mirrored))
            mirrored = nullptr;
        CreateFromDrag(path, mirrored, false);
        break;
    }
    case kCanvasNotifyPointerMoved:
        // The point and the colour blocks are freed; nothing else happens (no refresh).
        if (m_canvas) {
            void* point = reinterpret_cast<void*>(wparam);
            void* colour = reinterpret_cast<void*>(lparam);
            if (m_canvas->HandOffs().Holds(point))
                m_canvas->HandOffs().FreeIfUntaken(point);
            if (m_canvas->HandOffs().Holds(colour))
                m_canvas->HandOffs().FreeIfUntaken(colour);
        }
        return LayerNoteResult::Quiet;
    case kCanvasNotifyToolChanged: {
        auto* tool = reinterpret_cast<Tool*>(wparam);
        if (!IsCanvasTool(m_canvas.get(), tool))
            return LayerNoteResult::Quiet;
        const int32_t kind = tool->GetKind();
        if (kind == kBezierToolKind || kind == kPolylineToolKind) {
            // The path tools keep their path: their panel follows the anchors, Undo its caption.
            if (EditorTools* tools = Tools())
                tools->PanelHost()->LoadPanelFromTool(tool);
            break;
        }
        if (kind == kSelectionWidgetKind || kind == kCanvasSelectToolKind)
            return LayerNoteResult::Quiet;
        ApplyToolChange(tool, lparam == 1);
        PlaceObjectToolbar();
        break;
    }
    case kCanvasNotifyToolState:
        // The host's own 98 (its selection changed) names no tool and is passed over.
        if (IsCanvasTool(m_canvas.get(), reinterpret_cast<Tool*>(wparam)))
            OnToolStateNotice(reinterpret_cast<Tool*>(wparam));
        return LayerNoteResult::Quiet;
    case kCanvasNotifyColouriseCommitted: {
        auto* tool = reinterpret_cast<Tool*>(wparam);
        if (m_current && IsCanvasTool(m_canvas.get(), tool) && tool->GetKind() == 34)
            ApplyToolChange(tool, true);
        break;
    }
    case kCanvasNotifyApplyToolSettings:
        if (IsCanvasTool(m_canvas.get(), reinterpret_cast<Tool*>(wparam)))
            ApplySettingsToElement(reinterpret_cast<Tool*>(wparam), nullptr);
        break;
    case kNotifyFillRequest:
        if (SentByThisThread() && m_canvas && reinterpret_cast<Tool*>(wparam) == m_canvas->ToolWidget())
            ApplyFillOrWand(reinterpret_cast<Tool*>(wparam));
        break;
    case kCanvasNotifyToolBox: {
        const auto* box = reinterpret_cast<const LRectF*>(wparam);
        auto* tool = reinterpret_cast<Tool*>(lparam);
        if (box && SentByThisThread() && IsCanvasTool(m_canvas.get(), tool))
            SetToolBounds(tool, *box);
        break;
    }
    case kCanvasNotifyBurstEnded:
        // A burst of strokes ended: an erasing one is rendered; otherwise the tools are rebuilt and the
        // layer's cached drawing is made again with the next render.
        if (!wparam)
            return LayerNoteResult::Quiet;
        if (lparam == 1) {
            CommitEdit();
        } else {
            EndStrokeBurst();
            CommitDeferredStroke();
        }
        break;
    case kCanvasNotifyScrolled:
        CommitDeferredStroke();
        break;
    case kCanvasNotifyBezierOutline:
        if (wparam && lparam && SentByThisThread())
            OnBezierOutline(*reinterpret_cast<const LGdipPath*>(wparam), reinterpret_cast<const wchar_t*>(lparam));
        break;
    case kCanvasNotifyCurvedTextPreset:
        ApplyPresetCurvedText(static_cast<int32_t>(wparam));
        break;
    case kNotifyFinishPathTool:
        // The path tool's path becomes an element of the kind: only the path tools' own kind texts, sent
        // from this thread.
        if (wparam != 0 || !SentByThisThread() || !IsPathToolKind(reinterpret_cast<const void*>(lparam)))
            return LayerNoteResult::Quiet;
        FinishPathTool(reinterpret_cast<const wchar_t*>(lparam));
        break;
    default:
        return LayerNoteResult::NotMine;
    }
    return LayerNoteResult::Refresh;
}

// The tool panels' notifications: their values and paints, and the tools they ask for.
EditorWindow::LayerNoteResult EditorWindow::OnToolPanelNotification(int code, WPARAM wparam, LPARAM lparam)
{
    switch (code) {
    case kCanvasNotifyPanelChanged:
        // A text panel's change goes into the text tool's element as one step.
        if (EditorTools* tools = Tools();
            tools && m_canvas && ApplyTextPanels(*tools->PanelHost(), m_canvas->GetActiveTool())) {
            ApplyToolChange(m_canvas->GetActiveTool(), true);
            m_canvas->Redraw();
            break;
        }
        // The tool's preview follows the settings, and its panel is loaded again from the tool (a path
        // panel's removal or mode change reaches the tool); the Information panel shows the tool's box.
        if (EditorTools* tools = Tools(); tools && m_canvas) {
            tools->Registry().RebuildPreviewElement(tools->Registry().CurrentKey());
            if (Tool* tool = m_canvas->GetActiveTool()) {
                tools->PanelHost()->LoadPanelFromTool(tool);
                tools->PanelHost()->UpdateInfoPanel(tool->GetBounds(), tool->element != nullptr);
            }
            m_canvas->UpdateScrollRange();
        }
        if (m_canvas)
            m_canvas->Redraw();
        break;
    case kPanelNotifyToolSize:
    case kPanelNotifyStrokeKind:
    case kPanelNotifySelectionBoxes:
        OnBrushPanelValue(code, wparam, lparam);
        break;
    case kCanvasNotifyColourPicked: {
        // The eyedropper's pick (the canvas area's part, which needs the colour panel of the tools): the
        // colour panel takes the colour, the pen becomes the tool unless "Fdtj" keeps the eyedropper,
        // and the stroke change follows. The colour is read only from this thread's own sender.
        const auto* picked = reinterpret_cast<const LColor*>(wparam);
        EditorTools* tools = Tools();
        if (!picked || !tools || !SentByThisThread())
            break;
        tools->PanelHost()->ApplyPickedPaint(PaintValue::FromColour(*picked));
        if (!GetFeatureFlag(L"Fdtj") && g_toolHooks.selectTool)
            g_toolHooks.selectTool(*this, kCmdPenTool);
        tools->Registry().OnStrokePaintChanged();
        break;
    }
    case kCanvasNotifyStrokePaint:
        // The colour panel's stroke paint: the brush and the tool's preview take it.
        if (EditorTools* tools = Tools())
            tools->Registry().OnStrokePaintChanged();
        return LayerNoteResult::Quiet;
    case kCanvasNotifyFillPaint:
        if (EditorTools* tools = Tools())
            tools->Registry().OnFillPaintChanged();
        break;
    case kCanvasNotifyFillSwatches:
        // The Bezier panel's kind: only the pen has a fill.
        if (EditorTools* tools = Tools())
            tools->PanelHost()->EnableColourSwatches(wparam == 1, tools->PanelHost()->StrokeSwatchOn());
        break;
    case kCanvasNotifyToolWidgetDone:
        RetireToolWidget();
        break;
    case kCanvasNotifySelectToolWanted:
    case kLayerNotifyListSelection:
        if (g_toolHooks.selectTool)
            g_toolHooks.selectTool(*this, kCmdSelectTool);
        break;
    case kCanvasNotifyPenToolWanted:
        if (g_toolHooks.selectTool)
            g_toolHooks.selectTool(*this, kCmdPenTool);
        break;
    case kCanvasNotifyColourToolWanted:
        SendMessageW(Handle(), WM_COMMAND, wparam == 1 ? kCmdFill : kCmdEyedropper, 0);
        break;
    case kCanvasNotifyToolPress:
        // The floating tool window follows the tools; nothing else changed.
        FollowToolsWithObjectToolbar(wparam == 1);
        return LayerNoteResult::Quiet;
    default:
        return LayerNoteResult::NotMine;
    }
    return LayerNoteResult::Refresh;
}

// The selected elements' notifications: settings, the selection, the element menus and rows, the crop.
EditorWindow::LayerNoteResult EditorWindow::OnElementNotification(int code, WPARAM wparam, LPARAM lparam)
{
    switch (code) {
    case kCanvasNotifyPanelApplied:
        // An option panel applied a setting: the selected elements take it, as one undo step.
        if (m_canvas && m_selection.Selected() && IsCanvasTool(m_canvas.get(), m_canvas->GetActiveTool()))
            ApplySettingsToElement(m_canvas->GetActiveTool(), nullptr);
        return LayerNoteResult::Quiet;
    case kNotifySelectionChanged:
        // The selection changed (the set sends no tool) or a tool's element was selected.
        if (IsCanvasTool(m_canvas.get(), reinterpret_cast<Tool*>(wparam)))
            TakeSettingsFromElement(reinterpret_cast<Tool*>(wparam));
        PlaceObjectToolbar();
        break;
    case kElementOptionsNotify:
        // Only the editor's own toolbar, on this thread, hands over a message text.
        if (SentByThisThread())
            OnObjectToolbarAction(wparam, lparam);
        break;
    case kCanvasNotifyCropRectangle: {
        // The crop tool's rectangle, a block the canvas handed out; it is freed here.
        auto* box = reinterpret_cast<LRectF*>(wparam);
        if (!box || !SentByThisThread() || !m_canvas || !m_canvas->HandOffs().Holds(box))
            return LayerNoteResult::Quiet;
        const LRectF crop = *box;
        m_canvas->HandOffs().FreeIfUntaken(box);
        CropToRectangle(crop.left, crop.top, crop.right, crop.bottom);
        break;
    }
    case kCanvasNotifyElementMenu:
        ShowElementMenu(m_canvas ? m_canvas->GetActiveTool() : nullptr);
        break;
    case kLayerNotifyElementVisible:
        if (!wparam)
            return LayerNoteResult::Quiet;
        ToggleElementVisibility(reinterpret_cast<Element*>(wparam));
        if (lparam == 1 && Tools())
            Tools()->Layers().Refresh(m_selection.CurrentLayer());
        break;
    case kLayerNotifyElementRenamed: {
        const auto* text = reinterpret_cast<const wchar_t*>(lparam);
        if (!wparam || !text || !text[0] || !SentByThisThread())
            return LayerNoteResult::Quiet;
        RenameElement(reinterpret_cast<Element*>(wparam), text);
        break;
    }
    case kLayerNotifyElementMenu:
        ShowLayerElementMenu(reinterpret_cast<Element*>(wparam));
        break;
    case kLayerNotifyFillPanel:
        RelayoutLayerRows(wparam == 1, false);
        break;
    case kCanvasNotifyLayerMessage: {
        // A balloon at the current layer's row; the message bar while the layers panel shows none.
        // The text is read only from this thread's own sender.
        const auto* text = reinterpret_cast<const wchar_t*>(wparam);
        if (!text || !SentByThisThread())
            break;
        LayersPanel* layers = Tools() ? Tools()->Layers().Panel() : nullptr;
        if (!layers || !layers->ShowBalloonAtCurrentRow(text))
            ShowFrameMessage(text, 0);
        break;
    }
    default:
        return LayerNoteResult::NotMine;
    }
    return LayerNoteResult::Refresh;
}

// The view's notifications: rulers and guides, zoom, progress, panning, the command bar's key tips, full screen.
EditorWindow::LayerNoteResult EditorWindow::OnViewNotification(int code, WPARAM wparam, LPARAM lparam)
{
    switch (code) {
    case kCanvasNotifyToolMoved:
    case kCanvasNotifyToolBounds:
        return LayerNoteResult::Quiet;
    case kOptionsNotifyUnitChanged:
        if (m_canvasArea)
            m_canvasArea->ApplyRulerSetting();
        break;
    case kCanvasNotifyProgress:
        SetProgress(static_cast<double>(static_cast<unsigned>(wparam)) / 1000.0);
        break;
    case kRulerNotifyGuidesChanged:
        StoreRulerGuides(lparam == 1);
        break;
    case kCanvasNotifyWheel:
        WheelZoom(static_cast<int>(static_cast<intptr_t>(wparam)));
        break;
    case kNotifyGalleryArea: {
        // The open gallery's area floats over the canvas until it closes; the rectangle is read from
        // the editor's own gallery, never through the message.
        HWND popup = reinterpret_cast<HWND>(wparam);
        if (!m_canvas || !popup)
            return LayerNoteResult::Quiet;
        if (!lparam)
            m_canvas->RemoveHintArea(popup);
        else if (m_gallery && m_gallery->Handle() == popup)
            m_canvas->AddHintArea(popup, m_gallery->Area());
        return LayerNoteResult::Quiet;
    }
    case kRulerNotifyCentreGuideRemoved:
        // The Mirror button shows whether a centre guide still mirrors the drawing.
        if (m_canvas)
            m_canvas->ReadMirrorAxes();
        if (LTabbedToolBar* bar = ToolBar())
            bar->SetCommandChecked(kCmdMirror, m_canvas && m_canvas->MirrorAxis() != 0);
        break;
    case kCanvasNotifyPan:
        // Space-bar panning shows on the Hand button while its tab is the one shown.
        if (LTabbedToolBar* bar = ToolBar(); bar && bar->CurrentTab() == kSelectTab)
            bar->SetCommandChecked(kCmdHandTool, wparam == 1);
        break;
    case kCanvasNotifyAltKey:
        // Alt on the canvas (the full-screen view's release too) drives the command bar's key tips.
        if (LTabbedToolBar* bar = ToolBar())
            bar->SetAltGesture(wparam == 1);
        break;
    case kCanvasNotifyFullScreen:
        ShowCanvasTip(nullptr, nullptr);
        SendMessageW(Handle(), WM_COMMAND, kCmdViewFullscreen, 0);
        break;
    default:
        return LayerNoteResult::NotMine;
    }
    return LayerNoteResult::Refresh;
}

// The documents' notifications: the tab strip, the galleries' and the deferred commands.
EditorWindow::LayerNoteResult EditorWindow::OnDocumentNotification(int code, WPARAM wparam, LPARAM lparam)
{
    (void)lparam;
    switch (code) {
    case kNotifyCloseDocument:
        CloseDocument(reinterpret_cast<ProjectDocument*>(wparam));
        break;
    case kNotifyActivateDocument:
        for (ProjectDocument* document = m_documents; document; document = document->next) {
            if (document == reinterpret_cast<ProjectDocument*>(wparam)) {
                if (document != m_current)
                    ActivateProject(document);
                break;
            }
        }
        break;
    case kCanvasNotifyDeferredCommand:
        // A command deferred while the editor was busy: it runs now.
        m_commandBusy = false;
        SendMessageW(Handle(), WM_COMMAND, wparam, 0);
        break;
    case kNotifyGalleryChosen:
        SendMessageW(Handle(), WM_COMMAND, wparam, 0);
        break;
    case kNotifyNewDocument:
        NewBlankProject();
        break;
    default:
        return LayerNoteResult::NotMine;
    }
    return LayerNoteResult::Refresh;
}

void EditorWindow::OnCanvasNotification(int code, WPARAM wparam, LPARAM lparam)
{
    if (!IsCanvasNotificationCode(code))
        return;
    // The first handler that takes the code acts on it; a code none takes (its operations come with later
    // parts of the editor) still refreshes the command states.
    using Handler = LayerNoteResult (EditorWindow::*)(int code, WPARAM wparam, LPARAM lparam);
    static const Handler handlers[] = {
            &EditorWindow::OnLayerNotification,    &EditorWindow::OnCanvasActionNotification,
            &EditorWindow::OnToolNotification,     &EditorWindow::OnToolPanelNotification,
            &EditorWindow::OnElementNotification,  &EditorWindow::OnViewNotification,
            &EditorWindow::OnDocumentNotification,
    };
    for (Handler handler : handlers) {
        const LayerNoteResult result = (this->*handler)(code, wparam, lparam);
        if (result == LayerNoteResult::Quiet)
            return;
        if (result == LayerNoteResult::Refresh)
            break;
    }
    RefreshCommandStates();
}
