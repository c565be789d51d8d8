// The stamp options panel's handling of its controls: showing a style, and turning every control
// change into the edited style's field.
#include "panels/brushes/StampOptionsPanel.h"

#include "foundation/text/LFormat.h"

#include <commctrl.h>

#include <cmath>

namespace {

int RoundedPercent(float value)
{
    return static_cast<int>(std::lround(value * 100.0f));
}

// The range each spin edit accepts and the message that refuses other values.
struct SpinRange {
    int edit;
    int minimum;
    int maximum;
};
const SpinRange kSpinRanges[] = {{kRotationEdit, 0, 360}, {kCountEdit, 1, 100}, {kCountFadeEdit, 0, 100}};

} // namespace

void StampOptionsPanel::ShowStyle(const CustomBrushStyle& style)
{
    if (!m_window)
        return;
    m_updating = true;
    SetChecked(kUseStrokeColourCheck, !style.useImageColours);
    struct SliderValue {
        int slider;
        int text;
        int value;
    };
    const SliderValue sliders[] = {
            {kBrushSizeSlider, kBrushSizeText, static_cast<int>(std::lround(style.size * 2.0f))},
            {kRoundnessSlider, kRoundnessText, RoundedPercent(style.roundness)},
            {kHardnessSlider, kHardnessText, RoundedPercent(style.hardness)},
            {kSpacingSlider, kSpacingText, RoundedPercent(style.spacing)},
            {kJitterScatterSlider, kJitterScatterText, RoundedPercent(style.scatter)},
            {kJitterRotationSlider, kJitterRotationText, static_cast<int>(std::lround(style.angleJitter))},
            {kJitterCountSlider, kJitterCountText, RoundedPercent(style.countJitter)},
            {kJitterSizeSlider, kJitterSizeText, RoundedPercent(style.sizeJitter)},
    };
    for (const SliderValue& s : sliders) {
        SetSliderPos(s.slider, s.value);
        wchar_t text[32];
        FormatToBufferW(text, 32, L"%d", GetSliderPos(s.slider));
        SetItemText(s.text, text);
    }
    const int spins[][2] = {{kRotationSpin, static_cast<int>(std::lround(style.angle))},
                            {kCountSpin, style.count},
                            {kCountFadeSpin, style.countFade}};
    for (const auto& spin : spins) {
        SetSpinPos(spin[0], spin[1]);
        SetDlgItemInt(m_window, spin[0] + 1, static_cast<UINT>(spin[1]), TRUE);
    }
    SetChecked(kFlipVerticalCheck, style.flipVertically);
    SetChecked(kFlipHorizontalCheck, style.flipHorizontally);
    const int radio = style.scatterX == style.scatterY ? kScatterAllRadio
                      : style.scatterX                 ? kScatterHorizontalRadio
                                                       : kScatterVerticalRadio;
    for (int id : {kScatterHorizontalRadio, kScatterVerticalRadio, kScatterAllRadio})
        SetChecked(id, id == radio);
    SetChecked(kPressureRadiusCheck, style.sizeByPressure);
    SetChecked(kPressureSpacingCheck, style.spacingByPressure);
    SetChecked(kPressureCountCheck, style.countByPressure);
    SetChecked(kPressureCountJitterCheck, style.countJitterByPressure);
    SetChecked(kPressureSizeJitterCheck, style.sizeJitterByPressure);
    SetChecked(kPressureScatterJitterCheck, style.scatterByPressure);
    SetChecked(kPressureRotationJitterCheck, style.angleByPressure);
    UpdateScatterRadios();
    m_updating = false;
}

void StampOptionsPanel::UpdateScatterRadios()
{
    const bool enable = GetSliderPos(kJitterScatterSlider) > 0;
    for (int id : {kScatterHorizontalRadio, kScatterVerticalRadio, kScatterAllRadio})
        EnableItem(id, enable);
}

