#include "ui/layout/LDialogCellGrid.h"

double LDialogCellGrid::FontScale(const LWindow* owner, int availableWidth) const
{
    return m_mode == 1 ? LCellGrid::FontScale(owner, availableWidth) : kFullLayoutScale;
}

LLayoutCell* LDialogCellGrid::Clone() const
{
    LDialogCellGrid* copy = new LDialogCellGrid(m_owner);
    if (!copy)
        return nullptr;
    if (!copy->CopyGrid(*this)) {
        delete copy;
        return nullptr;
    }
    copy->m_mode = m_mode;
    return copy;
}
