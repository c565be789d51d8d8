// ToolPanelHost: the side bar of the canvas area that holds the option panels of the tools and
// elements (upper container), the effect panels (lower container), the colour panel and the
// information panel. It keeps which panel changed last, which effect panels are shown and the tool key
// the effect panels follow, and offers the hand-offs between tools, element records and panels.
//
// Panels come with their own windows; a panel that does not exist is skipped by every operation:
// loading and applying change nothing, records keep their kind's defaults, effect panels cannot be
// shown and the colour swatches only keep their switches.
#pragma once

#include "editor/effects/EffectExchange.h"
#include "elements/commands/ElementPanelHost.h"
#include "ui/dialogs/LChildDialog.h"

#include <cstdint>
#include <memory>

class OptionPanel;
class OptionPanelHost;
class Tool;

// The host's panels, in the order the host keeps them.
enum class ToolPanel : int32_t {
    Line,
    Pencil,
    Rectangle,
    RoundedRectangle,
    Ellipse, // also the circle
    Polygon,
    Triangle,
    Brush,
    Text,
    CurvedText,
    Crop,
    Eraser,
    CustomBrush,
    PixelBrush,
    Spray,
    Marker,
    Pen, // also star, bubble and the poly-line element
    Crayon,
    Image,
    WandFill,
    SelectionBrush,
    Bezier,
    Polyline,
    Star,
    Bubble,
    DropShadow,
    BevelEmboss,
    Frame,
    Watermark,
    InnerGlow,
    Sketch,
    Colourise,
    OuterGlow,
    CentreGuide,
    Rotate,
    LayerList,
    Colour,
    Information,
    None, // no panel
};
constexpr int32_t kToolPanelCount = static_cast<int32_t>(ToolPanel::None);

// Item ids of the effect panels in the lower container.
constexpr int32_t kDropShadowPanelId = 4027;
constexpr int32_t kBevelEmbossPanelId = 4028;
constexpr int32_t kInnerGlowPanelId = 4029;
constexpr int32_t kOuterGlowPanelId = 4030;
// The colour panel's id and its swatch items.
constexpr int32_t kColourPanelId = 4000;
constexpr int32_t kStrokeSwatchItem = 1003;
constexpr int32_t kBothPaintsItem = 1005;
constexpr int32_t kFillSwatchItem = 1006;
constexpr int32_t kStrokeControlItem2 = 1009;
constexpr int32_t kStrokeControlItem3 = 1011;
// Notification the host sends when it showed an effect panel (WM_APP + 200 + code).
constexpr int kNotifyEffectPanelShown = 109;

// The hint texts of a refused shape.
constexpr const wchar_t* kInvisibleElementHint = L"Trying to create invisible element. Please adjust color opacity";
constexpr const wchar_t* kEmptyShapeHint = L"Trying to create an empty shape element";

// The panel that loads a tool of this kind (rectangles: the rounded-rectangle panel when the tool edits a
// rounded rectangle); None for the kinds that load nothing.
ToolPanel PanelForToolKind(int32_t kind, bool roundedRectangle);
// The panel that shows a freehand tool's point-editing state, by the tool's key; None for other keys.
ToolPanel PanelForToolSettings(const wchar_t* key);

class ToolPanelHost : public LChildDialog, public EffectPanelHost, public ElementPanelHost {
public:
    // The two values the text panel builds its records with.
    ToolPanelHost(int32_t value1, int32_t value2);
    ~ToolPanelHost() override;

    // Makes the two containers (the panels come with their own windows).
    void OnInitDialog() override;
    void OnDestroy() override;
    void Layout(int x, int y, int width, int height) override;
    // Destroys the panels of both containers and both containers' windows.
    void DestroyPanels();

    // --- what the panels hold ---
    OptionPanel* GetPanel(ToolPanel panel) const;
    bool HasPanel(ToolPanel panel) const { return GetPanel(panel) != nullptr; }
    OptionPanelHost* UpperContainer() const { return m_upper.get(); }
    OptionPanelHost* LowerContainer() const { return m_lower.get(); }
    int32_t Value1() const { return m_value1; }
    int32_t Value2() const { return m_value2; }

    // The panel whose value changed last and the control in it (-1 for none).
    int32_t LastChangedPanel() const { return m_lastPanel; }
    int32_t LastChangedControl() const { return m_lastControl; }
    void SetLastChanged(int32_t panelId, int32_t controlId);
    bool LastChangeFromColourPanel() const { return m_lastPanel == kColourPanelId; }

