// One-pass decoding of plain UTF-8 for the markup readers, which meet mostly ASCII.
#pragma once

#include <cstdint>

class LBlockArena;
class LString;

// Decodes strictly valid UTF-8 into out in one pass (a byte never gives more than one UTF-16 unit, so
// count + 1 units are reserved). False, out unchanged, at the first zero byte or byte sequence that is
// not valid UTF-8, and when out of memory: the caller then takes its general decoding, whose result on
// valid input is the same.
bool DecodePlainUtf8(const uint8_t* bytes, uint32_t count, LString& out);
// Whether the bytes are plain UTF-8 in the sense of DecodePlainUtf8 (no zero, every sequence valid).
bool IsPlainUtf8(const uint8_t* bytes, uint32_t count);

// Reads a whole file of plain UTF-8 (its byte-order mark left out) into one block of arena, decoding it
// piece by piece as it is read, and returns the zero-terminated text. Null when the file cannot be read or is not plain
// UTF-8 (what was taken from the arena then stays there until the arena is released).
const wchar_t* ReadPlainUtf8File(const wchar_t* path, LBlockArena& arena);
