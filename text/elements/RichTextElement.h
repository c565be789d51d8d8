#pragma once
// The rich text element ("richtext", type id 16): runs of text in their own formats laid out in a box
// that can be rotated and stretched, with a drop shadow, a bevel and erase strokes. Its name follows
// its text unless the user named it.
#include "document/bases/PropertyElement.h"
#include "text/elements/RichTextProperties.h"

class RichTextElement : public PropertyElement<RichTextProperties> {
public:
    uint8_t spacingAware = 0; // the record's spacing is kept and drawn while the text-spacing flag is on

    // A copy of the record, named "Text".
    explicit RichTextElement(const RichTextProperties& record);

    // A text edit tool in rich mode holding the runs.
    Tool* CreateEditTool() override;
    // Takes back the box, rotation, scale and runs of a text edit tool; always true.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    // The box moves by (-dx / scaleX, -dy / scaleY) with its runs; erase strokes stay.
    void MoveBy(float dx, float dy, float px, float py, UndoActionGroup* container) override;
    // Only the scale factors change: box, runs and font sizes stay.
    void ScaleBy(float sx, float sy, bool addUndo) override;
    void SetPosition(float x, float y, bool relative, bool addUndo) override;
    // The rotated, scaled box grown by the shadow margin, its right edge further by the largest font
    // size drawn.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    bool IsEmptyText() const override;
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::RichText; }
    // Alignments, scale factors, line spacing, drop shadow and bevel size of the style.
    void ApplyStyleFrom(const RichTextProperties& style, bool addUndo, UndoActionGroup* container) override;

    // True when the positioned runs are the ones drawn and kept up to date.
    bool UsesPositionedRuns() const;
};
