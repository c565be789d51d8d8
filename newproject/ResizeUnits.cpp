#include "newproject/ResizeUnits.h"

#include "foundation/settings/MeasureUnits.h"
#include "newproject/SizeUnits.h"

const wchar_t* const kResizeUnitTexts[kResizeUnitCount] = {L"Pixels", L"Percentage", L"Inches", L"Millimeters",
                                                           L"Centimeters"};

int DefaultResizeUnit()
{
    switch (ReadDefaultUnit()) {
    case 0:
        return kResizeInches;
    case 1:
        return kResizeCentimeters;
    case 2:
        return kResizeMillimeters;
    default:
        return kResizePixels;
    }
}

double ResizePixelsPerUnit(int unit, double resolution, double projectSide)
{
    switch (unit) {
    case kResizePercentage:
        return projectSide / 100.0;
    case kResizeInches:
        return resolution;
    case kResizeMillimeters:
        return PixelsPerMillimetre(resolution);
    case kResizeCentimeters:
        return PixelsPerCentimetre(resolution);
    default:
        return 1.0;
    }
}

double CanvasPixelsPerUnit(int unit, double resolution, double projectSide)
{
    switch (unit) {
    case kResizePercentage:
        return projectSide / 100.0;
    case kResizeInches:
        return resolution;
    case kResizeMillimeters:
        return resolution * kInchesPerMillimetre;
    case kResizeCentimeters:
        return resolution * kInchesPerCentimetre;
    default:
        return 1.0;
    }
}

void AnchorOffset(int anchor, int oldWidth, int oldHeight, int newWidth, int newHeight, int& x, int& y)
{
    const int column = (anchor - 114) % 4; // 0 left, 1 middle, 2 right
    const int row = (anchor - 114) / 4;    // 0 top, 1 middle, 2 bottom
    const int dx = newWidth - oldWidth;
    const int dy = newHeight - oldHeight;
    x = column == 1 ? dx / 2 : (column == 2 ? dx : 0);
    y = row == 1 ? dy / 2 : (row == 2 ? dy : 0);
}
