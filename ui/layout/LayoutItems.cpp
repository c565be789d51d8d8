#include "ui/layout/LayoutItems.h"

#include "ui/layout/LLayoutWidget.h"
#include "ui/window/LWindow.h"

bool AppendCell(LLayoutCellList& list, LLayoutCell* cell)
{
    const uint32_t index = list.count;
    if (!list.SetCount(index + 1))
        return false;
    list[index] = cell;
    return true;
}

bool AppendId(LArray<int>& ids, int id)
{
    const uint32_t index = ids.count;
    if (!ids.SetCount(index + 1))
        return false;
    ids[index] = id;
    return true;
}

void LIdLayoutCell::CollectById(int id, LLayoutCellList& list)
{
    if (id == m_id)
        AppendCell(list, this);
}

void LIdLayoutCell::CollectIds(LArray<int>& ids)
{
    AppendId(ids, m_id);
}

void LControlLayoutItem::Place(LWindow* window, int x, int y, int width, int height)
{
    if (window)
        window->MoveItem(m_id, x, y, width, height);
}

void LControlLayoutItem::Show(LWindow* window, bool show)
{
    if (window)
        window->HideItem(m_id, !show);
}

bool LControlLayoutItem::IsShown(LWindow* window)
{
    return window && window->IsItemVisible(m_id);
}

void LSpinEditLayoutItem::Place(LWindow* window, int x, int y, int width, int)
{
    if (window)
        window->MoveSpinEdit(m_id, x, y, width);
}

void LSpinEditLayoutItem::Show(LWindow* window, bool show)
{
    if (!window)
        return;
    window->HideItem(m_id, !show);
    window->HideItem(m_id + 1, !show);
}

bool LSpinEditLayoutItem::IsShown(LWindow* window)
{
    return window && window->IsItemVisible(m_id) && window->IsItemVisible(m_id + 1);
}

double LLayoutItem::FontScale(const LWindow*, int availableWidth) const
{
    return WidgetFontScale(m_owner, availableWidth);
}

void LWidgetLayoutItem::Place(LWindow*, int x, int y, int width, int height)
{
    if (!m_owner)
        return;
    const LLayoutRectF rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                               static_cast<float>(y + height)};
    intptr_t answer = 0;
    m_owner->SendChildRequest(m_id, kWidgetPlaceRequest, reinterpret_cast<uintptr_t>(&rect), answer);
}

void LWidgetLayoutItem::Show(LWindow*, bool show)
{
    intptr_t answer = 0;
    if (m_owner)
        m_owner->SendChildRequest(m_id, kWidgetShowRequest, show ? 1 : 0, answer);
}

bool LWidgetLayoutItem::IsShown(LWindow*)
{
    intptr_t answer = 0;
    if (!m_owner || !m_owner->SendChildRequest(m_id, kWidgetIsShownRequest, 0, answer))
        return true;
    return answer != 0;
}
