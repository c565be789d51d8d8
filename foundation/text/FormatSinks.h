// Formatter outputs over the growable strings. They append with the writers' growth rules (four-fold,
// a unit that cannot be stored is dropped) and leave the terminator to the entry point.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringStorage.h"

namespace formatengine {

// Units of the string's own width.
template <typename Char, typename String>
struct GrowableSink {
    String& string;

    void Put(Char unit) { string_storage::WriterPut<Char>(string, unit); }
    void PutN(const Char* units, size_t n)
    {
        if (n > 0x7FFFFFFF)
            n = 0x7FFFFFFF;
        string_storage::WriterAppend<Char>(string, units, (uint32_t)n);
    }
    void PutAscii(const char* chars, size_t n)
    {
        if constexpr (sizeof(Char) == 1) {
            PutN(chars, n);
        } else {
            Char wide[64];
            while (n > 0) {
                size_t step = n < 64 ? n : 64;
                for (size_t i = 0; i < step; ++i)
                    wide[i] = (Char)(unsigned char)chars[i];
                PutN(wide, step);
                chars += step;
                n -= step;
            }
        }
    }
};

using WideStringSink = GrowableSink<wchar_t, LString>;
using ByteStringSink = GrowableSink<char, LByteString>;

// Bytes for the UTF-8 output (see Utf8Sink).
struct ByteStringBytes {
    LByteString& string;

    void PutByte(char byte) { string_storage::WriterPut<char>(string, byte); }
    void PutBytes(const char* bytes, size_t n) { string_storage::WriterAppend<char>(string, bytes, (uint32_t)n); }
};

template <typename String>
inline uint32_t Terminate(String& string)
{
    if (string.characters)
        string.characters[string.length] = 0;
    return string.length;
}

} // namespace formatengine
