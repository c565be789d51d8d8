// The process-wide table through which widgets refer to each other by 32-bit handles instead of
// pointers. A handle names a slot and the slot's generation: when a slot is reused after its widget
// went, the generation changes, so an old handle never finds the new widget. A handle that names no
// widget finds the fallback (the null widget).
#pragma once

#include "ui/widgets/WidgetMessages.h"

#include <cstdint>

class LWidget;

class WidgetHandleTable {
public:
    // Low bits of a handle: the slot; high bits: the slot's generation (0 for a slot's first use, so
    // the first handles are the slot numbers).
    static constexpr uint32_t kSlotBits = 20;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
    static constexpr uint32_t kMaxGeneration = (1u << (32 - kSlotBits)) - 1;
    static constexpr uint32_t kInitialCapacity = 1024;

    explicit WidgetHandleTable(LWidget* fallback);
    ~WidgetHandleTable();
    WidgetHandleTable(const WidgetHandleTable&) = delete;
    WidgetHandleTable& operator=(const WidgetHandleTable&) = delete;

    // The table of the process, made on first use (with the null widget as fallback) and never freed.
    static WidgetHandleTable& Instance();

    // Stores the widget and returns its handle; 0 when no slot can be had (the table cannot grow).
    WidgetHandle Add(LWidget* widget);
    // Puts the fallback back into the handle's slot; a handle that names no widget changes nothing.
    void Remove(WidgetHandle handle);
    // The widget of the handle, or the fallback.
    LWidget* Find(WidgetHandle handle) const;

    LWidget* Fallback() const { return m_fallback; }
    uint32_t Capacity() const { return m_capacity; }
    uint32_t Highest() const { return m_highest; }

private:
    bool Grow();
    WidgetHandle HandleOf(uint32_t slot) const;

    LWidget** m_data = nullptr;
    uint16_t* m_generations = nullptr;
    LWidget* m_fallback;
    uint32_t m_next = 1;
    uint32_t m_highest = 1;
    uint32_t m_scanStart = 1;
    uint32_t m_capacity = 0;
};
