// Per-thread pseudo-random numbers (feature-flag draws and the like). Each thread seeds its own
// generator on first use, so draws on different threads do not interfere.
#pragma once

// 0 to 32767.
int RandomInt();
// Seeds the calling thread's generator from the time, process id, tick count and thread id.
void SeedRandomForThread();
// RandomInt / 32767: a double in [0, 1], both ends included.
double RandomUnit();
// 1 when bit 14 of RandomInt is set, else 0.
int RandomBit();
