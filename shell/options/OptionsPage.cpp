// The General page of the Options sheet.
#include "document/project/SaveDispatch.h"
#include "foundation/settings/LSettings.h"
#include "foundation/settings/ProductFeatures.h"
#include "shell/options/OptionsSheet.h"
#include "shell/settings/OptionSettings.h"
#include "shell/settings/PenTablet.h"
#include "ui/dialogs/DarkPropertySheet.h"
#include "ui/window/HelpTopics.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>

namespace {

constexpr const wchar_t* kOptionsSection = L"Options";
constexpr const wchar_t* kTabletSection = L"Tablet";
constexpr int kOptionsRotationMaximum = 25;

enum : int {
    kUnitList = 101,
    kUnitLabel = 102,
    kSaveAsList = 103,
    kSaveAsLabel = 104,
    kGuidesGroup = 105,
    kRulers = 106,
    kElementSnapping = 107,
    kMoveUpDown = 108,
    kMoveEdit = 109,
    kMoveLabel = 110,
    kRotationSnapping = 111,
    kRotationUpDown = 112,
    kRotationEdit = 113,
    kRotationLabel = 114,
    kGridLines = 115,
    kGridUpDown = 116,
    kGridEdit = 117,
    kGridLabel = 118,
    kGridSnapping = 119,
    kGridSnapUpDown = 120,
    kGridSnapEdit = 121,
    kGridSnapLabel = 122,
    kPixelGrid = 123,
    kTouchGroup = 124,
    kUseTouchPads = 125,
    kAllTouchPads = 126,
    kTouchPadList = 127,
    kTouchPadLabel = 128,
    kTouchPadStatus = 129,
    // Page commands the edits' and lists' notifications become.
    kCmdTouchPadChosen = 1001,
    kCmdUnitChosen = 1002,
    kCmdGridLeft = 1003,
    kCmdMoveTyped = 1004,
    kCmdGridSnapTyped = 1005,
    kCmdMoveLeft = 1006,
    kCmdGridSnapLeft = 1007,
    kCmdGridTyped = 1008,
};

const wchar_t* const kOptionsUnitEntries[] = {L"Inches", L"Centimeters", L"Millimeters", L"Pixels"};

// Values and bounds as the edits hold them: two decimals, halves away from zero.
double RoundToOptionsEdit(double value)
{
    return std::round(value * 100.0) / 100.0;
}

double CutToEditHundredths(double value)
{
    return ToHundredths(value) / 100.0;
}

} // namespace

OptionsPage::OptionsPage(OptionsTabletInput* tablet, const OptionsProjectFigures& figures)
        : m_tablet(tablet), m_figures(figures), m_gridEdit(std::make_unique<LNumberEdit>()),
          m_moveEdit(std::make_unique<LNumberEdit>()), m_gridSnapEdit(std::make_unique<LNumberEdit>())
{}

LNumberEdit* OptionsPage::EditOf(int upDownId)
{
    switch (upDownId) {
    case kGridUpDown:
        return m_gridEdit.get();
    case kMoveUpDown:
        return m_moveEdit.get();
    case kGridSnapUpDown:
        return m_gridSnapEdit.get();
    default:
        return nullptr;
    }
}

void OptionsPage::MoveItemsUp(int first, int last, int delta)
{
    for (int id = first; id <= last; ++id) {
        if (!Item(id))
            continue;
        const POINT at = GetItemPos(id);
        MoveItemTo(id, at.x, at.y - delta);
    }
}

