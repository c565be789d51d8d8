#include "ui/layout/LLayoutCell.h"

#include "ui/layout/LLayoutWidget.h"
#include "ui/window/LWindow.h"

double FontScaleForCharWidth(int charWidth, int availableWidth)
{
    if (charWidth <= 0)
        return 0.3;
    const int characters = availableWidth / charWidth;
    if (characters <= 30)
        return 0.3;
    if (characters <= 60)
        return 0.6;
    if (characters <= 100)
        return 1.0;
    if (characters <= 125)
        return 1.25;
    return 1.5;
}

double DialogFontScale(const LWindow* owner, int availableWidth)
{
    const int charWidth = owner ? owner->DialogUnitsToPixelsX(4) : 0;
    return FontScaleForCharWidth(charWidth, availableWidth);
}

double WidgetFontScale(const LLayoutWidget* owner, int availableWidth)
{
    return FontScaleForCharWidth(owner ? owner->LayoutCharWidth() : 0, availableWidth);
}

LLayoutCell::LLayoutCell(int minWidth, int minHeight, int horizontalStretch, int verticalStretch, int horizontalAlign,
                         int verticalAlign)
{
    m_record.minWidth = minWidth;
    m_record.minHeight = minHeight;
    m_record.horizontalStretch = horizontalStretch;
    m_record.verticalStretch = verticalStretch;
    m_record.horizontalAlign = horizontalAlign;
    m_record.verticalAlign = verticalAlign;
}

LLayoutCell::LLayoutCell(const LLayoutCell& other)
        : m_record(other.m_record), m_threshold(other.m_threshold), m_autoScale(other.m_autoScale),
          m_visible(other.m_visible)
{}

double LLayoutCell::FontScale(const LWindow* owner, int availableWidth) const
{
    return DialogFontScale(owner, availableWidth);
}

int LLayoutCell::NaturalWidth() const
{
    return m_record.horizontalStretch ? m_record.maxWidth : m_record.minWidth;
}

int LLayoutCell::NaturalHeight() const
{
    return m_record.verticalStretch ? m_record.maxHeight : m_record.minHeight;
}

LCellList::~LCellList()
{
    LLayoutCell* cell = m_first;
    while (cell) {
        LLayoutCell* next = cell->Next();
        delete cell;
        cell = next;
    }
}

void LCellList::Append(LLayoutCell* cell)
{
    if (!cell)
        return;
    cell->SetNext(nullptr);
    if (m_last)
        m_last->SetNext(cell);
    else
        m_first = cell;
    m_last = cell;
}

void LCellList::Show(LWindow* window, bool show)
{
    for (LLayoutCell* cell = m_first; cell; cell = cell->Next())
        cell->Show(window, show);
}

bool LCellList::IsShown(LWindow* window)
{
    for (LLayoutCell* cell = m_first; cell; cell = cell->Next())
        if (cell->IsVisible() && cell->IsShown(window))
            return true;
    return false;
}

void LCellList::MeasureFull()
{
    for (LLayoutCell* cell = m_first; cell; cell = cell->Next())
        if (cell->IsVisible())
            cell->MeasureFull();
}

void LCellList::Measure(double scale)
{
    for (LLayoutCell* cell = m_first; cell; cell = cell->Next())
        if (cell->IsVisible())
            cell->Measure(scale);
}

LCellList* LCellList::Clone() const
{
    LCellList* copy = new LCellList;
    if (!copy)
        return nullptr;
    copy->m_widget = m_widget;
    for (LLayoutCell* cell = m_first; cell; cell = cell->Next()) {
        LLayoutCell* cellCopy = cell->Clone();
        if (!cellCopy) {
            delete copy;
            return nullptr;
        }
        copy->Append(cellCopy);
    }
    return copy;
}
