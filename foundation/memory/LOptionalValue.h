#pragma once
// An optional 4-byte value kept in a heap cell of its own: null when absent. Property records keep
// optional settings in it (the bevel size of the shapes), so copies of a record copy the cell.
#include <cstdint>

class LOptionalValue {
public:
    LOptionalValue() = default;
    LOptionalValue(const LOptionalValue& other) { other.CopyTo(*this); }
    LOptionalValue& operator=(const LOptionalValue& other)
    {
        if (&other != this)
            other.CopyTo(*this);
        return *this;
    }
    virtual ~LOptionalValue();

    bool HasValue() const { return m_cell != nullptr; }
    // The value, or fallback when there is none.
    float Get(float fallback = 0.0f) const { return m_cell ? *m_cell : fallback; }
    // Borrowed pointer to the cell, null when absent.
    float* GetCell() const { return m_cell; }

    // Stores a copy in a new cell and frees the old one; when no cell can be had the old value stays.
    void Set(float value);
    void Clear();
    // Gives other a copy of the value, or makes it empty (also when no cell can be had).
    void CopyTo(LOptionalValue& other) const;

private:
    float* m_cell = nullptr;
};
