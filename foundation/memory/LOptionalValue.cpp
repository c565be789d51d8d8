#include "foundation/memory/LOptionalValue.h"

LOptionalValue::~LOptionalValue()
{
    Clear();
}

void LOptionalValue::Set(float value)
{
    float* cell = new float(value);
    if (!cell)
        return;
    delete m_cell;
    m_cell = cell;
}

void LOptionalValue::Clear()
{
    delete m_cell;
    m_cell = nullptr;
}

void LOptionalValue::CopyTo(LOptionalValue& other) const
{
    if (&other == this)
        return;
    // A copy that cannot be had leaves the other empty rather than holding a stale value.
    float* cell = m_cell ? new float(*m_cell) : nullptr;
    other.Clear();
    other.m_cell = cell;
}
