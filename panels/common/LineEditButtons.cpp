#include "panels/common/LineEditButtons.h"

void LineEditButtons::Init(LWindow* panel, HWND tooltipControl, int32_t pointSelection, int32_t controlPoint,
                           int32_t corner, int32_t curve)
{
    pointSelected = 1;
    mode = 0;
    inUse = 0;
    owner = panel;
    tooltip = tooltipControl;
    pointSelectionId = pointSelection;
    controlPointId = controlPoint;
    cornerId = corner;
    curveId = curve;
    hasConvertButtons = corner != -1 && curve != -1 ? 1 : 0;
}

// The group is never in use: it makes, moves, enables and shows nothing.
void LineEditButtons::Create()
{}

void LineEditButtons::Layout(int, int&, int)
{}

void LineEditButtons::Enable(bool)
{}

void LineEditButtons::Show(bool)
{}

int LineEditButtons::Height() const
{
    return 0;
}
