#pragma once
// The filled path ("simplepath"): a closed GDI+ path filled with one paint, without an outline. Editor
// commands that turn shapes into one filled outline (path combination, knife cuts, text outlines) make
// it. It has a blend mode and erase strokes but no effects and no rotation of its own: every
// geometric change is applied to the path itself, which is kept in canvas coordinates.
#include "document/bases/PropertyElement.h"
#include "elements/paths/FilledPathProperties.h"

class LGdipPath;
struct PaintValue;
struct StyledPath;

class FilledPathElement : public PropertyElement<FilledPathProperties> {
public:
    // A default record given copies of the path and the paint, named "Filled Path".
    FilledPathElement(const LGdipPath& path, const PaintValue& paint);
    // A copy of the record, named "Filled Path".
    explicit FilledPathElement(const FilledPathProperties& record);

    // A ShapeEditTool holding the flattened bounds of the path (as its starting box) and the group.
    Tool* CreateEditTool() override;
    // Fits the path from its flattened bounds to the tool's box: moved when the sizes are equal (or
    // the old box has no width or height), else moved, scaled and moved into place; the erase strokes
    // follow. False without a ShapeEditTool or when the box has not changed.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    // Moves the path and the erase strokes by (-dx, -dy); recorded into the container when one is given.
    void MoveBy(float dx, float dy, float, float, UndoActionGroup* container) override;
    // Scales the path and the erase strokes about the canvas origin.
    void ScaleBy(float sx, float sy, bool addUndo) override;
    // Relative: moves by (x, y); otherwise moves the top-left corner of the path's bounds to (x, y).
    // The erase strokes move along.
    void SetPosition(float x, float y, bool relative, bool addUndo) override;
    // The bounds of the flattened path; no stroke or effect margin.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    // One editable path holding the anchors of every figure, figure after figure; the stroke width
    // written is 0 and the colour left as it is. Null when the figures cannot be read.
    EditablePath* ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                uint32_t* strokeColour) const override;
    bool IsPlain() const override { return GetProperties().blendMode == 0; }
    void FillStyledPath(StyledPath* path) const override;
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::SimplePath; }
    int32_t GetBlendMode() const override { return GetProperties().blendMode; }
    // Mode 11 is refused; any other is stored.
    bool SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container) override;
    // Takes over the fill paint only.
    void ApplyStyleFrom(const FilledPathProperties& style, bool addUndo, UndoActionGroup* container) override;
};
