#pragma once
// Ellipses and circles: the ellipse inscribed in the record's box, turned about its centre. The circle
// differs only in its type key and id, its name, the kind Clone makes and its edit tool, which keeps
// the box's proportions.
#include "elements/BoxShapeElement.h"
#include "elements/EllipseProperties.h"

struct StyledPath;

class EllipseElement : public BoxShapeElement<EllipseProperties> {
public:
    // A copy of the record, named "Ellipse".
    explicit EllipseElement(const EllipseProperties& record);

    // An EllipseEditTool holding the box, angle, group and margins.
    Tool* CreateEditTool() override;
    Element* Clone() const override;
    // The outline as four curved anchors, turned with the element; null without a figure.
    EditablePath* ConvertToPath(int32_t canvasWidth, int32_t canvasHeight, float* strokeWidth,
                                uint32_t* strokeColour) const override;
    void FillStyledPath(StyledPath* path) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Ellipse; }

protected:
    void AddBoundsOutline(LGdipPath& path, const EllipseProperties& record) const override;
    int DrawPart(ShapePart part, DrawTarget* target, int* result, LTaskContext* step, ShapeDrawing& drawing) override;
    const wchar_t* MarkupNodeName() const override { return L"ellipse"; }
    // The edit tool of the kind, attached and given the box.
    EllipseEditTool* MakeEditTool(bool keepProportions);
};

class CircleElement : public EllipseElement {
public:
    // A copy of the record, named "Circle".
    explicit CircleElement(const EllipseProperties& record);

    // The ellipse's tool with the proportions kept.
    Tool* CreateEditTool() override;
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Circle; }
};

// A styled path of a circle of radius 50 centred at (50, 50) with the record's stroke, width and
// fill, for the style previews. Null when memory runs out.
StyledPath* BuildEllipseStylePreview(const EllipseProperties& record);
