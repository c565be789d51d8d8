// ToolPanelHost: the side bar of the canvas area. It owns, for the life of the editor window, one
// instance of every option panel, stacked in two scrolling columns: the panel column (information,
// colour, tool, element and effect panels) and the layers column ("Layer List"). It shows the
// information and colour panels, at most one current panel (of the current tool or of the kind of the
// selected elements), the effect panels the editor turned on, and the layer list; it forwards the
// panels' notifications to the editor (WM_APP + 200 + code) and offers the tool registry and the editor
// the hand-offs between tools, element records and panels.
//
// The panels come from the maker of ToolPanelTable.h; a panel that is not made leaves its slot empty
// and every operation skips it: records keep their kind's defaults with the colour panel's paints,
// effect panels cannot be shown, and without the colour panel the stroke is black and there is no fill.
#pragma once

#include "editor/effects/EffectExchange.h"
#include "editor/selection/DocumentListener.h"
#include "elements/commands/ElementPanelHost.h"
#include "tools/ToolPanelTable.h"
#include "ui/dialogs/LChildDialog.h"

#include <cstdint>
#include <memory>

class CanvasView;
class ColourPanelAccess;
class CurvedTextProperties;
class ImageProperties;
class RichTextProperties;
class TextProperties;
class OptionPanel;
class OptionPanelHost;
class SelectedElementSet;
class Tool;
class ToolPanelAccess;
struct LRectF;

// The colour panel's items the records and hand-offs name.
constexpr int32_t kStrokeSwatchItem = 1003;
constexpr int32_t kBothPaintsItem = 1005;
constexpr int32_t kFillSwatchItem = 1006;
constexpr int32_t kStrokeControlItem2 = 1009;
constexpr int32_t kStrokeControlItem3 = 1011;
// Notifications the host sends (WM_APP + 200 + code).
constexpr int kNotifyPanelApplied = 2;
constexpr int kNotifyToolSize = 36;
constexpr int kNotifyStrokeKind = 58;
constexpr int kNotifyCentreGuideClosed = 94;
constexpr int kNotifySelectionUpdate = 98;
constexpr int kNotifyRotateClosed = 103;
constexpr int kNotifyEffectPanelShown = 109;
constexpr int kNotifyPanelsChanged = 109;
// The caption notifications a panel sends: collapse button (lparam 1 to collapse) and close button.
constexpr int kNotifyPanelCollapse = 100;
constexpr int kNotifyPanelClose = 101;

// The hint texts of a refused shape.
constexpr const wchar_t* kInvisibleElementHint = L"Trying to create invisible element. Please adjust color opacity";
constexpr const wchar_t* kEmptyShapeHint = L"Trying to create an empty shape element";

// The panel that loads a tool of this kind (rectangles: the rounded-rectangle panel when the tool edits a
// rounded rectangle); None for the kinds that load nothing.
ToolPanel PanelForToolKind(int32_t kind, bool roundedRectangle);
// The panel that shows a freehand tool's point-editing state, by the tool's key; None for other keys.
ToolPanel PanelForToolSettings(const wchar_t* key);

// The effective key of a selection (UpdatePanelForSelection's walk): the first element's type key, with
// "star", "bubble" and "polyline" read as "pen" (shapeAsPen set); a second element makes it multiple;
// "richtext" or "pathtext" after the first, or any kind other than the first's (stars, bubbles and poly
// lines stay "pen"), ends with the empty key. Null when nothing is selected.
struct SelectionKey {
    const wchar_t* key = nullptr;
    bool multiple = false;
    bool shapeAsPen = false;
};
SelectionKey WalkSelectionKey(const SelectedNode* selected);

class ToolPanelHost : public LChildDialog, public EffectPanelHost, public ElementPanelHost, public DocumentListener {
public:
    // The two values the text panel builds its records with.
    ToolPanelHost(int32_t value1, int32_t value2);
    ~ToolPanelHost() override;

