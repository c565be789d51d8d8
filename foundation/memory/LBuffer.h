#pragma once
// LBuffer: a heap byte block with its size; it owns the block.
#include <cstdint>

class LBuffer {
public:
    uint8_t* data = nullptr;
    uint32_t size = 0;

    LBuffer() = default;
    LBuffer(const LBuffer&) = delete;
    LBuffer& operator=(const LBuffer&) = delete;
    ~LBuffer();

    // Frees the old block and allocates n bytes (contents undefined); size becomes n. False, with
    // an empty buffer, when the block cannot be had.
    bool Allocate(uint32_t n);
    // Sets the size to n and copies n bytes into the block. A block smaller than n is first replaced
    // by one of n bytes, so the copy never runs past it; false (buffer unchanged) when that block
    // cannot be had. A null source copies nothing.
    bool CopyFrom(const void* source, uint32_t n);
    bool SetBytes(const void* source, uint32_t n) { return CopyFrom(source, n); }
    // Hands block and size to target (whose old block is freed) and empties this buffer.
    void MoveTo(LBuffer& target);
    // Frees the block: null and size 0.
    void Free();

    // Destroys an array of buffers made with new[] (each block freed, last first) and the array.
    static void DeleteArray(LBuffer* array);
};
