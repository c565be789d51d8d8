#include "panels/selection/SelectionPanels.h"

#include "document/bases/Tool.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/settings/ProductFeatures.h"
#include "panels/common/PanelValueChecks.h"

#include <commctrl.h>
#include <cstdio>

namespace {

constexpr int kPanelWidth = 172;
constexpr int kMargin = 7;
constexpr int kRow = 12;
constexpr int kGap = 4;
constexpr int kButtonHeight = 14;
constexpr int kSliderHeight = 15;
constexpr int kSpinWidth = 32;
constexpr int kCompactLabelWidth = 60;

int HeaderStyle()
{
    return IsFeatureMpifOn() ? 1 : 0;
}

// Writes the spin's position with the panel's guard raised.
void SetSpinWhileGuarded(LWindow& window, bool& guard, int spin, int value)
{
    const bool saved = guard;
    guard = true;
    window.SetSpinPos(spin, value);
    guard = saved;
}

// The wand's tolerance of a first run: 64 or 5 by the feature pair, stored for the runs after.
int32_t StartingTolerance()
{
    const int stored = ReadSettingInt(L"Settings", kWandToleranceSetting, -1);
    if (stored != -1)
        return stored;
    const int32_t tolerance = GetFeatureFlagByKeys(L"QUORVELNewdeftoleranceon", L"QUORVELNewdeftoleranceoff") ? 64 : 5;
    WriteSettingInt(L"Settings", kWandToleranceSetting, tolerance);
    return tolerance;
}

} // namespace

void SendPanelNotification(HWND host, int code, WPARAM wparam)
{
    if (host)
        SendMessageW(host, WM_APP_NOTIFY_BASE + code, wparam, 0);
}

// --- Wand Options ---

WandOptionsPanel::WandOptionsPanel(HWND host)
        : OptionPanel(kWandOptionsPanelId, L"Wand Options", HeaderStyle()), m_sliderLayout(GetFeatureFlag(L"GZFf")),
          m_tolerance(StartingTolerance()), m_host(host)
{}

WandOptionsPanel::~WandOptionsPanel()
{
    if (m_tooltips)
        DestroyWindow(m_tooltips);
}

void WandOptionsPanel::PrepareContent()
{
    SetCollapsible(true);
    CreateLabel(m_sliderLayout ? L"Threshold:" : L"Tolerance:", kLabel);
    const wchar_t* tip = L"Larger values select areas with a greater difference in color";
    if (m_sliderLayout) {
        CreateSlider(kSlider);
        SetSliderRange(kSlider, kWandToleranceMinimum, kWandToleranceMaximum);
        SetSliderPos(kSlider, m_tolerance);
        MapSliderScroll(kSlider, kSliderMoving, 0);
        MapSliderScroll(kSlider, kSliderEnded, TB_ENDTRACK);
        CreateItemTooltip(m_tooltips, kSlider, tip);
    }
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, kSpin);
    SetupSpinControl(kSpin, kWandToleranceMinimum, kWandToleranceMaximum);
    SetSpinWhileGuarded(*this, m_updating, kSpin, m_tolerance);
    MapEditChange(kSpin + 1, kTyped);
    CreateItemTooltip(m_tooltips, kSpin, tip);
    CreateItemTooltip(m_tooltips, kSpin + 1, tip);
    const int height = m_sliderLayout ? DialogUnitsToPixelsY(2 * kMargin + kSliderHeight + kRow) + 2
                                      : DialogUnitsToPixelsY(2 * kMargin + 10);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kPanelWidth), height);
}

void WandOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int left = x + DialogUnitsToPixelsX(kMargin);
    const int top = y + DialogUnitsToPixelsY(kMargin);
    const int row = DialogUnitsToPixelsY(kRow);
    if (!m_sliderLayout) {
        const int label = DialogUnitsToPixelsX(kCompactLabelWidth);
        MoveItem(kLabel, left, top, label, row);
        MoveSpinEdit(kSpin, left + label, top, width - 2 * DialogUnitsToPixelsX(kMargin) - label);
        return;
    }
    MoveItem(kLabel, left, top, GetItemTextWidth(kLabel), row);
    const int sliderWidth = width - DialogUnitsToPixelsX(kSpinWidth + kMargin);
    MoveItem(kSlider, x, top + row, sliderWidth, DialogUnitsToPixelsY(kSliderHeight));
    MoveSpinEdit(kSpin, x + sliderWidth, top + row, DialogUnitsToPixelsX(kSpinWidth));
}

