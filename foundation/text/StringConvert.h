// Conversions between UTF-16, UTF-8 and the ANSI code page (through the platform's converters), and
// the temporary converted copies LUtf8Text and LWideText.
#pragma once

#include <cstdint>

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"

// Convert the whole zero-terminated input into a buffer of n units, then set the buffer's last slot to
// 0 whatever the conversion wrote (a text that does not fit comes back cut). Result: the platform's
// count, terminator included, 0 on failure. n < 1 writes nothing.
int Utf8ToWide(const char* source, wchar_t* destination, int n);
int WideToUtf8(const wchar_t* source, char* destination, int n);
int AnsiToWide(const char* source, wchar_t* destination, int n);
int WideToAnsi(const wchar_t* source, char* destination, int n);
// The same into a 260-unit buffer; returns the buffer.
char* WideToUtf8Path(const wchar_t* source, char* destination);
wchar_t* Utf8ToWidePath(const char* source, wchar_t* destination);
// Wide text into 260 bytes in code page 437; byte 259 is always 0.
char* WideToOem437(const wchar_t* source, char* destination);
// One UTF-16 unit as UTF-8 into a 260-byte buffer; a lone surrogate converts as the platform does.
char* CharToUtf8(wchar_t unit, char* destination);

// count units of a wide text as UTF-8 into out (replacing its content); the length is taken from the
// terminator. False (out emptied) when no block could be had.
bool WideToUtf8String(LByteString& out, const wchar_t* text, uint32_t count);
// A zero-terminated wide text in the ANSI code page into out, sized by asking the platform first.
bool WideToAnsiString(LByteString& out, const wchar_t* text);

// A zero-terminated UTF-32 text into 260 UTF-16 units (at most 259 and the terminator); code points above
// 0xFFFF become surrogate pairs, invalid ones (above 0x10FFFF) U+FFFD.
wchar_t* Utf32ToUtf16(const uint32_t* source, wchar_t* destination);
// The code point at a UTF-16 position as the UTF-32 text {code point, 0}; a high surrogate before the
// terminator gives the empty text.
void CodePointAt(const wchar_t* at, uint32_t out[2]);
// 2 for a surrogate unit (0xD800..0xDFFF), else 1.
int CharUnitCount(wchar_t unit);
// Advances over up to n characters (a surrogate pair counts as one), stopping at the terminator;
// returns the units passed.
int AdvanceChars(const wchar_t* text, int n);
// A colour as hex text ("ff8000", "0x00ff00"; shorter texts padded with "0") into r, g, b, without
// validating the digits; always true.
bool ParseHexColour(const wchar_t* text, uint8_t& r, uint8_t& g, uint8_t& b);

// Temporary UTF-8 copy of a wide text for calls that want UTF-8. Short texts (6 x length <= 511) are
// converted into the inline buffer without touching the heap; longer ones into a heap block freed by the
// destructor.
class LUtf8Text {
public:
    explicit LUtf8Text(const wchar_t* text);
    explicit LUtf8Text(const LString& text);
    ~LUtf8Text();
    LUtf8Text(const LUtf8Text&) = delete;
    LUtf8Text& operator=(const LUtf8Text&) = delete;

    char* text; // the UTF-8 bytes in use, zero-terminated
    char inlineBuffer[512];
    char* heap = nullptr; // heap block or null

private:
    void Convert(const wchar_t* source, uint32_t length);
};

// Temporary wide copy of a UTF-8 text (a null text counts as empty): up to 260 units with the
// terminator inline, a longer text in a heap block of length + 1 units freed by the destructor.
class LWideText {
public:
    explicit LWideText(const char* utf8);
    explicit LWideText(const LByteString& utf8);
    ~LWideText();
    LWideText(const LWideText&) = delete;
    LWideText& operator=(const LWideText&) = delete;

    wchar_t* text;
    wchar_t inlineBuffer[260];
    wchar_t* heap = nullptr;

private:
    void Convert(const char* source);
};
