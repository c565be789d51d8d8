// Word boundaries of the single-line edit widget. Words are separated by spaces (U+0020) only; every
// index is a UTF-16 unit index from 0 to the text's length.
#pragma once

#include <cstdint>

// Ctrl+Left: trailing blanks before the caret are skipped and the result lies just after the last
// space before them; 0 when there is none.
uint32_t PreviousWordStart(const wchar_t* text, uint32_t length, uint32_t caret);
// Ctrl+Right: blanks after the caret are skipped and the result lies just after the first space
// after them; the length when there is none.
uint32_t NextWordStart(const wchar_t* text, uint32_t length, uint32_t caret);
// Double click: from just after the last space before the caret to the first space at or after it
// (or the length).
void WordBoundsAt(const wchar_t* text, uint32_t length, uint32_t caret, uint32_t& start, uint32_t& end);