    // The selected-element set whose changes pick the current panel (may be null).
    void SetSelection(SelectedElementSet* selection);
    SelectedElementSet* Selection() const { return m_selection; }
    // The window the panels' value notifications are meant for (the editor); the host's parent when not set.
    void SetEditorWindow(HWND editor) { m_editor = editor; }
    HWND EditorWindow() const;

    // Window creation: both columns, every panel made at start in table order, the notification codes.
    void OnInitDialog() override;
    void CreateAllPanels();
    // Destroys the panel windows of both columns, then the two column windows.
    void OnDestroy() override;
    // The panel column at (x + 5, y + 5) above the layers column, which takes 40 % of the height.
    void Layout(int x, int y, int width, int height) override;
    void DestroyPanels();

    // --- what the panels hold ---
    OptionPanel* GetPanel(ToolPanel panel) const;
    OptionPanel* GetPanelById(int32_t panelId) const;
    // What the host asks of the panel beside the colour panel; null when the panel is missing (a panel
    // without the interface answers with its defaults).
    ToolPanelAccess* Access(ToolPanel panel) const;
    bool HasPanel(ToolPanel panel) const { return GetPanel(panel) != nullptr; }
    ColourPanelAccess* ColourPanel() const { return m_colour; }
    OptionPanelHost* PanelColumn() const { return m_panelColumn.get(); }
    OptionPanelHost* LayersColumn() const { return m_layersColumn.get(); }
    OptionPanelHost* UpperContainer() const { return PanelColumn(); }
    OptionPanelHost* LowerContainer() const { return PanelColumn(); }
    int32_t Value1() const { return m_value1; }
    int32_t Value2() const { return m_value2; }

    // The panel that last applied a change (notification 2) or the effect panel shown last, and the
    // value that came with the change (-1 for none).
    int32_t LastChangedPanel() const { return m_lastPanel; }
    int32_t LastChangedControl() const { return m_lastValue; }
    void SetLastChanged(int32_t panelId, int32_t value);
    bool LastChangeFromColourPanel() const { return m_lastPanel == kColourPanelId; }
    // Position of the current panel in the panel column, -1 for none.
    int32_t CurrentPanelPosition() const { return m_currentPosition; }
    OptionPanel* CurrentPanel() const;

    // --- choosing the current panel ---
    // Chooses, shows and fills the current panel for the tool key and the selection; with report the
    // panel's values go to the editor too (36, 58). Ends with notification 109.
    void UpdatePanelForSelection(bool report) { UpdatePanelForSelection(report, true); }
    // The same; without reveal a newly chosen panel is not scrolled into view.
    void UpdatePanelForSelection(bool report, bool reveal);
    // A request to show the host (show set): the editor hears 98 and the panel is chosen again, without
    // scrolling; a request to hide changes nothing.
    void OnVisibilityRequest(bool show);
    // The panel-notification sink: the codes the host registered on its window arrive here.
    void OnPanelNotify(int code, WPARAM wparam, LPARAM lparam);
    // Hides an effect, guide or rotate panel the user closed and tells the editor.
    void ClosePanel(int32_t panelId);
    // DocumentListener: a selection change sends 98, then updates the panel without reporting.
    void OnSelectionChanged(SelectedNode* selected, bool changed) override;
    void OnCurrentLayerChanged() override {}

