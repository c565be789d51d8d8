#pragma once
// Tags of the values the text kinds write into their element chunks, beside the shared records of
// PropertyRecords.h, the element tags of ElementChunk.h and the shape tags of ElementRecordTags.h
// (rotation 1013, outline width 1008, gradient container 8).
#include <cstdint>

enum : uint16_t {
    kChunkTextRun = 24,   // container: one run
    kChunkSpacing = 34,   // container: one spacing adjustment
    kTagText = 2015,      // string
    kTagBold = 2016,      // bool
    kTagUnderline = 2017, // bool
    kTagItalic = 2018,    // bool
    kTagFontSize = 2019,  // int32, whole units
    kTagFaceName = 2025,  // string
    kTagHorizontalAlign = 2027,
    kTagLineSpacing = 2028, // float; its presence also marks a rich text as spacing-aware
    kTagScaleX = 2029,
    kTagScaleY = 2030,
    kChunkTextRunOld = 2038, // container: one run, as older files write it
    kTagVerticalAlign = 2083,
    kTagSpacingKind = 2084,
    kTagSpacingValue = 2085,
    kTagSpacingStart = 2086,
    kTagSpacingEnd = 2087,
};
