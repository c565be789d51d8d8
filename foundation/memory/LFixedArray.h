#pragma once
// LFixedArray: {items, count}, a block of four-byte slots allocated once for a known count.
#include "foundation/memory/LMemory.h"

#include <cstdint>

template <typename T>
class LFixedArray {
    static_assert(sizeof(T) == 4, "LFixedArray holds four-byte slots");

public:
    T* items = nullptr;
    uint32_t count = 0;

    LFixedArray() = default;
    LFixedArray(const LFixedArray&) = delete;
    LFixedArray& operator=(const LFixedArray&) = delete;
    ~LFixedArray() { LFree(items); }

    // Frees the old block and allocates n slots (contents undefined); the count is stored even when
    // the block cannot be had (2^30 slots or more never can), and the result is then false.
    bool Allocate(uint32_t n)
    {
        LFree(items);
        items = nullptr;
        count = n;
        if (n >= (1u << 30))
            return false;
        items = static_cast<T*>(LMalloc(static_cast<size_t>(n) * sizeof(T)));
        return items != nullptr;
    }
};
