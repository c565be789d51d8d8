#include "newproject/ResizeDialog.h"

#include "document/project/Project.h"
#include "foundation/geometry/LNumeric.h"
#include "newproject/CanvasMemory.h"
#include "newproject/ResizeUnits.h"
#include "newproject/SizeUnits.h"
#include "ui/window/HelpTopics.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr int kRsDialogResource = 73;
constexpr int kRsUnitList = 101;
constexpr int kRsWidthSpin = 103;  // edit 104
constexpr int kRsHeightSpin = 106; // edit 107
constexpr int kRsKeepAspect = 109;
constexpr int kRsResolutionSpin = 110; // edit 111, label 112
constexpr int kRsResolutionEdit = 111;
constexpr int kRsResolutionLabel = 112;
constexpr int kRsReset = 113;
constexpr int kRsCmdUnit = 1000;
constexpr int kRsCmdResolution = 1001;
constexpr int kRsCmdWidth = 1002;
constexpr int kRsCmdHeight = 1003;

uint32_t PositiveSide(int32_t value)
{
    return value > 0 ? static_cast<uint32_t>(value) : 1u;
}

} // namespace

ResizeDialog::ResizeDialog(const Project& project)
        : width(PositiveSide(project.width)), height(PositiveSide(project.height)),
          resolution(PositiveSide(project.resolution)), m_projectWidth(width), m_projectHeight(height),
          m_projectResolution(resolution), m_ratio(static_cast<double>(width) / height)
{}

bool ResizeDialog::Run(HWND owner)
{
    return RunModal(owner, kRsDialogResource);
}

void ResizeDialog::ShowHelp()
{
    OpenHelpTopic(L"resizedlg");
}

void ResizeDialog::OnInitDialog()
{
    m_updating = true;
    for (const wchar_t* text : kResizeUnitTexts)
        AddComboString(kRsUnitList, text);
    for (LNumberEdit* edit : {&m_widthEdit, &m_heightEdit}) {
        edit->Attach(edit == &m_widthEdit ? kRsWidthSpin : kRsHeightSpin, this);
        edit->minimum = 0.001;
        edit->maximum = 10000.0;
        edit->step = 1.0;
        edit->SetNoDecimals();
    }
    SetupSpinControl(kRsResolutionSpin, 1, 10000);
    SetSpinPos(kRsResolutionSpin, static_cast<int>(resolution));
    EnableItemRange(kRsResolutionSpin, kRsResolutionLabel, false);
    ShowSize();
    MapItemNotification(kRsUnitList, kRsCmdUnit, CBN_SELCHANGE);
    MapItemNotification(kRsResolutionEdit, kRsCmdResolution, EN_CHANGE);
    MapItemNotification(kRsWidthSpin + 1, kRsCmdWidth, EN_CHANGE);
    MapItemNotification(kRsHeightSpin + 1, kRsCmdHeight, EN_CHANGE);
    m_updating = false;
    const int unit = DefaultResizeUnit();
    SetComboSel(kRsUnitList, unit);
    if (unit != kResizePixels)
        ApplyUnit(unit);
}

double ResizeDialog::PixelsPerUnit(bool forWidth) const
{
    return ResizePixelsPerUnit(m_unit, resolution, forWidth ? m_projectWidth : m_projectHeight);
}

double ResizeDialog::ToUnit(uint32_t pixels, bool forWidth) const
{
    const LNumberEdit& edit = forWidth ? m_widthEdit : m_heightEdit;
    if (m_unit == kResizePixels)
        return std::max<double>(1.0, pixels);
    if (m_unit == kResizePercentage)
        return static_cast<double>(pixels) / (forWidth ? m_projectWidth : m_projectHeight) * 100.0;
    return std::max(edit.minimum, pixels / PixelsPerUnit(forWidth));
}

uint32_t ResizeDialog::FromUnit(double value, bool forWidth) const
{
    double pixels;
    switch (m_unit) {
    case kResizePixels:
        pixels = value;
        break;
    case kResizePercentage:
        pixels = static_cast<double>(
                static_cast<int64_t>(RoundDouble(value) * (forWidth ? m_projectWidth : m_projectHeight) * 0.01));
        break;
    case kResizeInches:
        pixels = RoundDouble(value * resolution);
        break;
    default:
        pixels = RoundDouble(PixelsPerUnit(forWidth) * value);
        break;
    }
    return pixels < 0.0 ? 0u : static_cast<uint32_t>(std::min(pixels, 4294967295.0));
}

void ResizeDialog::ShowSize()
{
    const bool updating = m_updating;
    m_updating = true;
    m_lastWidth = ToUnit(width, true);
    m_lastHeight = ToUnit(height, false);
    m_widthEdit.SetValue(m_lastWidth);
    m_heightEdit.SetValue(m_lastHeight);
    m_updating = updating;
}

