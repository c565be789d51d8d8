// StrokeOptionsPanel: the commands of the size, softness, smoothing and density controls, the check box
// and the Apply and Cancel buttons.
#include "panels/strokes/StrokeOptionsPanel.h"

#include "document/records/PaintValue.h"
#include "foundation/geometry/LNumeric.h"
#include "panels/common/PanelValueChecks.h"

#include <commctrl.h>

#include <cwchar>
#include <cwctype>

namespace {

// The whole text of a spin's edit as an integer: false for an empty text, a sign alone, any character
// that is not a digit after an optional "-", or a number too long to matter.
bool ReadStrokeField(const LWindow& window, int spinId, int& value)
{
    wchar_t text[260] = {};
    window.GetItemText(spinId + 1, text);
    const wchar_t* digits = text[0] == L'-' ? text + 1 : text;
    const size_t length = std::wcslen(digits);
    if (length == 0 || length > 9)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (!std::iswdigit(digits[i]))
            return false;
    value = static_cast<int>(std::wcstol(text, nullptr, 10));
    return true;
}

} // namespace

void StrokeOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int command = LOWORD(wparam);
    switch (command) {
    case kStrokeSizeEdited:
        if (!m_updating)
            OnSizeEdited();
        return;
    case kStrokeSizeEntered:
        SelectEnteredField(*this, kStrokeSizeSpin + 1);
        return;
    case kStrokeSizeMoved:
    case kStrokeSizeDropped:
    case kStrokeSoftnessMoved:
    case kStrokeSoftnessDropped:
    case kStrokeSmoothingMoved:
    case kStrokeSmoothingDropped:
    case kStrokeDensityMoved:
    case kStrokeDensityDropped:
        if (!m_updating)
            OnSliderMoved(command);
        return;
    case kStrokeSoftnessEdited:
    case kStrokeSmoothingEdited:
    case kStrokeDensityEdited:
        if (!m_updating)
            OnFieldEdited(command);
        return;
    case kStrokeLineEditingCheck:
        if (m_updating)
            return;
        m_lineEditing = m_lineEditing ? 0 : 1;
        m_lastChanged = kStrokeLineEditingCheck;
        ShowLineEditing();
        Send(kStrokeNoticeChanged, 0, 0);
        Send(kStrokeNoticeApply, 0, 0);
        return;
    case kStrokeApplyButton:
    case kStrokeCancelButton:
        Send(kStrokeNoticeEditEnded, command == kStrokeApplyButton ? 1 : 0, 0);
        m_editPending = 0;
        UpdateContentHeight();
        return;
    default:
        if (!OnMemberCommand(command))
            OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}

void StrokeOptionsPanel::ShowSizeRefusal()
{
    // The stored size goes back into the field under the guard, so that no second message follows.
    SetSizeControls(static_cast<int>(RoundFloat(m_size)));
    ShowItemBalloon(kStrokeSizeSpin + 1, TTI_NONE, nullptr, m_sizeMessage);
}

void StrokeOptionsPanel::OnSizeEdited()
{
    int value = 0;
    if (!ReadStrokeField(*this, kStrokeSizeSpin, value) || value < m_traits.minimumSize || value > kStrokeMaximumSize) {
        ShowSizeRefusal();
        return;
    }
    if (m_traits.ignoreSameSize && value == static_cast<int>(RoundFloat(m_size)))
        return;
    m_size = static_cast<float>(value);
    if (m_expanded && Item(kStrokeSizeSlider)) {
        m_updating = 1;
        SetSliderPos(kStrokeSizeSlider, value);
        m_updating = 0;
    }
    m_lastChanged = kStrokeSizeSpin;
    if (m_traits.noticesBeforeApply) {
        Send(kStrokeNoticeSize, static_cast<WPARAM>(value), 0);
        Send(kStrokeNoticeChanged, 0, 0);
        ApplyOrDefer();
        return;
    }
    ApplyOrDefer();
    Send(kStrokeNoticeSize, static_cast<WPARAM>(value), 0);
    Send(kStrokeNoticeChanged, 0, 0);
}

