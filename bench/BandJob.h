// A parallel-loop job made of a function body(first, end), for benchmarks that cut rows into bands.
#pragma once

#include "foundation/threads/ParallelFor.h"

template <typename Body>
class BandJob : public LParallelJob {
public:
    explicit BandJob(Body body) : m_body(body) {}
    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        m_body(first, end);
        return LWaitDone;
    }

private:
    Body m_body;
};
