// The available memory as the memory rules of new canvases see it: GetAvailableMemory, or the answer of
// the query a test installed with SetAvailableMemoryQueryForTesting (LMemory.h).
#pragma once

#include <cstdint>

uint64_t QueryAvailableMemory();
