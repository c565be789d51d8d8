// Sample texts of the templates and banners built in code: a face, a text, a size in points, a line
// spacing and flags per record, ready before the program starts.
#pragma once

#include <cstdint>

struct SampleTextPreset {
    wchar_t face[260];
    const wchar_t* text; // null: the record gives only the face, the template supplies the text
    float pointSize;
    float lineSpacing; // 0.9 for texts of several lines, 1.0 for one line
    uint32_t flags;
};

constexpr int kSampleTextPresetCount = 14;

// The records, the face-only "TW Cen MT" record first.
const SampleTextPreset* GetSampleTextPresets();
