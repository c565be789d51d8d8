#include "imaging/ops/MedianCutQuantiser.h"

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LTaskContext.h"

#include <cstring>

namespace {

uint32_t ReadWeight(const uint8_t* entry)
{
    return uint32_t(entry[3]) | uint32_t(entry[4]) << 8 | uint32_t(entry[5]) << 16 | uint32_t(entry[6]) << 24;
}

template <uint32_t Size>
inline void SwapEntries(uint8_t* a, uint8_t* b)
{
    uint8_t held[Size];
    std::memcpy(held, a, Size);
    std::memcpy(a, b, Size);
    std::memcpy(b, held, Size);
}

// Sorts count entries in place by the byte of one channel: the entries are counted per byte value and
// then moved into their value's run by swaps, in linear time and without extra memory.
template <uint32_t Size>
void SortByChannel(uint8_t* entries, uint32_t count, int32_t channel)
{
    uint32_t runEnd[256] = {};
    for (uint32_t i = 0; i < count; ++i)
        ++runEnd[entries[size_t(i) * Size + channel]];
    uint32_t next[256];
    uint32_t position = 0;
    for (int v = 0; v < 256; ++v) {
        next[v] = position;
        position += runEnd[v];
        runEnd[v] = position;
    }
    for (int v = 0; v < 256; ++v) {
        while (next[v] < runEnd[v]) {
            uint8_t* entry = entries + size_t(next[v]) * Size;
            uint8_t key = entry[channel];
            if (key == v)
                ++next[v];
            else
                SwapEntries<Size>(entry, entries + size_t(next[key]++) * Size);
        }
    }
}

MedianCutBox* MakeBox(uint8_t* entries, uint32_t entrySize, uint32_t index, uint32_t count, int32_t sortedChannel)
{
    MedianCutBox* box = new MedianCutBox();
    if (!box)
        return nullptr;
    box->first = entries + size_t(index) * entrySize;
    box->index = index;
    box->count = count;
    box->sortedChannel = sortedChannel;
    for (int c = 0; c < 3; ++c) {
        box->lower[c] = 255;
        box->upper[c] = 0;
    }
    const uint8_t* entry = box->first;
    for (uint32_t i = 0; i < count; ++i, entry += entrySize) {
        for (int c = 0; c < 3; ++c) {
            if (entry[c] < box->lower[c])
                box->lower[c] = entry[c];
            if (entry[c] > box->upper[c])
                box->upper[c] = entry[c];
        }
    }
    return box;
}

bool AllocateEntries(uint8_t*& slot, uint32_t n, uint32_t entrySize)
{
    LFree(slot);
    slot = nullptr;
    uint64_t bytes = uint64_t(n) * entrySize;
    if (bytes > 0xFFFFFFFFu)
        return false;
    slot = static_cast<uint8_t*>(AllocateChecked(size_t(bytes)));
    return slot != nullptr;
}

} // namespace

uint32_t ColourBoxExtent(const MedianCutBox& box)
{
    uint32_t extent = 0;
    for (int c = 0; c < 3; ++c) {
        const uint32_t range = uint32_t(box.upper[c] - box.lower[c]);
        if (range > extent)
            extent = range;
    }
    return extent;
}

int CompareColoursByByte2(const void* a, const void* b)
{
    return int(static_cast<const uint8_t*>(a)[2]) - int(static_cast<const uint8_t*>(b)[2]);
}

int CompareColoursByByte0(const void* a, const void* b)
{
    return int(static_cast<const uint8_t*>(a)[0]) - int(static_cast<const uint8_t*>(b)[0]);
}

int CompareColoursByByte1(const void* a, const void* b)
{
    return int(static_cast<const uint8_t*>(a)[1]) - int(static_cast<const uint8_t*>(b)[1]);
}

MedianCutQuantiser::~MedianCutQuantiser()
{
    FreeBoxes();
}

