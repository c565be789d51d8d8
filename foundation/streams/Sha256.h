// SHA-256 message digest (FIPS 180-4), computed in the program so that no cryptographic provider is needed.
#pragma once

#include <cstddef>
#include <cstdint>

class Sha256Context {
public:
    Sha256Context() { Init(); }

    void Init();
    // Adds data; false once the context has failed. Does nothing after Final or a failure.
    // A message of 2^61 bytes or more sets the error flag.
    bool Update(const void* data, size_t length);
    // Pads and runs the last block on the first call; every call copies the eight state words
    // into out. False when the error flag is set.
    bool Final(uint32_t out[8]);

private:
    // Runs whole 64-byte blocks straight from data, on the processor's SHA instructions where present.
    void Compress(const uint8_t* data, size_t blocks);

    uint32_t m_state[8];
    uint32_t m_byteCount[2]; // message length in bytes, low word first
    uint8_t m_block[64];
    uint32_t m_fill;
    bool m_finished;
    bool m_failed;
};
