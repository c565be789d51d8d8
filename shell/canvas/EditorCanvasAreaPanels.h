// EditorCanvasAreaPanels: the canvas area's way to the tool panel host, its option panels, the layers
// panel and the tool registry, installed by the editor window.
#pragma once

#include "editor/canvasarea/CanvasAreaPanels.h"

class LayerPanelLink;
class ToolPanelHost;
class ToolRegistry;

class EditorCanvasAreaPanels : public CanvasAreaPanels {
public:
    EditorCanvasAreaPanels(ToolPanelHost& host, ToolRegistry& registry, LayerPanelLink& layers)
            : m_host(host), m_registry(registry), m_layers(layers)
    {}

    const wchar_t* ToolKey() const override;
    HWND PanelWindow(CanvasAreaPanel panel) const override;
    bool IsPanelShown(CanvasAreaPanel panel) const override;
    LayersPanel* LayerList() const override;
    const EffectPanelHost* EffectPanels() const override;
    void SetResolution(float dotsPerInch, float secondValue) override;
    void ShowPanelForTool(Tool* tool) override;
    void LoadToolSettings(Tool* tool) override;
    void ShowInformation(const LRectF& box, bool hasElement) override;
    bool ExpandInformation(bool expanded) override;
    void SetPanelElementType(int32_t type) override;
    void ShowRotation(Tool* tool, bool show) override;
    void SetColourPaint(const PaintValue& paint, bool apply) override;
    void ShowEffectPanels(Element* element) override;
    void SetTextPanelHeight(int height) override;
    PaintValue StrokePaint() const override;
    bool BuildTextSettings(RichTextProperties& out) const override;
    bool ReadToolPaint(Tool* tool, ToolPaintKind kind, PaintValue& out) const override;
    HWND TextColourButton() const override;
    void ShowPointerInformation(int32_t x, int32_t y, uint32_t colour) override;
    void ShowProjectInformation(uint32_t width, uint32_t height, int32_t resolution) override;
    void SyncImagePanel(Tool* tool) override;
    void PrepareCropPanel(bool cropReady) override;
    void ShowCropSize(int width, int height) override;
    void ClearCropPending() override;
    void SetTriangleDirection(int direction) override;
    int32_t PixelBrushValue() const override;
    void RelayPanels(bool showOpen) override;
    void EnableColourSwatch(bool fill, bool enable) override;
    void UpdateCentreGuidePanel(int which, bool centred) override;

private:
    ToolPanelHost& m_host;
    ToolRegistry& m_registry;
    LayerPanelLink& m_layers;
};
