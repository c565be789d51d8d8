// StrokeOptionsPanel: the family's state, its notifications, the deferred apply and the values shared
// by every member's record.
#include "panels/strokes/StrokeOptionsPanel.h"

#include "document/bases/Tool.h"
#include "document/records/PaintValue.h"
#include "elements/freehand/StrokeEditTool.h"
#include "foundation/geometry/LNumeric.h"
#include "tools/ColourPanelAccess.h"
#include "ui/panels/PanelReleaseCheck.h"

#include <cmath>
#include <cwchar>

StrokeOptionsPanel::StrokeOptionsPanel(int panelId, const wchar_t* title, const StrokePanelTraits& traits, HWND notify,
                                       ColourPanelAccess* colour)
        : OptionPanel(panelId, title, 0), m_traits(traits), m_notify(notify), m_colourPanel(colour),
          m_applyTimer(&StrokeOptionsPanel::OnApplyTimerFired, this)
{
    std::swprintf(m_sizeMessage, 64, L"%ls size must be between %d and %d", traits.name, traits.minimumSize,
                  kStrokeMaximumSize);
}

StrokeOptionsPanel::~StrokeOptionsPanel()
{
    m_applyTimer.Kill();
}

void StrokeOptionsPanel::SetInitialValues(float size, float smoothing, uint32_t colour, uint8_t alpha)
{
    m_size = size;
    m_smoothing = smoothing;
    m_colour = colour;
    m_alpha = alpha;
}

