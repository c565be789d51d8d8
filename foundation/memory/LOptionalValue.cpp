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
    if (m_cell)
        other.Set(*m_cell);
    else
        other.Clear();
}
