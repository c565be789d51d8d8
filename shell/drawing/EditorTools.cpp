// The editor's tool commands, element creation from a drag and the layer checks around them.
#include "shell/EditorTools.h"

#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "shell/EditorWindow.h"
#include "shell/documents/EditorPrompts.h"
#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "tools/ToolCommands.h"
#include "tools/ToolPanelAccess.h"

#include <cwchar>
#include <new>

namespace {

constexpr const wchar_t* kLockedLayerMessage = L"The current layer is locked and cannot be modified.";

} // namespace

EditorTools::EditorTools(EditorWindow& editor)
        : m_editor(editor), m_panelHost(0, 0), m_registry(editor.Canvas(), &m_panelHost, &editor.Selection(), nullptr),
          m_layers(editor.Selection(), m_registry, &m_panelHost), m_creator(*this), m_strokes(*this)
{
    m_creator.SetStrokeCreator(&m_strokes, this);
    m_panelHost.SetHintSink(
            [](void* context, const wchar_t* text) { static_cast<EditorTools*>(context)->ShowMessage(text); }, this);
}

void EditorTools::ShowMessage(const wchar_t* text)
{
    m_lastMessage = text;
    m_editor.ShowFrameMessage(text, 0);
}

ProjectDocument* EditorTools::CurrentDocument()
{
    return m_editor.CurrentDocument();
}

ProjectDocument* EditorTools::BeginEdit(std::unique_ptr<EditGuard>& slot)
{
    return m_editor.BeginEdit(slot);
}

Layer* EditorTools::CurrentLayer()
{
    return m_editor.Selection().CurrentLayer();
}

bool EditorTools::CheckLayerUnlocked()
{
    return m_editor.CheckLayerUnlocked(nullptr);
}

void EditorTools::RefreshSelectionState()
{
    m_editor.RefreshSelectionState();
}

Layer* EditorTools::AddLayerForCreation(UndoActionGroup* group)
{
    return m_editor.AddLayer(group);
}

void EditorTools::RefreshLayer(Layer* layer)
{
    m_layers.Refresh(layer);
}

void EditorTools::SelectElement(Tool* tool, bool addToSelection)
{
    m_registry.SelectElement(tool, addToSelection);
}

float EditorTools::CanvasZoom()
{
    CanvasView* canvas = m_editor.Canvas();
    return canvas && canvas->Zoom() > 0.0f ? canvas->Zoom() : 1.0f;
}

void EditorTools::GetVisibleSize(float& width, float& height)
{
    CanvasView* canvas = m_editor.Canvas();
    const float zoom = CanvasZoom();
    width = canvas && canvas->width > 0 ? canvas->width / zoom : 0.0f;
    height = canvas && canvas->height > 0 ? canvas->height / zoom : 0.0f;
    if (ProjectDocument* document = m_editor.CurrentDocument(); document && document->currentProject) {
        // Only the part of the page that shows.
        width = width > 0.0f && width < document->currentProject->width ? width : document->currentProject->width;
        height = height > 0.0f && height < document->currentProject->height ? height : document->currentProject->height;
    }
}

int EditorTools::MirrorMode()
{
    CanvasView* canvas = m_editor.Canvas();
    return canvas ? canvas->MirrorAxis() : 0;
}

EditablePath* EditorTools::TakeMirroredPath()
{
    CanvasAreaWindow* area = m_editor.CanvasArea();
    return area ? area->TakeFinishedPath() : nullptr;
}

float EditorTools::BrushSize()
{
    CanvasView* canvas = m_editor.Canvas();
    return canvas ? canvas->BrushDiameter() : 1.0f;
}

PaintValue EditorTools::CanvasStrokePaint()
{
    CanvasView* canvas = m_editor.Canvas();
    if (!canvas)
        return PaintValue::FromRgba(0, 0, 0, 255);
    return PaintValue::FromColour(LColor{canvas->StrokeColour(), canvas->StrokeOpacity()});
}

SelectionMaskSource* EditorTools::ActiveSelectionMask()
{
    if (m_maskForTesting)
        return m_maskForTesting;
    CanvasView* canvas = m_editor.Canvas();
    Tool* tool = canvas ? canvas->GetActiveTool() : nullptr;
    if (!tool || (tool->GetKind() != kSelectionWidgetKind && tool->GetKind() != kCanvasSelectToolKind))
        return nullptr;
    return dynamic_cast<SelectionMaskSource*>(tool);
}

void EditorTools::GetEraserSettings(float& size, float& value)
{
    size = 0.0f;
    value = 0.0f;
    if (const ToolPanelAccess* panel = m_panelHost.Access(ToolPanel::Eraser))
        size = panel->ToolSize();
    // Without the eraser panel the canvas's brush gives the size.
    if (size <= 0.0f)
        size = BrushSize();
}

void EditorTools::RebuildLayerTools(Layer* layer)
{
    m_layers.Refresh(layer);
}

