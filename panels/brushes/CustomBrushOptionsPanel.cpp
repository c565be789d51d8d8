// CustomBrushOptionsPanel: its controls, the size, smoothing, density and line-editing settings, and
// the records it builds and loads. The brush list is in CustomBrushOptionsPanelList.cpp.
#include "panels/brushes/CustomBrushOptionsPanel.h"

#include "elements/freehand/StrokeEditTool.h"
#include "foundation/text/TextHelpers.h"
#include "panels/brushes/CustomBrushEditorDialog.h"
#include "panels/common/PanelValueChecks.h"
#include "panels/common/PercentRows.h"
#include "tools/ColourPanelAccess.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr int kCustomBrushMinimumSize = 5;
constexpr int kCustomBrushMaximumSize = 500;
constexpr UINT_PTR kApplyTimer = 1;
constexpr UINT kApplyDelay = 300;
constexpr int kCheckBoxUnits = 10;
constexpr int kBrushListUnits = 56;
constexpr int kButtonUnits = 14;

constexpr const wchar_t* kSizeTip = L"This adjusts the width of the Brush stroke";
constexpr const wchar_t* kSmoothingTip = L"Increasing the value will create a smoother stroke";
constexpr const wchar_t* kDensityTip = L"Adjust the color transparency of custom brush stroke";

int g_buttonHeldForTesting = -1;

