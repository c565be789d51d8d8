// What the tool panel host asks of its option panels besides the colour panel. The panels live in the
// option panels' library above; the host finds this interface on the panel a row's maker gave it. Each
// panel overrides what it has; the defaults answer as a panel without that part would (nothing done,
// size 0, opaque, no kind), so the host needs no test of which panel it holds.
#pragma once

#include <cstdint>

struct CanvasBrushRecord;
class CustomBrushProperties;
class FreehandProperties;
class CurvedTextProperties;
class EllipseProperties;
class LineProperties;
class PolygonProperties;
class RectangleProperties;
class TriangleProperties;
struct CustomBrushStyle;
struct GlowStyle;
struct OwnFillRecord;
struct LRectF;
class RichTextProperties;
struct ShadowStyle;
class CurvedTextProperties;
class ImageProperties;
class RichTextProperties;
class TextProperties;
class Tool;

// What the image panel hands an image's edit tool: its aspect option, its flips and its angle.
struct ImagePanelTransform {
    bool keepAspect = false;
    bool flipHorizontal = false;
    bool flipVertical = false;
    float angle = 0.0f; // degrees
};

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
    // Freehand panels take a stroke paint (a COLORREF and its alpha): the opacity control shows the
    // alpha; nothing is sent.
    virtual void TakeStrokePaint(uint32_t colour, uint8_t alpha)
    {
        (void)colour;
        (void)alpha;
    }
    // The colourise panel: the brush the canvas paints with; false, out untouched, on other panels.
    virtual bool BuildBrushRecord(CanvasBrushRecord& out) const
    {
        (void)out;
        return false;
    }
    // The freehand panels' flag; the panel updates its controls.
    virtual void SetFreehandFlag(bool flag) { (void)flag; }
    // Freehand panels (the pen's too): out becomes the record the panel builds; given the selected
    // stroke's record, a copy of it that takes over only the setting the user changed last. False, out
    // untouched, when out is not of the panel's kind.
    virtual bool BuildStrokeRecord(FreehandProperties& out, const FreehandProperties* current) const
    {
        (void)out;
        (void)current;
        return false;
    }
    // Freehand panels: the panel shows the record's values; false when it is not of the panel's kind.
    virtual bool LoadStrokeRecord(const FreehandProperties& record)
    {
        (void)record;
        return false;
    }
    // Freehand panels follow the stroke edit tool (a dragged point offers "Apply" and "Cancel"); the
    // pen panel also hands the tool its settings when the tool starts.
    virtual void ShowEditToolState(Tool* tool) { (void)tool; }
    virtual void ApplyToEditTool(Tool* tool) { (void)tool; }
    // The custom brush panel's brush style, null without one.
    virtual const CustomBrushStyle* BrushStyle() const { return nullptr; }
    // The custom brush panel's record: without a source a new stroke's record from the panel's
    // settings; with one, a copy of the source with the one setting the user changed last.
    virtual void BuildCustomBrushRecord(CustomBrushProperties& out, const CustomBrushProperties* source) const;
    // A selected custom brush stroke's record shown in the panel.
    virtual void LoadCustomBrushRecord(const CustomBrushProperties& record) { (void)record; }
    // The star panel: out becomes a new star's fill record (its stroke width, the colour panel's stroke
    // and fill paints); false, out untouched, on other panels.
    virtual bool BuildStarFill(OwnFillRecord& out) const
    {
        (void)out;
        return false;
    }
    // The curved text panel's curve choice (its combo box 3043).
    virtual int32_t CurveChoice() const { return 0; }
    virtual void SetCurveChoice(int32_t choice) { (void)choice; }
    // The text panels: the record of a new text from their values (false: no such panel, out untouched),
    // and the text edit tool taking their pending change (false: not their tool).
    virtual bool BuildRichText(RichTextProperties& out) const
    {
        (void)out;
        return false;
    }
    virtual bool BuildCurvedText(CurvedTextProperties& out) const
    {
        (void)out;
        return false;
    }
    virtual bool ApplyToTool(Tool* tool)
    {
        (void)tool;
        return false;
    }
    // The text panel: the size of a new text from a height in pixels (a fraction of it, at least 6).
    virtual void SetSizeFromHeight(float pixels) { (void)pixels; }
    // The Bezier panel's element kind (a type key, "pen" for pen strokes); null without one.
    virtual const wchar_t* ElementKind() const { return nullptr; }
    // The path tools' panels take the tool (a pending removal clears its points, the buttons follow its
    // anchors).
    virtual void LoadFromTool(Tool* tool) { (void)tool; }
    // The pixel brush panel follows the tool's cell selection (selected cells choose "Move").
    virtual void SyncFromToolSelection(Tool* tool) { (void)tool; }
    // The poly-line panel leaves its add/delete mode.
    virtual void ClearInsertMode() {}
    // The pixel brush panel: its edit fields are committed first, then the value is read from a copy
    // of its pixel-art settings.
    virtual void CommitEdits() {}
    virtual int32_t PixelBrushSetting() const { return 0; }
    // A plain key (a virtual key without modifiers) while the panel's tool is active; true when the
    // panel took it (the pixel brush panel's D, E and M).
    virtual bool OnToolKey(uint32_t virtualKey)
    {
        (void)virtualKey;
        return false;
    }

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
    // Information panel: the open project's size in pixels and resolution (pixels per inch).
    virtual void SetProject(uint32_t width, uint32_t height, int32_t resolution)
    {
        (void)width, (void)height, (void)resolution;
    }
    // Information panel: the pointer's position in pixels and the colour under it (a COLORREF).
    virtual void RefreshMouseAndColour(int32_t x, int32_t y, uint32_t colour)
    {
        (void)x;
        (void)y;
        (void)colour;
    }
    // Mirror Tool panel.
    virtual void SetOrientation(bool horizontal, bool centreGuideAllowed)
    {
        (void)horizontal;
        (void)centreGuideAllowed;
    }
    // Center Guide panel: which ruler shows the centre guide (1 vertical, 2 horizontal, 0 none) and
    // whether it is at the centre.
    virtual void ShowCentreGuideState(int which, bool centred) { (void)which, (void)centred; }
    // Rotate Tool panel.
    virtual void ShowToolRotation(Tool* tool) { (void)tool; }
    // Crop panel: the width of its preview in pixels, and its reset on every choice of the crop tool.
    virtual void SetPreviewWidth(int pixels) { (void)pixels; }
    virtual void ResetCrop() {}
    // Crop panel: its controls enabled for a crop rectangle; the frame's size (canvas pixels) shown in
    // its unit; its pending flag (a typed size the crop tool took) cleared.
    virtual void SetUpAreaCrop() {}
    virtual void ShowCropSize(int width, int height) { (void)width, (void)height; }
    virtual void ClearCropPending() {}
    // Crop panel: the project's size in pixels (its "Original" aspect ratio).
    virtual void SetCropImageSize(int32_t width, int32_t height) { (void)width, (void)height; }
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

    // --- the records of the text and image kinds ---
    // The text panel shows a text, rich-text or curved-text record; the curved-text panel builds the
    // curved-text record; the image and watermark panels show and build the image record.
    virtual void LoadTextRecord(const TextProperties& record) { (void)record; }
    virtual void LoadRichTextRecord(const RichTextProperties& record) { (void)record; }
    virtual void LoadCurvedTextRecord(const CurvedTextProperties& record) { (void)record; }
    virtual void LoadImageRecord(const ImageProperties& record) { (void)record; }
    // Each writes the panel's settings into out, which arrives as the selected element's record (or
    // the kind's defaults) so that whatever the panel does not show stays; false, out untouched, when
    // the panel builds no such record. The text records take the two values the host was made with.
    virtual bool BuildTextRecord(TextProperties& out, int32_t value1, int32_t value2) const
    {
        (void)out, (void)value1, (void)value2;
        return false;
    }
    virtual bool BuildRichTextRecord(RichTextProperties& out, int32_t value1, int32_t value2) const
    {
        (void)out, (void)value1, (void)value2;
        return false;
    }
    virtual bool BuildCurvedTextRecord(CurvedTextProperties& out) const
    {
        (void)out;
        return false;
    }
    virtual bool BuildImageRecord(ImageProperties& out) const
    {
        (void)out;
        return false;
    }
    // Image panel: the settings an image's edit tool takes when it is loaded; false, out untouched, on
    // other panels.
    virtual bool ReadImageTransform(ImagePanelTransform& out) const
    {
        (void)out;
        return false;
    }
    // Wand panel: the tolerance the wand and fill widgets take; false, out untouched, on other panels.
    virtual bool ReadWandTolerance(int32_t& out) const
    {
        (void)out;
        return false;
    }
    // Frame panel: the checked frame picture (item 3001 gives 0, item 3002 gives 1), and checking one.
    virtual int32_t FrameType() const { return 0; }
    virtual void SetFrameType(int32_t type) { (void)type; }
    // Sketch panel: its strength value, and showing one.
    virtual int32_t SketchValue() const { return 0; }
    virtual void SetSketchValue(int32_t value) { (void)value; }
};
