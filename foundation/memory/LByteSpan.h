#pragma once
// LByteSpan: a read cursor over a memory block it does not own.
#include <cstdint>

class LByteSpan {
public:
    const uint8_t* base = nullptr;
    uint64_t size = 0;
    const uint8_t* current = nullptr;
    uint64_t left = 0; // bytes from current to the end

    // False, changing nothing, for a null block or a size of 0; else the cursor starts at base.
    bool Attach(const void* block, uint64_t blockSize);
    // Copies min(n, left) bytes from the current position and returns that count; the position
    // does not move.
    uint64_t CopyOut(void* buffer, uint64_t n) const;
    // Places the cursor at min(offset, size).
    void Seek(uint64_t offset);
    // Moves by delta, clamped to the bytes left ahead or, going back, to the bytes already read.
    void Skip(int64_t delta);
    // Bytes between base and the cursor.
    uint64_t Position() const { return size - left; }
};
