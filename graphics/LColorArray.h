#pragma once
// LColorArray: a counted array of LColor with an exact capacity, as gradient stop colours keep them.
#include "graphics/LColor.h"

#include <cstdint>

class LColorArray {
public:
    LColor* items = nullptr; // owned
    uint32_t count = 0;
    uint32_t capacity = 0;

    LColorArray() = default;
    LColorArray(const LColorArray&) = delete;
    LColorArray& operator=(const LColorArray&) = delete;
    ~LColorArray() { Free(); }

    // Makes the array hold exactly n colours, keeping the first min(count, n); new entries are black
    // with alpha 255. When the block cannot be had the array ends empty (count and capacity 0, never
    // the size asked for) and the result is false. n = 0 frees the block.
    bool Resize(uint32_t n);
    // Count, capacity and colours of other; false (array empty) when the block cannot be had.
    bool Assign(const LColorArray& other);
    void Free();

    LColor& operator[](uint32_t index) { return items[index]; }
    const LColor& operator[](uint32_t index) const { return items[index]; }
};
