// A 32-bit value that may be absent, kept in a heap cell of its own.
#pragma once

#include <cstdint>

class LOptionalValue {
public:
    LOptionalValue() = default;
    LOptionalValue(const LOptionalValue&) = delete;
    LOptionalValue& operator=(const LOptionalValue&) = delete;
    virtual ~LOptionalValue() { Clear(); }

    // Stores a copy in a new cell (the old one is freed); false without memory, the old value kept.
    bool Set(int32_t value);
    void Clear();
    // Gives the other a copy of the value, or makes it empty; false without memory.
    bool CopyTo(LOptionalValue& other) const;
    bool HasValue() const { return m_cell != nullptr; }
    // The value, or the fallback when there is none.
    int32_t ValueOr(int32_t fallback) const { return m_cell ? *m_cell : fallback; }

private:
    int32_t* m_cell = nullptr;
};

// The base of the objects that receive notifications for another (one operation).
class LCallbackBase {
public:
    virtual ~LCallbackBase() = default;
    virtual void Notify(int code, uintptr_t wparam, intptr_t lparam) = 0;
};
