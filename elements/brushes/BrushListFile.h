#pragma once
// The user's brush list "brush.qvb": a chunk stream (kind 21) whose chunk 31 holds one style record
// (chunk 30) per brush, in list order. The file lies in the user's own "Brushes" folder and is read as
// outside data: every record is bounded by the chunk reader and the style reader, and a brush that
// cannot be read is left out.
#include <cstdint>

class LImage;
class LTaskContext;
struct CustomBrushStyle;

enum : uint16_t { kChunkBrushList = 31 };

// "brush.qvb" in the "Brushes" folder of the user's data folder (created when missing).
void GetBrushListPath(wchar_t* out);

// Writes the styles of the list (linked through next) into memory, then onto the path in one piece.
// 0 saved; 1 stopped; 2 when a brush cannot be written or the file cannot be saved (the file is then
// left as it was).
int WriteBrushListFile(const wchar_t* path, LTaskContext* task, const CustomBrushStyle* list);

// The brushes of the file, in file order, appended to the end of out; a brush whose record cannot be
// read is left out. False, with out unchanged, when the file cannot be opened as a brush list or is cut
// short or damaged outside the records.
bool ReadBrushListFile(const wchar_t* path, CustomBrushStyle*& out);

// The thumbnail of a brush: a square of the tinted stamp's larger side, opaque white, with the stamp
// laid over its middle (the result is opaque). False, with out empty, for a style without a stamp picture.
bool MakeBrushThumbnail(const CustomBrushStyle& style, LImage& out);