void StampOptionsPanel::OnCommand(WPARAM wparam, int code)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kBrushThumbnailCommand: {
        const int value = m_thumbnails.GetItemValue(m_thumbnails.GetSelectedIndex());
        if (value >= 0 && value < static_cast<int>(m_thumbnailBrushes.size()))
            SelectBrush(m_thumbnailBrushes[static_cast<size_t>(value)]);
        return;
    }
    case kBrushSectionHeader:
    case kStampSectionHeader:
    case kPressureSectionHeader:
        ToggleSection(id);
        return;
    case kLoadCustomImageButton:
        if (code == BN_CLICKED)
            BrowseStampPicture();
        return;
    case kLoadBrushPackButton:
        if (code == BN_CLICKED)
            BrowseBrushPack();
        return;
    case kResetBrushButton:
        if (code == BN_CLICKED)
            ResetSelectedBrush();
        return;
    case kRotationEdit:
    case kCountEdit:
    case kCountFadeEdit:
        if (code == EN_CHANGE)
            OnSpinEdited(id);
        return;
    case kUseStrokeColourCheck:
    case kFlipVerticalCheck:
    case kFlipHorizontalCheck:
    case kScatterHorizontalRadio:
    case kScatterVerticalRadio:
    case kScatterAllRadio:
    case kPressureRadiusCheck:
    case kPressureSpacingCheck:
    case kPressureCountCheck:
    case kPressureCountJitterCheck:
    case kPressureSizeJitterCheck:
    case kPressureScatterJitterCheck:
    case kPressureRotationJitterCheck:
        if (code == BN_CLICKED)
            OnCheckChanged(id);
        return;
    default:
        LChildDialog::OnCommand(wparam, code);
    }
}

void StampOptionsPanel::OnSliderMoved(int slider)
{
    if (m_updating)
        return;
    const int position = GetSliderPos(slider);
    const float percent = static_cast<float>(position) / 100.0f;
    int text = 0;
    switch (slider) {
    case kBrushSizeSlider:
        m_edited.SetSize(static_cast<float>(position) * 0.5f);
        text = kBrushSizeText;
        break;
    case kRoundnessSlider:
        m_edited.SetRoundness(percent);
        text = kRoundnessText;
        break;
    case kHardnessSlider:
        m_edited.hardness = percent;
        text = kHardnessText;
        break;
    case kSpacingSlider:
        m_edited.spacing = percent;
        text = kSpacingText;
        break;
    case kJitterScatterSlider:
        m_edited.scatter = percent;
        if (position == 0) {
            m_edited.scatterX = m_edited.scatterY = false;
        } else if (IsChecked(kScatterHorizontalRadio)) {
            m_edited.scatterX = true;
            m_edited.scatterY = false;
        } else if (IsChecked(kScatterVerticalRadio)) {
            m_edited.scatterX = false;
            m_edited.scatterY = true;
        } else {
            m_edited.scatterX = m_edited.scatterY = true;
        }
        UpdateScatterRadios();
        text = kJitterScatterText;
        break;
    case kJitterRotationSlider:
        m_edited.angleJitter = static_cast<float>(position);
        text = kJitterRotationText;
        break;
    case kJitterCountSlider:
        m_edited.countJitter = percent;
        text = kJitterCountText;
        break;
    case kJitterSizeSlider:
        m_edited.sizeJitter = percent;
        text = kJitterSizeText;
        break;
    default:
        return;
    }
    wchar_t value[32];
    FormatToBufferW(value, 32, L"%d", position);
    SetItemText(text, value);
    ChangedStyle();
}

void StampOptionsPanel::OnSpinEdited(int edit)
{
    if (m_updating)
        return;
    wchar_t text[260] = {};
    GetItemText(edit, text);
    if (!text[0])
        return; // an emptied field waits for a value
    const SpinRange* range = nullptr;
    for (const SpinRange& r : kSpinRanges)
        if (r.edit == edit)
            range = &r;
    if (!range)
        return;
    BOOL converted = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(m_window, edit, &converted, TRUE));
    if (!converted || value < range->minimum || value > range->maximum) {
        wchar_t message[64];
        FormatToBufferW(message, 64, L"Valid value range is %d~%d", range->minimum, range->maximum);
        ShowItemBalloon(edit, TTI_ERROR, L"Invalid Input", message);
        return;
    }
    if (edit == kRotationEdit)
        m_edited.angle = static_cast<float>(value);
    else if (edit == kCountEdit)
        m_edited.count = value;
    else
        m_edited.countFade = value;
    ChangedStyle();
}

