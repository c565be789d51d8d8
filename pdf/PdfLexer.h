// The PDF lexer: cuts bytes of a file or a decoded stream into tokens; and the parser that builds arrays,
// dictionaries and indirect objects from them. Malformed constructs end the construct; no messages.
#pragma once

#include "pdf/PdfObjects.h"

#include <cstddef>
#include <cstdint>
#include <deque>

// One token: its kind (kPdfString, kPdfReal, kPdfInteger, kPdfNull, kPdfBoolean, kPdfName, kPdfKeyword
// holding the word, kPdfProcedure holding the text between the braces) and its object.
struct PdfToken {
    int kind = 0;
    PdfObjectPtr object;
    size_t offset = 0;

    explicit operator bool() const { return kind != 0; }
    bool IsKeyword(const char* word) const;
};

// White space is NUL, TAB, LF, FF, CR and space; delimiters are % ( ) / < > [ ] { }.
bool IsPdfWhiteSpace(uint8_t byte);
bool IsPdfDelimiter(uint8_t byte);
inline bool IsPdfRegular(uint8_t byte)
{
    return !IsPdfWhiteSpace(byte) && !IsPdfDelimiter(byte);
}

class PdfLexer {
public:
    // The lexer does not own the bytes.
    PdfLexer(const uint8_t* bytes, size_t length) : m_bytes(bytes), m_length(length) {}

    // One token at the position; an empty token at the end or where none can be formed.
    PdfToken ReadToken();
    // The first pending token, else a new one; resets the look-ahead.
    PdfToken NextToken();
    // The look-ahead token after the ones already peeked (a copy; the token stays pending).
    PdfToken PeekToken();
    bool AtEnd() const { return m_pending.empty() && m_position >= m_length; }

    size_t Position() const { return m_position; }
    // Moves the position and drops pending tokens.
    void SetPosition(size_t position);
    size_t TokenStart() const { return m_tokenStart; }
    const uint8_t* Bytes() const { return m_bytes; }
    size_t Length() const { return m_length; }
    // Skips white space and comments.
    void SkipWhiteSpace();

private:
    PdfToken ReadLiteralString();
    PdfToken ReadHexString();
    // A failed allocation: the lexer stands at the end, so that no reader loops on the same bytes.
    PdfToken EndAfterFailedAllocation();
    PdfToken ReadName();
    PdfToken ReadNumber();
    PdfToken ReadProcedure();

    const uint8_t* m_bytes;
    size_t m_length;
    size_t m_position = 0;
    size_t m_tokenStart = 0;
    std::deque<PdfToken> m_pending;
    size_t m_peekCount = 0;
};

// An array; unless afterBracket, the first token must be "[". Null when it cannot be formed.
// depth counts the enclosing arrays and dictionaries.
PdfPtr<PdfArray> ParseArray(PdfLexer& lexer, PdfFile* file, bool afterBracket, int depth = 0);
// A dictionary, called after "<<".
PdfPtr<PdfDictionary> ParseDictionary(PdfLexer& lexer, PdfFile* file, int depth = 0);
// Reads an optional "N G obj" header into the object, then hands the rest to its ParseText.
bool ParseObjectText(PdfObject& object, const uint8_t* bytes, size_t length);
// Reads "N G obj" at the start of the bytes (after white space and comments); the offset after it.
bool ReadObjectHeader(const uint8_t* bytes, size_t length, int32_t& number, int32_t& generation, size_t& after);