void WandOptionsPanel::ShowTolerance(int value)
{
    SetSpinWhileGuarded(*this, m_updating, kSpin, value);
}

void WandOptionsPanel::OnToleranceTyped()
{
    if (!IsDialogIntInRange(*this, kSpin, kWandToleranceMinimum, kWandToleranceMaximum)) {
        std::swprintf(m_lastMessage, 128, L"Tolerance value must be within range of %d to %d", kWandToleranceMinimum,
                      kWandToleranceMaximum);
        ShowItemBalloon(kSpin + 1, TTI_NONE, nullptr, m_lastMessage);
        ShowTolerance(m_tolerance);
        return;
    }
    m_tolerance = GetSpinEditValue(kSpin);
    if (m_sliderLayout) {
        const bool saved = m_updating;
        m_updating = true;
        SetSliderPos(kSlider, m_tolerance);
        m_updating = saved;
    }
    SendPanelNotification(m_host, kPanelNotifySettingsChanged);
}

void WandOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kSliderMoving:
        if (!m_updating)
            ShowTolerance(GetSliderPos(kSlider));
        return;
    case kSliderEnded:
        if (m_updating)
            return;
        m_tolerance = GetSliderPos(kSlider);
        SendPanelNotification(m_host, kPanelNotifySettingsChanged);
        return;
    case kTyped:
        if (!m_updating)
            OnToleranceTyped();
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}

// --- Selection Brush Options ---

SelectionBrushOptionsPanel::SelectionBrushOptionsPanel(HWND host)
        : OptionPanel(kSelectionBrushPanelId, L"Selection Brush Options", HeaderStyle()), m_host(host)
{}

SelectionBrushOptionsPanel::~SelectionBrushOptionsPanel()
{
    if (m_tooltips)
        DestroyWindow(m_tooltips);
}

void SelectionBrushOptionsPanel::PrepareContent()
{
    SetCollapsible(true);
    CreateLabel(L"Brush Size:", kLabel);
    CreateSlider(kSlider);
    SetSliderRange(kSlider, kMinimumSize, kMaximumSize);
    SetSliderPos(kSlider, m_size);
    MapSliderScroll(kSlider, kSliderMoving, 0);
    MapSliderScroll(kSlider, kSliderEnded, TB_ENDTRACK);
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, kSpin);
    SetupSpinControl(kSpin, kMinimumSize, kMaximumSize);
    SetSpinWhileGuarded(*this, m_updating, kSpin, m_size);
    MapEditChange(kSpin + 1, kTyped);
    const wchar_t* tip = L"This adjusts the width of the Selection Brush stroke";
    CreateItemTooltip(m_tooltips, kSlider, tip);
    CreateItemTooltip(m_tooltips, kSpin, tip);
    CreateItemTooltip(m_tooltips, kSpin + 1, tip);
    const int height = DialogUnitsToPixelsY(2 * (kRow + kMargin)) + 4;
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kPanelWidth), height);
}

void SelectionBrushOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int top = y + DialogUnitsToPixelsY(kMargin);
    const int row = DialogUnitsToPixelsY(kRow);
    MoveItem(kLabel, x + DialogUnitsToPixelsX(kMargin), top, GetItemTextWidth(kLabel), row);
    const int sliderWidth = width - DialogUnitsToPixelsX(kSpinWidth + kMargin);
    MoveItem(kSlider, x, top + row, sliderWidth, DialogUnitsToPixelsY(kSliderHeight));
    MoveSpinEdit(kSpin, x + sliderWidth, top + row, DialogUnitsToPixelsX(kSpinWidth));
}

void SelectionBrushOptionsPanel::TakeSize(int size)
{
    m_size = size;
    SendPanelNotification(m_host, kPanelNotifyBrushSize, static_cast<WPARAM>(m_size));
    SendPanelNotification(m_host, kPanelNotifySettingsChanged);
}

void SelectionBrushOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kSliderMoving:
        if (!m_updating)
            SetSpinWhileGuarded(*this, m_updating, kSpin, GetSliderPos(kSlider));
        return;
    case kSliderEnded:
        if (!m_updating)
            TakeSize(GetSliderPos(kSlider));
        return;
    case kTyped:
        if (m_updating)
            return;
        {
            const int size = GetSpinPos(kSpin);
            const bool saved = m_updating;
            m_updating = true;
            SetSliderPos(kSlider, size);
            m_updating = saved;
            TakeSize(size);
        }
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}

// --- Rotate Tool ---

RotateToolPanel::RotateToolPanel(HWND host)
        : OptionPanel(kRotateToolPanelId, L"Rotate Tool", HeaderStyle()), m_host(host)
{}

RotateToolPanel::~RotateToolPanel()
{
    if (m_tooltips)
        DestroyWindow(m_tooltips);
}

int32_t RotateToolPanel::TurnedBy(int32_t rotation, int32_t degrees)
{
    // C++'s remainder keeps the sign of the dividend: 0 - 90 gives -90, 300 + 90 gives 30.
    return (rotation + degrees) % 360;
}

void RotateToolPanel::PrepareContent()
{
    SetCollapsible(true);
    CreatePushButton(L"90\u00B0", kTurnLeft);
    CreatePushButton(L"90\u00B0", kTurnRight);
    CreatePushButton(L"180\u00B0", kHalfTurn);
    CreateLabel(L"Rotation (degrees):", kLabel);
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kSpin);
    SetupSpinControl(kSpin, -360, 360);
    ShowRotation();
    MapEditChange(kSpin + 1, kTyped);
    MapItemNotification(kSpin + 1, kFocused, EN_SETFOCUS);
    CreateItemTooltip(m_tooltips, kTurnLeft, L"Rotate selected element 90\u00B0 left");
    CreateItemTooltip(m_tooltips, kTurnRight, L"Rotate selected element 90\u00B0 right");
    CreateItemTooltip(m_tooltips, kHalfTurn, L"Rotate selected element 180\u00B0");
    CreateItemTooltip(m_tooltips, kSpin + 1, L"Edit current rotation value");
    const int buttons = static_cast<int>(RoundDouble(1.5 * kButtonHeight));
    const int height = DialogUnitsToPixelsY(buttons + kRow + kGap + 2 * kMargin) + 2;
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kPanelWidth), height);
}

void RotateToolPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int left = x + DialogUnitsToPixelsX(kMargin);
    const int top = y + DialogUnitsToPixelsY(kMargin);
    const int gap = DialogUnitsToPixelsX(kGap);
    const int button = (width - 2 * DialogUnitsToPixelsX(kMargin + kGap)) / 3;
    const int buttonHeight = DialogUnitsToPixelsY(static_cast<int>(RoundDouble(1.5 * kButtonHeight)));
    MoveItem(kTurnLeft, left, top, button, buttonHeight);
    MoveItem(kTurnRight, left + button + gap, top, button, buttonHeight);
    MoveItem(kHalfTurn, left + 2 * (button + gap), top, button, buttonHeight);
    const int inner = width - 2 * DialogUnitsToPixelsX(kMargin);
    const int field = inner / 3;
    const int row = top + buttonHeight + DialogUnitsToPixelsY(kGap);
    const int label = inner - field - gap;
    MoveItem(kLabel, left, row, label, DialogUnitsToPixelsY(kRow));
    MoveSpinEdit(kSpin, left + label + gap, row, field);
}

void RotateToolPanel::ShowRotation()
{
    SetSpinWhileGuarded(*this, m_updating, kSpin, m_rotation);
}

void RotateToolPanel::ShowToolRotation(Tool* tool)
{
    if (!tool)
        return;
    m_rotation = static_cast<int32_t>(RoundDouble(tool->GetRotation()));
    ShowRotation();
}

void RotateToolPanel::ShowMessage(const wchar_t* text)
{
    m_lastMessage = text;
    ShowItemBalloon(kSpin + 1, TTI_NONE, nullptr, text);
}

