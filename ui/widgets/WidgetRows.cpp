#include "ui/widgets/WidgetRows.h"

#include "foundation/text/TextHelpers.h"

#include <windows.h>

#include <new>

namespace {

void FreeWidgetRow(WidgetRow* row)
{
    delete[] row->cells;
    delete row;
}

const wchar_t* RowCellText(const WidgetRow* row, uint32_t column)
{
    return column < row->cellCount ? row->cells[column].text : L"";
}

// Whether a goes strictly before b in the sort order.
bool RowGoesBefore(const WidgetRow* a, const WidgetRow* b, uint32_t column, bool ascending)
{
    const int order = lstrcmpiW(RowCellText(a, column), RowCellText(b, column));
    return ascending ? order < 0 : order > 0;
}

// Merges two sorted runs, taking from the first on a tie so that equal rows keep their order.
WidgetRow* MergeRowRuns(WidgetRow* first, WidgetRow* second, uint32_t column, bool ascending)
{
    WidgetRow head{};
    WidgetRow* tail = &head;
    while (first && second) {
        if (RowGoesBefore(second, first, column, ascending)) {
            tail->next = second;
            second = second->next;
        } else {
            tail->next = first;
            first = first->next;
        }
        tail = tail->next;
    }
    tail->next = first ? first : second;
    return head.next;
}

WidgetRow* SortRowRun(WidgetRow* list, uint32_t count, uint32_t column, bool ascending)
{
    if (count < 2)
        return list;
    const uint32_t half = count / 2;
    WidgetRow* middle = list;
    for (uint32_t i = 1; i < half; ++i)
        middle = middle->next;
    WidgetRow* second = middle->next;
    middle->next = nullptr;
    return MergeRowRuns(SortRowRun(list, half, column, ascending), SortRowRun(second, count - half, column, ascending),
                        column, ascending);
}

WidgetRow* NewWidgetRow(uint32_t cellCount)
{
    WidgetRow* row = new (std::nothrow) WidgetRow{};
    if (!row)
        return nullptr;
    if (cellCount) {
        row->cells = new (std::nothrow) WidgetCell[cellCount]{};
        if (!row->cells) {
            delete row;
            return nullptr;
        }
    }
    row->cellCount = cellCount;
    return row;
}

WidgetRow** LastRowLink(WidgetRow*& head)
{
    WidgetRow** link = &head;
    while (*link)
        link = &(*link)->next;
    return link;
}

} // namespace

bool AppendWidgetRow(WidgetRow*& head, const wchar_t* const* texts, uint32_t count, intptr_t userData)
{
    WidgetRow* row = NewWidgetRow(count);
    if (!row)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        CopyToBufferW(row->cells[i].text, texts[i], 260);
    row->userData = userData;
    *LastRowLink(head) = row;
    return true;
}

void DeleteWidgetRows(WidgetRow*& head)
{
    while (head) {
        WidgetRow* next = head->next;
        FreeWidgetRow(head);
        head = next;
    }
}

bool DeleteWidgetRowAt(WidgetRow*& head, uint32_t index)
{
    WidgetRow** link = &head;
    for (uint32_t i = 0; *link && i < index; ++i)
        link = &(*link)->next;
    WidgetRow* row = *link;
    if (!row)
        return false;
    *link = row->next;
    FreeWidgetRow(row);
    return true;
}

uint32_t DeleteSelectedWidgetRows(WidgetRow*& head)
{
    uint32_t deleted = 0;
    WidgetRow** link = &head;
    while (*link) {
        WidgetRow* row = *link;
        if (row->selected) {
            *link = row->next;
            FreeWidgetRow(row);
            ++deleted;
        } else {
            link = &row->next;
        }
    }
    return deleted;
}

bool CopyWidgetRows(const WidgetRow* head, WidgetRow*& target)
{
    DeleteWidgetRows(target);
    WidgetRow** link = &target;
    for (const WidgetRow* row = head; row; row = row->next) {
        WidgetRow* copy = NewWidgetRow(row->cellCount);
        if (!copy) {
            DeleteWidgetRows(target);
            return false;
        }
        for (uint32_t i = 0; i < row->cellCount; ++i)
            copy->cells[i] = row->cells[i];
        copy->userData = row->userData;
        copy->selected = row->selected;
        copy->selectionMark = row->selectionMark;
        *link = copy;
        link = &copy->next;
    }
    return true;
}

WidgetRow* WidgetRowAt(WidgetRow* head, uint32_t index)
{
    WidgetRow* row = head;
    for (uint32_t i = 0; row && i < index; ++i)
        row = row->next;
    return row;
}

uint32_t CountWidgetRows(const WidgetRow* head)
{
    uint32_t count = 0;
    for (const WidgetRow* row = head; row; row = row->next)
        ++count;
    return count;
}

int32_t FirstSelectedWidgetRow(const WidgetRow* head)
{
    int32_t index = 0;
    for (const WidgetRow* row = head; row; row = row->next, ++index)
        if (row->selected)
            return index;
    return -1;
}

void SetWidgetRowSelected(WidgetRow& row, bool selected)
{
    row.selected = selected ? 1 : 0;
    row.selectionMark = -1;
}

void DeselectAllWidgetRows(WidgetRow* head)
{
    for (WidgetRow* row = head; row; row = row->next)
        if (row->selected)
            SetWidgetRowSelected(*row, false);
}

void SelectWidgetRowRange(WidgetRow* head, uint32_t clicked)
{
    int64_t anchor = -1;
    int64_t after = -1;
    uint32_t index = 0;
    for (const WidgetRow* row = head; row; row = row->next, ++index) {
        if (!row->selected)
            continue;
        if (index <= clicked)
            anchor = index;
        else if (after < 0)
            after = index;
    }
    uint32_t first = 0;
    uint32_t last = clicked;
    if (anchor >= 0) {
        first = static_cast<uint32_t>(anchor);
    } else if (after >= 0) {
        first = clicked;
        last = static_cast<uint32_t>(after);
    }
    index = 0;
    for (WidgetRow* row = head; row && index <= last; row = row->next, ++index)
        if (index >= first)
            SetWidgetRowSelected(*row, true);
}

void SortWidgetRows(WidgetRow*& head, uint32_t column, bool ascending)
{
    head = SortRowRun(head, CountWidgetRows(head), column, ascending);
}
