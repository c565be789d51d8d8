// EditorWindow: the canvas notifications the editor answers on its own: the pen input follows the
// settings and the zoom, the input method's candidate window follows the caret, the Rotate button,
// the selected element moved one place, flipped (a picture), hidden, duplicated or deleted, a new
// banner project, the layer the canvas area makes current later, element renders made again, the feature search's popup and the text tools, a tool's own undo steps and the background
// paint. Pointers a notification carries are used only when it was sent by this thread and the
// project or the canvas holds what they name.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/history/UndoAction.h"
#include "document/history/UndoHistory.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/records/PaintValue.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "shell/CanvasNotificationChecks.h"
#include "shell/options/OptionsSheet.h"
#include "shell/search/SearchBox.h"
#include "text/elements/CurvedTextEditTool.h"
#include "text/elements/TextEditTool.h"
#include "tools/ToolCommands.h"
#include "ui/bars/LTabbedToolBar.h"
#include "ui/window/LKeyboardInput.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

// The element's cached render is made again at the project's size; the layer's result with it.
void RefreshElementRender(const Project& project, Layer& layer, Element& element)
{
    if (!layer.InvalidateElement(&element))
        return;
    element.EnsureCached(LRectF{0, 0, static_cast<float>(project.width), static_cast<float>(project.height)});
}

// A window of this thread: the input method's candidate window of another thread's is not ours to move.
bool IsThisThreadsWindow(HWND window)
{
    return window && IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

} // namespace

void EditorWindow::SetBackdropPainted(bool painted)
{
    if (painted == m_backdropPainted)
        return;
    m_backdropPainted = painted;
    if (m_canvas)
        m_canvas->Redraw();
}

