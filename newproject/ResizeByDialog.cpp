#include "newproject/ResizeByDialog.h"

#include "document/project/Project.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "newproject/BannerSizes.h"
#include "newproject/ResizeUnits.h"
#include "ui/window/HelpTopics.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr int kCsDialogResource = 74;
constexpr int kCsPresetList = 101;
constexpr int kCsPresetLabel = 102;
constexpr int kCsUnitList = 103;
constexpr int kCsUnitLabel = 104;
constexpr int kCsWidthSpin = 105;  // edit 106
constexpr int kCsHeightSpin = 108; // edit 109
constexpr int kCsKeepAspect = 111;
constexpr int kCsResetSize = 125;
constexpr int kCsCmdUnit = 1000;
constexpr int kCsCmdWidth = 1002;
constexpr int kCsCmdHeight = 1003;
constexpr int kCsCmdWidthLeft = 1004;
constexpr int kCsCmdHeightLeft = 1005;
constexpr int kCsCmdPreset = 1006;

// The anchor buttons row by row with their arrow pictures.
constexpr int kCsAnchorButtons[9] = {114, 115, 116, 118, 119, 120, 122, 123, 124};
constexpr int kCsAnchorPictures[9] = {2308, 2303, 2307, 2306, 2311, 2305, 2310, 2304, 2309};

constexpr CanvasPreset kCsPrintSizes[8] = {{4, 5, true},  {5, 4, true},  {5, 7, true},   {7, 5, true},
                                           {8, 10, true}, {10, 8, true}, {16, 20, true}, {20, 16, true}};

int g_recreateAnchors = -1; // -1: under Wine only

uint32_t PositiveCanvasSide(int32_t value)
{
    return value > 0 ? static_cast<uint32_t>(value) : 1u;
}

} // namespace

const CanvasPreset& GetCanvasPreset(int index)
{
    static CanvasPreset banners[kBannerSizeCount];
    if (index < 8)
        return kCsPrintSizes[index < 0 ? 0 : index];
    const int row = std::min(index - 8, kBannerSizeCount - 1);
    banners[row] = {kBannerSizes[row].width, kBannerSizes[row].height, false};
    return banners[row];
}

void ResizeByDialog::SetRecreateAnchorsForTesting(int mode)
{
    g_recreateAnchors = mode;
}

ResizeByDialog::ResizeByDialog(const Project& project)
        : width(PositiveCanvasSide(project.width)), height(PositiveCanvasSide(project.height)), m_projectWidth(width),
          m_projectHeight(height), m_resolution(PositiveCanvasSide(project.resolution))
{}

bool ResizeByDialog::Run(HWND owner)
{
    return RunModal(owner, kCsDialogResource);
}

void ResizeByDialog::ShowHelp()
{
    OpenHelpTopic(L"resizedlg");
}

