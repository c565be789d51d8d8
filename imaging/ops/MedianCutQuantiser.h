// Median-cut colour quantiser: divides an array of colours into a requested number of boxes, each a run
// of entries of the array, by cutting the box with the widest channel range at its median again and
// again. The palette builder fills the array and derives one palette colour per box.
//
// Entries are 3 channel bytes (plain) or 3 channel bytes and a little-endian 32-bit pixel count
// (weighted, 7 bytes). The quantiser gives the channels no colour meaning; it reorders the entries
// inside the caller's array.
#pragma once

#include "foundation/threads/TaskResult.h"

#include <cstdint>

class LTaskContext;

constexpr uint32_t kPlainEntrySize = 3;
constexpr uint32_t kWeightedEntrySize = 7;

struct MedianCutBox {
    MedianCutBox* next = nullptr;
    uint8_t* first = nullptr; // the box's first entry
    uint32_t index = 0;       // index of that entry in the array
    uint32_t count = 0;
    uint8_t lower[3] = {}; // per channel the smallest and the largest value of the box's entries
    uint8_t upper[3] = {};
    int32_t sortedChannel = -1; // channel the entries are sorted by; -1 when not known
};

// The largest of the box's three channel ranges (upper minus lower byte): the boxes are kept in this
// order and the widest box is cut first.
uint32_t ColourBoxExtent(const MedianCutBox& box);

// qsort-style orders of entries by one channel byte, ascending: the byte at position 2, 0 and 1 of
// each entry. The split sorts a box's entries in the order of the channel it cuts (by counting, which
// gives the same order in linear time).
int CompareColoursByByte2(const void* a, const void* b);
int CompareColoursByByte0(const void* a, const void* b);
int CompareColoursByByte1(const void* a, const void* b);

struct MedianCutQuantiser {
    uint8_t* entries = nullptr; // not owned
    uint32_t entryCount = 0;
    MedianCutBox* boxes = nullptr; // owned, largest extent first

    MedianCutQuantiser() = default;
    ~MedianCutQuantiser();
    MedianCutQuantiser(const MedianCutQuantiser&) = delete;
    MedianCutQuantiser& operator=(const MedianCutQuantiser&) = delete;

    // Cut into boxCount boxes: 0 done, 1 stopped (the list then holds the boxes made so far). Asking
    // again for the number of boxes the list already holds keeps them. The cut ends early when the
    // largest box has one entry left, or when memory for a box runs out.
    int CutWeighted(LTaskContext& context, uint32_t boxCount);
    int CutPlain(LTaskContext& context, uint32_t boxCount);

    uint32_t CountBoxes() const;
    void FreeBoxes();

private:
    int Cut(LTaskContext& context, uint32_t boxCount, uint32_t entrySize);
    void InsertBox(MedianCutBox* box);
};

// Frees the array the slot holds and sets it to a new one of n entries, or to null when the request
// overflows 32 bits, is refused by the guarded allocation or fails. True when the slot holds an array.
bool AllocatePlainEntries(uint8_t*& slot, uint32_t n);
bool AllocateWeightedEntries(uint8_t*& slot, uint32_t n);
