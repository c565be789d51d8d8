#pragma once
// The record of a custom brush style (chunk 30), in the project file and the brush list.
#include <cstdint>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class LTaskContext;
struct CustomBrushStyle;

enum : uint16_t { kChunkCustomBrushStyle = 30 };

// Writes chunk 30: 0 written; 2 for a style with neither stamp picture nor outline (nothing written);
// a failed picture or paint write ends the writing with its result.
int WriteCustomBrushStyleRecord(ChunkWriter& writer, LTaskContext* task, const CustomBrushStyle& style);

// Reads the container header gives into out, starting from a default style. False, with out
// unchanged, when the stamp picture does not decode.
bool ReadCustomBrushStyleRecord(ChunkReader& reader, ChunkHeader& header, CustomBrushStyle& out);
