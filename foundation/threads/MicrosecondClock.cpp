#include "foundation/threads/MicrosecondClock.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<uint64_t> g_counterFrequency{0};

} // namespace

void InitMicrosecondClock()
{
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0)
        g_counterFrequency.store(static_cast<uint64_t>(frequency.QuadPart));
}

uint32_t MicrosecondsFromCounter(uint64_t counter, uint64_t frequency)
{
    if (frequency == 0)
        return 0;
    uint64_t micro = (counter / frequency) * 1000000u + (counter % frequency) * 1000000u / frequency;
    return static_cast<uint32_t>(micro);
}

uint32_t MicrosecondClock()
{
    if (g_counterFrequency.load() == 0)
        InitMicrosecondClock();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return MicrosecondsFromCounter(static_cast<uint64_t>(counter.QuadPart), g_counterFrequency.load());
}
