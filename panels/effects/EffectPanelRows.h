// What the effect panels share: their slider rows (a label in a 60-dialog-unit column, then the slider),
// the notification they send after every applied change, and the size of their colour buttons.
#pragma once

#include "ui/window/LWindow.h"

#include <windows.h>

#include <cstdint>

// The effect panels' notifications to the host (WM_APP + 200 + code).
constexpr int kEffectNotifyApplied = 2;
constexpr int kEffectNotifyBevelDragging = 74;

// Dialog units of the effect panels' layout.
constexpr int kEffectPanelWidthUnits = 172;
constexpr int kEffectMarginUnits = 7;
constexpr int kEffectGapUnits = 4;
constexpr int kEffectLabelUnits = 60;
constexpr int kEffectRowUnits = 15;
// The colour buttons' pictures: 2 x 14 - 4 dialog units each way.
constexpr int kEffectSwatchUnits = 2 * 14 - 4;

struct EffectSliderRow {
    int labelId;
    const wchar_t* label;
    int sliderId;
    int minimum;
    int maximum;
    const wchar_t* tooltip;
};

// Makes the label and the slider with its range and tooltip.
void CreateEffectSliderRow(LWindow& window, HWND& tooltips, const EffectSliderRow& row);
// Places the row at y (label column, then the slider across the rest of the width); y moves to the next row.
void LayoutEffectSliderRow(LWindow& window, const EffectSliderRow& row, int x, int& y, int width);
// The height of a panel of that many slider rows, with a colour button row when asked.
int EffectPanelContentHeight(const LWindow& window, int rows, bool colourButton);
// The colour buttons' picture size in the dialog units of the window (the desktop's without one).
uint32_t EffectSwatchWidth(HWND window);
uint32_t EffectSwatchHeight(HWND window);
// Sends the code to the host window (nothing without one).
void SendEffectNotice(HWND notify, int code, WPARAM wparam, LPARAM lparam);
