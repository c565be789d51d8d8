// StrokeOptionsPanel: the controls, their compact and slider layouts and the content height.
#include "panels/strokes/StrokeOptionsPanel.h"

#include "foundation/geometry/LNumeric.h"
#include "panels/common/PercentRows.h"
#include "ui/panels/PanelStacking.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kStrokeRowUnits = 15;
constexpr int kStrokeGapUnits = 4;
constexpr int kStrokeMarginUnits = 7;
constexpr int kStrokeCheckUnits = 10;
constexpr int kStrokeButtonUnits = 14;
constexpr int kStrokeContentUnits = 172;
constexpr int kStrokeFieldUnits = 40;

void CreateStrokeSlider(LWindow& window, int id, int minimum, int maximum, int moveCommand, int endCommand)
{
    window.CreateSlider(id);
    window.SetSliderRange(id, minimum, maximum);
    window.MapSliderScroll(id, moveCommand, 0);
    window.MapSliderScroll(id, endCommand, TB_ENDTRACK);
}

void CreateStrokeSpin(LWindow& window, int id, int minimum, int maximum, int command)
{
    window.CreateSpinEdit(ES_NUMBER | WS_BORDER, id);
    window.SetupSpinControl(id, minimum, maximum);
    window.MapItemNotification(id + 1, command, EN_CHANGE);
}

} // namespace

int StrokeOptionsPanel::RowHeight() const
{
    return DialogUnitsToPixelsY(kStrokeRowUnits);
}

int StrokeOptionsPanel::Gap() const
{
    return DialogUnitsToPixelsY(kStrokeGapUnits);
}

void StrokeOptionsPanel::PrepareContent()
{
    m_updating = 1;
    wchar_t tip[128];
    CreateLabel(L"Brush Size:", kStrokeSizeLabel);
    CreateStrokeSpin(*this, kStrokeSizeSpin, m_traits.minimumSize, kStrokeMaximumSize, kStrokeSizeEdited);
    MapItemNotification(kStrokeSizeSpin + 1, kStrokeSizeEntered, EN_SETFOCUS);
    std::swprintf(tip, 128, L"This adjusts the width of the %ls stroke", m_traits.name);
    CreateItemTooltip(m_tooltip, kStrokeSizeSpin + 1, tip);
    if (m_traits.softness) {
        CreateLabel(L"Softness:", kStrokeSoftnessLabel);
        CreateStrokeSlider(*this, kStrokeSoftnessSlider, 0, 50, kStrokeSoftnessMoved, kStrokeSoftnessDropped);
        CreateLabel(L"0", kStrokeSoftnessValue);
        CreateItemTooltip(m_tooltip, kStrokeSoftnessSlider,
                          L"Higher values will blur the stroke more, to give a softer appearance");
    }
    CreateLabel(L"Smoothing:", kStrokeSmoothingLabel);
    CreateStrokeSlider(*this, kStrokeSmoothingSlider, 0, 100, kStrokeSmoothingMoved, kStrokeSmoothingDropped);
    CreateLabel(L"0", kStrokeSmoothingValue);
    CreateItemTooltip(m_tooltip, kStrokeSmoothingSlider, L"Increasing the value will create a smoother stroke");
    CreatePercentSliderRow(*this, kStrokeDensityLabel, L"Density:", kStrokeDensitySlider, kStrokeDensityValue,
                           kStrokeDensityMoved, kStrokeDensityDropped);
    std::swprintf(tip, 128, L"Adjust the color transparency of %ls stroke", m_traits.lowerName);
    CreateItemTooltip(m_tooltip, kStrokeDensitySlider, tip);
    PrepareExtraRows();
    CreateCheckBox(L"Allow line editing", kStrokeLineEditingCheck);
    m_lineEditButtons.Init(this, m_tooltip, kStrokeLineEditPoints, kStrokeLineEditControls, -1, -1);
    m_lineEditButtons.Create();
    CreatePushButton(L"Apply", kStrokeApplyButton);
    CreatePushButton(L"Cancel", kStrokeCancelButton);
    m_updating = 0;

    // The controls show the settings.
    SetSizeControls(static_cast<int>(RoundFloat(m_size)));
    if (m_traits.softness)
        SetSliderPos(kStrokeSoftnessSlider, m_softness);
    SetSliderPos(kStrokeSmoothingSlider, static_cast<int>(RoundFloat(m_smoothing * 100.0f)));
    ShowValueTexts(m_traits.softness, true);
    ShowDensity(DensityPercent(m_alpha), true);
    ShowLineEditing();
    HideItem(kStrokeLineEditingCheck, !m_shownForSelection);
    UpdateContentHeight();
}

