// LZW decoder of variable-width codes (9 to 12 bits, MSB-first), as behind PDF's LZWDecode filter.
#pragma once

#include "foundation/threads/TaskResult.h"

#include <cstddef>
#include <cstdint>

class LByteString;
class LTaskContext;

struct LzwParams {
    int initialWidth = 9; // code width in bits after the start and after each clear code
    int endCode = 257;    // end-of-data code
    int clearCode = 256;  // resets the table
    int earlyChange = 1;  // 1: the width grows one code early, as PDF's EarlyChange default
};

constexpr int kLzwMaxWidth = 12;
constexpr int kLzwTableSize = 1 << kLzwMaxWidth;

// The string table: every code is a previous code (its prefix, -1 for a root) plus one byte. The
// length and first byte of each string are kept too, so that a string is written straight into the
// output, from its last byte backwards.
struct LzwTable {
    int16_t prefix[kLzwTableSize];
    uint8_t value[kLzwTableSize];
    uint8_t first[kLzwTableSize];
    uint16_t length[kLzwTableSize];
    int rootCount; // end code + 1: the clear and end codes take table places too
    int count;     // codes in use
};

// Decodes LZW codes from input into output, which is emptied first. The task context (may be null) is
// asked for a stop before every code. Returns 0 at the end code or the end of the input (bytesConsumed
// then holds the input bytes read), 1 when stopped, 2 for a corrupt stream or a failed write.
int DecodeLzw(const LzwParams& params, LTaskContext* task, const void* input, size_t inputLength, LByteString& output,
              size_t* bytesConsumed);
