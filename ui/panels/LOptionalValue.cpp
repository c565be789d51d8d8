#include "ui/panels/LOptionalValue.h"

bool LOptionalValue::Set(int32_t value)
{
    int32_t* cell = new int32_t(value);
    if (!cell)
        return false;
    Clear();
    m_cell = cell;
    return true;
}

void LOptionalValue::Clear()
{
    delete m_cell;
    m_cell = nullptr;
}

bool LOptionalValue::CopyTo(LOptionalValue& other) const
{
    if (&other == this)
        return true;
    if (!m_cell) {
        other.Clear();
        return true;
    }
    return other.Set(*m_cell);
}
