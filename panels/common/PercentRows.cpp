#include "panels/common/PercentRows.h"

#include "ui/window/LWindow.h"

#include <commctrl.h>

#include <cwchar>

namespace {

constexpr int kRowUnits = 15;
constexpr int kGapUnits = 4;
constexpr int kLabelUnits = 12;

void CreateMappedSlider(LWindow& window, int sliderId, int moveCommand, int endCommand)
{
    window.CreateSlider(sliderId);
    window.SetSliderRange(sliderId, 0, 100);
    window.MapSliderScroll(sliderId, moveCommand, 0);
    window.MapSliderScroll(sliderId, endCommand, TB_ENDTRACK);
}

} // namespace

void CreatePercentSliderRow(LWindow& window, int labelId, const wchar_t* labelText, int sliderId, int valueLabelId,
                            int moveCommand, int endCommand)
{
    window.CreateLabel(labelText, labelId);
    CreateMappedSlider(window, sliderId, moveCommand, endCommand);
    window.CreateLabel(L"100%", valueLabelId);
}

void CreateDensitySpinRow(LWindow& window, int labelId, int sliderId, int spinId, int moveCommand, int endCommand,
                          int spinCommand)
{
    window.CreateLabel(L"Density:", labelId);
    CreateMappedSlider(window, sliderId, moveCommand, endCommand);
    window.CreateSpinEdit(ES_NUMBER | WS_BORDER, spinId);
    window.SetupSpinControl(spinId, 0, 100);
    window.MapItemNotification(spinId + 1, spinCommand, EN_CHANGE);
}

void SetPercentLabel(LWindow& window, int sliderId, int valueLabelId, int value, bool moveSlider)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d%%", value);
    window.SetItemText(valueLabelId, text);
    if (moveSlider)
        window.SetSliderPos(sliderId, value);
}

void SetPercentSpin(LWindow& window, int sliderId, int spinId, int value, bool moveSlider, uint8_t& guard)
{
    guard = 1;
    window.SetSpinPos(spinId, value);
    guard = 0;
    if (moveSlider)
        window.SetSliderPos(sliderId, value);
}

void LayoutPercentSliderRow(LWindow& window, int& y, int sliderId, int labelId, int valueLabelId, int rowWidth,
                            int labelWidth, int x)
{
    const int h = window.DialogUnitsToPixelsY(kRowUnits);
    const int g = window.DialogUnitsToPixelsX(kGapUnits);
    const int w = LWindow::GetTextWidthInWindowFont(window.Handle(), L"100%");
    window.MoveItem(labelId, x, y, labelWidth, h);
    window.MoveItem(sliderId, x + labelWidth + g, y, rowWidth - labelWidth - g - w, h);
    window.MoveItem(valueLabelId, x + rowWidth - w, y, w, h);
    y += h + window.DialogUnitsToPixelsY(kGapUnits);
}

void LayoutSpinSliderRow(LWindow& window, int& y, int sliderId, int labelId, int spinId, int rowWidth, int sliderWidth,
                         int spinWidth, int x)
{
    const int labelHeight = window.DialogUnitsToPixelsY(kLabelUnits) + 2;
    window.MoveItem(labelId, x, y, rowWidth, labelHeight);
    y += labelHeight;
    window.MoveItem(sliderId, 0, y, sliderWidth, window.DialogUnitsToPixelsY(kRowUnits));
    window.MoveSpinEdit(spinId, sliderWidth, y, spinWidth);
    y += window.DialogUnitsToPixelsY(kRowUnits + kGapUnits);
}
