// The editor's drawing tools: the tool panel host, the tool registry over the canvas, the layers
// panel's hand-off to the selection, and element creation from a drag, wired to the editor window.
#pragma once

#include "shell/canvas/EditorCanvasAreaPanels.h"
#include "tools/DragCreation.h"
#include "tools/LayerPanelLink.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolRegistry.h"
#include "tools/creation/StrokeCreation.h"

class EditorWindow;

class EditorTools : public StrokeCreationHost {
public:
    explicit EditorTools(EditorWindow& editor);

    ToolRegistry& Registry() { return m_registry; }
    LayerPanelLink& Layers() { return m_layers; }
    // What the canvas area asks of the panels, the layers panel and the registry.
    CanvasAreaPanels& AreaPanels() { return m_areaPanels; }
    DragElementCreator& Creator() { return m_creator; }
    StrokeElementCreator& Strokes() { return m_strokes; }
    // A stroke was added and waits for the end of the stroke burst (or the next scroll) to be committed;
    // taking the flag clears it.
    bool TakeDeferredCommit()
    {
        const bool deferred = m_deferredCommit;
        m_deferredCommit = false;
        return deferred;
    }
    // The canvas's second stroke value (the brush's jitter), 0 until a brush panel sets it.
    void SetSecondStrokeValue(float value) { m_secondStrokeValue = value; }
    // Stands in for the active area-selection widget's mask (null: the widget's own, when one is active).
    void SetSelectionMaskForTesting(SelectionMaskSource* mask) { m_maskForTesting = mask; }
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

    // --- StrokeCreationHost ---
    float BrushSize() override;
    float SecondStrokeValue() override { return m_secondStrokeValue; }
    PaintValue CanvasStrokePaint() override;
    SelectionMaskSource* ActiveSelectionMask() override;
    void GetEraserSettings(float& size, float& value) override;
    void RebuildLayerTools(Layer* layer) override;
    void DeferCommit() override { m_deferredCommit = true; }
    bool IsStrokeBurstOpen() override;
    Element* FindPixelArtElement(Layer* layer) override;
    void SelectExistingPixelArt(Element* element) override;
    LRectF VisibleArea() override;
    void ShowMessageBox(const wchar_t* title, const wchar_t* text) override;
    void ShowToolPanel(Tool* tool) override;
    void EndToolWidget(bool selectTool) override;
    void CutWithKnife(EditablePath& path) override;
    void ClearPendingText() override;

private:
    EditorWindow& m_editor;
    ToolPanelHost m_panelHost;
    ToolRegistry m_registry;
    LayerPanelLink m_layers;
    EditorCanvasAreaPanels m_areaPanels{m_panelHost, m_registry, m_layers};
    DragElementCreator m_creator;
    StrokeElementCreator m_strokes;
    const wchar_t* m_lastMessage = nullptr;
    float m_secondStrokeValue = 0.0f;
    bool m_deferredCommit = false;
    SelectionMaskSource* m_maskForTesting = nullptr;
};