    // --- the hand-offs ---
    // Stores both switches in the colour panel and enables or disables its fill and stroke swatches.
    void EnableColourSwatches(bool fill, bool stroke);
    bool FillSwatchOn() const { return m_fillSwatch; }
    bool StrokeSwatchOn() const { return m_strokeSwatch; }
    // With a key: copies it, hides the four effect panels and updates the panel with report; without:
    // clears it and updates without report.
    void SetToolKey(const wchar_t* key);
    const wchar_t* ToolKey() const { return m_toolKey; }
    // The panel of the tool's kind (PanelForToolKind) loads the tool; the triangle panel applies its
    // width and box to the tool instead, the image panel its aspect option, flips and angle, and the
    // wand panel its tolerance to the fill widget. Nothing for kinds without a panel or a missing panel.
    void LoadPanelFromTool(Tool* tool);
    // ElementPanelHost: a selected custom brush stroke's record in its panel.
    void LoadCustomBrushPanel(const CustomBrushProperties& record) override;
    // The freehand panel of the tool's key shows the tool's point-editing state.
    void ShowToolSettings(Tool* tool);
    // A selected stroke's edit tool has started: the pen and custom brush panels hand it their settings.
    void ApplyPanelToEditTool(Tool* tool);
    // The pixel brush tool's cell selection changed: its panel follows (Move with selected cells).
    void SyncPanelFromToolSelection(Tool* tool);
    // A selected element's record in the panels. Text kinds: the text panel shows it, both glow panels
    // are hidden, the drop shadow and bevel panels are shown with the record's settings or hidden.
    // Image kinds: a frame checks its picture in the frame panel, a watermark loads the watermark
    // panel, a sketch image shows the sketch panel with its strength, any other image loads the image
    // panel and shows the sketch panel (present) by its sketch flag; all four effect panels are hidden.
    void ShowElementSettings(const TextProperties& record);
    void ShowElementSettings(const RichTextProperties& record);
    void ShowElementSettings(const CurvedTextProperties& record);
    void ShowElementSettings(const ImageProperties& record);
    // The shown rounded-rectangle panel (for a rounded rectangle's tool) or rectangle panel applies its
    // values to the tool, else a shown watermark panel; nothing while none of them shows.
    void ApplyToShapeTool(Tool* tool);
    // The project's three resolution values for the crop panel and the shape panels (their size fields
    // take the first, in pixels per inch).
    void SetResolution(float x, float y, int32_t unit);
    // Layout variants, each applied once per run and only while its feature flag is on: the slider
    // layout of the shape panels ("VBbe") and of the freehand panels ("T1bj"), the "Blend Mode:" row
    // ("Fuwd"); and the curved text panel's extra rows (once).
    void RevealShapeSliders();
    void RevealFreehandSliders();
    void RevealBlendModeRows();
    void PrepareCurvedTextPanel();
    bool ShapePanelsPrepared() const { return m_shapePanelsPrepared; }
    bool StrokePanelsPrepared() const { return m_strokePanelsPrepared; }
    bool BlendModeRowsAdded() const { return m_blendRowsAdded; }
    // The stroke swatch's label for an element type (-1: by the tool key): "Font", "Outline" or "Stroke".
    void UpdateStrokeSwatchLabel(int32_t kind);
    const wchar_t* StrokeLabel() const { return m_strokeLabel; }
    // Gradient strokes are allowed for the shape keys and for "pen" with the plain pen type; other keys
    // reduce a gradient stroke to its plain colour.
    void UpdateGradientAvailability(const wchar_t* key);
    bool GradientsAllowed() const { return m_strokeKindsAllowed; }
    // The colour panel's paints: black for the stroke and no fill without the panel.
    PaintValue StrokePaint() const;
    const PaintValue* FillPaint() const;
    // A picked paint becomes the fill when only the fill swatch is enabled, else the stroke.
    void ApplyPickedPaint(const PaintValue& paint);
    // Expands the colour panel and scrolls it into view; the hint also shows a balloon at its stroke swatch.
    void RevealColourPanel();
    void ShowColourPanelHint(const wchar_t* text);
    // The opacity byte of a tool (the given key, else the tool key): the freehand panels' own opacity,
    // the pixel brush's density slider; else the stroke paint's alpha; 255 without the colour panel.
    uint8_t GetToolOpacity(const wchar_t* key) const;
    // The size goes to the freehand panel of the tool key or the element type, or to the eraser panel.
    void SetToolSize(float size, int32_t type);
    // The flag goes to the freehand panel of the key.
    void SetFreehandPanelFlag(const wchar_t* key, bool flag);
    // 0 while the pixel brush panel is missing or hidden; else its setting, its edits committed first.
    int32_t GetPixelBrushSetting() const;
    // The Information panel shows the selection's rectangle.
    void UpdateInfoPanel(const LRectF& rect, bool hasObject);
    // The Information panel, only while it is expanded, shows the pointer's position (pixels) and the
    // colour under it (a COLORREF).
    void UpdateInfoPointer(int32_t x, int32_t y, uint32_t colour);
    // The Information panel measures in the open project: its size in pixels and its resolution.
    void SetInfoProject(uint32_t width, uint32_t height, int32_t resolution);
    // The Image Options panel follows an image's edit tool (Apply and Cancel while it skews, warps or
    // distorts; its rotation).
    void SyncImagePanel(Tool* tool);
    // The custom brush panel gets its "Add New Brush" button (3022) once, while it is shown and "Xunf"
    // is on; the panel column is repainted.
    void UpdateAddBrushButton(int32_t type);
    // The element kind chosen in the Bezier panel; null without the panel.
    const wchar_t* GetBezierElementKind() const;
    // A shape that would not show: invisible, the opacity hint at the colour panel; else the current
    // panel explains the empty shape (the rectangle panels themselves, the ellipse, triangle and polygon
    // panels with a balloon at their stroke width). The hint also goes to the sink.
    void ExplainRejectedShape(bool invisible);
    // The visible panels of the layers column, and with both of the panel column first, go to the
    // canvas: floating ones with their window's screen rectangle, docked ones are taken off its list.
    void ReportFloatingPanels(CanvasView* canvas, bool bothColumns);
    // The panels made on first use: each is made once like the start-up panels, hidden; the crop panel
    // also takes its preview width, and is reset on every call.
    void EnsureCropPanel();
    void EnsureWandPanel();
    void EnsureColorizePanel();
    void SetHintSink(void (*sink)(void* context, const wchar_t* text), void* context);
    const wchar_t* LastHint() const { return m_lastHint; }
    // Scrolls the current panel into view (repaint: the whole panel column too).
    void RevealCurrentPanel(bool repaint);

