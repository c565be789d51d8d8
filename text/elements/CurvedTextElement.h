#pragma once
// The curved text element ("pathtext", type id 13): text set glyph by glyph along a freehand baseline.
// It has no box: moving, scaling and rotating act on the baseline itself. Its accumulated rotation is
// kept only while the flag "E0xb" is on (taken at construction).
#include "document/bases/PropertyElement.h"
#include "text/elements/CurvedTextProperties.h"

class CurvedTextElement : public PropertyElement<CurvedTextProperties> {
public:
    uint8_t rotationEnabled;

    // A copy of the record, named "Curved Text".
    explicit CurvedTextElement(const CurvedTextProperties& record);

    Tool* CreateEditTool() override;
    // Takes back the tool's baseline, runs and rotation; always true.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    // Every anchor moves by (-dx, -dy); erase strokes stay.
    void MoveBy(float dx, float dy, float px, float py, UndoActionGroup* container) override;
    // Anchors scale about the origin; sizes and outline widths by (sx + sy) / 2.
    void ScaleBy(float sx, float sy, bool addUndo) override;
    // The baseline (and erase strokes) move so that its bounds' top-left corner is at (x, y), or by
    // (x, y) when relative.
    void SetPosition(float x, float y, bool relative, bool addUndo) override;
    // The baseline's bounds with the glyphs' stroked bounds, grown by the shadow margin.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    bool IsEmptyText() const override;
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    // Drop shadow, bevel size and the freehand base's glows.
    void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::CurvedText; }
    // The bevel size and drop shadow of the style.
    void ApplyStyleFrom(const CurvedTextProperties& style, bool addUndo, UndoActionGroup* container) override;
};
