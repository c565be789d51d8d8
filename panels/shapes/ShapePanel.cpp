#include "panels/shapes/ShapePanel.h"

#include "document/bases/Tool.h"

#include "imaging/ops/BlendModes.h"
#include "panels/common/PanelValueChecks.h"
#include "ui/panels/PanelReleaseCheck.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kShapeMarginUnits = 7;
constexpr int kShapeLabelColumnUnits = 60;
constexpr int kShapeSpinUnits = 32;
constexpr int kShapeSizeFieldUnits = 45;
constexpr int kShapeRowUnits = 15;
constexpr int kShapeGapUnits = 4;
constexpr int kShapeLabelUnits = 12;
constexpr int kShapeComboUnits = 14;
constexpr int kShapeContentWidthUnits = 172;
constexpr int kShapePanelsChanged = 109;

} // namespace

ShapePanel::ShapePanel(int panelId, const wchar_t* title, const ShapePanelItems& items, ColourPanelAccess* colour,
                       HWND host)
        : OptionPanel(panelId, title, 0), m_items(items), m_colour(colour), m_host(host)
{
    m_dims.Init(this, items.widthField, items.heightField, items.widthLabel, items.heightLabel);
    m_dims.listener = this;
    m_dims.updating = &m_updating;
    // The deferred apply's own hidden window, so that its timer outlives no panel window.
    m_timerWindow =
            CreateWindowExW(0, L"button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    m_apply.SetWindow(m_timerWindow);
}

ShapePanel::~ShapePanel()
{
    m_apply.Cancel();
    if (m_timerWindow)
        DestroyWindow(m_timerWindow);
}

void ShapePanel::OnDestroy()
{
    m_apply.Cancel();
    OptionPanel::OnDestroy();
}

void ShapePanel::Send(int code, WPARAM wparam, LPARAM lparam)
{
    if (m_host)
        SendMessageW(m_host, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

void ShapePanel::SetSpinGuarded(int spin, int value)
{
    if (!Handle())
        return;
    const uint8_t saved = m_updating;
    m_updating = 1;
    SetSpinPos(spin, value);
    m_updating = saved;
}

void ShapePanel::SetSliderGuarded(int slider, int value)
{
    if (!Handle() || !Item(slider))
        return;
    const uint8_t saved = m_updating;
    m_updating = 1;
    SetSliderPos(slider, value);
    m_updating = saved;
}

void ShapePanel::ShowStoredWidth()
{
    SetSpinGuarded(kShapeStrokeSpin, static_cast<int>(std::lround(m_strokeWidth)));
}

void ShapePanel::PrepareContent()
{
    CreateLabel(L"Stroke Width:", kShapeStrokeLabel);
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, kShapeStrokeSpin);
    SetupSpinControl(kShapeStrokeSpin, 0, kShapeMaximumWidth);
    ShowStoredWidth();
    MapEditChange(kShapeStrokeEdit, kShapeStrokeTyped);
    MapItemNotification(kShapeStrokeEdit, m_items.strokeLeft, EN_KILLFOCUS);
    CreateExtraRow();
    m_dims.Create(m_items.widthCommand, m_items.heightCommand);
    m_dims.SetResolution(m_dims.resolution, m_updating, m_bounds);
    if (m_sliderLayout) {
        m_sliderLayout = 0;
        RevealSliders();
    }
    if (m_blendRow)
        CreateBlendRow();
    UpdateContentHeight();
}

int ShapePanel::LabelColumnWidth() const
{
    int width = DialogUnitsToPixelsX(kShapeLabelColumnUnits);
    if (!Handle())
        return width;
    const int gap = DialogUnitsToPixelsX(2);
    for (int id : {static_cast<int>(kShapeStrokeLabel), ExtraRowLabel(), m_blendRow ? m_items.blendLabel : 0})
        if (id && Item(id))
            width = std::max(width, GetItemTextWidth(id) + gap);
    return width;
}

void ShapePanel::LayoutContent(int x, int y, int width, int)
{
    if (!Handle())
        return;
    const int margin = DialogUnitsToPixelsX(kShapeMarginUnits);
    const int labelWidth = LabelColumnWidth();
    const int spinWidth = DialogUnitsToPixelsX(kShapeSpinUnits);
    const int row = DialogY(kShapeRowUnits);
    const int gap = DialogY(kShapeGapUnits);
    const int labelHeight = DialogY(kShapeLabelUnits) + 2;
    const int left = x + margin;
    const int inner = std::max(0, width - 2 * margin);
    int top = y + DialogY(kShapeMarginUnits);

    MoveItem(kShapeStrokeLabel, left, top, labelWidth, labelHeight);
    if (m_sliderLayout) {
        const int sliderWidth = std::max(0, inner - labelWidth - spinWidth);
        MoveItem(m_items.strokeSlider, left + labelWidth, top, sliderWidth, row);
        MoveSpinEdit(kShapeStrokeSpin, left + inner - spinWidth, top, spinWidth);
    } else {
        MoveSpinEdit(kShapeStrokeSpin, left + labelWidth, top, spinWidth);
    }
    top += row + gap;
    LayoutExtraRow(left, top, inner);
    if (m_dims.visible) {
        m_dims.Layout(left, top, labelWidth, DialogUnitsToPixelsX(kShapeSizeFieldUnits), labelHeight);
        top += 2 * (labelHeight + gap);
    }
    if (m_blendRow) {
        MoveItem(m_items.blendLabel, left, top, labelWidth, labelHeight);
        MoveComboItem(m_items.blendCombo, left + labelWidth, top, std::max(0, inner - labelWidth),
                      DialogY(std::max(kShapeComboUnits, 10)));
    }
}

void ShapePanel::UpdateContentHeight()
{
    // The laid-out rows decide when they need more than the kind's fixed height (the size rows show
    // only in editing mode).
    int height = BaseContentHeight();
    int rows = DialogY(kShapeMarginUnits) * 2 + DialogY(kShapeRowUnits) + DialogY(kShapeGapUnits);
    rows += ExtraRowsHeight();
    if (m_dims.visible)
        rows += 2 * (DialogY(kShapeLabelUnits) + 2 + DialogY(kShapeGapUnits));
    if (m_blendRow) {
        height += DialogY(std::max(kShapeComboUnits, 10)) + DialogY(kShapeGapUnits);
        rows += DialogY(std::max(kShapeComboUnits, 10)) + DialogY(kShapeGapUnits);
    }
    height = std::max(height, rows);
    if (height == ContentHeight() && HasContent())
        return;
    SetContentHeight(height);
    if (!Handle())
        return;
    SetContentSize(DialogUnitsToPixelsX(kShapeContentWidthUnits), height);
    // The columns lay their panels out again; not while the host is still adding this one.
    if (HasContent())
        Send(kShapePanelsChanged);
}

void ShapePanel::RevealSliders()
{
    if (m_sliderLayout)
        return;
    m_sliderLayout = 1;
    if (Handle() && HasContent()) {
        CreateSlider(m_items.strokeSlider);
        SetSliderRange(m_items.strokeSlider, 0, kShapeMaximumWidth);
        SetSliderGuarded(m_items.strokeSlider, static_cast<int>(std::lround(m_strokeWidth)));
        MapSliderScroll(m_items.strokeSlider, m_items.sliderMoved, 0);
        MapSliderScroll(m_items.strokeSlider, m_items.sliderEnded, TB_ENDTRACK);
        CreateExtraSliders();
    }
    UpdateContentHeight();
}

void ShapePanel::RevealBlendRow()
{
    if (m_blendRow)
        return;
    m_blendRow = 1;
    if (Handle() && HasContent())
        CreateBlendRow();
    UpdateContentHeight();
}

void ShapePanel::CreateBlendRow()
{
    if (Item(m_items.blendCombo))
        return;
    CreateLabel(L"Blend Mode:", m_items.blendLabel);
    CreateComboBox(m_items.blendCombo);
    const uint8_t saved = m_updating;
    m_updating = 1;
    // The ten modes in mode order: the index is the stored mode.
    for (const BlendModeName& mode : kBlendModeNames)
        AddComboString(m_items.blendCombo, mode.name);
    SetComboSel(m_items.blendCombo, m_blendMode);
    m_updating = saved;
    MapItemNotification(m_items.blendCombo, kShapeBlendChosen, CBN_SELCHANGE);
}

void ShapePanel::ExplainEmptyShape()
{
    if (Handle() && Item(kShapeStrokeEdit))
        ShowItemBalloon(kShapeStrokeEdit, TTI_NONE, nullptr, L"Trying to create an empty shape element");
}

void ShapePanel::ShowElementBounds(const LRectF& bounds)
{
    m_dims.SetRect(m_shownBounds, m_updating, bounds);
    m_bounds = bounds;
}

void ShapePanel::LoadFromTool(Tool* tool)
{
    if (tool)
        ShowElementBounds(tool->GetBounds());
}

void ShapePanel::SetResolution(int32_t dotsPerInch)
{
    m_dims.SetResolution(dotsPerInch, m_updating, m_bounds);
    m_shownBounds = m_bounds;
}

void ShapePanel::LoadShared(float strokeWidth, int32_t blendMode, const LRectF& bounds)
{
    m_strokeWidth = strokeWidth;
    ShowStoredWidth();
    SetSliderGuarded(m_items.strokeSlider, static_cast<int>(std::lround(strokeWidth)));
    if (blendMode >= 0 && blendMode < 10) {
        m_blendMode = blendMode;
        if (Handle() && Item(m_items.blendCombo)) {
            const uint8_t saved = m_updating;
            m_updating = 1;
            SetComboSel(m_items.blendCombo, blendMode);
            m_updating = saved;
        }
    }
    ShowElementBounds(bounds);
}

void ShapePanel::OnDimensionVisibilityChanged()
{
    if (m_blendRow && !m_dims.visible) {
        m_blendMode = 0;
        if (Handle() && Item(m_items.blendCombo)) {
            const uint8_t saved = m_updating;
            m_updating = 1;
            SetComboSel(m_items.blendCombo, 0);
            m_updating = saved;
        }
    }
    UpdateContentHeight();
}

bool ShapePanel::IsStrokeCommand(int command) const
{
    return command == kShapeStrokeTyped || command == m_items.strokeLeft || command == m_items.sliderMoved ||
           command == m_items.sliderEnded;
}

bool ShapePanel::IsSizeCommand(int command) const
{
    return command == m_items.widthCommand || command == m_items.heightCommand;
}

void ShapePanel::ApplyChange()
{
    if (IsEditing() && IsPanelLeftButtonDown()) {
        m_apply.Arm(this);
        return;
    }
    m_apply.Cancel();
    Send(kShapeNotifyApplied);
}

void ShapePanel::OnApplyTimer()
{
    if (IsPanelLeftButtonDown()) {
        m_apply.Arm(this);
        return;
    }
    Send(kShapeNotifyApplied);
}

bool ShapePanel::ValidateStrokeWidth()
{
    if (!IsDialogIntInRange(*this, kShapeStrokeSpin, 0, kShapeMaximumWidth))
        return false;
    const auto typed = static_cast<float>(GetSpinEditValue(kShapeStrokeSpin));
    const PaintValue fill = m_colour ? m_colour->GetFillPaint() : PaintValue();
    if (!IsOutlineInvisible(typed, fill))
        return true;
    if (IsEditing()) {
        ExplainEmptyShape();
        ShowStoredWidth();
    } else {
        m_strokeWidth = typed;
    }
    return false;
}

void ShapePanel::OnStrokeTyped()
{
    if (!ValidateStrokeWidth())
        return;
    const int typed = GetSpinEditValue(kShapeStrokeSpin);
    if (m_sliderLayout)
        SetSliderGuarded(m_items.strokeSlider, typed);
    m_strokeWidth = static_cast<float>(typed);
    m_lastCommand = kShapeStrokeTyped;
    ApplyChange();
    Send(kShapeNotifySettingsChanged);
}

void ShapePanel::OnStrokeLeft()
{
    if (!ClampSpinValue(*this, kShapeStrokeSpin, 0, kShapeMaximumWidth))
        ShowItemBalloon(kShapeStrokeEdit, TTI_NONE, nullptr, L"Border width must be between 0 and 500");
}

void ShapePanel::ApplyTypedSize(int, long double width, long double height)
{
    const auto w = static_cast<float>(std::max<long double>(1.0L, width));
    const auto h = static_cast<float>(std::max<long double>(1.0L, height));
    m_bounds = {m_bounds.left, m_bounds.top, m_bounds.left + w, m_bounds.top + h};
}

void ShapePanel::OnSizeTyped(int command)
{
    if (!m_dims.CheckWidth(static_cast<long double>(m_bounds.right) - m_bounds.left) ||
        !m_dims.CheckHeight(static_cast<long double>(m_bounds.bottom) - m_bounds.top))
        return;
    ApplyTypedSize(command, m_dims.GetWidthPixels(), m_dims.GetHeightPixels());
    // What the fields show now is the stored size: a refresh with it leaves the typing alone.
    m_shownBounds = m_bounds;
    m_lastCommand = command;
    ApplyChange();
    Send(kShapeNotifySettingsChanged);
}

void ShapePanel::OnStrokeSlider(bool ended)
{
    if (ended)
        Send(kShapeNotifySettingsChanged);
    const int position = GetSliderPos(m_items.strokeSlider);
    m_strokeWidth = static_cast<float>(position);
    SetSpinGuarded(kShapeStrokeSpin, position);
    m_lastCommand = ended ? m_items.sliderEnded : m_items.sliderMoved;
    Send(kShapeNotifyApplied);
}

void ShapePanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int command = LOWORD(wparam);
    const bool ours = command == kShapeStrokeTyped || command == m_items.strokeLeft || IsSizeCommand(command) ||
                      command == m_items.sliderMoved || command == m_items.sliderEnded || command == kShapeBlendChosen;
    if (!ours) {
        if (m_updating && command >= 1000 && command < 2000)
            return;
        if (!OnExtraCommand(command))
            OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
    if (m_updating)
        return;
    if (command == kShapeStrokeTyped)
        OnStrokeTyped();
    else if (command == m_items.strokeLeft)
        OnStrokeLeft();
    else if (IsSizeCommand(command))
        OnSizeTyped(command);
    else if (command == m_items.sliderMoved || command == m_items.sliderEnded)
        OnStrokeSlider(command == m_items.sliderEnded);
    else if (command == kShapeBlendChosen) {
        const int chosen = GetComboSel(m_items.blendCombo);
        if (chosen >= 0 && chosen < 10)
            m_blendMode = chosen;
        m_lastCommand = kShapeBlendChosen;
        Send(kShapeNotifyApplied);
    }
}
