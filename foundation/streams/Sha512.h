// SHA-512 and SHA-384 message digests (FIPS 180-4), computed in the program so that no cryptographic
// provider is needed.
#pragma once

#include <cstddef>
#include <cstdint>

class Sha512Context {
public:
    // A SHA-384 context when is384 (other initial values, a 48-byte digest).
    explicit Sha512Context(bool is384 = false) { Init(is384); }

    void Init(bool is384);
    void Update(const void* data, size_t length);
    // Pads and writes the digest: 48 bytes for SHA-384, 64 for SHA-512. The context must be initialised
    // again before reuse.
    void Final(uint8_t* out);
    size_t DigestLength() const { return m_is384 ? 48 : 64; }

private:
    void Compress(const uint8_t* block);

    uint64_t m_state[8];
    uint64_t m_byteCount[2]; // message length in bytes, low word first (a 128-bit count)
    uint8_t m_block[128];
    size_t m_fill;
    bool m_is384;
};
