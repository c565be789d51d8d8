#include "imaging/RowStopCheck.h"

#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/MicrosecondClock.h"

namespace {

constexpr uint32_t kMicrosecondsPerCheck = 100000; // about 0.1 s

} // namespace

uint32_t RowStopCheck::IntervalForRowTime(uint32_t microseconds)
{
    if (microseconds == 0)
        return kMicrosecondsPerCheck;
    uint32_t rows = kMicrosecondsPerCheck / microseconds;
    return rows > 1 ? rows : 1;
}

void RowStopCheck::Start()
{
    m_start = MicrosecondClock();
}

bool RowStopCheck::StopAfterFirstRow(LTaskContext* task)
{
    // The clock wraps: only the unsigned difference counts.
    SetInterval(IntervalForRowTime(MicrosecondClock() - m_start));
    return Ask(task);
}

bool RowStopCheck::StopAfterRow(LTaskContext* task)
{
    if (m_countdown == 0) {
        m_countdown = m_interval;
        return Ask(task);
    }
    --m_countdown;
    return false;
}

void RowStopCheck::SetInterval(uint32_t interval)
{
    m_interval = interval ? interval : 1;
    m_countdown = m_interval - 1;
}

bool RowStopCheck::Ask(LTaskContext* task)
{
    return task && task->IsStopRequested();
}