    // --- the effect panels (EffectPanelHost) ---
    bool IsEffectPanelCurrent() const override;
    bool IsEffectPanelActive() const { return IsEffectPanelCurrent(); }
    bool IsPanelShown(Panel panel) const override;
    const ShadowStyle* GetShadowPanelStyle() const override;
    const GlowStyle* GetGlowPanelStyle(Panel panel) const override;
    bool GetBevelPanelSize(float& size) const override;
    void ShowShadowPanel(const ShadowStyle& style) override { ShowDropShadowPanel(&style); }
    void ShowGlowPanel(Panel panel, const GlowStyle& style) override;
    void ShowBevelPanel(float size) override { ShowBevelEmbossPanel(&size); }
    void HidePanel(Panel panel) override;

    // Each show operation: false when the panel is already shown or missing; otherwise the flag is
    // set, the panel is shown and scrolled into view, becomes the panel that changed last, and
    // notification 109 goes to the parent.
    bool ShowDropShadowPanel(const ShadowStyle* style);
    bool ShowBevelEmbossPanel(const float* size);
    bool ShowInnerGlowPanel(const GlowStyle* style);
    bool ShowOuterGlowPanel(const GlowStyle* style);
    void HideDropShadowPanel() override;
    void HideBevelEmbossPanel() override;
    void HideInnerGlowPanel() override;
    void HideOuterGlowPanel() override;
    // The element records' effect panels (ElementPanelHost): an element's setting is loaded into its
    // panel even when the panel is already shown (with the previous element's setting).
    void ShowDropShadowPanel(const ShadowStyle& style) override;
    void ShowInnerGlowPanel(const GlowStyle& style) override;
    void ShowOuterGlowPanel(const GlowStyle& style) override;
    void ShowBevelEmbossPanel(float size) override;
    // A selected freehand stroke's record goes to the panel of its kind (ElementPanelHost).
    void LoadPenPanel(const PenProperties& record) override;
    void LoadFreehandPanel(const FreehandProperties& record) override;
    // The shape records (ElementPanelHost): a selected element's record shown in its kind's panel (a
    // rectangle record in the rounded-rectangle panel while that panel is the current one).
    void LoadRectanglePanel(const RectangleProperties& record) override;
    void LoadEllipsePanel(const EllipseProperties& record) override;
    void LoadPolygonPanel(const PolygonProperties& record) override;
    void LoadTrianglePanel(const TriangleProperties& record) override;
    void LoadLinePanel(const LineProperties& record) override;
    // The sketch panel: false when missing or already shown.
    bool ShowSketchPanel(bool closable);
    void HideSketchPanel();
    bool IsSketchPanelShown() const { return m_sketchShown != 0; }
    // The centre-guide ("Mirror Tool") panel takes the orientation; shown when hidden.
    void ShowCenterGuidePanel(bool horizontal, bool centreGuideAllowed);
    void HideCenterGuidePanel();
    // The rotate panel shows the tool's rotation; shown when hidden.
    void ShowRotatePanel(Tool* tool);
    void HideRotatePanel();

private:
    // Makes a row's panel and adds it to its column; false when it is not made.
    bool CreatePanel(const ToolPanelRow& row);
    // Shows or hides the slot's panel in the panel column (re-laid out); false when it is missing.
    bool ShowSlot(ToolPanel slot, bool show);
    bool IsSlotShown(ToolPanel slot) const;
    void ScrollIntoView(ToolPanel slot);
    bool ShowEffectPanel(ToolPanel panel, uint8_t& shown, int32_t id);
    void HideEffectPanel(ToolPanel panel, uint8_t& shown);
    void Notify(int code, WPARAM wparam, LPARAM lparam);
    // The work of a key on the current panel (UpdatePanelForSelection's table) beside the choice.
    ToolPanel ApplyKeyWork(const wchar_t* key, bool report, bool single, bool shapeAsPen);
    // The freehand keys' share of that work.
    void FreehandKeyWork(ToolPanel slot, int kind, bool report, bool single);
    // Sends the tool size (36) rounded half away from zero.
    void ReportToolSize(float size);
    // Makes a lazy panel on first use; false when it is not made.
    bool EnsurePanel(ToolPanel slot);
    // One layout variant: the step on each listed panel, once per run while the feature flag is on.
    void RevealOnce(bool& done, const wchar_t* flag, const ToolPanel* slots, size_t count,
                    void (ToolPanelAccess::*step)());
    int CropPreviewWidth() const;
    void ApplyColumnScroll();
    void SetColourFlags(bool removable, bool gradients);
    void StartListening();
    void StopListening();
    static INT_PTR OnRegisteredNotification(LWindow* window, const LMessageParams* params, LHandlerData* data);

