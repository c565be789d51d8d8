// Bounded output over a buffer the caller owns: {characters, count, capacity}. Units that do not fit are
// dropped silently; the buffer never grows. Over the program's 260-unit buffers the capacity is 259, so
// the caller can always put the terminator at characters[count].
#pragma once

#include <cstdint>

struct LFixedTextW {
    wchar_t* characters;
    uint32_t count;    // units written
    uint32_t capacity; // units that may be written

    LFixedTextW(wchar_t* buffer, uint32_t capacityUnits, uint32_t written = 0)
            : characters(buffer), count(written), capacity(capacityUnits)
    {}
    void AppendChar(wchar_t unit)
    {
        if (count < capacity)
            characters[count++] = unit;
    }
    // Appends n units, cut to the room left.
    void AppendChars(const wchar_t* units, uint32_t n);
    // Appends a zero-terminated text, cut to the room left.
    void AppendText(const wchar_t* text);
    // Writes the terminator at characters[count].
    void Terminate() { characters[count] = 0; }
    // Appends printf-style output of the program's formatter (defined with it), cut to the room left;
    // the caller terminates. Returns the count.
    uint32_t Printf(const wchar_t* format, ...);
};

struct LFixedTextA {
    char* characters;
    uint32_t count;
    uint32_t capacity;

    LFixedTextA(char* buffer, uint32_t capacityBytes, uint32_t written = 0)
            : characters(buffer), count(written), capacity(capacityBytes)
    {}
    void AppendChar(char byte)
    {
        if (count < capacity)
            characters[count++] = byte;
    }
    // Appends n bytes, cut to the room left.
    void AppendBytes(const void* bytes, uint32_t n);
    void Terminate() { characters[count] = 0; }
};

// Appends a zero-terminated byte string to an LFixedTextA, cut to the room left.
void AppendNarrowString(LFixedTextA& out, const char* text);