int RoundToInt(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

void CustomBrushOptionsPanel::SetButtonHeldForTesting(int held)
{
    g_buttonHeldForTesting = held;
}

CustomBrushOptionsPanel::CustomBrushOptionsPanel(ColourPanelAccess* colour, HWND notify)
        : BrushOptionPanel(kCustomBrushPanelId, L"Custom Brush Options", notify), m_colour(colour), m_brushList(this)
{}

CustomBrushOptionsPanel::~CustomBrushOptionsPanel()
{
    m_editor.reset();
    m_loader.Stop();
    FreeBrushStampList(m_working);
    FreeBrushStampList(m_loaded);
    KillTimer();
}

StylePaint CustomBrushOptionsPanel::StrokeStylePaint() const
{
    const PaintValue paint = m_colour ? m_colour->GetStrokePaint() : PaintValue::FromRgba(0, 0, 0, 255);
    return StylePaint(paint.colour, paint.alpha);
}

void CustomBrushOptionsPanel::PrepareContent()
{
    if (!m_controlsCreated)
        m_settings.SetStampPaint(StrokeStylePaint());
    CreateLabel(L"Brush Size:", kBrushSizeRowLabel);
    CreateSpinEdit(ES_NUMBER | WS_BORDER, kBrushSizeSpin);
    SetupSpinControl(kBrushSizeSpin, kCustomBrushMinimumSize, kCustomBrushMaximumSize);
    MapItemNotification(kBrushSizeEdit, kBrushSizeTyped, EN_CHANGE);
    MapItemNotification(kBrushSizeEdit, kBrushSizeLeft, EN_KILLFOCUS);
    CreateItemTooltip(m_tooltip, kBrushSizeEdit, kSizeTip);

    CreateLabel(L"Smoothing:", kBrushSmoothingLabel);
    CreateSlider(kBrushSmoothingSlider);
    SetSliderRange(kBrushSmoothingSlider, 0, 100);
    MapSliderScroll(kBrushSmoothingSlider, kBrushSmoothingMoved, 0);
    MapSliderScroll(kBrushSmoothingSlider, kBrushSmoothingEnded, TB_ENDTRACK);
    CreateLabel(L"0", kBrushSmoothingValue);
    CreateItemTooltip(m_tooltip, kBrushSmoothingSlider, kSmoothingTip);

    CreatePercentSliderRow(*this, kBrushDensityLabel, L"Density:", kBrushDensitySlider, kBrushDensityValue,
                           kBrushDensityMoved, kBrushDensityEnded);
    CreateItemTooltip(m_tooltip, kBrushDensitySlider, kDensityTip);

    CreateCheckBox(L"Allow line editing", kBrushLineEditCheck);
    if (m_brushList.Create(m_window)) {
        SetWindowLongPtrW(m_brushList.Handle(), GWLP_ID, kBrushListWindow);
        m_brushList.Control().SetMinimumItemWidth(DialogUnitsToPixelsX(28));
        m_brushList.SetCommandValue(kBrushListSelected);
    }
    CreatePushButton(L"Edit Brush Style", kEditBrushStyleButton);

    ShowSize();
    ShowSmoothing();
    m_densityPercent = DensityPercentOf(m_settings.style.GetStampPaint().GetAlpha());
    ShowDensity(m_densityPercent);
    SetItemCheck(kBrushLineEditCheck, m_allowLineEditing != 0);
    if (m_expanded) {
        m_expanded = 0;
        ExpandControls();
    }
    // Thumbnails of what the list already holds (a window made again keeps its list).
    AddBrushThumbnails(0);
    UpdateContentHeight();
    if (!m_controlsCreated) {
        m_controlsCreated = 1;
        m_loadedNotify.reset(new (std::nothrow) LoadedNotify(*this));
        m_loader.SetTarget(m_loadedNotify.get());
        wchar_t path[MAX_PATH] = {};
        BrushListPath(path);
        m_loader.SetPath(path);
        m_loader.Start(0);
    }
}

void CustomBrushOptionsPanel::ExpandControls()
{
    if (m_expanded)
        return;
    m_expanded = 1;
    if (!m_window)
        return;
    CreateSlider(kBrushSizeRowSlider);
    SetSliderRange(kBrushSizeRowSlider, kCustomBrushMinimumSize, kCustomBrushMaximumSize);
    MapSliderScroll(kBrushSizeRowSlider, kBrushSizeSliderMoved, 0);
    MapSliderScroll(kBrushSizeRowSlider, kBrushSizeSliderEnded, TB_ENDTRACK);
    CreateItemTooltip(m_tooltip, kBrushSizeRowSlider, kSizeTip);
    CreateSpinEdit(ES_NUMBER | WS_BORDER, kBrushSmoothingSpin);
    SetupSpinControl(kBrushSmoothingSpin, 0, 100);
    MapItemNotification(kBrushSmoothingEdit, kBrushSmoothingTyped, EN_CHANGE);
    CreateItemTooltip(m_tooltip, kBrushSmoothingEdit, kSmoothingTip);
    CreateSpinEdit(ES_NUMBER | WS_BORDER, kBrushDensitySpin);
    SetupSpinControl(kBrushDensitySpin, 0, 100);
    MapItemNotification(kBrushDensityEdit, kBrushDensityTyped, EN_CHANGE);
    CreateItemTooltip(m_tooltip, kBrushDensityEdit, kDensityTip);
    HideItem(kBrushSmoothingValue, true);
    HideItem(kBrushDensityValue, true);
    ShowSize();
    ShowSmoothing();
    ShowDensity(m_densityPercent);
    UpdateContentHeight();
}

void CustomBrushOptionsPanel::UpdateContentHeight()
{
    const int row = RowPixels();
    const int gap = GapPixels();
    int height = 2 * DialogUnitsToPixelsY(kMarginUnits) + 3 * (row + gap);
    if (m_expanded)
        height += row + gap + 2 * (DialogUnitsToPixelsY(12) + 2);
    if (m_shownForSelection)
        height += DialogUnitsToPixelsY(kCheckBoxUnits) + gap;
    height += DialogUnitsToPixelsY(kBrushListUnits) + gap + DialogUnitsToPixelsY(kButtonUnits);
    SetContentPixels(height);
}

void CustomBrushOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = MarginPixels();
    const int gap = DialogUnitsToPixelsX(kGapUnits);
    const wchar_t* labels[] = {L"Brush Size:", L"Smoothing:", L"Density:"};
    const int label = WidestText(labels, 3);
    const int row = RowPixels();
    const int inner = width - 2 * margin;
    const int left = x + margin;
    int top = y + DialogUnitsToPixelsY(kMarginUnits);
    MoveItem(kBrushSizeRowLabel, left, top, label, row);
    MoveSpinEdit(kBrushSizeSpin, left + label + gap, top, inner - label - gap);
    top += row + GapPixels();
    if (m_expanded) {
        MoveItem(kBrushSizeRowSlider, left, top, inner, row);
        top += row + GapPixels();
        const int spin = DialogUnitsToPixelsX(40);
        LayoutSpinSliderRow(*this, top, kBrushSmoothingSlider, kBrushSmoothingLabel, kBrushSmoothingSpin, inner,
                            left + inner - spin, spin, left);
        LayoutSpinSliderRow(*this, top, kBrushDensitySlider, kBrushDensityLabel, kBrushDensitySpin, inner,
                            left + inner - spin, spin, left);
    } else {
        const int value = GetTextWidthInWindowFont(m_window, L"100%");
        MoveItem(kBrushSmoothingLabel, left, top, label, row);
        MoveItem(kBrushSmoothingSlider, left + label + gap, top, inner - label - gap - value, row);
        MoveItem(kBrushSmoothingValue, left + inner - value, top, value, row);
        top += row + GapPixels();
        LayoutPercentSliderRow(*this, top, kBrushDensitySlider, kBrushDensityLabel, kBrushDensityValue, inner, label,
                               left);
    }
    HideItem(kBrushLineEditCheck, !m_shownForSelection);
    if (m_shownForSelection) {
        MoveItem(kBrushLineEditCheck, left, top, inner, DialogUnitsToPixelsY(kCheckBoxUnits));
        top += DialogUnitsToPixelsY(kCheckBoxUnits) + GapPixels();
    }
    const int listHeight = DialogUnitsToPixelsY(kBrushListUnits);
    if (m_brushList.Handle())
        MoveWindow(m_brushList.Handle(), left, top, inner, listHeight, TRUE);
    top += listHeight + GapPixels();
    const int button = DialogUnitsToPixelsY(kButtonUnits);
    if (Item(kAddNewBrushButton)) {
        const int half = (inner - gap) / 2;
        MoveItem(kEditBrushStyleButton, left, top, half, button);
        MoveItem(kAddNewBrushButton, left + half + gap, top, half, button);
    } else {
        MoveItem(kEditBrushStyleButton, left, top, GetTextButtonWidth(L"Edit Brush Style"), button);
    }
}

