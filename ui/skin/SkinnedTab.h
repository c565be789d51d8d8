// Dark tab controls: the skin paints the tabs and keeps its own count, selection and hot tab in a
// record in the control's user data; the native control keeps its own state as well.
#pragma once

#include <windows.h>

struct LTabRecord {
    HWND control;
    int count;
    int selected; // -1 none
    int hot;      // -1 none
};

// The record of a skinned tab control, or null.
LTabRecord* TabRecordOf(HWND tab);
// Selects the tab (clamped to the tabs there are) and repaints; nothing without tabs.
void SelectSkinTab(LTabRecord* record, int index);
// Installs the skin on a tab control with the count and selection of its pages.
void InstallSkinTab(HWND tab, int count, int selected);
