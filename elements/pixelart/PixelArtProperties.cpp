#include "elements/pixelart/PixelArtProperties.h"

#include "document/paths/EditablePath.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include <memory>
#include <new>

void DeletePixelCells(PixelCell* chain)
{
    while (chain) {
        PixelCell* next = chain->next;
        delete chain;
        chain = next;
    }
}

uint32_t CountPixelCells(const PixelCell* chain)
{
    uint32_t count = 0;
    for (; chain; chain = chain->next)
        ++count;
    return count;
}

PixelArtProperties::PixelArtProperties(const PixelArtProperties& other) : EraseMaskList()
{
    EraseMaskList::CopyFrom(other);
    CopyCellsFrom(other);
    brushSize = other.brushSize;
}

PixelArtProperties& PixelArtProperties::operator=(const PixelArtProperties& other)
{
    if (this == &other)
        return *this;
    EraseMaskList::CopyFrom(other);
    DeletePixelCells(cells);
    cells = nullptr;
    CopyCellsFrom(other);
    brushSize = other.brushSize;
    return *this;
}

PixelArtProperties::~PixelArtProperties()
{
    DeletePixelCells(cells);
}

void PixelArtProperties::CopyCellsFrom(const PixelArtProperties& other)
{
    for (const PixelCell* cell = other.cells; cell; cell = cell->next) {
        auto* copy = new (std::nothrow) PixelCell(cell->x, cell->y, cell->colour, cell->alpha);
        if (!copy)
            continue;
        copy->next = cells;
        cells = copy;
    }
}

void PixelArtProperties::TakeCells(PixelCell*& chain)
{
    DeletePixelCells(cells);
    cells = chain;
    chain = nullptr;
}

void PixelArtProperties::AddStroke(const EraseStroke& stroke)
{
    if (!cells)
        return;
    int64_t maxX = INT64_MIN, maxY = INT64_MIN;
    for (const PixelCell* cell = cells; cell; cell = cell->next) {
        maxX = cell->x > maxX ? cell->x : maxX;
        maxY = cell->y > maxY ? cell->y : maxY;
    }
    // The work image covers (0, 0) to the farthest cell; a far cell must not make a huge image.
    const int64_t width = maxX + 1, height = maxY + 1;
    LImage work;
    if (width > 0 && height > 0 && width * height <= kMaxPixelEraseImagePixels)
        work.Create(kPixelFormatBGRA32, static_cast<int32_t>(width), static_cast<int32_t>(height));
    uint8_t* pixels = work.IsValid() ? work.GetPixels() : nullptr;
    if (!pixels) {
        EraseMaskList::AddStroke(stroke);
        return;
    }
    const uint32_t stride = work.rowStride0;
    for (int64_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
        for (int64_t x = 0; x < width; ++x)
            row[x] = 0xFF000000u; // opaque black
    }
    {
        LImageGraphics graphics(work);
        if (!graphics.HasGdip()) {
            EraseMaskList::AddStroke(stroke);
            return;
        }
        LSolidBrush white;
        white.FromRgb(0xFFFFFF);
        std::unique_ptr<LGdipPath> outline(stroke.centreLine.MakeOutlinePath());
        if (outline) {
            if (stroke.area)
                graphics.FillPath(*outline, white);
            graphics.StrokePath(white, *outline, stroke.width);
        }
    }
    // Cells under any ink go; a cell outside the image ends the walk and the stroke is kept.
    PixelCell** link = &cells;
    while (PixelCell* cell = *link) {
        if (cell->x < 0 || cell->y < 0) {
            EraseMaskList::AddStroke(stroke);
            return;
        }
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(pixels + int64_t(cell->y) * stride)[cell->x];
        if (pixel != 0xFF000000u) {
            *link = cell->next;
            delete cell;
        } else {
            link = &cell->next;
        }
    }
}

void PixelCellSortedList::Reset(int32_t width)
{
    DeletePixelCells(head);
    head = nullptr;
    rowWidth = width;
    lastKey = -1;
}

void PixelCellSortedList::Insert(int32_t x, int32_t y, uint32_t colour, uint8_t alpha)
{
    const int32_t key = static_cast<int32_t>(int64_t(x) + int64_t(y) * rowWidth);
    if (key == lastKey)
        return;
    PixelCell** link = &head;
    while (*link) {
        const PixelCell* cell = *link;
        const int32_t cellKey = static_cast<int32_t>(int64_t(cell->x) + int64_t(cell->y) * rowWidth);
        if (cellKey == key)
            return;
        if (cellKey > key)
            break;
        link = &(*link)->next;
    }
    auto* added = new (std::nothrow) PixelCell(x, y, colour, alpha);
    if (!added)
        return;
    added->next = *link;
    *link = added;
    lastKey = key;
}

PixelCell* PixelCellSortedList::Release()
{
    PixelCell* chain = head;
    head = nullptr;
    lastKey = -1;
    return chain;
}
