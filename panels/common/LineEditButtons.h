// The group of line-editing buttons (point selection, control point tool, convert to corner, convert to
// curve) that the freehand and poly-line panels reserve. No panel ever puts the group in use, so every
// operation does nothing and the group takes no room: its buttons are never made and their commands
// never arrive.
#pragma once

#include <windows.h>

#include <cstdint>

class LWindow;

struct LineEditButtons {
    uint8_t pointSelected = 1;
    uint8_t mode = 0; // 0 point selection, 1 control point tool
    uint8_t inUse = 0;
    LWindow* owner = nullptr;
    HWND tooltip = nullptr;
    int32_t pointSelectionId = -1;
    int32_t controlPointId = -1;
    int32_t cornerId = -1; // -1: no such button
    int32_t curveId = -1;
    uint8_t hasConvertButtons = 0;

    // Records the owner and the four identifiers (a convert identifier of -1: that button does not exist).
    void Init(LWindow* panel, HWND tooltipControl, int32_t pointSelection, int32_t controlPoint, int32_t corner,
              int32_t curve);
    // The group is never in use: these do nothing.
    void Create();
    void Layout(int x, int& y, int width);
    void Enable(bool enable);
    void Show(bool show);
    // Always 0.
    int Height() const;
};
