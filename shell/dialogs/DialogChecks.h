// The check of the content-expand dialog's amount: the refusal to show and the item it stands at, or no
// refusal. (The resize dialog's checks live with the dialog in newproject/.)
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