void CustomBrushOptionsPanel::ShowSize()
{
    const int size = RoundToInt(m_settings.GetStampWidth());
    SetSpinQuietly(kBrushSizeSpin, size);
    if (m_expanded && m_window) {
        m_updating = 1;
        SetSliderPos(kBrushSizeRowSlider, size);
        m_updating = 0;
    }
}

void CustomBrushOptionsPanel::ShowSmoothing()
{
    if (!m_window)
        return;
    const int percent = RoundToInt(m_settings.smoothing * 100.0);
    m_updating = 1;
    SetSliderPos(kBrushSmoothingSlider, percent);
    m_updating = 0;
    if (m_expanded) {
        SetSpinQuietly(kBrushSmoothingSpin, percent);
    } else {
        wchar_t text[16];
        std::swprintf(text, 16, L"%d", percent);
        SetItemText(kBrushSmoothingValue, text);
    }
}

void CustomBrushOptionsPanel::ShowDensity(int percent)
{
    if (!m_window)
        return;
    m_updating = 1;
    SetSliderPos(kBrushDensitySlider, percent);
    m_updating = 0;
    if (m_expanded)
        SetSpinQuietly(kBrushDensitySpin, percent);
    else
        SetPercentLabel(*this, kBrushDensitySlider, kBrushDensityValue, percent, false);
}

uint8_t CustomBrushOptionsPanel::GetDensityAlpha() const
{
    return PercentToAlpha(m_window ? GetSliderPos(kBrushDensitySlider) : m_densityPercent);
}

void CustomBrushOptionsPanel::EnableLineEditGroup()
{
    // The line-editing buttons are never in use on this panel: nothing to enable.
}

void CustomBrushOptionsPanel::SetSelectionMark(bool mark, bool)
{
    m_shownForSelection = mark ? 1 : 0;
    if (!m_window)
        return;
    HideItem(kBrushLineEditCheck, !mark);
    UpdateContentHeight();
    ApplyScroll();
}

void CustomBrushOptionsPanel::ShowEditToolState(Tool* tool)
{
    const auto* stroke = dynamic_cast<const StrokeEditTool*>(tool);
    if (!stroke || !m_shownForSelection)
        return;
    m_pointModeClick = stroke->pointModeClick ? 1 : 0;
    m_pointSelected = stroke->selectedAnchor >= 0 ? 1 : 0;
    if (!m_window)
        return;
    InvalidateRect(m_window, nullptr, TRUE);
    UpdateContentHeight();
    ApplyScroll();
}