    std::unique_ptr<OptionPanelHost> m_panelColumn;
    std::unique_ptr<OptionPanelHost> m_layersColumn;
    OptionPanel* m_panels[kToolPanelCount] = {};
    ColourPanelAccess* m_colour = nullptr;
    SelectedElementSet* m_selection = nullptr;
    bool m_listening = false;
    HWND m_editor = nullptr;
    int32_t m_currentPosition = -1;
    int32_t m_lastPanel = -1;
    int32_t m_lastValue = -1;
    uint8_t m_dropShadowShown = 0;
    uint8_t m_bevelEmbossShown = 0;
    uint8_t m_innerGlowShown = 0;
    uint8_t m_outerGlowShown = 0;
    uint8_t m_sketchShown = 0;
    uint8_t m_centreGuideShown = 0;
    bool m_shapePanelsPrepared = false;
    bool m_strokePanelsPrepared = false;
    bool m_curvedTextPrepared = false;
    bool m_blendRowsAdded = false;
    bool m_fillSwatch = false;
    bool m_strokeSwatch = false;
    bool m_strokeKindsAllowed = true;
    wchar_t m_toolKey[260] = {};
    const wchar_t* m_strokeLabel = L"Stroke";
    const wchar_t* m_lastHint = nullptr;
    void (*m_hintSink)(void*, const wchar_t*) = nullptr;
    void* m_hintContext = nullptr;
    mutable PaintValue m_fillCache;
    int32_t m_value1;
    int32_t m_value2;
};
