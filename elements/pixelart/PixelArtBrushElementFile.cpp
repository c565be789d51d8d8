// The pixel-art element in a project file: its values directly in the element chunk.
#include "elements/pixelart/PixelArtBrushElement.h"

#include "document/bases/ElementChunk.h"
#include "document/records/PropertyRecords.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"

#include <new>

namespace {

enum : uint16_t { kChunkPixelCell = 9, kTagCellX = 1010, kTagCellY = 1011 };

// One cell container: colour record, x and y; missing values keep the cell's defaults.
void ReadCell(ChunkReader& reader, ChunkHeader& header, PixelCell& cell)
{
    ChunkCursor cursor;
    if (!cursor.OpenChild(reader, header))
        return;
    do {
        ChunkHeader& chunk = cursor.Current();
        int32_t value = 0;
        switch (chunk.tag) {
        case kRecordColour: {
            const LColor colour = ReadColourRecord(reader, chunk);
            cell.colour = colour.colour;
            cell.alpha = colour.alpha;
            break;
        }
        case kTagCellX:
            if (chunk.ReadInt(value))
                cell.x = value;
            break;
        case kTagCellY:
            if (chunk.ReadInt(value))
                cell.y = value;
            break;
        default:
            break;
        }
    } while (cursor.Next());
}

} // namespace

int PixelArtBrushElement::Save(int* status, LTaskContext* task, ChunkWriter& writer)
{
    int local = 0;
    int* result = status ? status : &local;
    const PixelArtProperties record = GetProperties();
    WriteCommonTags(writer);
    for (const PixelCell* cell = record.cells; cell; cell = cell->next) {
        writer.BeginContainer(kChunkPixelCell);
        WriteColourRecord(writer, cell->colour, cell->alpha);
        writer.WriteInt32(kTagCellX, cell->x);
        writer.WriteInt32(kTagCellY, cell->y);
        writer.EndChunk();
    }
    // The strokes an erase could not apply to the cells are kept with the element.
    return *result = record.EraseMaskList::Write(writer, task);
}

int PixelArtBrushElement::Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header)
{
    int local = 0;
    int* result = status ? status : &local;
    PixelArtProperties record;
    PixelCell* chain = nullptr;
    const int read = ReadElementChunk(*this, task, reader, header, nullptr, [&](ChunkHeader& chunk) {
        switch (chunk.tag) {
        case kChunkPixelCell:
            if (auto* cell = new (std::nothrow) PixelCell()) {
                ReadCell(reader, chunk, *cell);
                cell->next = chain;
                chain = cell;
            }
            return true;
        case kChunkEraseStrokes:
            record.EraseMaskList::Clear();
            record.EraseMaskList::Read(reader, chunk);
            return true;
        default: // name, visibility and group are Element's
            return false;
        }
    });
    if (read != 0) {
        DeletePixelCells(chain);
        return *result = read;
    }
    record.TakeCells(chain);
    SetProperties(record, false, nullptr);
    return *result = 0;
}
