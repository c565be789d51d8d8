// SHA-1 message digest (RFC 3174) and HMAC-SHA1 (RFC 2104), computed in the program so that no
// cryptographic provider is needed. They sign OAuth 1.0 requests; nothing relies on SHA-1 for
// collision resistance.
#pragma once

#include <cstddef>
#include <cstdint>

// The state of one SHA-1 computation: the five chaining words, the message length in bits (two
// 32-bit halves), the partial block and its fill, and the computed and corrupted flags.
struct Sha1Context {
    uint32_t state[5];
    uint32_t lengthLow;
    uint32_t lengthHigh;
    uint8_t block[64];
    uint32_t blockIndex;
    bool computed;
    bool corrupted;
};

// Starts a new digest.
void Sha1Reset(Sha1Context& context);
// Adds count bytes. Input after the result was taken, or a message longer than 2^64 bits, marks the
// context corrupted; a corrupted context ignores further input. False when the context is corrupted
// (or data is null with a non-zero count, which changes nothing).
bool Sha1Input(Sha1Context& context, const void* data, size_t count);
// Pads the message on the first call and writes the 20 digest bytes (big-endian words); later calls
// write the same digest. False, with digest untouched, for a corrupted context.
bool Sha1Result(Sha1Context& context, uint8_t digest[20]);

// SHA-1 of one block of bytes.
void Sha1Digest(const void* data, size_t count, uint8_t digest[20]);

// HMAC-SHA1 of the whole message under the key (a key longer than 64 bytes is hashed first).
void HmacSha1(const void* key, size_t keyLength, const void* message, size_t messageLength, uint8_t digest[20]);
