// Base64 (RFC 4648 alphabet "A".."Z", "a".."z", "0".."9", "+", "/") of byte blocks.
#pragma once

#include <cstdint>

class LByteString;
class LString;

// EncodeBase64 flags.
constexpr uint32_t kBase64NoPadding = 1;    // leave out the "=" padding
constexpr uint32_t kBase64NoLineBreaks = 2; // one line instead of lines of 76 characters

// Base64 of n bytes into out (emptied first; null data or n = 0 leave it empty). Lines of 76
// characters end in CR LF when more follows or the data ends exactly at a line's end; the last,
// partial line has none. The result is terminated; when the string cannot grow, it holds what fit.
void EncodeBase64(LByteString& out, const void* data, uint32_t n, uint32_t flags);

// The mail code's size estimate for byteCount bytes of base64 with these flags: groups rounded up within
// each 76-character line, and without kBase64NoLineBreaks a CR LF for every line and one more.
uint32_t Base64EncodedLength(uint32_t byteCount, uint32_t flags);
// 0 to 63 for a base64 character, -1 otherwise.
int Base64CharValue(int character);

// Base64 of n bytes into a wide string: one line, with "=" padding. Null data leaves it empty.
void EncodeBase64W(LString& out, const void* data, uint32_t n);

class LBuffer;

// Decodes base64 text into out (emptied first). Characters outside the alphabet (line breaks, blanks)
// are passed over; decoding ends at the first "=" or the terminator. False when no block could be had.
bool DecodeBase64Text(LBuffer& out, const wchar_t* text);
