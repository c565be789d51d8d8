#include "foundation/threads/WeightedProgress.h"

#include "foundation/memory/LMemory.h"
#include "foundation/threads/LProgressRange.h"

#include <cstring>
#include <new>

WeightedProgress::~WeightedProgress()
{
    delete current;
    LFree(weights);
}

bool WeightedProgress::Init(uint32_t steps, LTaskContext* parentContext, uint8_t weight)
{
    delete current;
    current = nullptr;
    LFree(weights);
    weights = nullptr;
    stepCount = 0;
    parent = parentContext;
    if (steps == 0)
        return true;
    weights = static_cast<uint8_t*>(LMalloc(steps));
    if (!weights)
        return false;
    std::memset(weights, weight, steps);
    stepCount = steps;
    return true;
}

LTaskContext* WeightedProgress::BeginStep(uint32_t index)
{
    if (!parent)
        return nullptr;
    uint64_t total = 0;
    uint64_t before = 0;
    for (uint32_t i = 0; i < stepCount; ++i) {
        total += weights[i];
        if (i < index)
            before += weights[i];
    }
    double offset = 1.0;
    double span = 0.0;
    if (total != 0 && index < stepCount) {
        offset = static_cast<double>(before) / static_cast<double>(total);
        span = static_cast<double>(weights[index]) / static_cast<double>(total);
    }
    auto* range = new (std::nothrow) LProgressRange(parent, offset, span);
    if (!range)
        return parent;
    delete current;
    current = range;
    return range;
}
