// The running-sum kernels of the box blur, on 32-bit pixels taken as four independent byte channels.
// A window's mean is floor(sum / count). The SSE2 kernels divide by multiplying with a 32-bit reciprocal
// ceil(2^32 / count), exact while 255 x count x (count - 1) < 2^32, so for window counts up to
// kShortReciprocalWindowLimit; longer windows take the plain kernels.
#pragma once

#include <cstdint>

constexpr uint32_t kShortReciprocalWindowLimit = 4104;

// ceil(2^32 / count) for a count from 2 to kShortReciprocalWindowLimit.
inline uint32_t ShortReciprocal(uint32_t count)
{
    return uint32_t(((uint64_t(1) << 32) + count - 1) / count);
}

// Blurs one line of length pixels along itself from source into destination (distinct buffers);
// radius is already cut to (length - 1) / 2 and is at least 1. reciprocals[count] is ShortReciprocal
// for the counts radius + 1 to 2 x radius + 1.
void BlurRowShortWindows(const uint8_t* source, uint8_t* destination, int32_t length, int32_t radius,
                         const uint32_t* reciprocals);

// One row of a blur down the columns of a strip of bytes (four per pixel): row holds the row's
// original pixels and receives their means, sums[i] / count for each byte i. The original bytes are
// first kept in saved (when not null). Then the sums move down one row: entering (when not null) is
// added and leaving (when not null) subtracted.
struct ColumnStep {
    uint32_t* sums;
    uint8_t* row;
    uint8_t* saved;
    const uint8_t* entering;
    const uint8_t* leaving;
    int32_t bytes;
    uint32_t count;
};

// The step with the SSE2 kernel; count at most kShortReciprocalWindowLimit. reciprocal is
// ShortReciprocal(count).
void StepColumnsShortWindows(const ColumnStep& step, uint32_t reciprocal);

// Two steps in one sweep, first then second (the next row), both with the same count and every
// pointer set. second.saved may be first.leaving's ring row, and second.leaving first.saved's: the
// sweep reads each leaving row before the ring row is overwritten.
void StepTwoColumnRowsShortWindows(const ColumnStep& first, const ColumnStep& second, uint32_t reciprocal);

// The step divided the plain way, for any count.
void StepColumnsPlain(const ColumnStep& step);

// sums[i] += row[i] for bytes bytes.
void AddRowToSums(uint32_t* sums, const uint8_t* row, int32_t bytes);