void OptionsPage::OnInitDialog()
{
    m_updating = true;
    const uint32_t res = m_figures.resolution;
    const uint32_t width = m_figures.width;
    const uint32_t height = m_figures.height;
    for (const wchar_t* entry : kOptionsUnitEntries)
        SendMessageW(Item(kUnitList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    m_unit = std::clamp(ReadDefaultUnit(), 0, 3);
    m_initialUnit = m_unit;
    SendMessageW(Item(kUnitList), CB_SETCURSEL, static_cast<WPARAM>(m_unit), 0);

    if (IsFeatureIetcOn()) {
        const SaveFileType* types = GetSaveFileTypes();
        int stored = ReadDefaultSaveAsFormat();
        if (stored < 0 || stored >= static_cast<int>(kSaveFileTypeCount))
            stored = 0;
        for (uint32_t i = 0; i < kSaveFileTypeCount; ++i) {
            if (!types[i].description || !types[i].description[0])
                continue;
            const LRESULT row =
                    SendMessageW(Item(kSaveAsList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(types[i].description));
            SendMessageW(Item(kSaveAsList), CB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(i));
            if (static_cast<int>(i) == stored)
                SendMessageW(Item(kSaveAsList), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        }
    } else {
        // The row goes and everything below it moves up by its height plus 4 dialog units.
        const int delta = GetItemHeight(kSaveAsList) + DialogUnitsToPixelsY(4);
        HideItem(kSaveAsList, true);
        HideItem(kSaveAsLabel, true);
        // The touch-pad choice rows move too: hidden, they still mark where the status line goes.
        MoveItemsUp(kGuidesGroup, kTouchPadStatus, delta);
    }

    SetItemCheck(kElementSnapping, IsOtherElementSnappingOn());
    SetItemCheck(kGridSnapping, IsMoveResizeSnappingOn());
    SetItemCheck(kRotationSnapping, IsRotationSnappingOn());
    SetItemCheck(kGridLines, IsGridLinesOn());
    SetItemCheck(kRulers, IsRulerDisplayOn());
    SetItemCheck(kPixelGrid, ReadSettingBool(kOptionsSection, L"PixelGridLines", true));
    SetItemCheck(kUseTouchPads, IsUseTouchPadsOn());

    for (int id : {kGridUpDown, kMoveUpDown, kGridSnapUpDown}) {
        LNumberEdit* edit = EditOf(id);
        edit->Attach(id, this);
        edit->decimals = 2;
        edit->step = 0.01;
    }

    // Snapping to other elements: at least 2 pixels, within the project's range.
    double move = ReadMoveSnappingByUnit();
    const double moveMinimum = CutToEditHundredths(PixelsToUnit(m_unit, res, 2));
    if (move < moveMinimum)
        move = moveMinimum;
    if (!ClampMoveSnapping(width, height, m_unit, res, move))
        move = CutToEditHundredths(move);
    m_move = move;
    m_movePixels = UnitToPixels(m_unit, res, move);

    SendMessageW(Item(kRotationUpDown), UDM_SETRANGE32, 0, kOptionsRotationMaximum);
    SendMessageW(Item(kRotationUpDown), UDM_SETPOS32, 0, ReadSettingInt(kOptionsSection, L"RotationSnappingValue", 2));

    double grid = ReadGridLineIncrement();
    double gridMinimum = 0.0;
    double gridMaximum = 0.0;
    GetGridIncrementRange(res, width, height, m_unit, gridMinimum, gridMaximum);
    if (grid <= gridMinimum)
        grid = gridMinimum;
    else if (grid > gridMaximum)
        grid = gridMaximum;
    m_grid = grid;
    m_gridPixels = UnitToPixels(m_unit, res, grid);
    RelabelDistances(m_unit);

    double gridSnap = ReadGridSnappingByUnit();
    gridSnap = gridSnap > 0.0 ? std::min(gridSnap, grid - 0.01) : 0.0;
    m_gridSnap = gridSnap;
    m_gridSnapPixels = UnitToPixels(m_unit, res, gridSnap);

    if (IsFeatureLMujOn()) {
        SetItemCheck(kAllTouchPads, IsUseAllTouchPadsOn());
        wchar_t stored[260] = {};
        ReadSettingString(kTabletSection, L"SelectedTouchPad", L"", stored);
        const int count = m_tablet ? m_tablet->TouchPadCount() : 0;
        for (int i = 0; i < count; ++i) {
            wchar_t name[260] = {};
            if (!m_tablet->TouchPadName(i, name))
                break;
            const LRESULT row = SendMessageW(Item(kTouchPadList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            SendMessageW(Item(kTouchPadList), CB_SETITEMDATA, static_cast<WPARAM>(row), i);
            if (stored[0] && wcscmp(stored, name) == 0)
                SendMessageW(Item(kTouchPadList), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        }
    } else {
        const POINT all = GetItemPos(kAllTouchPads);
        const POINT status = GetItemPos(kTouchPadStatus);
        MoveItemTo(kTouchPadStatus, status.x, all.y);
        const int shrink = GetItemHeight(kAllTouchPads) + GetItemHeight(kTouchPadList) + DialogUnitsToPixelsY(8);
        SetItemHeight(kTouchGroup, GetItemHeight(kTouchGroup) - shrink);
        for (int id : {kAllTouchPads, kTouchPadList, kTouchPadLabel})
            HideItem(id, true);
    }
    WriteTouchPadStatus();

    m_updating = false;
    UpdateControls();
    LayoutDistances(m_unit, true);
}

void OptionsPage::DetachNumberEdits()
{
    m_gridEdit->~LNumberEdit();
    new (m_gridEdit.get()) LNumberEdit();
    m_moveEdit->~LNumberEdit();
    new (m_moveEdit.get()) LNumberEdit();
    m_gridSnapEdit->~LNumberEdit();
    new (m_gridSnapEdit.get()) LNumberEdit();
}

void OptionsPage::RelabelDistances(int unit)
{
    const wchar_t* name = GetUnitName(unit);
    if (!name)
        return;
    wchar_t text[128];
    swprintf(text, 128, L"Grid Line Increment (%ls):", name);
    SetItemText(kGridLabel, text);
    swprintf(text, 128, L"Movement Snapping Distance (%ls):", name);
    SetItemText(kMoveLabel, text);
    swprintf(text, 128, L"Movement/Resizing Snapping Distance (%ls):", name);
    SetItemText(kGridSnapLabel, text);
}

void OptionsPage::LayoutDistances(int unit, bool first)
{
    const uint32_t res = m_figures.resolution;
    const double moveMinimum = CutToEditHundredths(PixelsToUnit(unit, res, 2));
    const uint32_t shorter = std::min(m_figures.width, m_figures.height);
    const double moveMaximum =
            CutToEditHundredths(std::max(PixelsToUnit(unit, res, static_cast<int>(shorter)) / 12.0, moveMinimum));
    double gridMinimum = 0.0;
    double gridMaximum = 0.0;
    GetGridIncrementRange(res, m_figures.width, m_figures.height, unit, gridMinimum, gridMaximum);

    double move = m_move;
    double grid = m_grid;
    double gridSnap = m_gridSnap;
    if (!first) {
        move = PixelsToUnit(unit, res, m_movePixels);
        grid = PixelsToUnit(unit, res, m_gridPixels);
        gridSnap = PixelsToUnit(unit, res, m_gridSnapPixels);
    } else {
        m_initialUnit = -1;
    }
    move = std::clamp(RoundToOptionsEdit(move), RoundToOptionsEdit(moveMinimum),
                      RoundToOptionsEdit(std::max(moveMinimum, moveMaximum)));
    grid = std::clamp(RoundToOptionsEdit(grid), RoundToOptionsEdit(gridMinimum),
                      RoundToOptionsEdit(std::max(gridMinimum, gridMaximum)));
    gridSnap = RoundToOptionsEdit(gridSnap);
    gridSnap = gridSnap > 0.0 ? std::min(gridSnap, RoundToOptionsEdit(grid - 0.01)) : 0.0;

    m_updating = true;
    m_moveEdit->minimum = RoundToOptionsEdit(moveMinimum);
    m_moveEdit->maximum = RoundToOptionsEdit(std::max(moveMinimum, moveMaximum));
    m_moveEdit->SetValue(move);
    m_gridEdit->minimum = RoundToOptionsEdit(gridMinimum);
    m_gridEdit->maximum = RoundToOptionsEdit(std::max(gridMinimum, gridMaximum));
    m_gridEdit->SetValue(grid);
    m_gridSnapEdit->minimum = 0.0;
    m_gridSnapEdit->maximum = RoundToOptionsEdit(grid - 0.01);
    m_gridSnapEdit->SetValue(gridSnap);
    m_updating = false;
}

bool OptionsPage::DecimalCheck(int upDownId)
{
    LNumberEdit* edit = EditOf(upDownId);
    if (!edit || !edit->IsAttached())
        return false;
    const double value = edit->GetValue();
    const double scale = std::pow(10.0, edit->decimals);
    const double rounded = std::round(value * scale) / scale;
    bool complain = std::fabs(rounded - value) >= 1e-11;
    if (!complain) {
        wchar_t text[64] = {};
        GetWindowTextW(edit->edit, text, 64);
        const wchar_t* point = wcschr(text, L'.');
        complain = point && wcslen(point + 1) > edit->decimals;
    }
    if (!complain)
        return false;
    wchar_t message[128];
    swprintf(message, 128, L"Allowed value is %d decimal places only. Value will be rounded.",
             static_cast<int>(edit->decimals));
    ShowPageItemBalloon(*this, upDownId, message);
    m_updating = true;
    edit->SetValue(std::clamp(rounded, edit->minimum, edit->maximum));
    m_updating = false;
    return true;
}

bool OptionsPage::GridRangeCheck(double value)
{
    if (!m_figures.width || !m_figures.height)
        return true;
    double minimum = 0.0;
    double maximum = 0.0;
    GetGridIncrementRange(m_figures.resolution, m_figures.width, m_figures.height, m_unit, minimum, maximum);
    if (value >= minimum - 1e-9 && value <= maximum + 1e-9)
        return true;
    const bool tooSmall = value < minimum;
    wchar_t message[320];
    swprintf(message, 320,
             tooSmall ? L"Please input a value within range of %.2f to %.2f %ls.\nThis increment is small enough that "
                        L"there will be no room between gridlines for the current project."
                      : L"Please input a value within range of %.2f to %.2f %ls.\nThis increment is large enough that "
                        L"there will be no gridlines visible for the current project.",
             minimum, maximum, GetUnitName(m_unit));
    ShowPageItemBalloon(*this, kGridUpDown, message);
    return false;
}

void OptionsPage::StoreSnappingPixels(int editId)
{
    LNumberEdit& edit = editId == kMoveEdit ? *m_moveEdit : *m_gridSnapEdit;
    if (!edit.HasValidNumber())
        return;
    const double value = edit.GetRawValue();
    const int pixels =
            m_unit == kUnitPixels ? static_cast<int>(value) : UnitToPixels(m_unit, m_figures.resolution, value);
    (editId == kMoveEdit ? m_movePixels : m_gridSnapPixels) = pixels;
}

void OptionsPage::WriteTouchPadStatus()
{
    const wchar_t* text = nullptr;
    if (IsFeatureLMujOn()) {
        const LRESULT row = SendMessageW(Item(kTouchPadList), CB_GETCURSEL, 0, 0);
        if (row >= 0 && m_tablet) {
            const int index = static_cast<int>(SendMessageW(Item(kTouchPadList), CB_GETITEMDATA, row, 0));
            text = m_tablet->IsPressureSensitive(index) ? L"This touchpad is pressure sensitive."
                                                        : L"This touchpad is not pressure sensitive.";
        }
    } else {
        const bool pen = m_tablet ? m_tablet->HasPenTablet() : HasPenTablet();
        text = pen ? L"You have a pressure sensitive touchpad connected."
                   : L"You do not have a pressure sensitive touchpad available.";
    }
    SetItemText(kTouchPadStatus, text ? text : L"");
}

void OptionsPage::UpdateControls()
{
    if (m_updating || !Handle())
        return;
    const bool rotation = IsChecked(kRotationSnapping);
    for (int id : {kRotationUpDown, kRotationEdit, kRotationLabel})
        EnableItem(id, rotation);
    const bool elements = IsChecked(kElementSnapping);
    m_moveEdit->Enable(elements);
    EnableItem(kMoveLabel, elements);
    const bool gridLines = IsChecked(kGridLines);
    const bool gridSnap = gridLines && IsChecked(kGridSnapping);
    m_gridSnapEdit->Enable(gridSnap);
    EnableItem(kGridSnapLabel, gridSnap);
    m_gridEdit->Enable(gridLines);
    EnableItem(kGridLabel, gridLines);
    EnableItem(kGridSnapping, gridLines);
    const bool pen = m_tablet ? m_tablet->HasPenTablet() : HasPenTablet();
    const bool pads = pen && IsChecked(kUseTouchPads);
    EnableItem(kUseTouchPads, pen);
    EnableItem(kAllTouchPads, pads);
    const bool one = pads && !IsChecked(kAllTouchPads);
    for (int id : {kTouchPadList, kTouchPadLabel, kTouchPadStatus})
        EnableItem(id, one);
}

void OptionsPage::OnCommand(WPARAM wparam, int notificationCode)
{
    if (m_updating)
        return;
    int command = LOWORD(wparam);
    // The items' notifications become the page's commands.
    if (notificationCode == EN_KILLFOCUS) {
        command = command == kGridEdit       ? kCmdGridLeft
                  : command == kMoveEdit     ? kCmdMoveLeft
                  : command == kGridSnapEdit ? kCmdGridSnapLeft
                                             : 0;
    } else if (notificationCode == EN_CHANGE) {
        command = command == kGridEdit       ? kCmdGridTyped
                  : command == kMoveEdit     ? kCmdMoveTyped
                  : command == kGridSnapEdit ? kCmdGridSnapTyped
                                             : 0;
    } else if (notificationCode == CBN_SELCHANGE) {
        command = command == kUnitList ? kCmdUnitChosen : command == kTouchPadList ? kCmdTouchPadChosen : 0;
    } else if (notificationCode != BN_CLICKED) {
        return;
    }
    switch (command) {
    case kGridLines:
        if (IsChecked(kGridLines))
            OnCommand(kCmdGridLeft, BN_CLICKED);
        break;
    case kCmdGridLeft:
        if (!DecimalCheck(kGridUpDown) && GridRangeCheck(m_gridEdit->GetRawValue()))
            m_gridPixels = UnitToPixels(m_unit, m_figures.resolution, m_gridEdit->GetValue());
        break;
    case kCmdUnitChosen: {
        const int unit = static_cast<int>(SendMessageW(Item(kUnitList), CB_GETCURSEL, 0, 0));
        if (unit >= 0 && unit != m_unit) {
            RelabelDistances(unit);
            LayoutDistances(unit, false);
            m_unit = unit;
        }
        break;
    }
    case kCmdMoveTyped:
        StoreSnappingPixels(kMoveEdit);
        break;
    case kCmdGridSnapTyped:
        StoreSnappingPixels(kGridSnapEdit);
        break;
    case kCmdMoveLeft:
        DecimalCheck(kMoveUpDown);
        break;
    case kCmdGridSnapLeft:
        DecimalCheck(kGridSnapUpDown);
        break;
    case kCmdGridTyped:
        if (m_gridEdit->HasValidNumber()) {
            m_gridSnapEdit->maximum = RoundToOptionsEdit(m_gridEdit->GetRawValue() - 0.01);
            if (m_gridSnapEdit->GetRawValue() > m_gridSnapEdit->maximum) {
                m_updating = true;
                m_gridSnapEdit->SetValue(m_gridSnapEdit->maximum);
                m_updating = false;
            }
        }
        break;
    case kCmdTouchPadChosen:
        WriteTouchPadStatus();
        break;
    default:
        break;
    }
    UpdateControls();
}

bool OptionsPage::OnOK()
{
    if (DecimalCheck(kGridUpDown) || DecimalCheck(kGridSnapUpDown) || DecimalCheck(kMoveUpDown))
        return false;
    const bool gridLines = IsChecked(kGridLines);
    if (gridLines) {
        if (!m_gridEdit->HasValidNumber()) {
            ShowPageItemBalloon(*this, kGridUpDown, L"Value should be numeric");
            return false;
        }
        if (!GridRangeCheck(m_gridEdit->GetRawValue()))
            return false;
    }
    const bool elements = IsChecked(kElementSnapping);
    if (elements) {
        if (!m_moveEdit->HasValidNumber()) {
            ShowPageItemBalloon(*this, kMoveUpDown, L"Value should be numeric");
            return false;
        }
        const double typed = m_moveEdit->GetRawValue();
        double value = typed;
        // A value at a bound (as the field shows it) is no refusal.
        if (!ClampMoveSnapping(m_figures.width, m_figures.height, m_unit, m_figures.resolution, value) &&
            std::fabs(value - typed) > 1e-9) {
            wchar_t message[96];
            swprintf(message, 96,
                     typed < value ? L"Minimum valid snapping to other elements is %.2f"
                                   : L"Maximum valid snapping to other elements is %.2f",
                     value);
            ShowPageItemBalloon(*this, kMoveUpDown, message);
            return false;
        }
    }
    bool gridSnapping = IsChecked(kGridSnapping);
    if (gridSnapping) {
        if (!m_gridSnapEdit->HasValidNumber()) {
            ShowPageItemBalloon(*this, kGridSnapUpDown, L"Value should be numeric");
            return false;
        }
        const double snap = m_gridSnapEdit->GetRawValue();
        if (gridLines) {
            if (snap < 0.0) {
                ShowPageItemBalloon(*this, kGridSnapUpDown, L"Cannot have a negative snapping value");
                return false;
            }
            if (snap == 0.0) {
                gridSnapping = false;
            } else if (snap >= m_gridEdit->GetRawValue()) {
                ShowPageItemBalloon(*this, kGridSnapUpDown,
                                    L"Snapping to grid should be less than grid line increment value.");
                return false;
            }
        }
    }
    const bool rotation = IsChecked(kRotationSnapping);
    int rotationValue = 0;
    if (rotation) {
        wchar_t text[64] = {};
        GetItemTextN(kRotationEdit, text, 64);
        wchar_t* end = nullptr;
        const double number = wcstod(text, &end);
        wchar_t message[96];
        const wchar_t* refusal = nullptr;
        bool digits = text[0] != 0;
        for (const wchar_t* c = text; *c; ++c)
            digits = digits && iswdigit(*c);
        if (!text[0] || !end || *end) {
            refusal = L"Rotation snapping value should be numeric.";
        } else if (number < 0.0 || number > 1e9 || static_cast<int>(number) > kOptionsRotationMaximum) {
            swprintf(message, 96, L"Valid value for rotation snapping is 0 to %d.", kOptionsRotationMaximum);
            refusal = message;
        } else if (!digits) {
            refusal = L"Rotation snapping value should be whole number.";
        } else if (wcslen(text) > 2) {
            swprintf(message, 96, L"Max valid value for rotation snapping is %d.", kOptionsRotationMaximum);
            refusal = message;
        }
        if (refusal) {
            ShowPageItemBalloon(*this, kRotationUpDown, refusal);
            return false;
        }
        rotationValue = static_cast<int>(number);
    }

    HWND sheet = GetParent(Handle());
    HWND owner = sheet ? GetWindow(sheet, GW_OWNER) : nullptr;
    if (m_unit != ReadDefaultUnit()) {
        WriteSettingInt(kOptionsSection, L"UnitDefault", m_unit);
        if (owner)
            SendMessageW(owner, WM_APP_NOTIFY_BASE + kOptionsNotifyUnitChanged, 0, 0);
    }
    WriteSettingBool(kOptionsSection, L"GridLines", gridLines);
    WriteSettingBool(kOptionsSection, L"PixelGridLines", IsChecked(kPixelGrid));
    WriteSettingInt(kOptionsSection, L"GridLineIncrement", ToHundredths(m_gridEdit->GetValue()));
    WriteSettingBool(kOptionsSection, L"OtherElementSnapping", elements);
    WriteSettingBool(kOptionsSection, L"MoveResizeSnapping", gridSnapping);
    WriteSettingBool(kOptionsSection, L"RotationSnapping", rotation);
    if (rotation)
        WriteSettingInt(kOptionsSection, L"RotationSnappingValue", rotationValue);
    WriteSettingInt(kOptionsSection, L"GridSnappingByUnit", ToHundredths(m_gridSnapEdit->GetRawValue()));
    WriteSettingInt(kOptionsSection, L"MoveSnappingByUnit", ToHundredths(m_moveEdit->GetValue()));
    WriteSettingInt(kOptionsSection, L"GridSnapping", m_gridSnapPixels);
    WriteSettingInt(kOptionsSection, L"MoveSnapping", m_movePixels);
    WriteSettingBool(kOptionsSection, L"RulerDisplay", IsChecked(kRulers));
    if (IsItemVisible(kSaveAsList)) {
        const LRESULT row = SendMessageW(Item(kSaveAsList), CB_GETCURSEL, 0, 0);
        if (row >= 0) {
            const int format = static_cast<int>(SendMessageW(Item(kSaveAsList), CB_GETITEMDATA, row, 0));
            if (format != ReadDefaultSaveAsFormat())
                WriteSettingInt(kOptionsSection, L"DefaultSaveAsFormatId", format);
        }
    }
    const bool touchPads = IsChecked(kUseTouchPads);
    if (touchPads != IsUseTouchPadsOn()) {
        WriteSettingBool(kTabletSection, L"UseTouchPads", touchPads);
        if (owner)
            SendMessageW(owner, WM_APP_NOTIFY_BASE + kOptionsNotifyTouchPadsChanged, 0, 0);
    }
    WriteSettingInt(L"UsageStatsChoice", L"touchpad", touchPads ? 1 : 0);

    // Live pen input follows the choices.
    if (m_tablet) {
        if (!touchPads && m_tablet->IsCollectorEnabled())
            m_tablet->EnableCollector(false);
        if (IsFeatureLMujOn()) {
            const bool all = IsChecked(kAllTouchPads);
            if (all != IsUseAllTouchPadsOn()) {
                WriteSettingBool(kTabletSection, L"UseAllTouchPads", all);
                if (all && touchPads) {
                    const bool enabled = m_tablet->IsCollectorEnabled();
                    m_tablet->EnableCollector(false);
                    m_tablet->UseAllTablets();
                    if (enabled)
                        m_tablet->EnableCollector(true);
                }
            }
            const LRESULT row = SendMessageW(Item(kTouchPadList), CB_GETCURSEL, 0, 0);
            if (row >= 0) {
                const int index = static_cast<int>(SendMessageW(Item(kTouchPadList), CB_GETITEMDATA, row, 0));
                wchar_t name[260] = {};
                if (m_tablet->TouchPadName(index, name))
                    WriteSettingString(kTabletSection, L"SelectedTouchPad", name);
                if (touchPads && !all) {
                    const bool enabled = m_tablet->IsCollectorEnabled();
                    m_tablet->EnableCollector(false);
                    m_tablet->UseTouchPad(index);
                    if (enabled)
                        m_tablet->EnableCollector(true);
                }
            }
        }
    }
    return true;
}

void OptionsPage::ShowHelp()
{
    OpenHelpTopic(L"optionsdlg");
}
