#pragma once
// The plain text element ("text", type id 19): a box of text in one format, wrapped at word
// boundaries, optionally rotated and stretched, with a drop shadow and a bevel. It comes from project
// files and the program's own SVG; new text is made as rich text.
#include "document/bases/PropertyElement.h"
#include "text/elements/TextProperties.h"

class TextElement : public PropertyElement<TextProperties> {
public:
    explicit TextElement(const TextProperties& record);

    // A text edit tool in plain mode holding the text.
    Tool* CreateEditTool() override;
    // Takes back box, rotation, scale factors and text; false, nothing stored, when none changed.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    // The box moves by (-dx, -dy).
    void MoveBy(float dx, float dy, float px, float py, UndoActionGroup* container) override;
    // The box scales about the origin; the size becomes round(size x (sx + sy) / 2).
    void ScaleBy(float sx, float sy, bool addUndo) override;
    void SetPosition(float x, float y, bool relative, bool addUndo) override;
    // The flat bounds of the rotated, unscaled box.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    bool IsEmptyText() const override;
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    void GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Text; }
    // "Text": this kind does not use the name field.
    const wchar_t* GetDisplayName() const override { return L"Text"; }
    // The style's record with this element's box, rotation and text.
    void ApplyStyleFrom(const TextProperties& style, bool addUndo, UndoActionGroup* container) override;
};
