// Entry points of the in-house printf-style formatter over fixed buffers, and the plain C runtime
// formatters. Besides the C conversions the in-house formatter writes
//   %H  a text as HTML (entities, "<br>" for a line break, "<p>" for an empty line)
//   %J  a text as the content of a JSON string
//   %U  a text percent-encoded as UTF-8
// A null text argument writes nothing. Pointer and 64-bit arguments are read with their real size
// ("%p", "%I", "%ll", "%I64"); other integers are 32-bit.
// The growable targets are LString::Format / SetFormatted and LByteString::Format / SetFormatted.
#pragma once

#include <cstdarg>
#include <cstdint>

class LByteString;

// Formats into a 260-unit buffer (at most 259 units) and terminates; returns the count.
uint32_t FormatToBuffer(wchar_t* buffer, const wchar_t* format, ...);
uint32_t FormatToBufferV(wchar_t* buffer, const wchar_t* format, va_list args);

// Appends to the text already in a 260-unit buffer (at most 259 units in all); returns the count.
uint32_t AppendFormatToBuffer(wchar_t* buffer, const wchar_t* format, ...);

// Formats into a buffer of n units (at most n - 1) and terminates; n = 0 does nothing.
uint32_t FormatToSizedBuffer(wchar_t* buffer, uint32_t n, const wchar_t* format, ...);

// Narrow format into a 260-byte buffer (at most 259 bytes), terminated; returns the count.
uint32_t FormatToBufferNarrow(char* buffer, const char* format, ...);

// The C runtime's own bounded formatters (no %H, %J, %U): format into n units and then set unit
// n - 1 to 0; n < 1 does nothing. Return the C runtime's result.
int FormatToBufferA(char* buffer, int n, const char* format, ...);
int FormatToBufferW(wchar_t* buffer, int n, const wchar_t* format, ...);

// Narrow format appended to a growable byte buffer, as LByteString::Format except that %U takes a
// wide text and writes it percent-encoded as UTF-8; returns the buffer's length.
uint32_t FormatToByteBuffer(LByteString& buffer, const char* format, ...);
uint32_t FormatToByteBufferV(LByteString& buffer, const char* format, va_list arguments);

// A wide format written as UTF-8 bytes (the formatted writing to files): empties out (room for at
// least 260 bytes), formats, terminates and returns the length in bytes. Every unit of the output,
// texts of %s, %H and %J included, is converted; a surrogate pair becomes one 4-byte character.
uint32_t FormatUtf8(LByteString& out, const wchar_t* format, ...);
uint32_t FormatUtf8V(LByteString& out, const wchar_t* format, va_list arguments);
