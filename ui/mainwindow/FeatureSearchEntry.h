// One entry of the feature search: a command and the texts the search matches (the first two) and
// shows.
#pragma once

#include <cstdint>

struct FeatureSearchEntry {
    FeatureSearchEntry* next = nullptr;
    int32_t command = 0;
    wchar_t texts[3][260] = {};
    int32_t value = -1; // -1 when the caller has none

    // Each text cut to 259 characters; a null text stores as empty.
    void Init(int32_t command, const wchar_t* first, const wchar_t* second, const wchar_t* third, int32_t value);
};
