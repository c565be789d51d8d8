#include "panels/effects/EffectPanelRows.h"

void CreateEffectSliderRow(LWindow& window, HWND& tooltips, const EffectSliderRow& row)
{
    window.CreateLabel(row.label, row.labelId);
    window.CreateSlider(row.sliderId);
    window.SetSliderRange(row.sliderId, row.minimum, row.maximum);
    window.CreateItemTooltip(tooltips, row.sliderId, row.tooltip);
}

void LayoutEffectSliderRow(LWindow& window, const EffectSliderRow& row, int x, int& y, int width)
{
    const int label = window.DialogUnitsToPixelsX(kEffectLabelUnits);
    const int height = window.DialogUnitsToPixelsY(kEffectRowUnits);
    const int gap = window.DialogUnitsToPixelsX(kEffectGapUnits);
    window.MoveItem(row.labelId, x, y, label, height);
    window.MoveItem(row.sliderId, x + label + gap, y, width - label - gap, height);
    y += height + window.DialogUnitsToPixelsY(kEffectGapUnits);
}

int EffectPanelContentHeight(const LWindow& window, int rows, bool colourButton)
{
    int units = 2 * kEffectMarginUnits + rows * (kEffectRowUnits + kEffectGapUnits);
    if (colourButton)
        units += kEffectSwatchUnits + kEffectGapUnits;
    return window.DialogUnitsToPixelsY(units);
}

void SendEffectNotice(HWND notify, int code, WPARAM wparam, LPARAM lparam)
{
    if (notify)
        SendMessageW(notify, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

uint32_t EffectSwatchWidth(HWND window)
{
    const int pixels = DialogUnitsToPixelsX(window ? window : GetDesktopWindow(), kEffectSwatchUnits);
    return pixels > 0 ? static_cast<uint32_t>(pixels) : 1u;
}

uint32_t EffectSwatchHeight(HWND window)
{
    const int pixels = DialogUnitsToPixelsY(window ? window : GetDesktopWindow(), kEffectSwatchUnits);
    return pixels > 0 ? static_cast<uint32_t>(pixels) : 1u;
}
