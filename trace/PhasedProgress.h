// Progress of a worker that runs in phases, each taking a share of 0 to 1: read from other threads.
#pragma once

#include <atomic>

class PhasedProgress {
public:
    // A share that would take the phases past 1 is ignored; otherwise the previous phase's share is added
    // to the offset and the new one becomes the scale.
    void BeginPhase(double share)
    {
        if (m_offset + share > 1.0)
            return;
        if (m_scale != 1.0)
            m_offset += m_scale;
        m_scale = share;
    }
    // Stores scale x fraction + offset.
    void Set(double fraction) { m_progress.store(m_scale * fraction + m_offset, std::memory_order_relaxed); }
    double Get() const { return m_progress.load(std::memory_order_relaxed); }

private:
    double m_offset = 0.0;
    double m_scale = 1.0;
    std::atomic<double> m_progress{0.0};
};