void StrokeOptionsPanel::Send(int code, WPARAM wparam, LPARAM lparam)
{
    if (m_notify)
        SendMessageW(m_notify, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

int StrokeOptionsPanel::DensityPercent(uint8_t alpha)
{
    return static_cast<int>(RoundFloat(static_cast<float>(alpha * 0.003921569 * 100.0)));
}

uint8_t StrokeOptionsPanel::GetDensityAlpha() const
{
    // The slider holds the density; before the controls exist the stored alpha stands for it.
    const int percent =
            Handle() && Item(kStrokeDensitySlider) ? GetSliderPos(kStrokeDensitySlider) : DensityPercent(m_alpha);
    return static_cast<uint8_t>(RoundFloat(static_cast<float>(percent * 0.01 * 255.0)));
}

PaintValue StrokeOptionsPanel::CurrentStrokePaint() const
{
    return m_colourPanel ? m_colourPanel->GetStrokePaint() : PaintValue::FromRgba(0, 0, 0, 255);
}

StrokeOptionsPanel::Setting StrokeOptionsPanel::ChangedSetting() const
{
    switch (m_lastChanged) {
    case -1:
        return Setting::None;
    case kStrokeSizeSpin:
    case kStrokeSizeSlider:
        return Setting::Size;
    case kStrokeSmoothingSpin:
    case kStrokeSmoothingSlider:
        return Setting::Smoothing;
    case kStrokeSoftnessSpin:
    case kStrokeSoftnessSlider:
        return Setting::Softness;
    case kStrokeDensitySpin:
    case kStrokeDensitySlider:
        return Setting::Density;
    case kStrokeLineEditingCheck:
        return Setting::LineEditing;
    default:
        return Setting::Other;
    }
}

void StrokeOptionsPanel::ApplyOrDefer()
{
    const bool held = m_shownForSelection && IsPanelLeftButtonDown();
    if (held || m_lastChanged == kStrokeDensitySpin) {
        m_applyTimer.Arm();
        return;
    }
    Send(kStrokeNoticeApply, 0, 0);
}

void StrokeOptionsPanel::OnApplyTimerFired(void* owner)
{
    static_cast<StrokeOptionsPanel*>(owner)->OnApplyTimer();
}

void StrokeOptionsPanel::OnApplyTimer()
{
    if (IsPanelLeftButtonDown()) {
        m_applyTimer.Arm();
        return;
    }
    if (m_lastChanged == kStrokeDensitySpin)
        Send(kStrokeNoticeDensity, 1, 1);
    Send(kStrokeNoticeApply, 0, 0);
    m_applyTimer.Kill();
}

void StrokeOptionsPanel::SetShownForSelection(bool shown)
{
    m_shownForSelection = shown ? 1 : 0;
    m_editPending = 0;
    if (Handle())
        HideItem(kStrokeLineEditingCheck, !shown);
    ApplyScroll();
    UpdateContentHeight();
}

void StrokeOptionsPanel::SetSelectionMark(bool mark, bool)
{
    SetShownForSelection(mark);
}

void StrokeOptionsPanel::RefreshLineEditing()
{
    m_editPending = 0;
    ShowLineEditing();
    UpdateContentHeight();
}

void StrokeOptionsPanel::OnEditToolUpdate(Tool* tool)
{
    auto* stroke = dynamic_cast<StrokeEditTool*>(tool);
    if (!stroke)
        return;
    // A point, control handle or warp handle held by the pointer makes the edit pending.
    if (stroke->dragging && (stroke->pointDragActive || stroke->InWarpMode())) {
        m_editPending = 1;
        ApplyScroll();
        UpdateContentHeight();
        Send(kStrokeNoticeEditPending, 0, 0);
        return;
    }
    if (!m_lineEditing)
        return;
    m_lineEditButtons.mode = stroke->pointEditMode ? 1 : 0;
    m_lineEditButtons.pointSelected = stroke->selectedAnchor >= 0 ? 1 : 0;
    m_lineEditButtons.Enable(m_lineEditing != 0);
    ApplyScroll();
}

void StrokeOptionsPanel::ShowLineEditing()
{
    if (!Handle())
        return;
    m_updating = 1;
    SetItemCheck(kStrokeLineEditingCheck, m_lineEditing != 0);
    m_updating = 0;
    m_lineEditButtons.Enable(m_lineEditing != 0);
}

void StrokeOptionsPanel::LoadCommonValues(float size, float smoothing, const PaintValue& paint, uint8_t lineEditing,
                                          const uint32_t* softness)
{
    if (m_colourPanel)
        m_colourPanel->SetStrokePaint(paint, true);
    if (!FloatsEqual(size, m_size)) {
        m_size = size;
        SetSizeControls(static_cast<int>(RoundFloat(size)));
    }
    if (softness) {
        m_softness = static_cast<int32_t>(*softness);
        if (Handle())
            SetSliderPos(kStrokeSoftnessSlider, m_softness);
    }
    const int percent = static_cast<int>(RoundFloat(smoothing * 100.0f));
    if (Handle())
        SetSliderPos(kStrokeSmoothingSlider, percent);
    Send(kStrokeNoticeSmoothing, static_cast<WPARAM>(percent), 0);
    m_smoothing = smoothing;
    ShowValueTexts(softness != nullptr, true);
    m_colour = paint.colour;
    m_alpha = paint.alpha;
    ShowDensity(DensityPercent(paint.alpha), true);
    m_lineEditing = lineEditing ? 1 : 0;
    ShowLineEditing();
}

void StrokeOptionsPanel::SetStrokeSize(float size)
{
    const int clamped = ClampInt(static_cast<int>(RoundFloat(size)), m_traits.minimumSize, kStrokeMaximumSize);
    const int shown = Handle() && Item(kStrokeSizeSpin + 1) ? GetSpinEditValue(kStrokeSizeSpin)
                                                            : static_cast<int>(RoundFloat(m_size));
    if (clamped == shown)
        return;
    if (!Handle()) {
        m_size = static_cast<float>(clamped);
        return;
    }
    SetSizeControls(clamped);
    SendMessageW(Handle(), WM_COMMAND, kStrokeSizeEdited, 0);
}

void StrokeOptionsPanel::SetStrokeColour(uint32_t colour, uint8_t alpha)
{
    m_colour = colour;
    m_alpha = alpha;
    ShowDensity(DensityPercent(alpha), true);
}
