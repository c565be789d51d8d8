// The stop-check cadence of stoppable pixel loops: the first row is timed, and from then on the
// task context is asked for a stop about every 0.1 s of work, that is every
// max(1, 100,000 / microseconds per row) rows.
#pragma once

#include <cstdint>

class LTaskContext;

class RowStopCheck {
public:
    // Rows between checks for a first row that took `microseconds`: 100,000 when it took no
    // measurable time, else 100,000 / microseconds, at least 1.
    static uint32_t IntervalForRowTime(uint32_t microseconds);

    // Call before the first row.
    void Start();
    // Call after the first row: sets the interval from its time and asks for a stop. True: stop.
    bool StopAfterFirstRow(LTaskContext* task);
    // Call after every further row: asks for a stop when the countdown runs out, then restarts it.
    // So the checks come after the first row, after `interval` further rows, then every
    // interval + 1 rows.
    bool StopAfterRow(LTaskContext* task);

    // Sets the interval as StopAfterFirstRow does, without asking.
    void SetInterval(uint32_t interval);
    uint32_t GetInterval() const { return m_interval; }

private:
    static bool Ask(LTaskContext* task);

    uint32_t m_start = 0;
    uint32_t m_interval = 1;
    uint32_t m_countdown = 0;
};
