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

// Frees the block *slot holds and stores in it a new, uninitialised block of count 32-bit cells from
// the guarded allocation, or null when count x 4 overflows 32 bits or the allocation is refused or
// fails. True when *slot holds a block.
bool ResizeIntArray(uint32_t** slot, uint32_t count);

// Copies size bytes and returns destination (null when destination is null); the blocks must not
// overlap. A copy that fits in the cache (below FastCopyStreamingThreshold) is made with plain vector
// moves, 32 or 16 bytes wide as the processor allows, or REP MOVSB from 32 KB where the processor makes
// it fast, so that the copy is in the cache for its reader.
// A larger copy between buffers of the same 16-byte alignment goes through SSE2 non-temporal stores,
// keeping image copies from evicting everything else; other large copies use the vector moves.
// Copies up to 128 bytes are inlined into the caller as a few overlapping moves (16-byte vector moves in
// the 64-bit build); in the 64-bit build copies below 32 KB call the processor's vector copy directly
// (one call, no dispatch on the way); longer ones call FastCopyLong.
inline void* FastCopy(void* destination, const void* source, size_t size);

// FastCopy's out-of-line part: any size, with the processor's best moves chosen at run time.
void* FastCopyLong(void* destination, const void* source, size_t size);

namespace fast_copy_detail {

// One move of Width bytes at offset: loaded whole, then stored (the blocks do not overlap).
template <size_t Width>
__attribute__((always_inline)) inline void Move(unsigned char* d, const unsigned char* s, size_t offset)
{
    unsigned char bytes[Width];
    __builtin_memcpy(bytes, s + offset, Width);
    __builtin_memcpy(d + offset, bytes, Width);
}

// Copies n <= 128 bytes: the first and the last moves of a width overlap in the middle.
__attribute__((always_inline)) inline void CopyShort(unsigned char* d, const unsigned char* s, size_t n)
{
    if (n > 32) {
        Move<16>(d, s, 0);
        Move<16>(d, s, 16);
        if (n > 64) {
            Move<16>(d, s, 32);
            Move<16>(d, s, 48);
            Move<16>(d, s, n - 64);
            Move<16>(d, s, n - 48);
        }
        Move<16>(d, s, n - 32);
        Move<16>(d, s, n - 16);
    } else if (n >= 16) {
        Move<16>(d, s, 0);
        Move<16>(d, s, n - 16);
    } else if (n >= 8) {
        Move<8>(d, s, 0);
        Move<8>(d, s, n - 8);
    } else if (n >= 4) {
        Move<4>(d, s, 0);
        Move<4>(d, s, n - 4);
    } else if (n > 0) {
        const unsigned char first = s[0], middle = s[n / 2], last = s[n - 1];
        d[0] = first;
        d[n / 2] = middle;
        d[n - 1] = last;
    }
}

// Copies below this size stay in the cache and never stream (unless a test lowers the threshold).
constexpr size_t kMediumCopyLimit = 32u << 10;

// The copy FastCopy calls for 129 bytes up to kMediumCopyLimit: first a chooser, which installs the
// processor's best vector copy (32- or 16-byte moves) and copies; while a test lowers the streaming
// threshold, a copy through FastCopyLong's own paths.
using MediumCopyFunction = void* (*)(void* destination, const void* source, size_t size);
extern MediumCopyFunction g_mediumCopy;

} // namespace fast_copy_detail

inline void* FastCopy(void* destination, const void* source, size_t size)
{
#if defined(__x86_64__)
    // SSE2 belongs to the 64-bit instruction set: short copies need no feature check and no call.
    if (size <= 128 && destination) {
        fast_copy_detail::CopyShort(static_cast<unsigned char*>(destination), static_cast<const unsigned char*>(source),
                                    size);
        return destination;
    }
    // At a few hundred bytes a copy takes a handful of cycles: a second call and the checks of
    // FastCopyLong would cost a quarter of it.
    if (size < fast_copy_detail::kMediumCopyLimit && destination)
        return __atomic_load_n(&fast_copy_detail::g_mediumCopy, __ATOMIC_RELAXED)(destination, source, size);
#endif
    return FastCopyLong(destination, source, size);
}

// FastCopy for callers that may hand null blocks or nothing to copy: does nothing when destination or
// source is null or count is 0. The blocks must not overlap.
void CopyBytes(void* destination, const void* source, size_t count);

// How FastCopy's streaming path cuts a copy: head bytes copied plainly up to the 16-byte boundary,
// blocks of 128 bytes through the SSE2 loop, then tail bytes copied plainly. blocks == 0 means the
// copy cannot stream (no SSE2, under 1,024 bytes, or source and destination differently aligned).
struct FastCopySplit {
    size_t head;
    size_t blocks;
    size_t tail;
};
FastCopySplit PlanFastCopy(const void* destination, const void* source, size_t size);

// The size from which FastCopy streams: half the last-level cache the system or the processor reports,
// and at least 4 MB.
size_t FastCopyStreamingThreshold();

// True when FastCopy would copy these blocks with non-temporal stores.
bool FastCopyStreams(const void* destination, const void* source, size_t size);

// Test seam: makes FastCopy stream from the given size on (0 restores the detected threshold). Returns
// the override that was in place. Production code never calls it.
size_t SetFastCopyStreamingThresholdForTesting(size_t threshold);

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
