#pragma once
// A run in a text element's chunk: container 24 (or the older 2038) with its styles, rounded size,
// face, colour, layout rectangle and text; curved text adds the outline width and the glyph paint.
#include <cstdint>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class LTaskContext;
struct TextRun;

// 0; the paint record's failure (curved text) ends the run with its status, the container closed.
int WriteTextRunChunk(ChunkWriter& writer, LTaskContext* task, const TextRun& run, bool curved);
// Reads the run's children into run (which starts as a fresh run); unknown children are passed over.
// 0, or 1 when the task asked to stop.
int ReadTextRunChunk(ChunkReader& reader, ChunkHeader& header, LTaskContext* task, TextRun& run, bool curved);
