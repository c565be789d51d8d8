// The editor's drawing tools: the tool panel host, the tool registry over the canvas, the layers
// panel's hand-off to the selection, and element creation from a drag, wired to the editor window.
#pragma once

#include "tools/DragCreation.h"
#include "tools/LayerPanelLink.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"

class EditorWindow;

class EditorTools : public DragCreationHost {
public:
    explicit EditorTools(EditorWindow& editor);

    ToolRegistry& Registry() { return m_registry; }
    LayerPanelLink& Layers() { return m_layers; }
    DragElementCreator& Creator() { return m_creator; }
    // The last text the tools showed in the editor's message bar (a refused shape, a locked layer).
    const wchar_t* LastMessage() const { return m_lastMessage; }
    void ShowMessage(const wchar_t* text);

    // --- DragCreationHost ---
    ProjectDocument* CurrentDocument() override;
    ProjectDocument* BeginEdit(std::unique_ptr<EditGuard>& slot) override;
    Layer* CurrentLayer() override;
    bool CheckLayerUnlocked() override;
    void RefreshSelectionState() override;
    Layer* AddLayerForCreation(UndoActionGroup* group) override;
    void RefreshLayer(Layer* layer) override;
    void SelectElement(Tool* tool, bool addToSelection) override;
    float CanvasZoom() override;
    void GetVisibleSize(float& width, float& height) override;
    ToolPanelHost* PanelHost() override { return &m_panelHost; }
    const wchar_t* ToolKey() override { return m_registry.CurrentKey(); }
    int MirrorMode() override;
    EditablePath* TakeMirroredPath() override;

private:
    EditorWindow& m_editor;
    ToolPanelHost m_panelHost;
    ToolRegistry m_registry;
    LayerPanelLink m_layers;
    DragElementCreator m_creator;
    const wchar_t* m_lastMessage = nullptr;
};
