// Import of .abr brush files (versions 1, 2 and 6): every sampled 8-bit brush becomes a custom brush
// style whose stamp is the brush's grey picture. The program's messages call these ".arb" files.
#pragma once

#include "elements/brushes/AbrReader.h"

#include <cstdint>

class LTaskContext;
struct CustomBrushStyle;

// Reads the file into reader's brush lists: 0 read, 1 stopped, 2 failed. Messages go to the task's
// error report. Bad brushes are dropped (version 6, or a depth other than 8) or end the list
// (versions 1 and 2); a computed brush of versions 1 and 2 is skipped.
int ImportAbrFile(const wchar_t* path, LTaskContext* task, AbrReader& reader);

// Turns the read brushes (the version 1 and 2 list when it holds any, else the version 6 list) into
// styles, in file order, put in front of out (linked through next). Brushes whose picture cannot be
// made are dropped.
void ConvertAbrBrushes(AbrReader& reader, LTaskContext* task, CustomBrushStyle*& out);

// Expands the run-length pixels of brush (its row byte counts, then the rows) into its pixel buffer.
// False when a count or run passes the brush's bytes or the buffer, or when the task asks to stop.
bool DecodeAbrRle(AbrReader& reader, LTaskContext* task, AbrBrush& brush);