EditorWindow::LayerNoteResult EditorWindow::OnCanvasActionNotification(int code, WPARAM wparam, LPARAM lparam)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Layer* layer = m_selection.CurrentLayer();
    switch (code) {
    case kOptionsNotifyTouchPadsChanged:
        // The tablet settings changed: the pen input follows them.
        if (m_canvas)
            m_canvas->UpdateTabletInput(false);
        break;
    case kCanvasNotifyImageShown:
        // A new image was shown at its pending zoom: the zoom control shows it, the pen input follows.
        if (!m_canvas)
            break;
        if (m_canvas->Zoom() > 0.0f)
            SetZoomSlider(static_cast<int>(std::lround(m_canvas->Zoom() * 100.0f)));
        m_canvas->UpdateTabletInput(false);
        break;
    case kCanvasNotifyCaretMoved: {
        // A text tool's caret moved: the input method's candidate window of that window follows it.
        HWND window = reinterpret_cast<HWND>(lparam);
        POINT caret = {};
        if (wparam && IsThisThreadsWindow(window) && GetCaretPos(&caret))
            SetImeCandidatePosition(caret, window);
        break;
    }
    case kCanvasNotifyRotateClosed:
        if (LTabbedToolBar* bar = ToolBar())
            bar->SetCommandChecked(kCmdRotate, false);
        break;
    case kCanvasNotifyRotateApplied:
        if (LTabbedToolBar* bar = ToolBar(); bar && m_canvasArea && bar->IsCommandChecked(kCmdRotate))
            m_canvasArea->RotateCommand(true);
        break;
    case kCanvasNotifyMoveElement:
        MoveSelectedElementOnePlace(wparam == 1);
        break;
    case kCanvasNotifyFlipImage:
        FlipImageElement(wparam == 1);
        break;
    case kCanvasNotifyHideElement:
        HideSelectedElement();
        break;
    case kCanvasNotifyDuplicateElement:
        DuplicateSelectedElement();
        break;
    case kCanvasNotifyDeleteElement:
        DeleteElements();
        break;
    case kCanvasNotifyNewBanner:
        // "Create New Banner Ad" makes the banner project; the canvas area takes input again.
        ChangeBackground(false);
        if (m_canvasArea && m_canvasArea->Handle())
            EnableWindow(m_canvasArea->Handle(), TRUE);
        break;
    case kCanvasNotifyRefreshed: {
        // The layer waiting to become current does so now, while the project still holds it.
        Layer* pending = m_pendingCurrentLayer;
        m_pendingCurrentLayer = nullptr;
        if (pending && project && m_canvasArea && project->IndexOfLayer(pending) >= 0) {
            m_canvasArea->SetCurrentLayer(pending);
            m_canvasArea->RefillCurrentLayer();
        }
        break;
    }
    case kCanvasNotifyMarkedElement: {
        // The elements the tool edits (every selected one without a tool) are rendered again.
        auto* tool = reinterpret_cast<Tool*>(wparam);
        if (!project || !layer || (tool && !IsCanvasTool(m_canvas.get(), tool)))
            break;
        for (Element* element = layer->elements; element; element = element->next)
            if (tool ? tool->IsForElement(element) : m_selection.IsSelected(element))
                RefreshElementRender(*project, *layer, *element);
        break;
    }
    case kCanvasNotifyElementRendered: {
        // An element no tool on the canvas is for, found on the current layer.
        auto* element = reinterpret_cast<Element*>(wparam);
        if (project && layer && element && layer->IndexOf(element) >= 0)
            RefreshElementRender(*project, *layer, *element);
        break;
    }
    case kCanvasNotifySearchFocus: {
        SearchBox* search = FeatureSearchBox();
        if (wparam == 0 && search && search->DropDown().Window()) {
            search->RefreshResults();
            break;
        }
        // The current tool's button hint on the hint line.
        LTabbedToolBar* bar = ToolBar();
        const ToolBarItem* item = bar ? bar->FindItemPreferVisible(ToolCommandFromKey(CurrentToolKey())) : nullptr;
        if (item && item->tooltip[0])
            ShowHint(item->tooltip);
        break;
    }
    case kSearchFieldChangeCode:
        if (SearchBox* search = FeatureSearchBox(); search && search->DropDown().IsVisible())
            RedrawWindow(search->DropDown().Window(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
        break;
    case kSearchFieldTextCode: {
        // Outside the feature search, a text tool stops editing its text and a curved text its caret.
        if (SearchBox* search = FeatureSearchBox(); search && search->DropDown().IsVisible())
            break;
        Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
        if (auto* text = dynamic_cast<TextEditTool*>(tool))
            text->EndEditing();
        else if (auto* curved = dynamic_cast<CurvedTextEditTool*>(tool))
            curved->StopCaretBlink();
        else
            break;
        m_canvas->Redraw();
        break;
    }
    case kCanvasNotifyToolUndoAction: {
        // A tool's own undo step (a change of the area selection), or the end of a run of them.
        // Only this thread's sender hands an action over; it is the editor's from then on.
        if (!SentByThisThread())
            break;
        auto* action = reinterpret_cast<UndoAction*>(wparam);
        // An action is taken only from the canvas's ledger of blocks it handed out.
        if (action && !(m_canvas && m_canvas->HandOffs().Take(action)))
            break;
        if (!project) {
            delete action;
            break;
        }
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            if (action)
                project->history.Record(action, true, lparam == 1);
            else
                project->history.CollapseSinceCheckpoint();
        }
        CommitEdit();
        break;
    }
    case kCanvasNotifyBackgroundPaint: {
        // The background paint the render draws first; none clears the canvas area's flag.
        const auto* paint = reinterpret_cast<const PaintValue*>(wparam);
        if (paint && !SentByThisThread())
            break;
        // A picture the sender holds (the banner dialog's own) is kept as the pattern library's copy,
        // which outlives the sender.
        if (paint && paint->pattern)
            m_backgroundPaint.reset(new (std::nothrow) PaintValue(PaintValue::FromPattern(*paint->pattern)));
        else
            m_backgroundPaint.reset(paint ? new (std::nothrow) PaintValue(*paint) : nullptr);
        if (!paint)
            SetBackdropPainted(false);
        CommitEdit();
        break;
    }
    default:
        return LayerNoteResult::NotMine;
    }
    return LayerNoteResult::Refresh;
}
