#include "ui/layout/LLayoutChoiceCell.h"

#include <new>

namespace {

constexpr double kChoiceThreshold = 0.3;

} // namespace

LLayoutChoiceCell::LLayoutChoiceCell()
{
    m_threshold = kChoiceThreshold;
}

LLayoutChoiceCell::LLayoutChoiceCell(const LLayoutChoiceCell& other) : LLayoutCell(other)
{
    m_first = other.m_first ? other.m_first->Clone() : nullptr;
    m_second = other.m_second ? other.m_second->Clone() : nullptr;
    m_chosen = other.m_chosen == other.m_second ? m_second : m_first;
}

LLayoutChoiceCell::~LLayoutChoiceCell()
{
    delete m_first;
    delete m_second;
}

bool LLayoutChoiceCell::SetFirst(LLayoutCell* layout)
{
    if (m_first) {
        delete layout;
        return false;
    }
    m_first = layout;
    if (!m_chosen)
        m_chosen = m_first;
    return layout != nullptr;
}

bool LLayoutChoiceCell::SetSecond(LLayoutCell* layout)
{
    if (m_second) {
        delete layout;
        return false;
    }
    m_second = layout;
    return layout != nullptr;
}

void LLayoutChoiceCell::TakeChosenRecord()
{
    if (!m_chosen || !m_chosen->IsVisible()) {
        m_record.minWidth = m_record.minHeight = 0;
        m_record.maxWidth = m_record.maxHeight = 0;
        return;
    }
    m_record = m_chosen->Record();
}

void LLayoutChoiceCell::MeasureFull()
{
    Measure(kFullLayoutScale);
}

void LLayoutChoiceCell::Measure(double scale)
{
    m_chosen = scale <= m_threshold && m_second ? m_second : m_first;
    if (m_chosen)
        m_chosen->Measure(scale);
    TakeChosenRecord();
}

void LLayoutChoiceCell::MeasureWidth(int width)
{
    if (m_chosen)
        m_chosen->MeasureWidth(width);
}

void LLayoutChoiceCell::Place(LWindow* window, int x, int y, int width, int height)
{
    if (m_chosen && m_chosen->IsVisible())
        m_chosen->Place(window, x, y, width, height);
}

void LLayoutChoiceCell::Show(LWindow* window, bool show)
{
    if (m_chosen)
        m_chosen->Show(window, show);
}

bool LLayoutChoiceCell::IsShown(LWindow* window)
{
    return m_chosen && m_chosen->IsShown(window);
}

LLayoutCell* LLayoutChoiceCell::FindById(int id)
{
    return m_chosen ? m_chosen->FindById(id) : nullptr;
}

void LLayoutChoiceCell::CollectById(int id, LLayoutCellList& list)
{
    if (m_first)
        m_first->CollectById(id, list);
    if (m_second)
        m_second->CollectById(id, list);
}

void LLayoutChoiceCell::CollectIds(LArray<int>& ids)
{
    if (m_first)
        m_first->CollectIds(ids);
    if (m_second)
        m_second->CollectIds(ids);
}

LLayoutCell* LLayoutChoiceCell::Clone() const
{
    return new (std::nothrow) LLayoutChoiceCell(*this);
}
