#include "ui/widgets/WidgetHandleTable.h"

#include "ui/widgets/LWidget.h"

#include "foundation/memory/LMemory.h"

#include <cstring>
#include <new>

WidgetHandleTable::WidgetHandleTable(LWidget* fallback) : m_fallback(fallback)
{
    m_data = static_cast<LWidget**>(LMalloc(kInitialCapacity * sizeof(LWidget*)));
    m_generations = static_cast<uint16_t*>(LMalloc(kInitialCapacity * sizeof(uint16_t)));
    if (!m_data || !m_generations) {
        LFree(m_data);
        LFree(m_generations);
        m_data = nullptr;
        m_generations = nullptr;
        return;
    }
    m_capacity = kInitialCapacity;
    for (uint32_t i = 0; i < m_capacity; ++i) {
        m_data[i] = m_fallback;
        m_generations[i] = 0;
    }
}

WidgetHandleTable::~WidgetHandleTable()
{
    LFree(m_data);
    LFree(m_generations);
}

WidgetHandleTable& WidgetHandleTable::Instance()
{
    // Never destroyed: widgets of static lifetime may still unregister while the process ends.
    alignas(WidgetHandleTable) static unsigned char storage[sizeof(WidgetHandleTable)];
    static WidgetHandleTable* table = new (storage) WidgetHandleTable(&LNullWidget::Instance());
    return *table;
}

WidgetHandle WidgetHandleTable::HandleOf(uint32_t slot) const
{
    return (static_cast<uint32_t>(m_generations[slot]) << kSlotBits) | slot;
}

bool WidgetHandleTable::Grow()
{
    if (m_capacity == 0 || m_capacity > kSlotMask / 2)
        return false;
    const uint32_t capacity = m_capacity * 2;
    auto* data = static_cast<LWidget**>(LMalloc(capacity * sizeof(LWidget*)));
    auto* generations = static_cast<uint16_t*>(LMalloc(capacity * sizeof(uint16_t)));
    if (!data || !generations) {
        LFree(data);
        LFree(generations);
        return false;
    }
    memcpy(data, m_data, m_capacity * sizeof(LWidget*));
    memcpy(generations, m_generations, m_capacity * sizeof(uint16_t));
    for (uint32_t i = m_capacity; i < capacity; ++i) {
        data[i] = m_fallback;
        generations[i] = 0;
    }
    LFree(m_data);
    LFree(m_generations);
    m_data = data;
    m_generations = generations;
    m_capacity = capacity;
    return true;
}

WidgetHandle WidgetHandleTable::Add(LWidget* widget)
{
    if (!widget || !m_data)
        return 0;
    uint32_t slot = m_next;
    if (slot >= m_capacity) {
        // Reuse a freed slot, searching from where the last search ended; a slot whose generation is
        // used up stays retired, so no handle ever names two widgets.
        auto isFree = [this](uint32_t i) { return m_data[i] == m_fallback && m_generations[i] < kMaxGeneration; };
        uint32_t found = 0;
        const uint32_t last = m_highest < m_capacity ? m_highest : m_capacity - 1;
        for (uint32_t i = m_scanStart; i <= last && !found; ++i)
            if (isFree(i))
                found = i;
        for (uint32_t i = 1; i < m_scanStart && i <= last && !found; ++i)
            if (isFree(i))
                found = i;
        if (found) {
            m_scanStart = found;
            slot = found;
        } else if (!Grow()) {
            return 0;
        }
    }
    m_data[slot] = widget;
    if (slot > m_highest)
        m_highest = slot;
    m_next = m_highest + 1;
    return HandleOf(slot);
}

void WidgetHandleTable::Remove(WidgetHandle handle)
{
    const uint32_t slot = handle & kSlotMask;
    if (slot == 0 || slot > m_highest || slot >= m_capacity || !m_data)
        return;
    if (HandleOf(slot) != handle || m_data[slot] == m_fallback)
        return;
    m_data[slot] = m_fallback;
    // The next widget in this slot gets another handle.
    if (m_generations[slot] < kMaxGeneration)
        ++m_generations[slot];
}

LWidget* WidgetHandleTable::Find(WidgetHandle handle) const
{
    const uint32_t slot = handle & kSlotMask;
    if (!m_data || slot > m_highest || slot >= m_capacity || HandleOf(slot) != handle)
        return m_fallback;
    return m_data[slot];
}
