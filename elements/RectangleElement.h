#pragma once
// Rectangles and rounded rectangles: one element design over RectangleProperties with two identities.
// They differ only in their type key, their name, the kind Clone makes and a flag of their edit tool;
// both report type id 2.
#include "document/bases/PropertyElement.h"
#include "elements/RectangleProperties.h"

struct StyledPath;

class RectangleElement : public PropertyElement<RectangleProperties> {
public:
    // A copy of the record, named "Rectangle".
    explicit RectangleElement(const RectangleProperties& record);

    void MoveBy(float dx, float dy, float px, float py, UndoActionGroup* container) override;
    // The corner radius is not scaled; the stroke width is clamped to [1, 500].
    void ScaleBy(float sx, float sy, bool addUndo) override;
    void SetPosition(float x, float y, bool relative, bool addUndo) override;
    // The stroke bounds of the (rotated) square-cornered box, grown by the effect margin when the
    // element is not plain.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    // A ShapeEditTool over the box, rotation, group and render cache; the rounded rectangle's carries
    // the rounded flag.
    Tool* CreateEditTool() override;
    // Takes the box and angle of the element's ShapeEditTool back (ApplyEditedBox); false for any
    // other tool or without a change.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    // The outline as corner anchors, rounded corners as curves, rotated with the element.
    EditablePath* ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                uint32_t* strokeColour) const override;
    // No shadow, bevel or glow and blend mode 0.
    bool IsPlain() const override;
    void FillStyledPath(StyledPath* path) const override;
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Rectangle; }
    int32_t GetBlendMode() const override;
    // Mode 11 is refused; any other is stored.
    bool SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container) override;
    // The other record's stroke, width, corner radius, bounds (when not empty), fill and effects; its
    // blend mode only while the feature flag "Fuwd" is on.
    void ApplyStyleFrom(const RectangleProperties& style, bool addUndo, UndoActionGroup* container) override;

    // What ApplyEditTool does with the box and angle an edit tool reports: false without a change;
    // otherwise the bounds and rotation are set (recorded when asked) and the result is true.
    bool ApplyEditedBox(const LRectF& box, float angle, bool addUndo, UndoActionGroup* container);

    // Refits the project's background rectangle from the old canvas box (e, f, g, h) to the new one
    // (a, b, c, d); other rectangles are left alone. Recorded into undoTarget when one is given.
    void FitToCanvas(UndoActionGroup* undoTarget, float a, float b, float c, float d, float e, float f, float g,
                     float h) override;
    // The background flag of the record.
    bool IsCanvasBackground() const override;
    // True when the fill paint holds an image.
    bool HoldsRasterPicture() const override;
    // A copy of the fill paint, null without a fill.
    PaintValue* CopyBackgroundFill() const override;
};

class RoundedRectangleElement : public RectangleElement {
public:
    // A copy of the record, named "Rounded Rectangle".
    explicit RoundedRectangleElement(const RectangleProperties& record);

    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
};

// A styled path of a 100 by 100 rectangle at the origin with the record's stroke, width, corner
// radius and fill, for the option panels' previews. Null when memory runs out.
StyledPath* BuildRectangleStylePreview(const RectangleProperties& record);
