// WordPerfect documents stored as the stream "PerfectOffice_MAIN" of a compound file: the characters,
// line ends and tabs of WordPerfect 6 or later, 5 and 4.2 text, every other code skipped by its length.
// Characters of WordPerfect's own character sets become Unicode through the table "wpdcharset6.enc",
// installed read-only with the program in its "doc" folder.
#pragma once

#include <cstdint>

struct ConvertedDocument;

// Format codes of a document stream.
enum WordPerfectFormat : int {
    kWordPerfect6 = 0,
    kWordPerfect5 = 1,
    kWordPerfect42 = 3,
    kNotWordPerfect = 5,
    kWordPerfectEncrypted = 6,
};

// Replaces the document's tokens with Text, LineBreak and Tab tokens. False (no tokens) for a file that
// is not a compound file with a non-empty "PerfectOffice_MAIN" stream, for a stream that is no
// readable WordPerfect document (or an encrypted one), and for a document start beyond the stream.
bool ReadWordPerfectDocument(const wchar_t* path, ConvertedDocument& document);

// The format code of a stream; documentStart receives where the document area begins.
int DetectWordPerfectFormat(const uint8_t* bytes, uint32_t size, uint32_t* documentStart);

// Removes leading and trailing blanks (character 32 only) in place.
void TrimBlanksA(char* text);

// Tests: the character-set table file to read instead of the installed one; null restores it.
void SetWordPerfectCharsetPathForTesting(const wchar_t* path);