void ResizeByDialog::OnInitDialog()
{
    m_updating = true;
    m_presets = GetFeatureFlag(L"NORa");
    if (m_presets) {
        AddComboStringWithData(kCsPresetList, L"Custom", 0);
        for (int i = 0; i < kCanvasPresetCount; ++i) {
            const CanvasPreset& preset = GetCanvasPreset(i);
            wchar_t text[64];
            FormatToBufferW(text, 64, L"%d x %d %s", static_cast<int>(preset.width), static_cast<int>(preset.height),
                            preset.inches ? L"in" : L"px");
            AddComboStringWithData(kCsPresetList, text, i + 1);
            if (i == 7)
                AddComboSeparatorAfterLast(kCsPresetList);
        }
        SetComboSel(kCsPresetList, 0);
    } else {
        RemovePresetRow();
    }
    SetItemText(kCsUnitLabel, L"Resize By:");
    for (int i = 0; i < kResizeUnitCount; ++i)
        AddComboStringWithData(kCsUnitList, kResizeUnitTexts[i], i);
    const int unit = DefaultResizeUnit();
    SetComboSel(kCsUnitList, unit);
    for (LNumberEdit* edit : {&m_widthEdit, &m_heightEdit}) {
        edit->Attach(edit == &m_widthEdit ? kCsWidthSpin : kCsHeightSpin, this);
        edit->minimum = 1.0;
        edit->maximum = 10000.0;
        edit->step = 1.0;
        edit->SetNoDecimals();
    }
    m_widthEdit.SetValue(width);
    m_heightEdit.SetValue(height);
    m_lastWidth = width;
    m_lastHeight = height;
    SetUpAnchors();
    MapItemNotification(kCsUnitList, kCsCmdUnit, CBN_SELCHANGE);
    MapItemNotification(kCsWidthSpin + 1, kCsCmdWidth, EN_CHANGE);
    MapItemNotification(kCsHeightSpin + 1, kCsCmdHeight, EN_CHANGE);
    MapItemNotification(kCsWidthSpin + 1, kCsCmdWidthLeft, EN_KILLFOCUS);
    MapItemNotification(kCsHeightSpin + 1, kCsCmdHeightLeft, EN_KILLFOCUS);
    MapItemNotification(kCsPresetList, kCsCmdPreset, CBN_SELCHANGE);
    m_updating = false;
    if (unit != kResizePixels)
        ApplyUnit(unit);
}

void ResizeByDialog::RemovePresetRow()
{
    const int shift = std::max(GetItemHeight(kCsPresetList), GetItemHeight(kCsPresetLabel)) + DialogUnitsToPixelsY(4);
    const int top = GetItemRect(kCsPresetList).y;
    DestroyItem(kCsPresetList);
    DestroyItem(kCsPresetLabel);
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        const LItemRect rect = GetItemRect(id);
        if (rect.y > top)
            MoveItemTo(id, rect.x, rect.y - shift);
    }
    const SIZE client = GetClientSize();
    SetClientSize(client.cx, client.cy - shift);
}