bool EditorTools::IsStrokeBurstOpen()
{
    CanvasView* canvas = m_editor.Canvas();
    return canvas && canvas->IsStrokeBurstOpen();
}

Element* EditorTools::FindPixelArtElement(Layer* layer)
{
    for (Element* element = layer ? layer->elements : nullptr; element; element = element->next)
        if (element->GetTypeId() == ElementTypeId::PixelArtBrush)
            return element;
    return nullptr;
}

void EditorTools::SelectExistingPixelArt(Element* element)
{
    if (Tool* tool = element ? element->CreateEditTool() : nullptr)
        m_registry.SelectElement(tool, false);
}

LRectF EditorTools::VisibleArea()
{
    CanvasAreaWindow* canvasArea = m_editor.CanvasArea();
    LRectF area = canvasArea ? canvasArea->GetVisibleArea() : LRectF{0, 0, 0, 0};
    if (area.right <= area.left || area.bottom <= area.top) {
        float width = 0.0f;
        float height = 0.0f;
        GetVisibleSize(width, height);
        area = LRectF{0, 0, width, height};
    }
    return area;
}

void EditorTools::ShowMessageBox(const wchar_t* title, const wchar_t* text)
{
    TellEditorMessage(m_editor.Handle(), text, title, false);
}

void EditorTools::ShowToolPanel(Tool* tool)
{
    m_panelHost.LoadPanelFromTool(tool);
}

void EditorTools::EndToolWidget(bool selectTool)
{
    if (selectTool)
        m_editor.SelectTool(kCmdSelectTool);
}

void EditorTools::CutWithKnife(EditablePath& path)
{
    m_editor.CutWithKnife(path);
}

void EditorTools::ClearPendingText()
{
    m_editor.ClearPendingText();
}

// --- the editor's side ---

EditorTools* EditorWindow::Tools()
{
    if (!m_tools) {
        m_tools.reset(new (std::nothrow) EditorTools(*this));
        // The canvas's finished drags and the canvas area's tool changes reach the tools.
        EditorToolHooks hooks;
        hooks.createFromDrag = [](EditorWindow& editor, EditablePath*& path, EditablePath*& mirrored) {
            return editor.CreateElementFromDrag(path, mirrored);
        };
        hooks.selectTool = [](EditorWindow& editor, int command) { editor.SelectTool(command); };
        SetEditorToolHooks(hooks);
    }
    return m_tools.get();
}

const wchar_t* EditorWindow::CurrentToolKey()
{
    EditorTools* tools = Tools();
    return tools ? tools->Registry().CurrentKey() : L"";
}

bool EditorWindow::CreateElementFromDrag(EditablePath*& path, EditablePath*& mirroredPath)
{
    EditorTools* tools = Tools();
    return tools && tools->Creator().CreateElementFromDrag(path, mirroredPath);
}

bool EditorWindow::CheckLayerUnlocked(Layer* layer)
{
    if (!layer)
        layer = m_selection.CurrentLayer();
    if (!layer)
        return false;
    if (layer->locked) {
        if (EditorTools* tools = Tools())
            tools->ShowMessage(kLockedLayerMessage);
        else
            ShowFrameMessage(kLockedLayerMessage, 0);
        return false;
    }
    return true;
}

void EditorWindow::RefreshSelectionState()
{
    if (EditorTools* tools = Tools())
        tools->Layers().RefreshSelectionState(m_current);
}

Layer* EditorWindow::AddLayer(UndoActionGroup* group)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project)
        return nullptr;
    wchar_t name[kLayerNameSize];
    std::swprintf(name, kLayerNameSize, L"Layer %d", static_cast<int>(project->nextLayerNumber++));
    Layer* layer = new (std::nothrow) Layer(name);
    if (!layer)
        return nullptr;
    project->AddLayer(layer, true, group, false);
    if (project->IndexOfLayer(layer) < 0) {
        delete layer;
        return nullptr;
    }
    m_current->SetCurrentLayer(layer);
    if (EditorTools* tools = Tools())
        tools->Layers().ShowLayer(project->layers, layer);
    RefreshSelectionState();
    return layer;
}

void EditorWindow::ShowProjectLayers()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    EditorTools* tools = Tools();
    if (!tools)
        return;
    tools->Registry().ClearTools();
    if (!project) {
        tools->Layers().Clear();
        return;
    }
    tools->Layers().SetBackground(project->GetBackgroundColorRef(), static_cast<uint8_t>(project->background >> 24));
    tools->Layers().SetPasteAvailable(m_keptLayer != nullptr);
    Layer* current = nullptr;
    for (Layer* layer = project->layers; layer; layer = layer->next) {
        current = layer;
        if (layer->current)
            break;
    }
    tools->Layers().ShowLayer(project->layers, current);
    // The canvas's element tools follow the layer shown.
    RefreshSelectionState();
}