void ResizeDialog::ApplyUnit(int unit)
{
    m_unit = unit;
    m_updating = true;
    int decimals = 0;
    double step = 1.0;
    const wchar_t* label = nullptr;
    double shown = resolution;
    switch (unit) {
    case kResizePercentage:
        decimals = 1;
        break;
    case kResizeInches:
        decimals = 3;
        step = 0.125;
        label = L"Pixels Per Inch:";
        break;
    case kResizeMillimeters:
        decimals = 1;
        step = 0.1;
        label = L"Pixels Per Millimeter:";
        shown = PixelsPerMillimetre(resolution);
        break;
    case kResizeCentimeters:
        decimals = 1;
        step = 0.1;
        label = L"Pixels Per Centimeter:";
        shown = PixelsPerCentimetre(resolution);
        break;
    default:
        break;
    }
    for (LNumberEdit* edit : {&m_widthEdit, &m_heightEdit}) {
        edit->step = step;
        edit->SetDecimals(decimals);
    }
    EnableItemRange(kRsResolutionSpin, kRsResolutionLabel, label != nullptr);
    if (label) {
        SetItemText(kRsResolutionLabel, label);
        SetSpinPos(kRsResolutionSpin, static_cast<int>(shown));
    }
    ShowSize();
    m_updating = false;
}

void ResizeDialog::OnSizeTextChanged(bool isWidth)
{
    LNumberEdit& edit = isWidth ? m_widthEdit : m_heightEdit;
    LNumberEdit& other = isWidth ? m_heightEdit : m_widthEdit;
    double& last = isWidth ? m_lastWidth : m_lastHeight;
    const int spin = isWidth ? kRsWidthSpin : kRsHeightSpin;
    m_updating = true;
    if (!edit.HasValidNumber()) {
        edit.SetValue(last);
        m_updating = false;
        ShowItemBalloon(spin + 1, TTI_WARNING, L"Unacceptable Character", L"You can only type in numbers here.");
        return;
    }
    const double value = edit.GetRawValue();
    const uint32_t pixels = FromUnit(value, isWidth);
    if (IsButtonChecked(kRsKeepAspect)) {
        const uint32_t follower = static_cast<uint32_t>(isWidth ? RoundDouble(std::max(1.0, pixels / m_ratio))
                                                                : RoundDouble(std::max(1.0, m_ratio * pixels)));
        const double shown = ToUnit(follower, !isWidth);
        if (shown < other.minimum || shown > other.maximum) {
            edit.SetValue(last);
            m_updating = false;
            ShowItemBalloon((isWidth ? kRsHeightSpin : kRsWidthSpin) + 1, TTI_WARNING, L"Invalid Input",
                            L"Value out of range");
            return;
        }
        (isWidth ? height : width) = follower;
        other.SetValue(shown);
        (isWidth ? m_lastHeight : m_lastWidth) = shown;
    }
    (isWidth ? width : height) = pixels;
    last = value;
    m_updating = false;
}

void ResizeDialog::OnResolutionChanged()
{
    if (m_unit != kResizeInches && m_unit != kResizeMillimeters && m_unit != kResizeCentimeters)
        return;
    const int p = GetSpinPos(kRsResolutionSpin);
    if (p <= 0)
        return;
    if (m_unit == kResizeInches)
        resolution = static_cast<uint32_t>(p);
    else
        resolution = static_cast<uint32_t>(RoundDouble(p * (m_unit == kResizeMillimeters ? 25.4 : 2.54)));
    width = static_cast<uint32_t>(p * m_widthEdit.GetValue());
    height = static_cast<uint32_t>(p * m_heightEdit.GetValue());
}

void ResizeDialog::KeepAspect()
{
    if (!IsButtonChecked(kRsKeepAspect))
        return;
    m_ratio = static_cast<double>(m_projectWidth) / m_projectHeight;
    height = static_cast<uint32_t>(RoundDouble(std::max(1.0, width / m_ratio)));
    ShowSize();
}

void ResizeDialog::Reset()
{
    width = m_projectWidth;
    height = m_projectHeight;
    resolution = m_projectResolution;
    m_ratio = static_cast<double>(m_projectWidth) / m_projectHeight;
    ApplyUnit(m_unit);
}

void ResizeDialog::OnCommand(WPARAM wparam, int)
{
    const int id = LOWORD(wparam);
    if (id == kRsKeepAspect) {
        KeepAspect();
        return;
    }
    if (id == kRsReset) {
        Reset();
        return;
    }
    if (m_updating)
        return;
    if (id == kRsCmdUnit) {
        const int unit = GetComboSel(kRsUnitList);
        if (unit >= 0 && unit < kResizeUnitCount)
            ApplyUnit(unit);
    } else if (id == kRsCmdResolution) {
        OnResolutionChanged();
    } else if (id == kRsCmdWidth || id == kRsCmdHeight) {
        OnSizeTextChanged(id == kRsCmdWidth);
    }
}

bool ResizeDialog::OnOK()
{
    if (width == 0) {
        ShowItemBalloon(kRsWidthSpin, TTI_WARNING, nullptr, L"You must select a width greater than zero.");
        return false;
    }
    if (height == 0) {
        ShowItemBalloon(kRsHeightSpin, TTI_WARNING, nullptr, L"You must select a height greater than zero.");
        return false;
    }
    if (IsImageSizeAffordable(width, height))
        return true;
    ShowItemBalloon(kRsWidthSpin, TTI_WARNING, nullptr,
                    L"Your selected size is too large, you do not have enough available memory. Size has been "
                    L"reduced to fit available memory");
    ShrinkSizeToMemory(height, width);
    ShowSize();
    return false;
}
