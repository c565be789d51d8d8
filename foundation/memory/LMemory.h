// The program's one heap allocator and the memory queries beside it.
//
// Every heap block comes from LMalloc. It never throws: a failed allocation is reported to the
// application shell (RecordAllocationFailure) and returned as null, and every caller tests for null.
// Blocks go back through the runtime's free (LFree); freeing null does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Allocates size bytes from the runtime heap, not zeroed. Sizes are unsigned 32-bit: a larger request
// (possible only in the 64-bit build) is refused rather than truncated. On failure the fault is recorded
// once and null is returned; there is no retry.
void* LMalloc(size_t size);

// Releases a block from LMalloc (or new); null does nothing.
inline void LFree(void* block)
{
    std::free(block);
}

// The guarded allocation for large working buffers (image pixels, screen captures, back buffers): a
// request of more than 1,000,000 bytes that is also more than half of GetAvailableMemory is refused at
// once, without calling LMalloc and without recording anything; the caller reports the lack of memory.
void* AllocateChecked(size_t size);

// Copies size bytes and returns destination (null when destination is null). Large copies between
// buffers of the same 16-byte alignment use SSE2 with non-temporal stores, keeping image copies out of
// the cache; everything else is a plain memcpy.
void* FastCopy(void* destination, const void* source, size_t size);

// How FastCopy cuts a copy: head bytes copied plainly up to the 16-byte boundary, blocks of 128 bytes
// through the SSE2 loop, then tail bytes copied plainly. blocks == 0 means a plain copy of everything.
struct FastCopySplit {
    size_t head;
    size_t blocks;
    size_t tail;
};
FastCopySplit PlanFastCopy(const void* destination, const void* source, size_t size);

// Smaller of the available virtual address space and the available page file, in bytes; 4,294,967,295
// when the platform cannot tell.
uint64_t GetAvailableMemory();

// Size in bytes of the largest free region of the process's address space.
uint32_t GetLargestFreeAddressBlock();

// Commit of this process and the system's commit limit and total, for crash reports. All outputs are 0
// first; false only when psapi.dll lacks GetProcessMemoryInfo or GetPerformanceInfo.
bool GetCommitCounters(uint32_t& processCommit, uint64_t& commitLimit, uint64_t& commitTotal);

// Test seam: replaces the query that AllocateChecked asks for the available memory (null restores
// GetAvailableMemory). Returns the query that was in place. Production code never calls it.
using AvailableMemoryQuery = uint64_t (*)();
AvailableMemoryQuery SetAvailableMemoryQueryForTesting(AvailableMemoryQuery query);

// Test seam: an observer that LMalloc (and so every new) asks before each request, on the requesting
// thread; returning false refuses the request, which then fails as any failed allocation does. Null
// removes it. Returns the observer that was in place. Production code never calls it; the mutation
// runs of the readers use it to bound the memory one input may request.
using AllocationObserver = bool (*)(size_t size);
AllocationObserver SetAllocationObserverForTesting(AllocationObserver observer);