void StrokeOptionsPanel::ExpandControls()
{
    if (m_expanded)
        return;
    m_expanded = 1;
    if (Handle()) {
        m_updating = 1;
        wchar_t tip[128];
        CreateStrokeSlider(*this, kStrokeSizeSlider, m_traits.minimumSize, kStrokeMaximumSize, kStrokeSizeMoved,
                           kStrokeSizeDropped);
        std::swprintf(tip, 128, L"This adjusts the width of the %ls stroke", m_traits.name);
        CreateItemTooltip(m_tooltip, kStrokeSizeSlider, tip);
        if (m_traits.softness) {
            CreateStrokeSpin(*this, kStrokeSoftnessSpin, 0, 50, kStrokeSoftnessEdited);
            HideItem(kStrokeSoftnessValue, true);
        }
        CreateStrokeSpin(*this, kStrokeSmoothingSpin, 0, 100, kStrokeSmoothingEdited);
        CreateStrokeSpin(*this, kStrokeDensitySpin, 0, 100, kStrokeDensityEdited);
        HideItem(kStrokeSmoothingValue, true);
        HideItem(kStrokeDensityValue, true);
        m_updating = 0;
        SetSizeControls(static_cast<int>(RoundFloat(m_size)));
        ShowValueTexts(m_traits.softness, true);
        ShowDensity(DensityPercent(m_alpha), false);
    }
    UpdateContentHeight();
}

void StrokeOptionsPanel::SetSizeControls(int size)
{
    if (!Handle())
        return;
    m_updating = 1;
    if (Item(kStrokeSizeSpin))
        SetSpinPos(kStrokeSizeSpin, size);
    if (m_expanded && Item(kStrokeSizeSlider))
        SetSliderPos(kStrokeSizeSlider, size);
    m_updating = 0;
}

void StrokeOptionsPanel::ShowValueTexts(bool softness, bool smoothing)
{
    if (!Handle())
        return;
    const int values[2] = {m_softness, static_cast<int>(RoundFloat(m_smoothing * 100.0f))};
    const bool shown[2] = {softness && m_traits.softness, smoothing};
    const int labels[2] = {kStrokeSoftnessValue, kStrokeSmoothingValue};
    const int spins[2] = {kStrokeSoftnessSpin, kStrokeSmoothingSpin};
    for (int i = 0; i < 2; ++i) {
        if (!shown[i])
            continue;
        if (m_expanded && Item(spins[i])) {
            m_updating = 1;
            SetSpinPos(spins[i], values[i]);
            m_updating = 0;
        } else {
            wchar_t text[16];
            std::swprintf(text, 16, L"%d", values[i]);
            SetItemText(labels[i], text);
        }
    }
}

void StrokeOptionsPanel::ShowDensity(int percent, bool moveSlider)
{
    if (!Handle())
        return;
    if (m_expanded && Item(kStrokeDensitySpin)) {
        SetPercentSpin(*this, kStrokeDensitySlider, kStrokeDensitySpin, percent, moveSlider, m_updating);
    } else {
        SetPercentLabel(*this, kStrokeDensitySlider, kStrokeDensityValue, percent, moveSlider);
    }
}

void StrokeOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!Handle() || !Item(kStrokeSizeSpin))
        return;
    const int margin = DialogUnitsToPixelsX(kStrokeMarginUnits);
    const int row = RowHeight();
    const int gap = Gap();
    const int left = x + margin;
    const int inner = std::max(width - 2 * margin, 40);
    int labelWidth = 0;
    for (const wchar_t* label : {L"Brush Size:", L"Softness:", L"Smoothing:", L"Density:"})
        labelWidth = std::max(labelWidth, GetTextWidthInWindowFont(Handle(), label) + 4);
    const int valueWidth = GetTextWidthInWindowFont(Handle(), L"100%");
    const int fieldWidth = DialogUnitsToPixelsX(kStrokeFieldUnits);
    int top = y + DialogUnitsToPixelsY(kStrokeMarginUnits);

    MoveItem(kStrokeSizeLabel, left, top, labelWidth, row);
    MoveSpinEdit(kStrokeSizeSpin, m_expanded ? left + inner - fieldWidth : left + labelWidth, top, fieldWidth);
    top += row + gap;
    if (m_expanded && Item(kStrokeSizeSlider)) {
        MoveItem(kStrokeSizeSlider, left, top, inner, row);
        top += row + gap;
    }
    struct SliderRow {
        bool present;
        int label, slider, value, spin;
    };
    const SliderRow rows[] = {
            {m_traits.softness, kStrokeSoftnessLabel, kStrokeSoftnessSlider, kStrokeSoftnessValue, kStrokeSoftnessSpin},
            {true, kStrokeSmoothingLabel, kStrokeSmoothingSlider, kStrokeSmoothingValue, kStrokeSmoothingSpin},
            {true, kStrokeDensityLabel, kStrokeDensitySlider, kStrokeDensityValue, kStrokeDensitySpin},
    };
    for (const SliderRow& r : rows) {
        if (!r.present)
            continue;
        if (m_expanded && Item(r.spin)) {
            // The label with its field on the right, the slider across the whole width below.
            MoveItem(r.label, left, top, labelWidth, row);
            MoveSpinEdit(r.spin, left + inner - fieldWidth, top, fieldWidth);
            top += row + gap;
            MoveItem(r.slider, left, top, inner, row);
        } else {
            MoveItem(r.label, left, top, labelWidth, row);
            MoveItem(r.slider, left + labelWidth + gap, top, inner - labelWidth - gap - valueWidth, row);
            MoveItem(r.value, left + inner - valueWidth, top, valueWidth, row);
        }
        top += row + gap;
    }
    LayoutRowsAfterDensity(left, top, inner);
    HideItem(kStrokeLineEditingCheck, !m_shownForSelection);
    m_lineEditButtons.Show(m_shownForSelection != 0);
    if (m_shownForSelection) {
        const int check = DialogUnitsToPixelsY(kStrokeCheckUnits);
        MoveItem(kStrokeLineEditingCheck, left, top, inner, check);
        top += check + gap;
        m_lineEditButtons.Layout(left, top, inner);
    }
    LayoutRowsAfterCheckBox(left, top, inner);
    HideItem(kStrokeApplyButton, !m_editPending);
    HideItem(kStrokeCancelButton, !m_editPending);
    if (m_editPending) {
        const int half = (inner - gap) / 2;
        const int button = DialogUnitsToPixelsY(kStrokeButtonUnits);
        MoveItem(kStrokeApplyButton, left, top, half, button);
        MoveItem(kStrokeCancelButton, left + half + gap, top, half, button);
    }
}

void StrokeOptionsPanel::UpdateContentHeight()
{
    if (!Handle())
        return;
    const int row = RowHeight();
    const int gap = Gap();
    const int rows = 3 + (m_traits.softness ? 1 : 0) + (m_expanded ? 1 + (m_traits.softness ? 1 : 0) + 2 : 0);
    int height = 2 * DialogUnitsToPixelsY(kStrokeMarginUnits) + rows * (row + gap) + ExtraRowsHeight();
    if (m_shownForSelection)
        height += DialogUnitsToPixelsY(kStrokeCheckUnits) + gap + m_lineEditButtons.Height();
    if (m_editPending)
        height += DialogUnitsToPixelsY(kStrokeButtonUnits) + gap;
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kStrokeContentUnits), height);
    if (IsFloating()) {
        // The floating window shows the caption and the whole content.
        constexpr int kCaptionPixels = 28;
        const HWND floating = Container().Handle();
        RECT rect = {};
        if (floating && GetWindowRect(floating, &rect))
            SetWindowPos(floating, nullptr, 0, 0, rect.right - rect.left, height + kCaptionPixels,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client = {};
    GetClientRect(Handle(), &client);
    Layout(0, 0, client.right, client.bottom);
}