void StampOptionsPanel::OnCheckChanged(int id)
{
    if (m_updating)
        return;
    switch (id) {
    case kUseStrokeColourCheck:
        m_edited.SetUseColorFlag(!IsChecked(kUseStrokeColourCheck));
        if (!m_edited.useImageColours)
            m_edited.SetStampPaint(m_strokePaint);
        break;
    case kFlipVerticalCheck:
    case kFlipHorizontalCheck:
        m_edited.SetFlip(IsChecked(kFlipVerticalCheck), IsChecked(kFlipHorizontalCheck));
        break;
    case kScatterHorizontalRadio:
        m_edited.scatterX = true;
        m_edited.scatterY = false;
        break;
    case kScatterVerticalRadio:
        m_edited.scatterX = false;
        m_edited.scatterY = true;
        break;
    case kScatterAllRadio:
        m_edited.scatterX = m_edited.scatterY = true;
        break;
    case kPressureRadiusCheck:
        m_edited.sizeByPressure = IsChecked(id);
        break;
    case kPressureSpacingCheck:
        m_edited.spacingByPressure = IsChecked(id);
        break;
    case kPressureCountCheck:
        m_edited.countByPressure = IsChecked(id);
        break;
    case kPressureCountJitterCheck:
        m_edited.countJitterByPressure = IsChecked(id);
        break;
    case kPressureSizeJitterCheck:
        m_edited.sizeJitterByPressure = IsChecked(id);
        break;
    case kPressureScatterJitterCheck:
        m_edited.scatterByPressure = IsChecked(id);
        break;
    case kPressureRotationJitterCheck:
        m_edited.angleByPressure = IsChecked(id);
        break;
    default:
        return;
    }
    ChangedStyle();
}

void StampOptionsPanel::ChangedStyle()
{
    StoreStyle();
    NotifyParent(kBrushStyleChangedNotify, 0, 0);
}

void StampOptionsPanel::StoreStyle()
{
    if (m_selected)
        *m_selected = m_edited; // the list link stays the node's own
}

int StampOptionsPanel::PositionOf(const CustomBrushStyle* brush) const
{
    int position = 0;
    for (const CustomBrushStyle* list : {m_stock, m_added}) {
        for (const CustomBrushStyle* node = list; node; node = node->next, ++position)
            if (node == brush)
                return position;
    }
    return -1;
}

void StampOptionsPanel::SelectBrush(CustomBrushStyle* brush)
{
    if (!brush)
        return;
    m_selected = brush;
    m_selectedIndex = PositionOf(brush);
    m_edited = *brush;
    m_edited.SetStampPaint(m_strokePaint);
    ShowStyle(m_edited);
    for (size_t i = 0; i < m_thumbnailBrushes.size(); ++i) {
        if (m_thumbnailBrushes[i] != brush)
            continue;
        for (int n = 0; n < m_thumbnails.GetCount(); ++n)
            if (m_thumbnails.GetItemValue(n) == static_cast<int>(i))
                m_thumbnails.SelectIndex(n);
    }
    if (m_window)
        NotifyParent(kBrushStyleChangedNotify, 0, 0);
}

void StampOptionsPanel::SelectStockBrush(int index)
{
    CustomBrushStyle* brush = m_stock;
    for (int i = 0; brush && i < index; ++i)
        brush = brush->next;
    if (index >= 0 && brush)
        SelectBrush(brush);
}

void StampOptionsPanel::ResetSelectedBrush()
{
    if (!m_selected)
        return;
    int position = 0;
    for (CustomBrushStyle* node = m_stock; node; node = node->next, ++position) {
        if (node == m_selected) {
            // Stock brushes have their defaults with the option panel.
            NotifyParent(kResetStockBrushNotify, static_cast<WPARAM>(position), 0);
            return;
        }
    }
    CustomBrushStyle fresh;
    fresh.SetUseColorFlag(true);
    if (LImage* source = m_selected->GetSourceStamp())
        fresh.SetStampImage(*source);
    m_edited = fresh;
    m_edited.SetStampPaint(m_strokePaint);
    StoreStyle();
    ShowStyle(m_edited);
    NotifyParent(kBrushStyleChangedNotify, 0, 0);
}

void StampOptionsPanel::ReplaceSelectedStyle(const CustomBrushStyle& style)
{
    if (!m_selected)
        return;
    m_edited = style;
    m_edited.next = nullptr;
    m_edited.SetStampPaint(m_strokePaint);
    StoreStyle();
    ShowStyle(m_edited);
    NotifyParent(kBrushStyleChangedNotify, 0, 0);
}
