#pragma once
// Custom-brush strokes ("custombrush"): a freehand path along which the drawing target lays the
// style's stamp. The record keeps the style, so a stroke draws the same stamps on every render: the
// thread's generator is seeded with the style's seed before each pass (shadow, stamps, bevel).
#include "elements/brushes/CustomBrushProperties.h"
#include "elements/freehand/FreehandElement.h"

class CustomBrushElement : public FreehandElement<CustomBrushProperties> {
public:
    // A copy of the record, named "Custom Brush" (reading a project, cloning).
    explicit CustomBrushElement(const CustomBrushProperties& record);
    // The stroke of a drawing tool: the drawn path (owned from here) becomes the input path and the
    // smoothed path is rebuilt from it. A path without pen pressure clears the style's seven
    // pressure flags first.
    CustomBrushElement(const CustomBrushProperties& record, EditablePath* drawn);

    // A StrokeEditTool over the path at the stamp width, coloured with the stamp paint.
    Tool* CreateEditTool() override;
    // The stroke's edit tool takes the record as it is now (after a panel changed it): the path and its
    // box, the width, paint and reach, and point editing as the record allows it (a selected point
    // goes when point editing does).
    void RefreshEditTool(StrokeEditTool& tool);
    // The path's bounds at the stamp width D, grown by D and then by the effect margin.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    bool IsPlain() const override { return false; }
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    // Chunk 2023, the style (chunk 30), the drop shadow and the bevel when present.
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    // The chunks in any order; a style that cannot be read fails the element with 2.
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::CustomBrush; }
    int32_t GetBlendMode() const override { return 0; }
    bool SetBlendMode(int32_t, bool, UndoActionGroup*) override { return false; }
    // The style, shadow, bevel, glows, smoothing (rebuilt when it differs), preset index and the
    // line-editing flag.
    void ApplyStyleFrom(const CustomBrushProperties& style, bool addUndo, UndoActionGroup* container) override;

    float GetStrokeWidth(const CustomBrushProperties& record) const override { return record.GetStampWidth(); }

protected:
    void SetStrokeWidth(CustomBrushProperties& record, float width) const override { record.SetSize(width); }
    float GetEffectMargin(const CustomBrushProperties& record) const override { return record.GetEffectMargin(); }
};

// Installs the factory row of "custombrush" (installing again changes nothing).
void InstallCustomBrushElementKind();