void ResizeByDialog::SetUpAnchors()
{
    const bool recreate = g_recreateAnchors < 0 ? IsRunningOnWine() : g_recreateAnchors != 0;
    for (int i = 0; i < 9; ++i) {
        const int id = kCsAnchorButtons[i];
        if (recreate) {
            // Wine's buttons show the arrows as icons (see SetItemBitmapResource): the button is made again
            // in place as an icon button with the same other styles.
            const LItemRect rect = GetItemRect(id);
            HWND old = Item(id);
            const DWORD style = static_cast<DWORD>(GetWindowLongW(old, GWL_STYLE));
            HWND after = GetWindow(old, GW_HWNDPREV);
            DestroyItem(id);
            HWND button = CreateWindowExW(0, L"BUTTON", L"", (style & ~BS_BITMAP) | BS_ICON, rect.x, rect.y, rect.width,
                                          rect.height, Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                          GetModuleHandleW(nullptr), nullptr);
            if (button) {
                SendMessageW(button, WM_SETFONT, SendMessageW(Handle(), WM_GETFONT, 0, 0), FALSE);
                SetWindowPos(button, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
        }
        SetItemBitmapResource(id, kCsAnchorPictures[i]);
        CreateItemTooltip(m_tooltips, id,
                          L"The anchor point determines where the existing content is placed on the resized canvas");
    }
    for (int id : kCsAnchorButtons)
        SetItemCheck(id, id == anchor);
}

double ResizeByDialog::PixelsPerUnit(int unit, bool forWidth) const
{
    return CanvasPixelsPerUnit(unit, m_resolution, forWidth ? m_projectWidth : m_projectHeight);
}

void ResizeByDialog::SetUnitDecimals(int unit)
{
    int decimals = 0;
    double step = 1.0;
    if (unit == kResizeInches) {
        decimals = 3;
        step = 0.125;
    } else if (unit == kResizeMillimeters || unit == kResizeCentimeters) {
        decimals = unit == kResizeMillimeters ? 1 : 2;
        step = 0.1;
    }
    for (LNumberEdit* edit : {&m_widthEdit, &m_heightEdit}) {
        edit->step = step;
        edit->SetDecimals(decimals);
    }
}

void ResizeByDialog::ApplyUnit(int unit)
{
    const int from = m_unit;
    const bool updating = m_updating;
    m_updating = true;
    double w = m_widthEdit.GetRawValue() * PixelsPerUnit(from, true) / PixelsPerUnit(unit, true);
    double h = m_heightEdit.GetRawValue() * PixelsPerUnit(from, false) / PixelsPerUnit(unit, false);
    if (unit == kResizePercentage) {
        w = std::floor(w);
        h = std::floor(h);
    }
    m_unit = unit;
    SetUnitDecimals(unit);
    w = std::max(w, m_widthEdit.minimum);
    h = std::max(h, m_heightEdit.minimum);
    m_widthEdit.SetValue(w);
    m_heightEdit.SetValue(h);
    m_lastWidth = w;
    m_lastHeight = h;
    m_updating = updating;
}

void ResizeByDialog::SelectUnit(int unit)
{
    SetComboSel(kCsUnitList, unit);
    ApplyUnit(unit);
}

void ResizeByDialog::OnSizeTextChanged(bool isWidth)
{
    LNumberEdit& edit = isWidth ? m_widthEdit : m_heightEdit;
    LNumberEdit& other = isWidth ? m_heightEdit : m_widthEdit;
    double& last = isWidth ? m_lastWidth : m_lastHeight;
    const int editId = (isWidth ? kCsWidthSpin : kCsHeightSpin) + 1;
    wchar_t text[260];
    GetItemText(editId, text);
    if (!text[0])
        return;
    if (!edit.HasValidNumber()) {
        m_updating = true;
        edit.SetValue(last);
        m_updating = false;
        ShowItemBalloon(editId, TTI_WARNING, L"Unacceptable Character", L"You can only type in numbers here.");
        return;
    }
    const double value = edit.GetRawValue();
    if (IsButtonChecked(kCsKeepAspect)) {
        const double follower =
                isWidth ? value * m_projectHeight / m_projectWidth : value * m_projectWidth / m_projectHeight;
        if (follower < other.minimum || follower > other.maximum) {
            m_updating = true;
            edit.SetValue(last);
            m_updating = false;
            ShowItemBalloon(editId, TTI_WARNING, L"Invalid Input", L"Value out of range");
            return;
        }
        m_updating = true;
        other.SetValue(follower);
        m_updating = false;
        (isWidth ? m_lastHeight : m_lastWidth) = follower;
    }
    last = value;
}

void ResizeByDialog::OnSizeEditLeft(bool isWidth)
{
    LNumberEdit& edit = isWidth ? m_widthEdit : m_heightEdit;
    const int editId = (isWidth ? kCsWidthSpin : kCsHeightSpin) + 1;
    wchar_t text[260];
    GetItemText(editId, text);
    m_updating = true;
    double value;
    if (IsDecimalNumberW(text)) {
        value = std::fabs(wcstod(text, nullptr));
        wchar_t formatted[260];
        std::swprintf(formatted, 260, L"%.*f", static_cast<int>(edit.decimals), value);
        if (wcscmp(formatted, text) != 0)
            SetItemText(editId, formatted);
    } else {
        value = edit.GetValue();
        edit.SetValue(value);
    }
    const double side = isWidth ? m_projectWidth : m_projectHeight;
    if (value * PixelsPerUnit(m_unit, isWidth) > 10000.0) {
        switch (m_unit) {
        case kResizePercentage:
            value = std::floor(10000.0 / side * 100.0);
            break;
        case kResizeInches:
            value = 10000.0 / m_resolution;
            break;
        case kResizeMillimeters:
            value = 254000.0 / m_resolution;
            break;
        case kResizeCentimeters:
            value = 25400.0 / m_resolution;
            break;
        default:
            value = 10000.0;
            break;
        }
        edit.SetValue(value);
    } else if (m_unit == kResizePixels && value != std::floor(value)) {
        value = std::ceil(value);
        edit.SetValue(value);
    }
    (isWidth ? m_lastWidth : m_lastHeight) = edit.GetRawValue();
    m_updating = false;
}

void ResizeByDialog::OnPresetChosen()
{
    const int index = GetComboSel(kCsPresetList);
    if (index < 0)
        return;
    const int preset = static_cast<int>(GetComboItemData(kCsPresetList, index));
    m_updating = true;
    if (preset <= 0) {
        m_unit = kResizePixels;
        SetComboSel(kCsUnitList, kResizePixels);
        SetUnitDecimals(kResizePixels);
        m_widthEdit.SetValue(m_projectWidth);
        m_heightEdit.SetValue(m_projectHeight);
    } else {
        const CanvasPreset& size = GetCanvasPreset(preset - 1);
        m_unit = size.inches ? kResizeInches : kResizePixels;
        SetComboSel(kCsUnitList, m_unit);
        SetUnitDecimals(m_unit);
        m_widthEdit.SetValue(size.width);
        m_heightEdit.SetValue(size.height);
    }
    m_lastWidth = m_widthEdit.GetRawValue();
    m_lastHeight = m_heightEdit.GetRawValue();
    m_updating = false;
}

void ResizeByDialog::ResetSize()
{
    m_updating = true;
    m_unit = kResizePixels;
    SetComboSel(kCsUnitList, kResizePixels);
    SetUnitDecimals(kResizePixels);
    m_widthEdit.SetValue(m_projectWidth);
    m_heightEdit.SetValue(m_projectHeight);
    m_lastWidth = m_projectWidth;
    m_lastHeight = m_projectHeight;
    if (m_presets)
        SetComboSel(kCsPresetList, 0);
    m_updating = false;
    const int unit = DefaultResizeUnit();
    if (unit != kResizePixels)
        SelectUnit(unit);
}

void ResizeByDialog::OnCommand(WPARAM wparam, int)
{
    const int id = LOWORD(wparam);
    for (int button : kCsAnchorButtons) {
        if (id == button) {
            anchor = id;
            for (int other : kCsAnchorButtons)
                SetItemCheck(other, other == anchor);
            return;
        }
    }
    if (id == kCsResetSize) {
        ResetSize();
        return;
    }
    if (id == kCsKeepAspect) {
        if (IsButtonChecked(kCsKeepAspect)) {
            m_updating = true;
            const double h =
                    std::max(1.0, m_widthEdit.GetValue() / (static_cast<double>(m_projectWidth) / m_projectHeight));
            m_heightEdit.SetValue(h);
            m_lastHeight = h;
            m_updating = false;
        }
        return;
    }
    if (m_updating)
        return;
    switch (id) {
    case kCsCmdUnit: {
        const int index = GetComboSel(kCsUnitList);
        if (index >= 0)
            ApplyUnit(static_cast<int>(GetComboItemData(kCsUnitList, index)));
        break;
    }
    case kCsCmdWidth:
    case kCsCmdHeight:
        OnSizeTextChanged(id == kCsCmdWidth);
        break;
    case kCsCmdWidthLeft:
    case kCsCmdHeightLeft:
        OnSizeEditLeft(id == kCsCmdWidthLeft);
        break;
    case kCsCmdPreset:
        OnPresetChosen();
        break;
    default:
        break;
    }
}

bool ResizeByDialog::OnOK()
{
    width = static_cast<uint32_t>(RoundDouble(m_widthEdit.GetValue() * PixelsPerUnit(m_unit, true)));
    height = static_cast<uint32_t>(RoundDouble(m_heightEdit.GetValue() * PixelsPerUnit(m_unit, false)));
    return true;
}