void StrokeOptionsPanel::TakeStrokeColour(int percent)
{
    m_colour = CurrentStrokePaint().colour;
    m_alpha = static_cast<uint8_t>(RoundFloat(static_cast<float>(percent * 0.01 * 255.0)));
}

void StrokeOptionsPanel::OnSliderMoved(int command)
{
    switch (command) {
    case kStrokeSizeMoved:
    case kStrokeSizeDropped: {
        const int position = GetSliderPos(kStrokeSizeSlider);
        if (command == kStrokeSizeDropped) {
            m_lastChanged = kStrokeSizeSlider;
            Send(kStrokeNoticeSize, static_cast<WPARAM>(position), 0);
            Send(kStrokeNoticeApply, 0, 0);
        }
        m_updating = 1;
        SetSpinPos(kStrokeSizeSpin, position);
        m_updating = 0;
        m_size = static_cast<float>(position);
        Send(kStrokeNoticeChanged, 0, 0);
        return;
    }
    case kStrokeSoftnessMoved:
    case kStrokeSoftnessDropped:
        m_softness = GetSliderPos(kStrokeSoftnessSlider);
        ShowValueTexts(true, false);
        if (command == kStrokeSoftnessDropped) {
            m_lastChanged = kStrokeSoftnessSlider;
            Send(kStrokeNoticeApply, 0, 0);
            Send(kStrokeNoticeChanged, 0, 0);
        }
        return;
    case kStrokeSmoothingMoved:
    case kStrokeSmoothingDropped: {
        const int position = GetSliderPos(kStrokeSmoothingSlider);
        m_smoothing = static_cast<float>(position * 0.01);
        ShowValueTexts(false, true);
        if (command == kStrokeSmoothingDropped) {
            m_lastChanged = kStrokeSmoothingSlider;
            Send(kStrokeNoticeApply, 0, 0);
            Send(kStrokeNoticeSmoothing, static_cast<WPARAM>(position), 0);
        }
        return;
    }
    case kStrokeDensityMoved:
    case kStrokeDensityDropped: {
        // A drag only shows its density; its end tells the host once.
        const int position = GetSliderPos(kStrokeDensitySlider);
        TakeStrokeColour(position);
        ShowDensity(position, false);
        if (command == kStrokeDensityDropped) {
            m_lastChanged = kStrokeDensitySlider;
            Send(kStrokeNoticeDensity, 1, 1);
            Send(kStrokeNoticeApply, 0, 0);
        }
        return;
    }
    default:
        return;
    }
}

void StrokeOptionsPanel::OnFieldEdited(int command)
{
    int value = 0;
    switch (command) {
    case kStrokeSoftnessEdited:
        if (!ReadStrokeField(*this, kStrokeSoftnessSpin, value) || value < 0 || value > 50) {
            ShowValueTexts(true, false);
            return;
        }
        m_softness = value;
        m_lastChanged = kStrokeSoftnessSpin;
        ApplyOrDefer();
        SetSliderPos(kStrokeSoftnessSlider, value);
        return;
    case kStrokeSmoothingEdited:
        if (!ReadStrokeField(*this, kStrokeSmoothingSpin, value) || value < 0 || value > 100) {
            ShowValueTexts(false, true);
            return;
        }
        m_smoothing = static_cast<float>(value * 0.01);
        m_lastChanged = kStrokeSmoothingSpin;
        SetSliderPos(kStrokeSmoothingSlider, value);
        ApplyOrDefer();
        return;
    case kStrokeDensityEdited:
        if (!ReadStrokeField(*this, kStrokeDensitySpin, value) || value < 0 || value > 100) {
            ShowDensity(DensityPercent(m_alpha), false);
            return;
        }
        TakeStrokeColour(value);
        m_lastChanged = kStrokeDensitySpin;
        SetSliderPos(kStrokeDensitySlider, value);
        ApplyOrDefer();
        return;
    default:
        return;
    }
}
