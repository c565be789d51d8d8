// Dark check boxes and radio buttons: owner-drawn, with their hover, press and checked states in a
// record kept in the button's user data.
#pragma once

#include <windows.h>

struct LCheckRecord {
    HWND control;
    bool hover;
    bool checked;
    bool pressed;
};

// The record of a skinned check box or radio button, or null.
LCheckRecord* CheckRecordOf(HWND button);
// Stores the checked flag and repaints; checking a radio button clears the other skinned radio
// buttons of its group.
void CheckRadioInGroup(LCheckRecord* record, bool checked);
