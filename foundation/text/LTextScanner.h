// LTextScanner: a read cursor over zero-terminated narrow text, under the JSON tree reader, the web
// request code and the OAuth code. No operation moves past the terminator.
#pragma once

#include <cstdint>

class LByteString;

class LTextScanner {
public:
    const char* cursor;
    char error[260] = {}; // the first error message reported while reading; empty when none

    explicit LTextScanner(const char* text) : cursor(text ? text : "") {}

    // Skips characters 1 to 32 and returns the next character (0 at the end).
    char SkipWhitespace();
    // Moves ahead by at most n characters.
    void Advance(uint32_t n);
    // Moves past the first c, or to the end.
    void SkipPastChar(char c);
    // Moves past the first occurrence of text and returns true; without one moves to the end and
    // returns false.
    bool SkipPast(const char* text);
    // Copies the characters before the first blank, tab, "," or "}" and moves to that character.
    void ReadToken(LByteString& out);
    // Copies the characters before the first character of set (at most 259 kept, terminated) and moves
    // to that character; returns the number kept.
    uint32_t ReadUntilAny(const char* set, char buffer[260]);
    // Copies the characters before c (at most 259 kept) and moves past c (or to the end).
    void ReadUntilChar(char c, char buffer[260]);
    // Copies what comes before text (at most 259 kept) and moves past it; without an occurrence copies
    // the rest and moves to the end.
    void ReadUntil(const char* text, char buffer[260]);
    // Moves to the first of ",", "]", "}", blank, tab, CR or LF.
    void SkipValue();
    // Keeps message as the error unless one was reported before.
    void ReportError(const char* message);
};
