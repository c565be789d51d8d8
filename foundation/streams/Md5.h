// MD5 message digest (RFC 1321), computed in the program so that no cryptographic provider is needed.
#pragma once

#include <cstddef>
#include <cstdint>

class Md5Context {
public:
    Md5Context() { Init(); }

    void Init();
    void Update(const void* data, size_t length);
    // Finishes the digest and writes its 16 bytes. The context must be initialised again before reuse.
    void Final(uint8_t digest[16]);
    // Finishes the digest and writes it as 32 lower-case hexadecimal characters and a terminator
    // into out, which holds at least 33 characters.
    void FinalHex(wchar_t* out);

private:
    // Runs whole 64-byte blocks straight from data.
    void Compress(const uint8_t* data, size_t blocks);

    uint32_t m_bitCount[2]; // message length in bits, low word first
    uint32_t m_state[4];
    uint8_t m_buffer[64];
};

// The MD5 of the data as 32 lower-case hexadecimal characters in out (at least 33 characters).
// A null data pointer gives the empty string.
void Md5Hex(wchar_t* out, const void* data, size_t length);