    // --- the hand-offs ---
    // Stores both switches in the colour panel and enables or disables its fill and stroke swatches.
    void EnableColourSwatches(bool fill, bool stroke);
    bool FillSwatchOn() const { return m_fillSwatch; }
    bool StrokeSwatchOn() const { return m_strokeSwatch; }
    // With a key: copies it and hides the four effect panels; without: clears it. The panel for the
    // selected element's kind is picked again.
    void SetToolKey(const wchar_t* key);
    const wchar_t* ToolKey() const { return m_toolKey; }
    // The panel of the tool's kind loads the tool.
    void LoadPanelFromTool(Tool* tool);
    // The freehand panel of the tool's key shows the tool's point-editing state.
    void ShowToolSettings(Tool* tool);
    // The rounded-rectangle or rectangle panel applies its values to the tool, else the watermark panel.
    void ApplyToShapeTool(Tool* tool);
    // The project's three resolution values for the crop panel and the shape panels.
    void SetResolution(float x, float y, int32_t unit);
    // The one-time preparations of the shape panels, the stroke panels and the curved-text panel.
    void PrepareShapePanels();
    void PrepareStrokePanels();
    void PrepareCurvedTextPanel();
    bool ShapePanelsPrepared() const { return m_shapePanelsPrepared; }
    bool StrokePanelsPrepared() const { return m_strokePanelsPrepared; }
    // The stroke swatch's label for a key or element kind (-1: by the tool key): "Font", "Outline" or
    // "Stroke".
    void SetStrokeLabel(int32_t kind);
    const wchar_t* StrokeLabel() const { return m_strokeLabel; }
    // Gradient and pattern strokes stay allowed for the shape keys and "pen"; other keys reduce the
    // colour panel's stroke to its colour.
    void SetStrokePaintKinds(const wchar_t* key);
    bool StrokePaintKindsAllowed() const { return m_strokeKindsAllowed; }
    // The colour panel's paints: black for the stroke and no fill without the panel.
    PaintValue StrokePaint() const;
    const PaintValue* FillPaint() const;
    // The opacity byte of a freehand tool: the stroke paint's alpha.
    uint8_t GetToolOpacity(const wchar_t* key) const;
    // The element kind chosen in the Bezier panel; null without the panel.
    const wchar_t* GetBezierElementKey() const;
    // The warning of a shape that would not show: with a width above 0 the opacity hint, else the
    // empty-shape hint pointed at the current tool panel's stroke width. The hint goes to the sink.
    void WarnInvisibleElement(bool widthAboveZero);
    void SetHintSink(void (*sink)(void* context, const wchar_t* text), void* context);
    const wchar_t* LastHint() const { return m_lastHint; }

    // --- the effect panels (EffectPanelHost) ---
    bool IsEffectPanelCurrent() const override;
    bool IsPanelShown(Panel panel) const override;
    const ShadowStyle* GetShadowPanelStyle() const override;
    const GlowStyle* GetGlowPanelStyle(Panel panel) const override;
    bool GetBevelPanelSize(float& size) const override;
    void ShowShadowPanel(const ShadowStyle& style) override { ShowDropShadowPanel(&style); }
    void ShowGlowPanel(Panel panel, const GlowStyle& style) override;
    void ShowBevelPanel(float size) override { ShowBevelEmbossPanel(&size); }
    void HidePanel(Panel panel) override;

    // Each show operation: false when the panel is already shown or missing; otherwise the flag is
    // set, the panel loads the setting (none: its defaults), is shown and scrolled into view, becomes
    // the panel that changed last, and notification 109 goes to the parent.
    bool ShowDropShadowPanel(const ShadowStyle* style);
    bool ShowBevelEmbossPanel(const float* size);
    bool ShowInnerGlowPanel(const GlowStyle* style);
    bool ShowOuterGlowPanel(const GlowStyle* style);
    void HideDropShadowPanel() override;
    void HideBevelEmbossPanel() override;
    void HideInnerGlowPanel() override;
    void HideOuterGlowPanel() override;
    // The element records' effect panels (ElementPanelHost).
    void ShowDropShadowPanel(const ShadowStyle& style) override { ShowDropShadowPanel(&style); }
    void ShowInnerGlowPanel(const GlowStyle& style) override { ShowInnerGlowPanel(&style); }
    void ShowOuterGlowPanel(const GlowStyle& style) override { ShowOuterGlowPanel(&style); }
    void ShowBevelEmbossPanel(float size) override { ShowBevelEmbossPanel(&size); }

private:
    bool ShowEffectPanel(ToolPanel panel, uint8_t& shown, int32_t id);
    void HideEffectPanel(ToolPanel panel, uint8_t& shown);

    std::unique_ptr<OptionPanelHost> m_upper;
    std::unique_ptr<OptionPanelHost> m_lower;
    OptionPanel* m_panels[kToolPanelCount] = {};
    int32_t m_lastPanel = -1;
    int32_t m_lastControl = -1;
    int32_t m_otherId = -1;
    uint8_t m_dropShadowShown = 0;
    uint8_t m_bevelEmbossShown = 0;
    uint8_t m_innerGlowShown = 0;
    uint8_t m_outerGlowShown = 0;
    uint8_t m_sketchShown = 0;
    uint8_t m_centreGuideShown = 0;
    bool m_shapePanelsPrepared = false;
    bool m_strokePanelsPrepared = false;
    bool m_curvedTextPrepared = false;
    bool m_fillSwatch = false;
    bool m_strokeSwatch = false;
    bool m_strokeKindsAllowed = true;
    wchar_t m_toolKey[260] = {};
    const wchar_t* m_strokeLabel = L"Stroke";
    const wchar_t* m_lastHint = nullptr;
    void (*m_hintSink)(void*, const wchar_t*) = nullptr;
    void* m_hintContext = nullptr;
    int32_t m_value1;
    int32_t m_value2;
};