void CustomBrushOptionsPanel::SendStyleChanged()
{
    Send(kNotifyStyle, kCustomBrushStrokeKind, reinterpret_cast<LPARAM>(&m_settings.style));
}

// --- deferred applies ---

void CustomBrushOptionsPanel::ArmTimer()
{
    if (!m_window)
        return;
    ::SetTimer(m_window, kApplyTimer, kApplyDelay, nullptr);
    m_timerArmed = true;
}

void CustomBrushOptionsPanel::KillTimer()
{
    if (m_window && m_timerArmed)
        ::KillTimer(m_window, kApplyTimer);
    m_timerArmed = false;
}

static bool LeftButtonHeld()
{
    if (g_buttonHeldForTesting >= 0)
        return g_buttonHeldForTesting != 0;
    return (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
}

void CustomBrushOptionsPanel::ApplyOrDefer()
{
    if (m_window && ((m_shownForSelection && LeftButtonHeld()) || m_lastChanged == kBrushDensityTyped)) {
        KillTimer();
        ArmTimer();
        return;
    }
    Send(kNotifyApplied, kCustomBrushPanelId, m_lastChanged);
}

void CustomBrushOptionsPanel::OnApplyTimer()
{
    if (LeftButtonHeld()) {
        ArmTimer();
        return;
    }
    KillTimer();
    if (m_lastChanged == kBrushDensityTyped)
        Send(kNotifyDensity, 1, 1);
    Send(kNotifyApplied, kCustomBrushPanelId, m_lastChanged);
}

INT_PTR CustomBrushOptionsPanel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TIMER && wparam == kApplyTimer) {
        OnApplyTimer();
        return TRUE;
    }
    return BrushOptionPanel::HandleMessage(message, wparam, lparam);
}

// --- commands ---

void CustomBrushOptionsPanel::OnSizeTyped()
{
    int value = 0;
    if (!ReadInt(kBrushSizeEdit, value) || value < kCustomBrushMinimumSize || value > kCustomBrushMaximumSize)
        return; // out of range: said when the field is left
    m_settings.SetSize(static_cast<float>(value));
    if (m_expanded) {
        m_updating = 1;
        SetSliderPos(kBrushSizeRowSlider, value);
        m_updating = 0;
    }
    m_lastChanged = kBrushSizeTyped;
    ApplyOrDefer();
    Send(kNotifySize, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(&m_settings.style));
    Send(kNotifyChanged);
    SendStyleChanged();
}

void CustomBrushOptionsPanel::OnSizeLeft()
{
    int value = 0;
    if (ReadInt(kBrushSizeEdit, value) && value >= kCustomBrushMinimumSize && value <= kCustomBrushMaximumSize)
        return;
    ShowMessageAt(kBrushSizeEdit, L"Custom brush size must be between 5 and 500");
    ShowSize();
}

void CustomBrushOptionsPanel::OnDensityMoved(int percent)
{
    // The stamp paint follows the colour panel's stroke at the density's alpha.
    const StylePaint stroke = StrokeStylePaint();
    m_settings.style.SetStampPaint(StylePaint(stroke.GetColour(), PercentToAlpha(percent)));
    m_densityPercent = percent;
}

void CustomBrushOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kBrushSizeTyped:
        if (!m_updating)
            OnSizeTyped();
        return;
    case kBrushSizeLeft:
        if (!m_updating && m_window)
            OnSizeLeft();
        return;
    case kBrushSizeSliderMoved:
    case kBrushSizeSliderEnded: {
        if (m_updating || !m_window)
            return;
        const int position = GetSliderPos(kBrushSizeRowSlider);
        if (id == kBrushSizeSliderEnded) {
            m_lastChanged = kBrushSizeSliderEnded;
            Send(kNotifySize, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&m_settings.style));
            m_settings.SetSize(static_cast<float>(position));
            Send(kNotifyApplied, kCustomBrushPanelId, m_lastChanged);
        }
        SetSpinQuietly(kBrushSizeSpin, position);
        m_settings.SetSize(static_cast<float>(position));
        Send(kNotifyChanged);
        return;
    }
    case kBrushSmoothingMoved:
    case kBrushSmoothingEnded: {
        if (m_updating || !m_window)
            return;
        const int position = GetSliderPos(kBrushSmoothingSlider);
        m_settings.smoothing = static_cast<float>(position * 0.01);
        ShowSmoothing();
        if (id == kBrushSmoothingEnded) {
            m_lastChanged = kBrushSmoothingEnded;
            Send(kNotifyApplied, kCustomBrushPanelId, m_lastChanged);
            Send(kNotifySmoothing, static_cast<WPARAM>(position), 0);
        }
        return;
    }
    case kBrushSmoothingTyped: {
        if (m_updating)
            return;
        int value = 0;
        if (!ReadInt(kBrushSmoothingEdit, value) || value < 0 || value > 100) {
            ShowSmoothing();
            return;
        }
        m_settings.smoothing = static_cast<float>(value * 0.01);
        m_lastChanged = kBrushSmoothingTyped;
        m_updating = 1;
        SetSliderPos(kBrushSmoothingSlider, value);
        m_updating = 0;
        ApplyOrDefer();
        return;
    }
    case kBrushDensityMoved:
        if (!m_updating && m_window) {
            const int position = GetSliderPos(kBrushDensitySlider);
            OnDensityMoved(position);
            if (m_expanded)
                SetSpinQuietly(kBrushDensitySpin, position);
            else
                SetPercentLabel(*this, kBrushDensitySlider, kBrushDensityValue, position, false);
        }
        return;
    case kBrushDensityEnded:
        if (m_updating || !m_window)
            return;
        OnDensityMoved(GetSliderPos(kBrushDensitySlider));
        m_lastChanged = kBrushDensityEnded;
        Send(kNotifyDensity, 1, 1);
        Send(kNotifyApplied, kCustomBrushPanelId, m_lastChanged);
        return;
    case kBrushDensityTyped: {
        if (m_updating)
            return;
        int value = 0;
        if (!ReadInt(kBrushDensityEdit, value) || value < 0 || value > 100) {
            ShowDensity(m_densityPercent);
            return;
        }
        OnDensityMoved(value);
        m_lastChanged = kBrushDensityTyped;
        m_updating = 1;
        SetSliderPos(kBrushDensitySlider, value);
        m_updating = 0;
        ApplyOrDefer();
        return;
    }
    case kBrushLineEditCheck:
        if (m_updating)
            return;
        m_lastChanged = kBrushLineEditCheck;
        m_allowLineEditing = m_allowLineEditing ? 0 : 1;
        if (m_window)
            SetItemCheck(kBrushLineEditCheck, m_allowLineEditing != 0);
        Send(kNotifyChanged);
        Send(kNotifyApplied, kCustomBrushPanelId, m_lastChanged);
        return;
    case kBrushListSelected:
        if (!m_updating)
            ApplySelectedBrush(id);
        return;
    case kEditBrushStyleButton:
    case kAddNewBrushButton:
        EditBrushStyle(id);
        return;
    case kSyncEditorSelection:
        SyncEditorSelection();
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}

void CustomBrushOptionsPanel::SetStrokeSize(int size)
{
    const int clamped = size < kCustomBrushMinimumSize   ? kCustomBrushMinimumSize
                        : size > kCustomBrushMaximumSize ? kCustomBrushMaximumSize
                                                         : size;
    if (!m_window) {
        m_settings.SetSize(static_cast<float>(clamped));
        return;
    }
    int shown = -1;
    if (ReadInt(kBrushSizeEdit, shown) && shown == clamped)
        return;
    SetSpinQuietly(kBrushSizeSpin, clamped);
    if (m_expanded) {
        m_updating = 1;
        SetSliderPos(kBrushSizeRowSlider, clamped);
        m_updating = 0;
    }
    SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(kBrushSizeTyped, 0), 0);
}

void CustomBrushOptionsPanel::SetToolSize(float size)
{
    SetStrokeSize(RoundToInt(size));
}

void CustomBrushOptionsPanel::SetStrokeColour(COLORREF colour, uint8_t alpha)
{
    m_settings.style.SetStampPaint(StylePaint(colour, alpha));
    m_densityPercent = DensityPercentOf(alpha);
    ShowDensity(m_densityPercent);
}

