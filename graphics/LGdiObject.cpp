#include "graphics/LGdiObject.h"

LGdiObject::~LGdiObject()
{
    Deselect();
    if (handle)
        DeleteObject(handle);
}

void LGdiObject::Reset(HGDIOBJ newHandle)
{
    if (handle && handle != newHandle) {
        Deselect();
        DeleteObject(handle);
    }
    handle = newHandle;
}

bool LGdiObject::SelectInto(HDC dc)
{
    if (!dc || !handle)
        return false;
    // Selecting into a second context first hands the first one its own object back.
    if (m_selectedDc && m_selectedDc != dc)
        Deselect();
    HGDIOBJ replaced = SelectObject(dc, handle);
    if (!replaced || replaced == HGDI_ERROR)
        return false;
    if (m_selectedDc != dc)
        m_replaced = replaced;
    m_selectedDc = dc;
    return true;
}

void LGdiObject::Deselect()
{
    if (!m_selectedDc)
        return;
    // A GDI object selected into a context is not deleted by DeleteObject: the context's earlier object goes back.
    SelectObject(m_selectedDc, m_replaced);
    m_selectedDc = nullptr;
    m_replaced = nullptr;
}