uint32_t MedianCutQuantiser::CountBoxes() const
{
    uint32_t count = 0;
    for (const MedianCutBox* box = boxes; box; box = box->next)
        ++count;
    return count;
}

void MedianCutQuantiser::FreeBoxes()
{
    while (boxes) {
        MedianCutBox* next = boxes->next;
        delete boxes;
        boxes = next;
    }
}

void MedianCutQuantiser::InsertBox(MedianCutBox* box)
{
    const uint32_t extent = ColourBoxExtent(*box);
    MedianCutBox** link = &boxes;
    while (*link && ColourBoxExtent(**link) > extent)
        link = &(*link)->next;
    box->next = *link;
    *link = box;
}

int MedianCutQuantiser::CutWeighted(LTaskContext& context, uint32_t boxCount)
{
    return Cut(context, boxCount, kWeightedEntrySize);
}

int MedianCutQuantiser::CutPlain(LTaskContext& context, uint32_t boxCount)
{
    return Cut(context, boxCount, kPlainEntrySize);
}

int MedianCutQuantiser::Cut(LTaskContext& context, uint32_t boxCount, uint32_t entrySize)
{
    uint32_t existing = CountBoxes();
    if (existing == boxCount)
        return kTaskDone;
    FreeBoxes();
    if (!entries || entryCount == 0)
        return kTaskDone;
    MedianCutBox* root = MakeBox(entries, entrySize, 0, entryCount, -1);
    if (!root)
        return kTaskDone;
    InsertBox(root);
    context.SetProgress(0.1);
    if (context.IsStopRequested())
        return kTaskStopped;
    if (boxCount <= 1)
        return kTaskDone;

    uint32_t made = 1;
    while (made < boxCount) {
        MedianCutBox* box = boxes;
        if (box->count == 1)
            return kTaskDone; // every box left holds a single entry
        boxes = box->next;
        box->next = nullptr;

        // The first channel whose range is the box's extent.
        const uint32_t widest = ColourBoxExtent(*box);
        int32_t channel = 0;
        while (channel < 2 && uint32_t(box->upper[channel] - box->lower[channel]) != widest)
            ++channel;
        if (box->sortedChannel != channel) {
            if (entrySize == kWeightedEntrySize)
                SortByChannel<kWeightedEntrySize>(box->first, box->count, channel);
            else
                SortByChannel<kPlainEntrySize>(box->first, box->count, channel);
            box->sortedChannel = channel;
        }

        uint32_t cut;
        if (entrySize == kWeightedEntrySize) {
            uint64_t total = 0;
            for (uint32_t i = 0; i < box->count; ++i)
                total += ReadWeight(box->first + size_t(i) * entrySize);
            const uint64_t half = total / 2;
            uint64_t sum = 0;
            cut = 0;
            while (sum < half && cut < box->count - 1)
                sum += ReadWeight(box->first + size_t(cut++) * entrySize);
        } else {
            cut = (box->count + 1) / 2;
        }

        MedianCutBox* low = MakeBox(entries, entrySize, box->index, cut, box->sortedChannel);
        MedianCutBox* high =
                low ? MakeBox(entries, entrySize, box->index + cut, box->count - cut, box->sortedChannel) : nullptr;
        if (!high) {
            // Out of memory: keep the uncut box and end with the boxes made so far.
            delete low;
            InsertBox(box);
            return kTaskDone;
        }
        InsertBox(low);
        InsertBox(high);
        delete box;
        ++made;
        if (made % 10 == 0) {
            context.SetProgress(0.9 * made / boxCount);
            if (context.IsStopRequested())
                return kTaskStopped;
        }
    }
    return kTaskDone;
}

bool AllocatePlainEntries(uint8_t*& slot, uint32_t n)
{
    return AllocateEntries(slot, n, kPlainEntrySize);
}

bool AllocateWeightedEntries(uint8_t*& slot, uint32_t n)
{
    return AllocateEntries(slot, n, kWeightedEntrySize);
}