// --- records ---

void CustomBrushOptionsPanel::CopyChangedSetting(CustomBrushProperties& record) const
{
    switch (m_lastChanged) {
    case kBrushSizeTyped:
    case kBrushSizeSliderEnded:
        record.SetSize(m_settings.GetStampWidth());
        return;
    case kBrushSmoothingTyped:
    case kBrushSmoothingEnded:
        record.smoothing = m_settings.smoothing;
        return;
    case kBrushDensityTyped:
    case kBrushDensityEnded:
    case kBrushListSelected:
    case kEditBrushStyleButton: {
        // The whole stamp style; the stroke keeps its jitter seed, so its stamps stay where they are.
        const int32_t seed = record.style.seed;
        record.style = m_settings.style;
        if (seed != -1)
            record.style.seed = seed;
        record.presetIndex = m_selectedBrush;
        return;
    }
    case kBrushLineEditCheck:
        record.lineEditing = m_allowLineEditing;
        return;
    default:
        return;
    }
}

CustomBrushProperties CustomBrushOptionsPanel::GetProperties(const CustomBrushProperties* source) const
{
    if (source) {
        CustomBrushProperties record(*source);
        CopyChangedSetting(record);
        return record;
    }
    CustomBrushProperties record(m_settings);
    const StylePaint stroke = StrokeStylePaint();
    record.style.SetStampPaint(StylePaint(stroke.GetColour(), GetDensityAlpha()));
    if (m_colour) {
        const PaintValue fill = m_colour->GetFillPaint();
        record.style.SetStrokePaint(StylePaint(fill.colour, fill.alpha));
    }
    record.lineEditing = 0;
    return record;
}

void CustomBrushOptionsPanel::LoadProperties(const CustomBrushProperties& record)
{
    const StylePaint stamp = record.style.GetStampPaint();
    if (m_colour)
        m_colour->SetStrokePaint(PaintValue::FromColour(LColor{stamp.GetColour(), stamp.GetAlpha()}), true);
    if (std::fabs(record.GetStampWidth() - m_settings.GetStampWidth()) > 1.1920929e-7f) {
        m_settings.style = record.style;
        ShowSize();
    }
    m_settings.smoothing = record.smoothing;
    ShowSmoothing();
    Send(kNotifySmoothing, static_cast<WPARAM>(RoundToInt(record.smoothing * 100.0)), 0);
    m_densityPercent = DensityPercentOf(stamp.GetAlpha());
    ShowDensity(m_densityPercent);
    m_allowLineEditing = record.lineEditing ? 1 : 0;
    if (m_window)
        SetItemCheck(kBrushLineEditCheck, m_allowLineEditing != 0);
    if (record.presetIndex != m_selectedBrush && record.presetIndex >= 0 &&
        record.presetIndex < m_brushList.GetCount()) {
        const int index = ThumbnailIndexOf(record.presetIndex);
        if (index >= 0) {
            m_updating = 1;
            m_brushList.SelectIndex(index);
            m_updating = 0;
        }
        m_selectedBrush = record.presetIndex;
    }
    EnableLineEditGroup();
}

void CustomBrushOptionsPanel::ApplyToEditTool(StrokeEditTool& tool)
{
    // Line editing off also drops the tool's selected point.
    tool.SetPointEditMode(m_allowLineEditing != 0);
    if (!m_allowLineEditing)
        tool.selectedAnchor = -1;
    // Both sizes of the tool: its stroke width and its handle size (at least 5).
    const long width = std::lround(m_settings.GetStampWidth());
    tool.strokeWidth = static_cast<uint32_t>(std::max(0L, width));
    tool.handleSize = std::max(5.0f, static_cast<float>(width));
    tool.stroke = m_colour ? m_colour->GetStrokePaint() : PaintValue::FromRgba(0, 0, 0, 255);
    tool.brushNumber = m_selectedBrush;
    // The stroke is picked within half the stamp width.
    tool.SetStrokeHalfWidth(m_settings.GetStampWidth() * 0.5f);
}

void CustomBrushOptionsPanel::ApplyToEditTool(Tool* tool)
{
    if (auto* stroke = dynamic_cast<StrokeEditTool*>(tool))
        ApplyToEditTool(*stroke);
}
