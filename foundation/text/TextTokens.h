// Text cursors and tokens for the readers: a cursor is a pointer to the current unit of a zero-terminated
// wide text, advanced by the helpers that take it by reference. Output buffers are the program's
// 260-unit buffers: at most 259 units are kept, and the output is always terminated.
#pragma once

#include <cstdint>

class LString;

// Copies the text before the first delimiter (or all of it); returns the token's full length.
int CopyTokenW(const wchar_t* text, wchar_t delimiter, wchar_t* out);
// CopyTokenW from the cursor, then moves past the token and past the delimiter when one was found.
int ReadTokenW(const wchar_t*& cursor, wchar_t delimiter, wchar_t* out);
// Copies the run of units above 32, then skips the units 1..32 after it; returns the run's length.
int ReadWord(const wchar_t*& cursor, wchar_t* out);
// Copies the run of units above 32 without moving; returns the run's length.
int CopyRunW(const wchar_t* cursor, wchar_t* out);
// Copies units up to the first unit of the set and stops the cursor on it; returns the units passed.
int ReadUntilDelimiter(const wchar_t*& cursor, const wchar_t* delimiters, wchar_t* out);
// Copies the text before the next occurrence of delimiter and moves past it; when it does not occur,
// copies the rest and moves to the end. True when the delimiter was found.
bool ReadUntilTextW(const wchar_t*& cursor, const wchar_t* delimiter, wchar_t* out);
// ReadUntilDelimiter with the set "." and then past the dot when there is one.
int ReadUntilDotW(const wchar_t*& cursor, wchar_t* out);
// Copies units up to the first CR or LF; returns the units before the break.
int ReadLineW(const wchar_t* text, wchar_t* out);
// Moves up to n units, stopping at the terminator.
void AdvanceCursorW(const wchar_t*& cursor, int n);
// Moves to the first occurrence of unit (or the end).
void SkipToCharW(const wchar_t*& cursor, wchar_t unit);
// Moves past the first occurrence of unit (or to the end).
void SkipPastCharW(const wchar_t*& cursor, wchar_t unit);
// Moves past the next occurrence of text and returns true; otherwise moves to the end, false.
bool SkipPastTextW(const wchar_t*& cursor, const wchar_t* text);
// Moves to the first of ",", "]", "}" or a blank (or the end).
void SkipToJsonDelimiterW(const wchar_t*& cursor);
// Empties target and appends at most n units from the cursor (stopping at the terminator), moving it.
void AppendFromCursor(LString& target, const wchar_t*& cursor, uint32_t n);
// 2 for CR LF or LF CR at the cursor, 1 for a single CR or LF, else 0.
int GetLineBreakLength(const wchar_t* at);
