#pragma once
// The freehand part of a stroke's project record: chunk 2023 with the element's name, visibility and
// group, the stroke seed, the smoothing, the erase strokes, the smoothed path (chunk 12: anchors and
// pressure samples), the glows and the flips. Every freehand kind writes it first in its element
// chunk and hands its header to ReadFreehandChunk.
#include <cstdint>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class EditablePath;
class Element;
class FreehandProperties;
class LTaskContext;

enum : uint16_t { kChunkFreehand = 2023 };

// Writes chunk 2023 of the element and its record. 0; 1 when the task asked to stop between anchors;
// the erase strokes' status when they failed. Every chunk opened here is closed on every path. A
// record without a smoothed path writes no chunk 12.
int WriteFreehandChunk(ChunkWriter& writer, LTaskContext* task, const Element& element,
                       const FreehandProperties& record);

// Reads chunk 2023 (header) into the element's name, visibility and file group id and into record,
// which the caller starts as its kind's default. 0, or 1 when the task asked to stop (record and
// element are then only partly read; the caller keeps its old record). Unreadable values take their
// fallbacks, other chunks are passed over, and a damaged pressure record leaves the path without
// samples.
int ReadFreehandChunk(ChunkReader& reader, ChunkHeader& header, LTaskContext* task, Element& element,
                      FreehandProperties& record);

// Reads chunk 35 into the path's pressure samples: 36 (count) first, 38 (maximum) second, then the
// 37 chunks, each one sample in the low word of its first eight bytes. A 37 past the count ends the
// read. A wrong order, another tag, fewer 37 chunks than the count, a count below 0 or a stop
// request drops the samples and leaves the path's earlier ones. Memory grows only with the samples
// met, never by the count. True when the path took the samples.
bool ReadPressureSamples(ChunkReader& reader, ChunkHeader& header, LTaskContext* task, EditablePath& path);
