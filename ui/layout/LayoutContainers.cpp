#include "ui/layout/LayoutContainers.h"

#include "ui/layout/LayoutItems.h"

LLayoutCell* LBoxLayout::AddCell(LLayoutCell* cell)
{
    if (!cell)
        cell = new LCellSpacer(0, 0, 0, 0);
    if (!cell)
        return nullptr;
    BeginRow();
    LLayoutCell* added = LCellGrid::AddCell(cell);
    EndRow();
    return added;
}

LLayoutCell* LBoxLayout::Clone() const
{
    return CloneGrid(*this, m_owner);
}

LLayoutCell* LBoxLayoutEmbedded::Clone() const
{
    return CloneGrid(*this, m_owner);
}

LLayoutCell* LGridLayout::AddCell(LLayoutCell* cell)
{
    if (!cell)
        cell = new LWidgetSpacer(0, 0, 0, 0);
    if (!cell)
        return nullptr;
    return LCellGrid::AddCell(cell);
}

LLayoutCell* LGridLayout::Clone() const
{
    return CloneGrid(*this, m_widget);
}

LLayoutCell* LWidgetBoxLayout::Clone() const
{
    return CloneGrid(*this, m_widget);
}
