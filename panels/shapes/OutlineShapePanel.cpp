#include "panels/shapes/OutlineShapePanel.h"

#include "document/drawing/DrawingRecords.h"
#include "panels/common/PanelValueChecks.h"
#include "tools/ColourPanelAccess.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int kOutlineMarginUnits = 7;
constexpr int kOutlineLabelColumnUnits = 60;
constexpr int kOutlineSpinUnits = 32;
constexpr int kOutlineLabelUnits = 12;
constexpr int kOutlineSliderUnits = 15;
constexpr int kOutlineContentWidthUnits = 172;
constexpr int kOutlineMaximumWidth = 500;
constexpr int kOutlineSettingsChanged = 35;
constexpr int kOutlinePanelsChanged = 109;

} // namespace

OutlineShapePanel::OutlineShapePanel(int panelId, const wchar_t* title, int sliderId, int minimumWidth,
                                     ColourPanelAccess* colour, HWND host)
        : OptionPanel(panelId, title, 0), m_colour(colour), m_host(host), m_sliderId(sliderId),
          m_minimumWidth(minimumWidth)
{}

void OutlineShapePanel::Send(int code)
{
    if (m_host)
        SendMessageW(m_host, WM_APP_NOTIFY_BASE + code, 0, 0);
}

void OutlineShapePanel::StylePreview(StyledPath& styled, const LRectF& box) const
{
    const bool field = Handle() && Item(kOutlineWidthSpin);
    styled.strokeWidth = field ? static_cast<float>(GetSpinPos(kOutlineWidthSpin)) : m_width;
    if (m_colour) {
        styled.stroke = m_colour->GetStrokePaint();
        styled.fill = new (std::nothrow) PaintValue(m_colour->GetFillPaint());
    }
    styled.penStyle = new (std::nothrow) LPenStyle();
    if (styled.penStyle)
        styled.penStyle->InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinRound, 10.0f,
                                  LPenStyle::DashSolid);
    styled.bounds = box;
}

void OutlineShapePanel::PrepareContent()
{
    CreateLabel(L"Stroke Width:", kOutlineWidthLabel);
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, kOutlineWidthSpin);
    SetupSpinControl(kOutlineWidthSpin, m_minimumWidth, kOutlineMaximumWidth);
    m_updating = 1;
    SetSpinPos(kOutlineWidthSpin, static_cast<int>(std::lround(m_width)));
    m_updating = 0;
    MapEditChange(kOutlineWidthEdit, kOutlineWidthTyped);
    MapItemNotification(kOutlineWidthEdit, kOutlineWidthLeft, EN_KILLFOCUS);
    CreateExtraControls();
    if (m_expanded)
        CreateSliderControl();
    UpdateContentHeight();
}

void OutlineShapePanel::CreateSliderControl()
{
    if (Item(m_sliderId))
        return;
    CreateSlider(m_sliderId);
    SetSliderRange(m_sliderId, 0, kOutlineMaximumWidth);
    m_updating = 1;
    SetSliderPos(m_sliderId, static_cast<int>(std::lround(m_width)));
    m_updating = 0;
    MapSliderScroll(m_sliderId, kOutlineSliderMoved, 0);
    MapSliderScroll(m_sliderId, kOutlineSliderEnded, TB_ENDTRACK);
}

void OutlineShapePanel::ExpandControls()
{
    if (m_expanded)
        return;
    m_expanded = 1;
    if (Handle() && HasContent())
        CreateSliderControl();
    UpdateContentHeight();
}

void OutlineShapePanel::UpdateContentHeight()
{
    int units = ContentUnits();
    if (m_expanded)
        units += kOutlineSliderUnits;
    const int height = DialogUnitsToPixelsY(units);
    if (height == ContentHeight() && HasContent())
        return;
    SetContentHeight(height);
    if (!Handle())
        return;
    SetContentSize(DialogUnitsToPixelsX(kOutlineContentWidthUnits), height);
    // The columns lay their panels out again; not while the host is still adding this one.
    if (HasContent())
        Send(kOutlinePanelsChanged);
}

void OutlineShapePanel::LayoutContent(int x, int y, int width, int)
{
    if (!Handle() || IsCollapsed())
        return;
    const int margin = DialogUnitsToPixelsX(kOutlineMarginUnits);
    const int labelWidth = DialogUnitsToPixelsX(kOutlineLabelColumnUnits);
    const int spinWidth = DialogUnitsToPixelsX(kOutlineSpinUnits);
    const int labelHeight = DialogUnitsToPixelsY(kOutlineLabelUnits) + 2;
    const int top = y + DialogUnitsToPixelsY(kOutlineMarginUnits);
    MoveItem(kOutlineWidthLabel, x + margin, top, labelWidth, labelHeight);
    int next = top + labelHeight;
    if (m_expanded) {
        const int sliderTop = top + labelHeight;
        const int sliderHeight = DialogUnitsToPixelsY(kOutlineSliderUnits);
        const int sliderWidth = std::max(0, width - spinWidth - margin);
        MoveItem(m_sliderId, x, sliderTop, sliderWidth, sliderHeight);
        MoveSpinEdit(kOutlineWidthSpin, x + sliderWidth, sliderTop, spinWidth);
        next = sliderTop + sliderHeight;
    } else {
        MoveSpinEdit(kOutlineWidthSpin, x + margin + labelWidth, top, std::max(0, width - 2 * margin - labelWidth));
    }
    LayoutExtraControls(x, next + DialogUnitsToPixelsY(kOutlineMarginUnits), width);
}

void OutlineShapePanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int command = LOWORD(wparam);
    switch (command) {
    case kOutlineWidthTyped: {
        if (m_updating || !IsDialogIntInRange(*this, kOutlineWidthSpin, 0, kOutlineMaximumWidth))
            return;
        // The up-down's position: the typed value within its own bounds.
        const int position = std::clamp(GetSpinEditValue(kOutlineWidthSpin), m_minimumWidth, kOutlineMaximumWidth);
        if (m_expanded) {
            m_updating = 1;
            SetSliderPos(m_sliderId, position);
            m_updating = 0;
        }
        m_width = static_cast<float>(position);
        Send(kOutlineSettingsChanged);
        return;
    }
    case kOutlineWidthLeft:
        if (!ClampSpinValue(*this, kOutlineWidthSpin, 0, kOutlineMaximumWidth))
            ShowItemBalloon(kOutlineWidthEdit, TTI_NONE, nullptr, L"Border width must be between 0 and 500");
        return;
    case kOutlineSliderMoved:
    case kOutlineSliderEnded: {
        if (m_updating)
            return;
        if (command == kOutlineSliderEnded)
            Send(kOutlineSettingsChanged);
        const int position = GetSliderPos(m_sliderId);
        m_updating = 1;
        SetSpinPos(kOutlineWidthSpin, position);
        m_updating = 0;
        m_width = static_cast<float>(position);
        return;
    }
    default:
        // The extra controls (the bubble's radio buttons) count their clicks only.
        if (HIWORD(wparam) != BN_CLICKED || !OnExtraCommand(command))
            OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
