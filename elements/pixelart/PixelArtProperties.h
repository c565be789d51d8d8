#pragma once
// The pixel-art record: a sparse chain of square cells on the canvas's pixel grid, each with its own
// colour and alpha, and the sorted list in which a new painting collects its cells. Cell (x, y) covers
// the unit square from (x, y) to (x + 1, y + 1) in canvas pixels.
#include "document/drawing/DrawingRecords.h"
#include "document/strokes/EraseStroke.h"

#include <cstdint>

// Deletes every cell of a chain; null is ignored.
void DeletePixelCells(PixelCell* chain);
// The number of cells of a chain.
uint32_t CountPixelCells(const PixelCell* chain);

class PixelArtProperties : public EraseMaskList {
public:
    PixelCell* cells = nullptr; // owned; later cells cover earlier ones at one position
    int32_t brushSize = 1;      // the edit tool's starting footprint; never written to a file

    PixelArtProperties() = default;
    // Copies the erase strokes and the brush size; each cell of the source is put at the head of the
    // new chain, so a copy lists the cells in the reverse order of its source. Assignment copies the
    // same way. A cell that cannot be allocated is left out.
    PixelArtProperties(const PixelArtProperties& other);
    PixelArtProperties& operator=(const PixelArtProperties& other);
    ~PixelArtProperties() override;

    // Erasing on pixel art deletes the cells the stroke covers instead of keeping the stroke. The
    // stroke is kept as an ordinary erase stroke when the cells' work image cannot be made (more than
    // 16,777,216 pixels, or out of memory) or drawn on, or when a cell lies at a negative position;
    // cells deleted before such a cell stay deleted. Without cells nothing happens.
    void AddStroke(const EraseStroke& stroke) override;
    // Frees the record's cells and takes the chain; the caller's chain is left empty.
    void TakeCells(PixelCell*& chain);

private:
    void CopyCellsFrom(const PixelArtProperties& other);
};

// The largest work image, in pixels, an erase stroke is tested on.
constexpr int64_t kMaxPixelEraseImagePixels = 16777216;

// The cells a new painting collects: keys x + y * row width rise strictly along the chain, so no two
// cells share a position, and a repeat of the last key is answered without a walk.
class PixelCellSortedList {
public:
    PixelCell* head = nullptr; // owned
    int32_t rowWidth = 0;
    int32_t lastKey = -1;

    PixelCellSortedList() = default;
    PixelCellSortedList(const PixelCellSortedList&) = delete;
    PixelCellSortedList& operator=(const PixelCellSortedList&) = delete;
    ~PixelCellSortedList() { DeletePixelCells(head); }

    // Frees the cells, keeps the row width, forgets the last key.
    void Reset(int32_t width);
    // Inserts a cell in key order; a key already in the list keeps its cell and colour.
    void Insert(int32_t x, int32_t y, uint32_t colour, uint8_t alpha);
    // Hands the chain over; the list is left empty.
    PixelCell* Release();
};
