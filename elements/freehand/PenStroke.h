#pragma once
// Pen strokes: a freehand path drawn with a stroke paint, width and pen type, optionally filled, with
// a drop shadow, bevel, glows, blend mode and erase strokes. The star, the bubble and the poly line
// are pens with outlines of their own kinds.
#include "elements/freehand/FreehandElement.h"
#include "elements/freehand/PenProperties.h"

struct StyledPath;

class PenStroke : public FreehandElement<PenProperties> {
public:
    // A copy of the record, named "Pen Stroke".
    explicit PenStroke(const PenProperties& record);
    // The record, then the drawn path (owned from here) as input and smoothed path, rebuilt with
    // thinning.
    PenStroke(const PenProperties& record, EditablePath* drawn);

    // A StrokeEditTool over the smoothed path, closed for shape outlines, with the fill outline when
    // the pen is filled.
    Tool* CreateEditTool() override;
    // The template's; after a change the tool's fill outline follows the path (none without a fill).
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    Element* Clone() const override;
    // No shadow, bevel or glow, pen type 0 or 11, no pressure, not a single anchor, blend mode 0.
    bool IsPlain() const override;
    void FillStyledPath(StyledPath* path) const override;
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::PenStroke; }
    int32_t GetBlendMode() const override;
    // Mode 11 is refused; any other is stored.
    bool SetBlendMode(int32_t mode, bool addUndo, UndoActionGroup* container) override;
    // Pen type, width, stroke paint, join and style, the smoothing (rebuilt when it differs), fill,
    // shadow, bevel, glows, the line-editing flag, and the blend mode while "Fuwd" is on. Caps, paths
    // and flips stay.
    void ApplyStyleFrom(const PenProperties& style, bool addUndo, UndoActionGroup* container) override;

    float GetStrokeWidth(const PenProperties& record) const override { return record.width; }
    // The edit tool's paints from the record: the live stroke's paint, and the warp fill of a closed
    // outline, the pen's fill when it has one, else its stroke paint.
    static void SetToolPaints(StrokeEditTool& tool, const PenProperties& record);
    // The star, the bubble, the poly line and outlines converted from shapes (pen type 11).
    bool IsShapeOutline(const PenProperties& record) const;

protected:
    void SetStrokeWidth(PenProperties& record, float width) const override { record.width = width; }
    // The pen's margin when the element is not plain, the glows' otherwise.
    float GetEffectMargin(const PenProperties& record) const override;
};

class StarElement : public PenStroke {
public:
    // A copy of the record, named "Star Element".
    explicit StarElement(const PenProperties& record);
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Star; }
};

class BubbleElement : public PenStroke {
public:
    // A copy of the record, named "Bubble Element".
    explicit BubbleElement(const PenProperties& record);
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Bubble; }
};

class PolylineElement : public PenStroke {
public:
    // A copy of the record, named "Polyline Element".
    explicit PolylineElement(const PenProperties& record);
    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Polyline; }
};
