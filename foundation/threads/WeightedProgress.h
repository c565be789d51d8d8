#pragma once
// WeightedProgress: splits a task's progress into steps of given weights; each step reports through
// its own sub-range of the parent.
#include <cstdint>

class LTaskContext;
class LProgressRange;

class WeightedProgress {
public:
    uint8_t* weights = nullptr; // owned, one per step
    uint32_t stepCount = 0;
    LTaskContext* parent = nullptr;    // not owned
    LProgressRange* current = nullptr; // owned; null until the first step

    WeightedProgress() = default;
    WeightedProgress(const WeightedProgress&) = delete;
    WeightedProgress& operator=(const WeightedProgress&) = delete;
    ~WeightedProgress();

    // Every step gets the same weight; callers then overwrite single weights. False when the weights
    // cannot be allocated (no steps then).
    bool Init(uint32_t steps, LTaskContext* parentContext, uint8_t weight);
    // The progress for a step: [before / total, weight / total] of the parent, where before sums the
    // weights below the index. Replaces the previous step's range. Null without a parent; with a
    // total of 0 or an index past the last step the range is empty.
    LTaskContext* BeginStep(uint32_t index);
};
