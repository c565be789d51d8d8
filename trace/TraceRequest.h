// One tracing run's request and the list of regions its tracers pass along.
#pragma once

#include <cstdint>

class Element;
class LImage;
class TracedRegion;

struct TraceRequest {
    LImage* image = nullptr;     // the bitmap to trace; not owned
    uint8_t shapeMode = 0;       // detail -1: whole-image tracing into filled outlines
    int32_t detail = 0;          // 0 to 100, or -1 for shape mode
    Element* elements = nullptr; // vectorization mode's elements (linked through next); the caller's
};

// Writes a step's result into the caller's result word (when given) and answers it.
inline int FinishTraceStep(int* result, int value)
{
    if (result)
        *result = value;
    return value;
}

// Regions linked through next, with the tail kept so that lists join in order. Owns its regions.
struct TracedRegionList {
    TracedRegion* head = nullptr;
    TracedRegion* tail = nullptr;

    TracedRegionList() = default;
    TracedRegionList(const TracedRegionList&) = delete;
    TracedRegionList& operator=(const TracedRegionList&) = delete;
    ~TracedRegionList() { Free(); }

    void Append(TracedRegion* region);
    void Prepend(TracedRegion* region);
    // Unlinks and returns the first region, or null.
    TracedRegion* TakeFirst();
    // Moves every region of other to the end of this list; other ends empty.
    void AppendAll(TracedRegionList& other);
    uint32_t Count() const;
    void Free();
};
