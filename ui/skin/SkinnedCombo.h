// Dark combo boxes: the closed control is painted by the skin, list items are owner-drawn, and the
// drop-down list gets its dark scroll bar.
#pragma once

#include <windows.h>

#include <cstdint>

struct LDropListComboRecord {
    HWND control;
    bool pressed;
    bool hover;
    bool drawsListItems;
};

struct LDropDownComboRecord {
    HWND control;
    HWND edit;
    HWND list;
    bool pressed;
    bool hover;
    bool drawsListItems;
};

// The "Separator" property an owner sets on a combo box (LWindow::AddComboSeparator): a line is drawn
// under each listed item, by the skin's item drawing in the dark look and by the list's background
// pattern brush (the current one and the one before it, owned) in the light look.
struct LComboSeparators {
    int32_t items[10];
    uint8_t count;
    HBRUSH brush;
    HBRUSH previousBrush;
};

// Fills a drop-down list record and gives the combo's list its dark scroll bar.
LDropListComboRecord* InitDropListComboRecord(HWND combo, bool drawsListItems, LDropListComboRecord* record);
// Whether the combo's "Separator" record lists the item (counts above ten are read as ten).
bool ComboHasSeparatorAfter(HWND combo, int index);
