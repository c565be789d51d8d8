// What the tool panel host asks of its option panels besides the colour panel. The panels live in the
// option panels' library above; the host finds this interface on the panel a row's maker gave it. Each
// panel overrides what it has; the defaults answer as a panel without that part would (nothing done,
// size 0, opaque, no kind), so the host needs no test of which panel it holds.
#pragma once

#include <cstdint>

class EllipseProperties;
class LineProperties;
class PolygonProperties;
class RectangleProperties;
class TriangleProperties;
struct CustomBrushStyle;
struct GlowStyle;
struct LRectF;
struct ShadowStyle;
class Tool;

class ToolPanelAccess {
public:
    virtual ~ToolPanelAccess() = default;

    // --- the current panel (the host's key work) ---
    // The selection mark: whether the panel shows one selected element of its kind (the pen panel:
    // whether a star, bubble or poly line is shown as a pen); circle for the ellipse panel's circle key.
    virtual void SetSelectionMark(bool mark, bool circle)
    {
        (void)mark;
        (void)circle;
    }
    // Freehand panels: hide Apply and Cancel and bring the line-editing controls up to date.
    virtual void RefreshLineEditing() {}
    // The size the tool reports (stroke, line or pen width, eraser, pixel or selection brush size).
    virtual float ToolSize() const { return 0.0f; }
    // Sets the panel's size field.
    virtual void SetToolSize(float size) { (void)size; }
    // The pen panel's pen type (0 the plain pen).
    virtual int32_t PenType() const { return 0; }
    // The freehand tool's opacity byte.
    virtual uint8_t Opacity() const { return 255; }
    // The freehand panels' flag; the panel updates its controls.
    virtual void SetFreehandFlag(bool flag) { (void)flag; }
    // The custom brush panel's brush style, null without one.
    virtual const CustomBrushStyle* BrushStyle() const { return nullptr; }
    // The curved text panel's curve choice (its combo box 3043).
    virtual int32_t CurveChoice() const { return 0; }
    virtual void SetCurveChoice(int32_t choice) { (void)choice; }
    // The Bezier panel's element kind (a type key, "pen" for pen strokes); null without one.
    virtual const wchar_t* ElementKind() const { return nullptr; }
    // The path tools' panels take the tool (a pending removal clears its points, the buttons follow its
    // anchors).
    virtual void LoadFromTool(Tool* tool) { (void)tool; }
    // The poly-line panel leaves its add/delete mode.
    virtual void ClearInsertMode() {}
    // The pixel brush panel: its edit fields are committed first, then the value is read from a copy
    // of its pixel-art settings.
    virtual void CommitEdits() {}
    virtual int32_t PixelBrushSetting() const { return 0; }

    // --- layout variants, once per run ---
    virtual void UseSliderLayout() {}
    virtual void AddBlendModeRow() {}
    virtual void AddExtraRows() {}

    // The rectangle panels explain a shape that was not made.
    virtual void ExplainRejectedShape() {}

    // --- the shape panels ---
    // The kind's record from the panel: without a base a new element's record (the panel's values and
    // the colour panel's paints); with one, a copy of the base with the value the panel changed last.
    // False when the panel builds no record of that kind (out untouched).
    virtual bool BuildRectangleRecord(RectangleProperties& out, const RectangleProperties* base) const
    {
        (void)out;
        (void)base;
        return false;
    }
    virtual bool BuildEllipseRecord(EllipseProperties& out, const EllipseProperties* base) const
    {
        (void)out;
        (void)base;
        return false;
    }
    virtual bool BuildPolygonRecord(PolygonProperties& out, const PolygonProperties* base) const
    {
        (void)out;
        (void)base;
        return false;
    }
    virtual bool BuildTriangleRecord(TriangleProperties& out, const TriangleProperties* base) const
    {
        (void)out;
        (void)base;
        return false;
    }
    virtual bool BuildLineRecord(LineProperties& out, const LineProperties* base) const
    {
        (void)out;
        (void)base;
        return false;
    }
    // A selected element's record shown in its panel (width, corner radius, sides, blend mode, size).
    virtual void LoadRectangleRecord(const RectangleProperties& record) { (void)record; }
    virtual void LoadEllipseRecord(const EllipseProperties& record) { (void)record; }
    virtual void LoadPolygonRecord(const PolygonProperties& record) { (void)record; }
    virtual void LoadTriangleRecord(const TriangleProperties& record) { (void)record; }
    virtual void LoadLineRecord(const LineProperties& record) { (void)record; }
    // The project's resolution (pixels per inch) for the size fields.
    virtual void SetPanelResolution(int32_t dotsPerInch) { (void)dotsPerInch; }
    // The bubble panel's callout kind: 0 to 3 (bit 1 tail on the left, bit 0 leaning left).
    virtual int32_t CalloutKind() const { return 1; }

    // --- the other panels ---
    // Information panel: the selection's rectangle in pixels.
    virtual void SetObjectRect(const LRectF& rect, bool hasObject)
    {
        (void)rect;
        (void)hasObject;
    }
    // Mirror Tool panel.
    virtual void SetOrientation(bool horizontal, bool centreGuideAllowed)
    {
        (void)horizontal;
        (void)centreGuideAllowed;
    }
    // Rotate Tool panel.
    virtual void ShowToolRotation(Tool* tool) { (void)tool; }
    // Crop panel: the width of its preview in pixels, and its reset on every choice of the crop tool.
    virtual void SetPreviewWidth(int pixels) { (void)pixels; }
    virtual void ResetCrop() {}
    // Effect panels: a null style gives the panel's defaults; the getters give what the panel shows.
    virtual void LoadShadow(const ShadowStyle* style) { (void)style; }
    virtual void LoadGlow(const GlowStyle* style) { (void)style; }
    virtual void LoadBevel(const float* size) { (void)size; }
    virtual const ShadowStyle* ShownShadow() const { return nullptr; }
    virtual const GlowStyle* ShownGlow() const { return nullptr; }
    virtual bool ShownBevel(float& size) const
    {
        (void)size;
        return false;
    }
};
