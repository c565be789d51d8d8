#include "panels/colours/ColourEditPanel.h"
#include "ui/layout/DialogButtonRow.h"
#include "ui/layout/LayoutBuilders.h"
#include "ui/window/HelpTopics.h"

#include <cwchar>

namespace {

struct TooltipEntry {
    int first;
    int last;
    const wchar_t* text;
};

const TooltipEntry kTooltips[] = {
        {2002, 2002, L"Select this to adjust the Hue independently of Saturation and Value"},
        {2003, 2006, L"The specific shade of color"},
        {2008, 2008, L"Select this to adjust the Saturation independently of the Hue and Value"},
        {2009, 2012, L"How vivid or intense the color appears"},
        {2014, 2014, L"Select this to adjust the Value independently of the Hue and Saturation"},
        {2015, 2018, L"How light or dark the color appears"},
        {2020, 2020, L"Select this to adjust the Red channel independently of Blue and Green"},
        {2021, 2024, L"The amount of Red in the color"},
        {2026, 2026, L"Select this to adjust the Green channel independently of Red and Blue"},
        {2027, 2030, L"The amount of Green in the color"},
        {2032, 2032, L"Select this to adjust the Blue channel independently of Red and Green"},
        {2033, 2036, L"The amount of Blue in the color"},
        {2038, 2038,
         L"This shows the newly selected color in this dialog, along with the current color that it will be "
         L"replacing"},
        {2039, 2039, L"This will allow you to use the eyedropper to sample a color from anywhere on the screen"},
        {2040, 2041, L"How transparent or opaque the final color is"},
        {2043, 2044, L"The hexadecimal value of the newly selected color"},
        {2045, 2056, L"Swatches can be used to store and retrieve commonly used colors"},
        {2061, 2061, L"Store the currently selected color in the highlighted swatch"},
};

// The axes the field shows in each mode: the strip's quantity, then the horizontal and vertical ones.
struct ModeAxes {
    int mode;
    const wchar_t* strip;
    const wchar_t* horizontal;
    const wchar_t* vertical;
};
const ModeAxes kModeAxes[] = {
        {kColourModeHue, L"Hue", L"Saturation", L"Value"},   {kColourModeSaturation, L"Saturation", L"Hue", L"Value"},
        {kColourModeValue, L"Value", L"Hue", L"Saturation"}, {kColourModeRed, L"Red", L"Green", L"Blue"},
        {kColourModeGreen, L"Green", L"Red", L"Blue"},       {kColourModeBlue, L"Blue", L"Green", L"Red"},
};

} // namespace

const wchar_t* ColourEditPanel::GetTooltip(int id) const
{
    // The up-down of a row shares its bar's text; the opacity items exist only with opacity shown.
    if ((id == kColourOpacitySliderId || id == kColourOpacityLabelId) && !m_showOpacity)
        return nullptr;
    for (const TooltipEntry& entry : kTooltips)
        if (id >= entry.first && id <= entry.last) {
            // Inside a row's range only the bar, the up-down and the edit have the text.
            const bool rowRange = entry.last - entry.first == 3;
            if (rowRange && id == entry.first + 1)
                return nullptr;
            return entry.text;
        }
    return nullptr;
}

void ColourEditPanel::AddTooltips()
{
    for (int id = 2002; id <= kColourSetToSwatchId; ++id)
        if (const wchar_t* text = GetTooltip(id))
            if (Item(id))
                AddTooltip(m_tooltip, id, text);
}

void ColourEditPanel::ShowHelp()
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT field = {};
    HWND fieldWindow = Item(kColourFieldId);
    if (fieldWindow && GetWindowRect(fieldWindow, &field) && PtInRect(&field, cursor)) {
        const ModeAxes* axes = &kModeAxes[0];
        for (const ModeAxes& entry : kModeAxes)
            if (entry.mode == m_field.Mode())
                axes = &entry;
        wchar_t text[512];
        std::swprintf(
                text, 512,
                L"The color slider on the right allows you to adjust the %ls.\nThe box on the left has %ls on the "
                L"horizontal axis, and %ls on the vertical axis.\nThe radio buttons below determine what value "
                L"is edited by the slider.",
                axes->strip, axes->horizontal, axes->vertical);
        ShowItemBalloon(kColourFieldId, 0, nullptr, text);
        return;
    }
    OpenHelpTopic(L"colorpickerdlgadvanced");
}

