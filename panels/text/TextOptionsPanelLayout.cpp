// TextOptionsPanel: its controls and their places.
#include "panels/text/TextOptionsPanel.h"

#include "panels/common/PercentRows.h"
#include "panels/text/TextPanelPictures.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <new>

namespace {

constexpr int kSpacingRowUnits = 15;

struct SpacingRow {
    int icon;
    int picture;
    int label;
    const wchar_t* text;
    int slider;
    int value;
    int minimum;
    int maximum;
    int moving;
    int released;
    const wchar_t* tooltip;
};

constexpr SpacingRow kSpacingRows[] = {
        {kTextLeadingIcon, 2162, kTextLeadingLabel, L"Leading:", kTextLeadingSlider, kTextLeadingValue, -30, 100,
         kTextLeadingMoving, kTextLeadingReleased, L"Change how each line should be spaced vertically"},
        {kTextKerningIcon, 2163, kTextKerningLabel, L"Kerning:", kTextKerningSlider, kTextKerningValue, -10, 10,
         kTextKerningMoving, kTextKerningReleased,
         L"Change spacing between two characters in the current cursor position"},
        {kTextTrackingIcon, 2164, kTextTrackingLabel, L"Tracking:", kTextTrackingSlider, kTextTrackingValue, -10, 10,
         kTextTrackingMoving, kTextTrackingReleased, L"Change spacing of characters in the current cursor selection"},
};

constexpr struct {
    int id;
    int picture;
    const wchar_t* text;
    const wchar_t* tooltip;
} kAlignButtons[] = {{kTextAlignLeft, 2152, L"L", L"Align Left"},     {kTextAlignCentre, 2153, L"C", L"Center"},
                     {kTextAlignRight, 2154, L"R", L"Align Right"},   {kTextAlignTop, 2155, L"T", L"Align Top"},
                     {kTextAlignMiddle, 2156, L"M", L"Align Middle"}, {kTextAlignBottom, 2157, L"B", L"Align Bottom"}};

} // namespace

TextOptionsPanel::~TextOptionsPanel()
{
    FreeIcons();
}

void TextOptionsPanel::FreeIcons()
{
    for (HBITMAP& icon : m_icons) {
        if (icon)
            DeleteObject(icon);
        icon = nullptr;
    }
}

void TextOptionsPanel::PrepareContent()
{
    const uint8_t before = m_updating;
    m_updating = 1;
    CreateTextFontList(*this, m_fontLists);

    CreateTextStyleButtons(*this, m_fonts, m_tooltips);
    for (const auto& button : kAlignButtons) {
        if (!m_verticalRowShown && button.id >= kTextAlignTop)
            continue;
        CreatePictureToggle(*this, button.id, button.picture, button.text);
        CreateItemTooltip(m_tooltips, button.id, button.tooltip);
    }
    CreateTextSizeField(*this);
    CreatePercentSliderRow(*this, kTextOpacityLabel, L"Opacity:", kTextOpacitySlider, kTextOpacityValue,
                           kTextOpacityMoving, kTextOpacityReleased);
    CreateItemTooltip(m_tooltips, kTextOpacitySlider, L"Adjust the transparency of the current font color.");

    FreeIcons();
    if (m_spacingShown) {
        CreateSeparator(kTextSpacingFrameTop);
        for (size_t i = 0; i < sizeof(kSpacingRows) / sizeof(kSpacingRows[0]); ++i) {
            const SpacingRow& row = kSpacingRows[i];
            m_icons[i] = CreatePictureIcon(*this, row.icon, row.picture, 24);
            CreateLabel(row.text, row.label);
            CreateSlider(row.slider);
            SetSliderRange(row.slider, row.minimum, row.maximum);
            MapSliderScroll(row.slider, row.moving, 0);
            MapSliderScroll(row.slider, row.released, TB_ENDTRACK);
            CreateLabel(L"0", row.value);
            CreateItemTooltip(m_tooltips, row.slider, row.tooltip);
        }
        CreateSeparator(kTextSpacingFrameBottom);
    }

    CreateButton(L"Distort Text", BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, false, kTextDistort);
    CreateButton(L"Resize Bounds", BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, false, kTextResizeBounds);
    CreateItemTooltip(m_tooltips, kTextDistort, L"Resizing will stretch/compress the text.");
    CreateItemTooltip(m_tooltips, kTextResizeBounds, L"Resizing will change the size of the text box.");

    m_controlsCreated = true;
    ShowValues();
    m_updating = before;

    int units = 2 * kTextPanelMarginUnits + kTextPanelEditUnits + 5 * kTextPanelGapUnits +
                2 * (kTextPanelButtonUnits + kTextPanelEditUnits) + kSpacingRowUnits;
    if (m_verticalRowShown)
        units += kTextPanelButtonUnits + kTextPanelGapUnits;
    if (m_spacingShown)
        units += 3 * kSpacingRowUnits + 5 * kTextPanelGapUnits;
    const int height = DialogUnitsToPixelsY(units) + 4;
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kTextPanelWidthUnits), height);
}

void TextOptionsPanel::ShowValues()
{
    if (!m_window || !m_controlsCreated)
        return;
    const uint8_t before = m_updating;
    m_updating = 1;
    SelectTextFace(*this, m_values.face);
    ShowTextStyleFlags(*this, m_values.bold, m_values.italic, m_values.underline);
    ShowAlignments();
    SetSpinPos(kTextSizeSpin, m_values.size);
    SetPercentLabel(*this, kTextOpacitySlider, kTextOpacityValue, m_opacity, true);
    if (m_spacingShown) {
        SetSliderPos(kTextLeadingSlider, m_leading);
        SetSliderPos(kTextKerningSlider, m_kerning);
        SetSliderPos(kTextTrackingSlider, m_tracking);
        ShowSpacingTexts();
    }
    ShowResizeMode();
    m_updating = before;
}