void RotateToolPanel::OnRotationTyped()
{
    if (!IsIntegerText(*this, kSpin)) {
        ShowMessage(L"You can only type a number here.");
        ShowRotation();
        return;
    }
    // A clamped value arrives again as the edit's next change.
    if (!ClampSpinValue(*this, kSpin, -360, 360)) {
        ShowMessage(L"Valid rotation value range is -360 to 360.");
        return;
    }
    // The field showing the stored rotation again (its own write back) is no new rotation.
    const int32_t typed = GetSpinEditValue(kSpin);
    if (typed == m_rotation)
        return;
    m_rotation = typed;
    SendPanelNotification(m_host, kPanelNotifyRotation, static_cast<WPARAM>(static_cast<intptr_t>(m_rotation)));
}

void RotateToolPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kTurnLeft:
    case kTurnRight:
    case kHalfTurn:
        if (m_updating)
            return;
        m_rotation = TurnedBy(m_rotation, id == kTurnLeft ? -90 : (id == kTurnRight ? 90 : 180));
        SendPanelNotification(m_host, kPanelNotifyRotation, static_cast<WPARAM>(static_cast<intptr_t>(m_rotation)));
        return;
    case kTyped:
        if (!m_updating)
            OnRotationTyped();
        return;
    case kFocused:
        SendPanelNotification(m_host, kPanelNotifyRotationFocus);
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}

// --- Mirror Tool ---

CenterGuidePanel::CenterGuidePanel(HWND host)
        : OptionPanel(kCenterGuidePanelId, L"Mirror Tool", HeaderStyle()), m_host(host)
{}

int CenterGuidePanel::TextHeight() const
{
    RECT box{0, 0, 500, 0};
    HDC dc = m_window ? GetDC(m_window) : nullptr;
    if (!dc)
        return DialogUnitsToPixelsY(8);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_window, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    DrawTextW(dc, L"Ly", -1, &box, DT_CALCRECT | DT_WORDBREAK);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    return box.bottom - box.top;
}

void CenterGuidePanel::PrepareContent()
{
    SetCollapsible(true);
    CreateGroupBox(L"Orientation", kGroup);
    CreateRadioGroupStart(L"Horizontal", kHorizontal);
    CreateRadioButton(L"Vertical", kVertical);
    CreatePushButton(L"Center Guide", kCentreButton);
    ApplyStates();
    const int height = DialogUnitsToPixelsY(10 + kButtonHeight + 6 * kGap) + TextHeight();
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kPanelWidth), height);
}

void CenterGuidePanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int text = TextHeight();
    const int boxTop = y + DialogUnitsToPixelsY(kGap);
    MoveItem(kGroup, x, boxTop, width, text + DialogUnitsToPixelsY(3 * kGap + 10));
    const int left = x + DialogUnitsToPixelsX(kMargin);
    const int gap = DialogUnitsToPixelsX(kGap);
    const int half = (width - 2 * DialogUnitsToPixelsX(kMargin) - gap) / 2;
    const int radios = boxTop + text + DialogUnitsToPixelsY(kGap);
    const bool swapped = IsFeatureZEleOn();
    MoveItem(swapped ? kVertical : kHorizontal, left, radios, half, DialogUnitsToPixelsY(10));
    MoveItem(swapped ? kHorizontal : kVertical, left + half + gap, radios, half, DialogUnitsToPixelsY(10));
    const int button = GetItemTextWidth(kCentreButton) + DialogUnitsToPixelsX(20);
    MoveItem(kCentreButton, left, radios + DialogUnitsToPixelsY(10 + kRow), button,
             DialogUnitsToPixelsY(kButtonHeight));
}

void CenterGuidePanel::ApplyStates()
{
    if (!m_window)
        return;
    SetItemCheck(kHorizontal, m_horizontal);
    SetItemCheck(kVertical, !m_horizontal);
    EnableItem(kCentreButton, m_centreGuideAllowed);
}

void CenterGuidePanel::SetOrientation(bool horizontal, bool centreGuideAllowed)
{
    m_horizontal = horizontal;
    m_centreGuideAllowed = centreGuideAllowed;
    ApplyStates();
}

void CenterGuidePanel::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kHorizontal:
        if (!m_horizontal) {
            m_horizontal = true;
            SendPanelNotification(m_host, kPanelNotifyGuideOrientation);
        }
        return;
    case kVertical:
        if (m_horizontal) {
            m_horizontal = false;
            SendPanelNotification(m_host, kPanelNotifyGuideOrientation);
        }
        return;
    case kCentreButton:
        SendPanelNotification(m_host, kPanelNotifyCentreGuide);
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