bool ColourEditPanel::BuildLayout()
{
    LCellGrid* frame = BuildDialogFrame(m_grid, this);
    if (!frame)
        return false;
    const int gap = DialogUnitsToPixelsX(4);
    frame->BeginRow();
    AddStretchingControl(*frame, kColourFieldId, 0, CharHeightsToPixels(14.0f), 100);
    frame->EndRow();
    AddRowSpacer(*frame);

    // Hue, saturation and value at the left, red, green and blue at the right.
    frame->BeginRow();
    LCellGrid* rows = AddGrid(*frame);
    frame->EndRow();
    if (!rows)
        return false;
    const int radioWidth = GetTextWidthInWindowFont(m_window, L"Saturation") + DialogUnitsToPixelsX(13);
    const int editWidth = CharWidthsToPixels(9.0f);
    for (int line = 0; line < 3; ++line) {
        rows->BeginRow();
        for (int half = 0; half < 2; ++half) {
            const int base = ColourRowBase(line + 3 * half);
            if (half == 1)
                AddSpacer(*rows, 2 * gap);
            LCellRecord radio;
            radio.minWidth = radioWidth;
            radio.minHeight = DialogUnitsToPixelsY(15);
            radio.verticalAlign = 1;
            AddControl(*rows, base, radio);
            LCellRecord bar;
            bar.minWidth = CharWidthsToPixels(5.0f);
            bar.minHeight = DialogUnitsToPixelsY(15);
            bar.horizontalStretch = 100;
            bar.verticalAlign = 1;
            AddControl(*rows, base + 1, bar);
            AddSpacer(*rows, gap);
            if (LSpinEditLayoutItem* spin = CreateSpinEditLayoutItem(this, base + 3, editWidth)) {
                spin->Record().minHeight = DialogUnitsToPixelsY(12) + 2;
                spin->Record().verticalAlign = 1;
                rows->AddCell(spin);
            }
        }
        rows->EndRow();
    }
    AddRowSpacer(*frame);

    // The preview and the eyedropper, then the hex value and the opacity.
    frame->BeginRow();
    LCellGrid* middle = AddGrid(*frame);
    frame->EndRow();
    if (!middle)
        return false;
    middle->BeginRow();
    AddControl(*middle, kColourPreviewId, CharWidthsToPixels(16.0f), CharHeightsToPixels(3.2f));
    AddSpacer(*middle, gap);
    AddControl(*middle, kColourEyedropperId, CharWidthsToPixels(6.0f), CharHeightsToPixels(3.2f));
    AddSpacer(*middle, 2 * gap);
    LCellGrid* values = AddGrid(*middle);
    middle->EndRow();
    if (!values)
        return false;
    const int labelWidth = GetTextWidthInWindowFont(m_window, L"Hex Value:") + gap;
    values->BeginRow();
    AddControl(*values, kColourHexLabelId, labelWidth, DialogUnitsToPixelsY(10));
    LCellRecord hex;
    hex.minWidth = CharWidthsToPixels(9.0f);
    hex.minHeight = DialogUnitsToPixelsY(12) + 2;
    hex.horizontalAlign = 0;
    hex.verticalAlign = 1;
    AddControl(*values, kColourHexEditId, hex);
    values->EndRow();
    if (m_showOpacity) {
        values->BeginRow();
        AddControl(*values, kColourOpacityLabelId, labelWidth, DialogUnitsToPixelsY(10));
        LCellRecord slider;
        slider.minWidth = CharWidthsToPixels(18.0f);
        slider.minHeight = DialogUnitsToPixelsY(15);
        slider.horizontalStretch = 100;
        slider.verticalAlign = 1;
        AddControl(*values, kColourOpacitySliderId, slider);
        values->EndRow();
    }
    AddRowSpacer(*frame);

    // The palette in two rows of nine places; "Set to Swatch" takes the last two of the second.
    frame->BeginRow();
    LCellGrid* palette = AddGrid(*frame);
    frame->EndRow();
    if (!palette)
        return false;
    LCellRecord swatch;
    swatch.minWidth = CharWidthsToPixels(5.0f);
    swatch.minHeight = DialogUnitsToPixelsY(14);
    swatch.horizontalStretch = 100;
    for (int line = 0; line < 2; ++line) {
        palette->BeginRow();
        const int first = line == 0 ? 0 : 9;
        const int last = line == 0 ? 9 : kColourSwatchCount;
        for (int i = first; i < last; ++i)
            AddControl(*palette, kColourFirstSwatchId + i, swatch);
        if (line == 1) {
            LCellRecord button = swatch;
            button.columnSpan = 2;
            AddControl(*palette, kColourSetToSwatchId, button);
        }
        palette->EndRow();
        if (line == 0)
            AddRowSpacer(*palette, gap / 2);
    }
    AddRowSpacer(*frame, DialogUnitsToPixelsY(7));
    AddDialogButtonRow(*frame);
    return true;
}

void ColourEditPanel::Layout(int x, int y, int width, int height)
{
    LDialog::Layout(x, y, width, height);
    m_field.LayOut(m_field.width, m_field.height);
}
