// Appenders through which the formatter and the document and markup writers produce text.
//
// A writer is a single pointer to the string it fills. It grows the string four-fold when full and does
// not keep the terminator in place: whoever owns the run writes characters[length] = 0 when it ends.
#pragma once

#include <cstdint>

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"

class LStringWriter {
public:
    LString* string;

    // Attaches to target, empties it and reserves 260 units.
    explicit LStringWriter(LString& target);
    // Stores one unit; when the string cannot grow further the unit is dropped.
    void PutChar(wchar_t unit);
    // Appends count units; nothing is written when the string cannot grow enough.
    void PutChars(const wchar_t* units, uint32_t count);
    // Appends a zero-terminated text (without its terminator).
    void PutText(const wchar_t* text);
};

class LByteWriter {
public:
    LByteString* string;

    // Attaches to target, empties it and reserves 260 bytes.
    explicit LByteWriter(LByteString& target);
    void PutByte(char byte);
    void PutBytes(const void* bytes, uint32_t count);
    // Appends a zero-terminated byte string without its terminator.
    void PutCString(const char* text);
};
