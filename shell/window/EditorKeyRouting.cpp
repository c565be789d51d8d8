// The editor's key routing: the editor's state and actions handed to the router.
#include "shell/EditorWindow.h"

#include "document/bases/Tool.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "shell/EditorTools.h"
#include "shell/commands/CommandTables.h"
#include "shell/keys/EditorKeyRouter.h"
#include "text/elements/TextEditTools.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"

#include <cwchar>

namespace {

BrushSizeStepHook g_brushSizeStep = nullptr;

bool IsEditBox(HWND window)
{
    wchar_t name[16] = {};
    return window && GetClassNameW(window, name, 16) > 0 && _wcsicmp(name, L"Edit") == 0;
}

class EditorKeyActions : public KeyRoutingActions {
public:
    explicit EditorKeyActions(EditorWindow& editor) : m_editor(editor) {}

    void ReleaseCanvasCapture() override
    {
        if (m_editor.Canvas() && GetCapture() == m_editor.Canvas()->Handle())
            ReleaseCapture();
    }
    void SelectTool(int command) override { m_editor.SelectTool(command); }
    // Delete in a text being edited removes the character after the caret (or the selection) first.
    void CommitTextEdit() override
    {
        ToolKey(VK_DELETE);
        m_editor.CommitEdit();
    }
    bool CanvasToolKey(uint32_t key) override { return ToolKey(key); }
    bool ForwardKey(uint32_t key) override
    {
        CanvasView* canvas = m_editor.Canvas();
        CanvasAreaWindow* area = m_editor.CanvasArea();
        const bool typing = IsEditingText(canvas ? canvas->GetActiveTool() : nullptr);
        // The canvas area's forwarding: the canvas's own key press (the selection's add and remove
        // cursors, the pixel brush), or Enter ending a layer's rename. A text being typed keeps its
        // burst of keys as one change, through the tool's key handling below.
        if (area && !typing) {
            if (area->OnKeyPress(static_cast<int>(key)))
                return true;
        } else if (canvas && canvas->Handle() && GetFocus() != canvas->Handle() && (key & 0xFFFF) != VK_RETURN) {
            SetFocus(canvas->Handle());
        }
        if (ToolKey(key))
            return true;
        // While a text is edited a plain key types (its character follows): only Esc and keys with Ctrl
        // or Alt keep their shortcuts.
        if (typing && (key & 0xFFFF) != VK_ESCAPE && (key & (kShortcutCtrl | kShortcutAlt)) == 0)
            return false;
        // A key no tool takes keeps its shortcut (Esc returns to Select).
        return DispatchShortcutKey(m_editor.Handle(), key);
    }
    bool ShortcutKey(uint32_t key) override { return DispatchShortcutKey(m_editor.Handle(), key); }
    // Enter with the crop tool: the project is cropped to the tool's box.
    void CropCommand() override
    {
        CanvasView* canvas = m_editor.Canvas();
        Tool* tool = canvas ? canvas->GetActiveTool() : nullptr;
        if (tool && tool->GetKind() == kCropToolKind) {
            const LRectF box = tool->GetBounds();
            m_editor.CropToRectangle(box.left, box.top, box.right, box.bottom);
        }
    }
    // D, E and M choose the pixel brush panel's mode.
    bool PixelBrushKey(uint32_t key) override
    {
        EditorTools* tools = m_editor.Tools();
        ToolPanelAccess* panel =
                tools && tools->PanelHost() ? tools->PanelHost()->Access(ToolPanel::PixelBrush) : nullptr;
        return panel && (key & ~0xFFFFu) == 0 && panel->OnToolKey(key);
    }
    void BrushSizeStep(bool bigger) override
    {
        if (g_brushSizeStep)
            g_brushSizeStep(m_editor, bigger);
    }

private:
    // The active tool's key handling; the canvas is drawn again when the tool asks.
    bool ToolKey(uint32_t key)
    {
        CanvasView* canvas = m_editor.Canvas();
        Tool* tool = canvas ? canvas->GetActiveTool() : nullptr;
        if (!tool)
            return false;
        bool redraw = false;
        bool changed = false;
        const bool taken = tool->OnKeyDown(static_cast<int>(key & 0xFFFF), redraw, changed);
        if ((redraw || changed) && canvas->Handle())
            InvalidateRect(canvas->Handle(), nullptr, FALSE);
        if (redraw)
            canvas->ToolPreviewMayHaveEnded();
        if (changed && tool->element)
            canvas->DeferToolChange(tool);
        return taken;
    }

    EditorWindow& m_editor;
};

} // namespace

bool IsEditingText(const Tool* tool)
{
    return IsEditingTextTool(tool);
}

BrushSizeStepHook SetBrushSizeStepHook(BrushSizeStepHook hook)
{
    const BrushSizeStepHook old = g_brushSizeStep;
    g_brushSizeStep = hook;
    return old;
}

bool EditorWindow::HandleEditorKeyUp(uint32_t key)
{
    if (!m_canvas || IsEditBox(GetFocus()))
        return false;
    return m_canvas->OnToolKeyUp(static_cast<int>(key));
}

bool EditorWindow::HandleEditorKey(uint32_t key)
{
    KeyRoutingState state;
    state.toolKey = CurrentToolKey();
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (tool) {
        state.activeTool = true;
        state.toolKind = tool->GetKind();
        // While a text is edited keys type: no shortcut takes them.
        state.textEditing = IsEditingText(tool);
        state.keysOk = !state.textEditing;
    }
    HWND focus = GetFocus();
    if (m_canvasArea && m_canvasArea->PanelHost().Handle() && focus)
        state.panelFocus = IsChild(m_canvasArea->PanelHost().Handle(), focus) != FALSE;
    state.editBoxFocus = IsEditBox(focus);
    EditorKeyActions actions(*this);
    return RouteEditorKey(key, state, actions);
}
