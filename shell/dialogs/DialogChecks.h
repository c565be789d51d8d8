// The checks of the small size dialogs: the content-expand dialog's amount and the resize dialog's
// width and height. Each answers the refusal to show and the item it stands at, or no refusal.
#pragma once

#include <cstdint>

struct DialogRefusal {
    const wchar_t* text = nullptr; // null: accepted
    int item = 0;
    wchar_t buffer[128] = {};
};

// Content-expand: the amount (edit 103 in width mode, 106 in height mode) from 0 to the maximum.
constexpr int kContentExpandMaximum = 10000;
DialogRefusal CheckContentExpandAmount(int64_t amount, bool heightMode, int maximum = kContentExpandMaximum);

// Resize: neither side 0, and the image must fit in memory. The memory rule is given by the caller
// (the document model's affordability check and its shrinking); a refused size comes back reduced.
struct ImageMemoryRule {
    bool (*isAffordable)(uint32_t width, uint32_t height);
    void (*shrink)(uint32_t& width, uint32_t& height);
};
DialogRefusal CheckResizeSize(uint32_t& width, uint32_t& height, const ImageMemoryRule& rule);
