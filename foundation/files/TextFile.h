// Loading and saving whole text files.
#pragma once

#include <cstdint>

class LByteString;
class LString;

// Reads the whole file (opened with a 5,000 ms sharing retry) and terminates it; files of
// 1,000,000,001 bytes or more are refused.
bool ReadFileToByteString(const wchar_t* path, LByteString& out);
// The same taken as raw UTF-16 (size / 2 units; an odd last byte is not read).
bool ReadFileToWideString(const wchar_t* path, LString& out);
// Reads a text file and decodes it: UTF-16 with its byte-order mark (either order), UTF-8 with or
// without its mark, else the ANSI code page. False when the file cannot be read.
bool LoadTextFile(const wchar_t* path, LString& out);
// Decodes the bytes of a text file read whole, as LoadTextFile does; false when out of memory.
bool DecodeTextBytes(const LByteString& bytes, LString& out);
// True when the bytes form UTF-8 sequences (the lenient test LoadTextFile decides by).
bool IsUtf8Text(const uint8_t* bytes, uint32_t length);

// A narrow text without its terminator into a new file.
bool WriteTextFileA(const wchar_t* path, const char* text);
// The bytes of a byte string into a new file (500 ms sharing retry).
bool WriteByteStringFile(const wchar_t* path, const LByteString& bytes);
// FF FE and then the units of the text (UTF-16 little-endian with its mark; 500 ms sharing retry).
bool WriteUnicodeTextFile(const wchar_t* path, const LString& text);
