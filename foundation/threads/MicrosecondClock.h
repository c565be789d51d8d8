// A microsecond clock over the performance counter for timing short operations. The value is kept in
// 32 bits and wraps about every 71.6 minutes: use only the difference of two readings, taken unsigned.
#pragma once

#include <cstdint>

// Reads the counter frequency once; called at start-up (MicrosecondClock also reads it when needed).
void InitMicrosecondClock();
uint32_t MicrosecondClock();

// Microseconds of a counter value at a frequency, in 32 bits, computed without overflowing 64 bits.
uint32_t MicrosecondsFromCounter(uint64_t counter, uint64_t frequency);
