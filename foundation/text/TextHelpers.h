// Helpers over zero-terminated wide and narrow C strings: copies, ordinal comparison, bounded copies
// into the program's 260-unit buffers, in-place edits, character classes and numbers in text.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies a zero-terminated text with its terminator, unbounded; returns destination.
wchar_t* CopyWideString(const wchar_t* source, wchar_t* destination);
char* CopyNarrowString(const char* source, char* destination);
// Appends source to the text in destination, unbounded; returns destination.
wchar_t* AppendWideString(wchar_t* destination, const wchar_t* source);
// Compares at most count units, with the C library's meaning (<0, 0, >0).
int CompareWideStringsN(const wchar_t* a, const wchar_t* b, uint32_t count);
// Ordinal comparison (unsigned code units): -1, 0 or 1. The program's default for keys and names.
int CompareWideStrings(const wchar_t* a, const wchar_t* b);
int CompareTextA(const char* a, const char* b);

// The program's one bounded copy. Copies at most capacity - 1 units, always terminates, returns the
// units copied; capacity 0 writes nothing. A null source copies as empty. The copy runs forwards, so
// the destination may lie at or before the source in the same buffer (cutting a text's front off).
uint32_t CopyToBufferA(char* destination, const char* source, uint32_t capacity);
uint32_t CopyToBufferW(wchar_t* destination, const wchar_t* source, uint32_t capacity);
// The same over a run of source: at most its first count units, fewer when a terminator comes first.
uint32_t CopyRunToBufferA(char* destination, const char* source, size_t count, uint32_t capacity);
uint32_t CopyRunToBufferW(wchar_t* destination, const wchar_t* source, size_t count, uint32_t capacity);

// A signed 32-bit value as decimal text into buffer (at least 12 units); returns buffer.
wchar_t* IntToTextW(int value, wchar_t* buffer);
// Signed 64-bit decimal: skips units 1..32, one sign, digits; clamps at 9,223,372,036,854,775,807
// (negated for "-"); anything after the digits is ignored.
int64_t TextToInt64W(const wchar_t* text);
int64_t TextToInt64A(const char* text);
// value in base (2..36; digits 0-9 then A-Z) into buffer, which must hold digits and terminator.
char* UIntToTextA(uint32_t value, char* buffer, int base);

bool IsAsciiAlnum(wchar_t unit);
bool IsAsciiLetter(wchar_t unit);
bool IsLineBreakChar(wchar_t unit);
bool IsCharInSetW(wchar_t unit, const wchar_t* set);
// True when text is not empty and holds only 0..9.
bool IsAllDigitsW(const wchar_t* text);
// The same for a narrow text.
bool IsDigitsA(const char* text);
// True for an optional "-", then digits with at most one "."; false for an empty text.
bool IsDecimalNumberW(const wchar_t* text);

// In-place edits. Spaces are code 32 only; whitespace is codes 1 to 32.
void TrimLeadingSpacesW(wchar_t* text);
void TrimTrailingSpacesW(wchar_t* text);
// Trailing, then leading spaces.
void TrimSpacesW(wchar_t* text);
void TrimLeadingWhitespaceW(wchar_t* text);
// Returns the new length.
uint32_t TrimTrailingWhitespaceW(wchar_t* text);
// Cuts control characters (below 32) from the end; a space ends the cut. Returns the new length.
uint32_t TrimTrailingControlW(wchar_t* text);
void ReplaceChar(wchar_t* text, wchar_t from, wchar_t to);
void RemoveCharW(wchar_t* text, wchar_t unit);
// Removes every occurrence of find from a 260-unit buffer; the search resumes where the text was taken out.
void RemoveAllInBuffer(wchar_t* buffer, const wchar_t* find);
// Copies a menu text into a 260-unit buffer without its accelerator marks: a single "&" is dropped and
// "&&" becomes "&"; at most 259 units.
void StripMenuAmpersands(const wchar_t* source, wchar_t* destination);
// First occurrence of find in text, comparing after the C runtime's upper-case mapping; null when none.
const wchar_t* FindNoCaseW(const wchar_t* text, const wchar_t* find);
