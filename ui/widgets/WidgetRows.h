// The rows of the widget table: a singly linked list of rows, each with its cell texts, owned by the
// table (LPanelWidget) and read by its list (LListWidget). Indices count from the head; an index
// outside the list finds nothing.
#pragma once

#include <cstdint>

struct WidgetCell {
    wchar_t text[260]; // at most 259 characters and the terminator
    int32_t value;
};

struct WidgetRow {
    WidgetRow* next;
    WidgetCell* cells;
    // Chosen by the owner; pointer-sized so that an owner may keep a pointer in it.
    intptr_t userData;
    uint32_t cellCount;
    uint8_t selected;
    int32_t selectionMark; // set to -1 whenever the row's selection changes
};

// A new row at the end of the list with one cell per text (each cut to 259 characters); false when
// memory cannot be had (the list stays as it was).
bool AppendWidgetRow(WidgetRow*& head, const wchar_t* const* texts, uint32_t count, intptr_t userData);
void DeleteWidgetRows(WidgetRow*& head);
// Deletes the row at index; false when there is none.
bool DeleteWidgetRowAt(WidgetRow*& head, uint32_t index);
// Deletes every selected row; returns how many went.
uint32_t DeleteSelectedWidgetRows(WidgetRow*& head);
// Copies every row (cells and state) into target, which is emptied first; false when memory ran out
// (target is then empty).
bool CopyWidgetRows(const WidgetRow* head, WidgetRow*& target);

WidgetRow* WidgetRowAt(WidgetRow* head, uint32_t index);
uint32_t CountWidgetRows(const WidgetRow* head);
// The index of the first selected row, -1 when none is.
int32_t FirstSelectedWidgetRow(const WidgetRow* head);
void SetWidgetRowSelected(WidgetRow& row, bool selected);
void DeselectAllWidgetRows(WidgetRow* head);
// Shift-click at index: from the last selected row at or before it to it; with none, from it to the
// first selected row after it; with no selected row at all, from the first row to it. Rows outside the
// range keep their state.
void SelectWidgetRowRange(WidgetRow* head, uint32_t clicked);

// Sorts by one column's text, ignoring case (a row without that cell sorts as an empty text). Stable:
// rows whose texts compare equal keep their order in both directions.
void SortWidgetRows(WidgetRow*& head, uint32_t column, bool ascending);
