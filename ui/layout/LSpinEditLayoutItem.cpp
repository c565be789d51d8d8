#include "ui/layout/LSpinEditLayoutItem.h"

#include "ui/window/LWindow.h"

void LSpinEditLayoutItem::Place(LWindow* window, int x, int y, int width, int)
{
    if (window)
        window->MoveSpinEdit(m_id, x, y, width);
}

void LSpinEditLayoutItem::Show(LWindow* window, bool show)
{
    if (window)
        window->ShowItemRange(m_id, m_id + 1, show);
}

bool LSpinEditLayoutItem::IsShown(LWindow* window)
{
    return window && window->IsItemVisible(m_id) && window->IsItemVisible(m_id + 1);
}
