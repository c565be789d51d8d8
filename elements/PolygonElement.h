#pragma once
// Polygons: 3 to 10 corners on the ellipse inscribed in the record's box, turned about its centre.
// Bounds, effects, editing and drawing follow the ellipse; the corners are drawn as polygons.
#include "elements/BoxShapeElement.h"
#include "elements/PolygonProperties.h"

struct StyledPath;

class PolygonElement : public BoxShapeElement<PolygonProperties> {
public:
    // A copy of the record, named "Polygon".
    explicit PolygonElement(const PolygonProperties& record);

    // A PolygonEditTool holding the box, angle, side count, group and margins.
    Tool* CreateEditTool() override;
    Element* Clone() const override;
    // The corners and the first again as straight anchors, turned with the element; null without
    // corners.
    EditablePath* ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                uint32_t* strokeColour) const override;
    void FillStyledPath(StyledPath* path) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Polygon; }

protected:
    // The box, not the corners: the bounds do not depend on the side count.
    void AddBoundsOutline(LGdipPath& path, const PolygonProperties& record) const override;
    int DrawPart(ShapePart part, DrawTarget* target, int* result, LTaskContext* step, ShapeDrawing& drawing) override;
    const wchar_t* MarkupNodeName() const override { return L"polygon"; }
    bool CanDraw(const PolygonProperties& record) const override { return record.corners.count > 0; }
    void HandOverToTool(BoxShapeEditTool& tool, const PolygonProperties& record) const override;
    // A side count of 3 or more (above 10 changes nothing).
    void ApplyKindStyle(PolygonProperties& record, const PolygonProperties& style) const override;
    void WriteKindValue(ChunkWriter& writer, const PolygonProperties& record) const override;
    bool ReadKindValue(ChunkHeader& chunk, PolygonProperties& record) const override;
};

// A styled path of the record's corners on (0, 0, 100, 100) (the record's bounds are set to that box)
// with its stroke, width and fill, for the style previews. Null without corners or memory.
StyledPath* BuildPolygonStylePreview(PolygonProperties& record);
