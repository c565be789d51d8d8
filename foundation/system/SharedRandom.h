#pragma once
// The random numbers of stroke textures: one generator per thread, so a stroke seeded before it is
// rendered comes out the same on every draw, whichever thread renders it and whatever other code
// draws random numbers meanwhile. state = state x 214013 + 2531011; each number is bits 16 to 30 of
// the new state (0 to 32767). A thread's generator starts seeded with 1.
#include <cstdint>

void SeedSharedRandom(uint32_t seed);
// The next number of the calling thread's generator, 0 to 32767.
int NextSharedRandom();
