#pragma once
// The pixel-art element "pixelbrush": a sparse set of cells painted on the canvas's pixel grid. It is
// edited with its own PixelBrushTool; the eraser deletes the cells it covers instead of masking them.
// Its values stand directly in the element chunk: the name, visibility and group, one container 9 per
// cell (colour record, 1010 x, 1011 y) and the erase strokes that could not delete cells (chunk 19).
#include "document/bases/PropertyElement.h"
#include "elements/pixelart/PixelArtProperties.h"

class PixelArtBrushElement : public PropertyElement<PixelArtProperties> {
public:
    // A copy of the record, named "Pixel Art Brush".
    explicit PixelArtBrushElement(const PixelArtProperties& record);

    // A PixelBrushTool holding a copy of the cells and the record's brush size.
    Tool* CreateEditTool() override;
    // Takes the tool's cells (the brush size stays); false for a null or foreign tool.
    bool ApplyEditTool(Tool* tool, bool addUndo, UndoActionGroup* container) override;
    // Every cell moves by (-round(dx), -round(dy)); recorded into the container.
    void MoveBy(float dx, float dy, float px, float py, UndoActionGroup* container) override;
    // Every cell becomes (round(x * sx), round(y * sy)); cells that land on one position all stay.
    void ScaleBy(float sx, float sy, bool addUndo) override;
    void SetPosition(float, float, bool, bool) override {}
    // The union of the cells' unit squares; all zero without cells.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    bool NeedsRasterCache() const override { return false; }
    // The cells at canvas coordinates through the target's pixel-cell fill.
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    // Cells are read in file order and each put at the head; the brush size becomes 1. A stop request
    // leaves the record as it was (status 1).
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::PixelArtBrush; }
    void ApplyStyleFrom(const PixelArtProperties&, bool, UndoActionGroup*) override {}
};

// Installs the factory row of "pixelbrush" (installing again changes nothing).
void InstallPixelArtElementKind();
