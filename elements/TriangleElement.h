#pragma once
// Triangles: a right triangle inscribed in the record's box, its right angle in the corner the record
// names, turned about the box centre like the ellipse.
#include "elements/BoxShapeElement.h"
#include "elements/EllipseProperties.h"

struct StyledPath;

// Corner codes: where the right angle sits. Any other value puts all three corners at (0, 0).
enum : int32_t { kTriangleBottomLeft = 0, kTriangleBottomRight = 1, kTriangleTopLeft = 2, kTriangleTopRight = 3 };

class TriangleProperties : public EllipseProperties {
public:
    int32_t corner = kTriangleBottomLeft;
};

// The three corners of the box for the corner code, in outline order.
void GetTriangleCorners(const LRectF& box, int32_t corner, LPointF out[3]);
// Empties the path and adds the three corners as one closed figure.
void BuildTrianglePath(LGdipPath& path, const LRectF& box, int32_t corner);
// The corner code of a drawing drag from start to end: the right angle lies where the drag ended.
int32_t TriangleCornerFromDrag(LPointF start, LPointF end);
// The bounds of the outline alone, turned about the box centre unless the angle is 0 within the
// float epsilon.
LRectF TriangleOutlineBounds(float angle, float left, float top, float right, float bottom, int32_t corner);

class TriangleElement : public BoxShapeElement<TriangleProperties> {
public:
    // A copy of the record, named "Triangle".
    explicit TriangleElement(const TriangleProperties& record);

    // A TriangleEditTool holding the box, angle, corner, group, margins and stroke width.
    Tool* CreateEditTool() override;
    Element* Clone() const override;
    // The three corners and the first again as straight anchors, turned with the element.
    EditablePath* ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                uint32_t* strokeColour) const override;
    void FillStyledPath(StyledPath* path) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Triangle; }

protected:
    void AddBoundsOutline(LGdipPath& path, const TriangleProperties& record) const override;
    int DrawPart(ShapePart part, DrawTarget* target, int* result, LTaskContext* step, ShapeDrawing& drawing) override;
    const wchar_t* MarkupNodeName() const override { return L"polygon"; }
    // The tool draws the record's corner; it never changes it.
    void HandOverToTool(BoxShapeEditTool& tool, const TriangleProperties& record) const override;
    void WriteKindValue(ChunkWriter& writer, const TriangleProperties& record) const override;
    bool ReadKindValue(ChunkHeader& chunk, TriangleProperties& record) const override;
};

// A styled path of the triangle on (0, 0, 100, 100) with the record's corner, stroke, width and fill,
// for the style previews. Null when memory runs out.
StyledPath* BuildTriangleStylePreview(const TriangleProperties& record);