void TextOptionsPanel::ShowAlignments()
{
    if (!m_window)
        return;
    for (int i = 0; i < 3; ++i) {
        SetChecked(kTextAlignLeft + i, m_defaults.horizontalAlign == i);
        SetChecked(kTextAlignTop + i, m_defaults.verticalAlign == i);
    }
}

void TextOptionsPanel::ShowResizeMode()
{
    if (!m_window)
        return;
    SetChecked(kTextDistort, m_resizeMode == 1);
    SetChecked(kTextResizeBounds, m_resizeMode == 0);
}

void TextOptionsPanel::ShowSpacingTexts()
{
    if (!m_window)
        return;
    const int values[3] = {m_leading, m_kerning, m_tracking};
    for (int i = 0; i < 3; ++i) {
        wchar_t text[16];
        std::swprintf(text, 16, L"%d", values[i]);
        SetItemText(kSpacingRows[i].value, text);
    }
}

int TextOptionsPanel::LayoutSpacingRows(int x, int y, int width)
{
    const int gx = DialogUnitsToPixelsX(kTextPanelGapUnits);
    const int gy = DialogUnitsToPixelsY(kTextPanelGapUnits);
    const int rowHeight = DialogUnitsToPixelsY(kSpacingRowUnits);
    MoveItem(kTextSpacingFrameTop, x, y, width, 2);
    y += DialogUnitsToPixelsY(7) + 2;
    int labelWidth = 0;
    for (const SpacingRow& row : kSpacingRows)
        labelWidth = std::max(labelWidth, GetTextWidthInWindowFont(m_window, row.text));
    wchar_t widest[16];
    std::swprintf(widest, 16, L"%d", -10);
    const int valueWidth =
            std::max(GetTextWidthInWindowFont(m_window, L"100"), GetTextWidthInWindowFont(m_window, widest));
    const int labelX = x + gx / 2 + 24;
    const int sliderX = labelX + labelWidth + gx;
    for (const SpacingRow& row : kSpacingRows) {
        MoveItem(row.icon, x, y + (rowHeight - 24) / 2, 24, 24);
        MoveItem(row.label, labelX, y, labelWidth, rowHeight);
        MoveItem(row.slider, sliderX, y, x + width - valueWidth - sliderX, rowHeight);
        MoveItem(row.value, x + width - valueWidth, y, valueWidth, rowHeight);
        y += rowHeight + gy;
    }
    MoveItem(kTextSpacingFrameBottom, x, y, width, 2);
    return y + DialogUnitsToPixelsY(7) + 2;
}

void TextOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || !m_controlsCreated)
        return;
    const int mx = DialogUnitsToPixelsX(kTextPanelMarginUnits);
    const int gx = DialogUnitsToPixelsX(kTextPanelGapUnits);
    const int gy = DialogUnitsToPixelsY(kTextPanelGapUnits);
    const int inner = width - 2 * mx;
    const int x0 = x + mx;
    int top = y + DialogUnitsToPixelsY(kTextPanelMarginUnits);

    MoveComboItem(kTextFontCombo, x0, top, inner, DialogUnitsToPixelsY(kTextPanelComboUnits));
    top += DialogUnitsToPixelsY(kTextPanelComboUnits) + gy;

    const int cell = (inner - 5 * gx) / 6;
    const int buttonHeight = DialogUnitsToPixelsY(kTextPanelButtonUnits);
    const int cellX[6] = {x0,
                          x0 + (cell + gx),
                          x0 + 2 * (cell + gx),
                          x0 + 3 * (cell + gx),
                          x0 + 4 * (cell + gx),
                          x0 + 5 * (cell + gx)};
    if (m_verticalRowShown) {
        for (int i = 0; i < 6; ++i)
            MoveItem(kAlignButtons[i].id, cellX[i], top, cell, buttonHeight + 1);
        top += buttonHeight + gy + 1;
        for (int i = 0; i < 3; ++i)
            MoveItem(kTextBoldButton + i, cellX[i], top, cell, buttonHeight);
    } else {
        for (int i = 0; i < 3; ++i) {
            MoveItem(kTextBoldButton + i, cellX[i], top, cell, buttonHeight);
            MoveItem(kAlignButtons[i].id, cellX[3 + i], top, cell, buttonHeight + 1);
        }
    }
    top += buttonHeight + gy + 1;

    const int editHeight = DialogUnitsToPixelsY(kTextPanelEditUnits) + 2;
    const int editWidth = static_cast<int>(0.4 * inner);
    const int labelHeight = DialogUnitsToPixelsY(8);
    MoveItem(kTextSizeLabel, x0, top + (editHeight - labelHeight) / 2, inner - editWidth - gx, labelHeight);
    MoveSpinEditPair(x0 + inner - editWidth, kTextSizeSpin, top, editWidth, editHeight);
    top += editHeight + gy;

    const int opacityLabel = GetTextWidthInWindowFont(m_window, L"Opacity:") + gx;
    LayoutPercentSliderRow(*this, top, kTextOpacitySlider, kTextOpacityLabel, kTextOpacityValue, inner, opacityLabel,
                           x0);
    if (m_spacingShown)
        top = LayoutSpacingRows(x0, top, inner);

    const int half = (inner - gx) / 2;
    MoveItem(kTextResizeBounds, x0, top, half, buttonHeight);
    MoveItem(kTextDistort, x0 + half + gx, top, half, buttonHeight);
}
