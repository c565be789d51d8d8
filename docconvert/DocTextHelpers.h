// Text and number functions the document readers and writers share: colour texts, font name aliases,
// the name hash of the XML-based readers, Roman numerals, narrow line helpers and scratch files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct LFontDesc;

// Six lower-case hexadecimal digits (red, green, blue) and a terminator into out[7].
void FormatColorHex(wchar_t* out, uint8_t r, uint8_t g, uint8_t b);
// Exactly six characters, each 0-9, A-F or a-f.
bool IsHexColorText(const wchar_t* text);
// Whether the texts are equal ignoring case, as _wcsicmp answers; texts of ASCII alone are compared
// here, without the runtime's locale look-ups.
bool SameTextNoCase(const wchar_t* a, const wchar_t* b);
// "MS Sans Serif" and "MS Serif" (any case) become their Microsoft names; other names come back.
const wchar_t* AliasFontName(const wchar_t* name);
// One-at-a-time hash over the UTF-16 units; 0 for an empty text.
uint32_t HashName(const wchar_t* text);
// Upper-case Roman numerals into a buffer of at least 32 units; 0 (or less) gives an empty text.
wchar_t* FormatRomanWide(wchar_t* buffer, int32_t n);
char* FormatRomanNarrow(char* buffer, int32_t n);
// Replaces every occurrence of find, searching on behind each replacement; the text grows as needed.
void ReplaceAllNarrow(std::string& text, const char* find, const char* replacement);
// Cuts blanks (codes 1 to 32) from the end of the text.
void TrimTrailingBlanksNarrow(char* text);
bool IsLineBreakByte(char c);
// Advances to the first CR or LF, then past one line break (CR LF and LF CR count as one); returns the
// length of the break. At the end of the text the cursor stops on the terminator.
int SkipLine(const char*& cursor);
// Copies the bytes before the next CR or LF into buffer (at most 259, terminated); the cursor moves over
// the whole line and stays on the break.
void ReadLineToBuffer(const char*& cursor, char* buffer);
// The line without length limit; the cursor moves past the break.
void ReadLine(std::string& out, const char*& cursor);
// The text's bytes and CR LF; false when a write fails.
bool WriteTextLine(HANDLE file, const char* text);
// A new temporary file opened for reading and writing, deleted on close; INVALID_HANDLE_VALUE on failure.
HANDLE CreateScratchFile();
bool FontDescEquals(const LFontDesc& a, const LFontDesc& b);
// Names read from documents (styles, fonts, media lists) are kept to 259 units, as the model's name
// fields hold them.
constexpr size_t kDocNameLimit = 259;
void CutToNameLimit(std::wstring& text);
std::wstring CutToNameLimit(const wchar_t* text);

// Appends count UTF-16 units as UTF-8 (a lone surrogate as U+FFFD).
void AppendUtf8(std::string& out, const wchar_t* text, size_t count);
