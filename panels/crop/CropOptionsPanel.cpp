#include "panels/crop/CropOptionsPanel.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/MeasureUnits.h"
#include "foundation/settings/ProductFeatures.h"
#include "graphics/LGraphics.h"
#include "imaging/ImageFileTypes.h"
#include "panels/selection/SelectionPanels.h"
#include "tools/paths/CropTool.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

const CropAspectRatio kCropAspectRatios[kCropAspectRatioCount] = {
        {L"Custom", 1.0f},           {L"Original", 1.0f},
        {L"Square", 1.0f},           {L"2 : 3 / 4 : 6", 2.0f / 3.0f},
        {L"3.5 : 5", 0.7f},          {L"4 : 3", 4.0f / 3.0f},
        {L"5 : 7", 5.0f / 7.0f},     {L"4 : 5 / 8 : 10 / 16 : 20", 0.8f},
        {L"8.5 : 11", 8.5f / 11.0f}, {L"11 : 14", 11.0f / 14.0f},
        {L"16 : 9", 16.0f / 9.0f},   {L"20 : 24", 20.0f / 24.0f},
};

namespace {

constexpr int kCropPreviewPicture = 2175;
constexpr int kCropPanelWidthUnits = 172;
constexpr int kCropMarginUnits = 7;
constexpr int kCropGapUnits = 4;
constexpr int kCropLabelUnits = 10;
constexpr int kCropBoxUnits = 14;
constexpr int kCropFieldUnits = 12;
constexpr int kCropButtonUnits = 14;
constexpr int kCropInstructionLines = 3;
constexpr const wchar_t* kCropInstructionText = L"Click and drag on the canvas, then click the Crop button.";
constexpr const wchar_t* kCropUnitNames[4] = {L"Inches", L"Centimeters", L"Millimeters", L"Pixels"};

// The extended layout's controls that follow the crop rectangle's presence.
constexpr int kCropExtendedControls[] = {
        CropOptionsPanel::kAspectLabel, CropOptionsPanel::kAspectBox,   CropOptionsPanel::kOrientationLabel,
        CropOptionsPanel::kPortrait,    CropOptionsPanel::kLandscape,   CropOptionsPanel::kUnitLabel,
        CropOptionsPanel::kUnitBox,     CropOptionsPanel::kWidthLabel,  CropOptionsPanel::kWidthField,
        CropOptionsPanel::kWidthEdit,   CropOptionsPanel::kHeightLabel, CropOptionsPanel::kHeightField,
        CropOptionsPanel::kHeightEdit,  CropOptionsPanel::kKeepAspect,
};

uint32_t RoundCropPixels(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(std::lround(value));
}

} // namespace

void CropPreviewWindow::Paint(LGraphics& graphics)
{
    graphics.Clear(0x4B4B4B);
    if (picture.IsValid())
        graphics.DrawImage(picture, 0.0f, 0.0f, side, side, 1.0f, 1);
}

CropOptionsPanel::CropOptionsPanel(HWND host)
        : OptionPanel(kCropOptionsPanelId, L"Crop Options", IsFeatureMpifOn() ? 1 : 0), m_host(host),
          m_extended(GetFeatureFlag(L"DRPl")), m_unit(ReadDefaultUnit())
{
    LImage::LoadFromResource(m_preview.picture, MAKEINTRESOURCEW(kCropPreviewPicture), kMemoryImagePng);
    for (LNumberEdit* field : {&m_widthField, &m_heightField}) {
        field->minimum = 0.0;
        field->maximum = 3600.0;
        field->step = 1.0;
        field->decimals = 2;
    }
}

// The number fields and the preview let go of their windows as members.
CropOptionsPanel::~CropOptionsPanel() = default;

void CropOptionsPanel::PrepareContent()
{
    if (m_extended) {
        LCustomControl::RegisterWindowClass();
        CreateChildControl(L"", kPreview, L"LPC", WS_CHILD | WS_VISIBLE, 0);
        m_preview.AttachToDialogItem(this, kPreview);
        CreateLabel(kCropInstructionText, kInstruction);
        CreateLabel(L"Aspect Ratio:", kAspectLabel);
        CreateComboBox(kAspectBox);
        for (const CropAspectRatio& entry : kCropAspectRatios)
            AddComboString(kAspectBox, entry.text);
        CreateSeparator(kSeparator1);
        CreateLabel(L"Orientation:", kOrientationLabel);
        CreateRadioGroupStart(L"Portrait", kPortrait);
        CreateRadioButton(L"Landscape", kLandscape);
        CreateSeparator(kSeparator2);
        CreateLabel(L"Unit:", kUnitLabel);
        CreateComboBox(kUnitBox);
        for (const wchar_t* name : kCropUnitNames)
            AddComboString(kUnitBox, name);
        CreateLabel(L"Width:", kWidthLabel);
        CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kWidthField);
        m_widthField.Attach(kWidthField, this);
        CreateLabel(L"Height:", kHeightLabel);
        CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kHeightField);
        m_heightField.Attach(kHeightField, this);
        CreateCheckBox(L"Keep Aspect Ratio", kKeepAspect);
        CreateSeparator(kSeparator3);
        MapItemNotification(kAspectBox, kAspectChosen, CBN_SELCHANGE);
        MapItemNotification(kUnitBox, kUnitChosen, CBN_SELCHANGE);
        MapEditChange(kWidthEdit, kWidthTyped);
        MapEditChange(kHeightEdit, kHeightTyped);
        m_updating = true;
        SetComboSel(kAspectBox, m_aspectChoice);
        SetComboSel(kUnitBox, m_unit >= 0 && m_unit < 4 ? m_unit : -1);
        SetItemCheck(kKeepAspect, m_keepAspect);
        m_updating = false;
    } else {
        CreateLabel(L"", kWidthLine);
        CreateLabel(L"", kHeightLine);
    }
    CreatePushButton(L"Crop", kCropButton);
    CreatePushButton(L"Deselect", kDeselectButton);
    ApplyControlStates();
    ShowSize();
    SetCollapsible(true);
    UpdateContentSize();
}

int CropOptionsPanel::InstructionHeight(int width) const
{
    if (!m_window || width <= 0)
        return 0;
    const int line = MeasureTextHeight(100, L"A");
    const int text = MeasureTextHeight(width, kCropInstructionText);
    return line > 0 ? std::min(text, kCropInstructionLines * line) : text;
}

void CropOptionsPanel::UpdateContentSize()
{
    const auto y = [this](int units) { return DialogUnitsToPixelsY(units); };
    int height;
    if (!m_extended) {
        height = y(2 * kCropMarginUnits + 2 * (kCropLabelUnits + kCropGapUnits) + kCropButtonUnits);
    } else {
        const int inner = (m_layoutWidth > 0 ? m_layoutWidth : DialogUnitsToPixelsX(kCropPanelWidthUnits)) -
                          2 * DialogUnitsToPixelsX(kCropMarginUnits);
        const int preview = CharHeightsToPixels(1.5f);
        const int text = InstructionHeight(inner - preview - DialogUnitsToPixelsX(kCropGapUnits));
        height = y(2 * kCropMarginUnits) + 3 * (y(2 * kCropMarginUnits + kCropGapUnits) + 2) + std::max(text, preview) +
                 y(2 * (kCropBoxUnits + kCropLabelUnits)) + y(2 * (kCropFieldUnits + kCropGapUnits)) + 4 +
                 y(kCropLabelUnits + kCropMarginUnits + kCropButtonUnits);
    }
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kCropPanelWidthUnits), height);
}

void CropOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int margin = DialogUnitsToPixelsX(kCropMarginUnits);
    const int gapX = DialogUnitsToPixelsX(kCropGapUnits);
    const int gapY = DialogUnitsToPixelsY(kCropGapUnits);
    const int left = x + margin;
    const int inner = width - 2 * margin;
    int top = y + DialogUnitsToPixelsY(kCropMarginUnits);
    const int labelHeight = DialogUnitsToPixelsY(kCropLabelUnits);
    if (m_extended) {
        // The picture beside the instruction: the larger of the two sets the row's
        // height.
        const int preview = CharHeightsToPixels(1.5f);
        const int textWidth = inner - preview - gapX;
        const int text = InstructionHeight(textWidth);
        if (preview >= text) {
            MoveItem(kPreview, left, top, preview, preview);
            m_preview.side = static_cast<float>(preview);
            MoveItem(kInstruction, left + preview + gapX, top + (preview - text) / 2, textWidth, text);
            top += preview + DialogUnitsToPixelsY(kCropMarginUnits);
        } else {
            const int line = MeasureTextHeight(100, L"A");
            const int lines = line > 0 ? (text + line - 1) / line : 1;
            const int shrink = std::max(0, static_cast<int>((lines - 1) * 0.5 * CharHeightsToPixels(1.0f)));
            MoveItem(kPreview, left + shrink / 2, top + shrink / 2, text, text);
            m_preview.side = static_cast<float>(text - shrink);
            MoveItem(kInstruction, left + text + gapX, top, inner - text - gapX, text);
            top += text + DialogUnitsToPixelsY(kCropMarginUnits);
        }
        m_preview.Invalidate();
        const int labelColumn = static_cast<int>(std::lround(0.35 * inner));
        const int fieldLeft = left + labelColumn + gapX;
        const int fieldWidth = inner - labelColumn - gapX;
        const int box = DialogUnitsToPixelsY(kCropBoxUnits);
        const auto separator = [&](int id) {
            top += DialogUnitsToPixelsY(kCropMarginUnits);
            MoveItem(id, left, top, inner, 2);
            top += 2 + DialogUnitsToPixelsY(kCropMarginUnits);
        };
        MoveItem(kAspectLabel, left, top + (box - labelHeight) / 2, labelColumn, labelHeight);
        MoveComboItem(kAspectBox, fieldLeft, top, fieldWidth, box);
        top += box;
        separator(kSeparator1);
        MoveItem(kOrientationLabel, left, top, labelColumn, labelHeight);
        MoveItem(kPortrait, fieldLeft, top, fieldWidth, labelHeight);
        top += labelHeight + gapY;
        MoveItem(kLandscape, fieldLeft, top, fieldWidth, labelHeight);
        top += labelHeight;
        separator(kSeparator2);
        MoveItem(kUnitLabel, left, top + (box - labelHeight) / 2, labelColumn, labelHeight);
        MoveComboItem(kUnitBox, fieldLeft, top, fieldWidth, box);
        top += box + gapY;
        const int row = DialogUnitsToPixelsY(kCropFieldUnits) + 2;
        MoveItem(kWidthLabel, left, top + (row - labelHeight) / 2, labelColumn, labelHeight);
        MoveSpinEdit(kWidthField, fieldLeft, top, fieldWidth);
        top += row + gapY;
        MoveItem(kHeightLabel, left, top + (row - labelHeight) / 2, labelColumn, labelHeight);
        MoveSpinEdit(kHeightField, fieldLeft, top, fieldWidth);
        top += row + gapY;
        MoveItem(kKeepAspect, fieldLeft, top, fieldWidth, labelHeight);
        top += labelHeight;
        separator(kSeparator3);
    } else {
        MoveItem(kWidthLine, left, top, inner, labelHeight);
        top += labelHeight + gapY;
        MoveItem(kHeightLine, left, top, inner, labelHeight);
        top += labelHeight + gapY;
    }
    const int button = (inner - gapX) / 2;
    MoveItem(kCropButton, left, top, button, DialogUnitsToPixelsY(kCropButtonUnits));
    MoveItem(kDeselectButton, left + button + gapX, top, button, DialogUnitsToPixelsY(kCropButtonUnits));
}

void CropOptionsPanel::ApplyControlStates()
{
    if (!m_window)
        return;
    EnableItem(kCropButton, m_cropActive);
    EnableItem(kDeselectButton, m_cropActive);
    if (m_extended)
        for (int id : kCropExtendedControls)
            EnableItem(id, m_cropActive);
}

void CropOptionsPanel::EnableCropControls(bool enable)
{
    m_cropActive = enable;
    if (!enable) {
        m_cropWidth = 0;
        m_cropHeight = 0;
    }
    ApplyControlStates();
}

void CropOptionsPanel::ResetCrop()
{
    EnableCropControls(false);
    ShowSize();
}

void CropOptionsPanel::SetPreviewWidth(int pixels)
{
    m_layoutWidth = pixels > 0 ? pixels : 0;
    if (m_window)
        UpdateContentSize();
}

void CropOptionsPanel::ShowCropSize(int width, int height)
{
    SetCropSize(width > 0 ? static_cast<uint32_t>(width) : 0u, height > 0 ? static_cast<uint32_t>(height) : 0u);
}

void CropOptionsPanel::SetPanelResolution(int32_t dotsPerInch)
{
    if (dotsPerInch <= 0)
        return;
    m_resolution = dotsPerInch;
    SetCropSize(m_cropWidth, m_cropHeight);
}

void CropOptionsPanel::SetCropImageSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return;
    m_imageWidth = static_cast<uint32_t>(width);
    m_imageHeight = static_cast<uint32_t>(height);
}

void CropOptionsPanel::SetCropSize(uint32_t width, uint32_t height)
{
    m_cropWidth = width;
    m_cropHeight = height;
    if (width && height && !m_cropActive) {
        m_cropActive = true;
        ApplyControlStates();
    }
    ShowSize();
}

double CropOptionsPanel::UnitValue(uint32_t pixels) const
{
    const double resolution = static_cast<double>(static_cast<uint32_t>(m_resolution));
    switch (m_unit) {
    case kUnitInches:
        return pixels / resolution;
    case kUnitCentimetres:
        return pixels / (resolution * 0.39370078);
    case kUnitMillimetres:
        return pixels / (resolution * 0.03937008);
    default:
        return pixels;
    }
}

void CropOptionsPanel::ShowSize()
{
    if (!m_window)
        return;
    if (m_extended) {
        const bool saved = m_updating;
        m_updating = true;
        if (m_unit == kUnitPixels) {
            m_widthField.SetDecimals(0);
            m_heightField.SetDecimals(0);
            m_widthField.SetValue(m_cropWidth);
            m_heightField.SetValue(m_cropHeight);
        } else {
            m_widthField.SetDecimals(2);
            m_heightField.SetDecimals(2);
            m_widthField.SetValue(UnitValue(m_cropWidth));
            m_heightField.SetValue(UnitValue(m_cropHeight));
        }
        m_updating = saved;
        ShowUnitLabels();
        ShowOrientation();
        CheckAspectChoice();
        return;
    }
    wchar_t text[128];
    const bool units = m_unit >= kUnitInches && m_unit <= kUnitMillimetres;
    if (units)
        std::swprintf(text, 128, L"Width: %u pixels   %.2f %ls", m_cropWidth, UnitValue(m_cropWidth),
                      kCropUnitNames[m_unit]);
    else
        std::swprintf(text, 128, L"Width: %u pixels", m_cropWidth);
    SetItemText(kWidthLine, text);
    if (units)
        std::swprintf(text, 128, L"Height: %u pixels   %.2f %ls", m_cropHeight, UnitValue(m_cropHeight),
                      kCropUnitNames[m_unit]);
    else
        std::swprintf(text, 128, L"Height: %u pixels", m_cropHeight);
    SetItemText(kHeightLine, text);
}

void CropOptionsPanel::ShowUnitLabels()
{
    static const wchar_t* const kLabels[4][2] = {{L"Width (in):", L"Height (in):"},
                                                 {L"Width (cm):", L"Height (cm):"},
                                                 {L"Width (mm):", L"Height (mm):"},
                                                 {L"Width (px):", L"Height (px):"}};
    if (!m_window || !m_extended || m_unit < 0 || m_unit > 3)
        return;
    SetItemText(kWidthLabel, kLabels[m_unit][0]);
    SetItemText(kHeightLabel, kLabels[m_unit][1]);
}

void CropOptionsPanel::ShowOrientation()
{
    if (!m_window || !m_extended)
        return;
    SetItemCheck(kPortrait, m_cropWidth < m_cropHeight);
    SetItemCheck(kLandscape, m_cropWidth > m_cropHeight);
}

float CropOptionsPanel::ChosenRatio() const
{
    if (m_aspectChoice == 1)
        return m_imageHeight ? static_cast<float>(m_imageWidth) / static_cast<float>(m_imageHeight) : 1.0f;
    if (m_aspectChoice < 0 || m_aspectChoice >= kCropAspectRatioCount)
        return 1.0f;
    return kCropAspectRatios[m_aspectChoice].ratio;
}

void CropOptionsPanel::CheckAspectChoice()
{
    if (!m_window || !m_extended || m_aspectChoice == 0 || m_cropHeight == 0)
        return;
    float ratio = ChosenRatio();
    if ((ratio > 1.0f && IsChecked(kPortrait)) || (ratio < 1.0f && IsChecked(kLandscape)))
        ratio = 1.0f / ratio;
    const double shown = static_cast<double>(m_cropWidth) / m_cropHeight;
    if (std::fabs(ratio - shown) > 0.01) {
        const bool saved = m_updating;
        m_updating = true;
        SetComboSel(kAspectBox, 0);
        m_updating = saved;
    }
}

void CropOptionsPanel::ApplyAspectChoice()
{
    const int chosen = GetComboSel(kAspectBox);
    if (chosen < 0 || chosen >= kCropAspectRatioCount)
        return;
    m_aspectChoice = chosen;
    if (chosen == 0) {
        if (m_cropHeight)
            m_targetRatio = static_cast<float>(m_cropWidth) / static_cast<float>(m_cropHeight);
        return;
    }
    m_targetRatio = ChosenRatio();
    if (chosen >= 2 && !IsChecked(kKeepAspect)) {
        SetItemCheck(kKeepAspect, true);
        m_keepAspect = true;
    }
}

void CropOptionsPanel::FitToAspect(bool fromField, bool widthTyped)
{
    const double target = m_targetRatio;
    if (!(target > 0.0))
        return;
    if (!fromField) {
        if (m_cropHeight == 0)
            return;
        // The box only grows to the ratio.
        const double ratio = static_cast<double>(m_cropWidth) / m_cropHeight;
        if (ratio < target)
            m_cropWidth = RoundCropPixels(m_cropHeight * target);
        else if (ratio > target)
            m_cropHeight = RoundCropPixels(m_cropWidth / target);
        return;
    }
    const bool saved = m_updating;
    m_updating = true;
    if (widthTyped) {
        m_cropHeight = RoundCropPixels(m_cropWidth / target);
        m_heightField.SetValue(m_unit == kUnitPixels ? m_cropHeight : PixelsToUnit(m_unit, m_resolution, m_cropHeight));
    } else {
        m_cropWidth = RoundCropPixels(m_cropHeight * target);
        m_widthField.SetValue(m_unit == kUnitPixels ? m_cropWidth : PixelsToUnit(m_unit, m_resolution, m_cropWidth));
    }
    m_updating = saved;
}

void CropOptionsPanel::OnSizeTyped(bool width)
{
    LNumberEdit& field = width ? m_widthField : m_heightField;
    const int pixels = UnitToPixels(m_unit, m_resolution, field.GetValue());
    if (field.HasValidNumber() && pixels >= 1) {
        (width ? m_cropWidth : m_cropHeight) = static_cast<uint32_t>(pixels);
        if (m_keepAspect)
            FitToAspect(true, width);
        ShowOrientation();
        CheckAspectChoice();
        m_sizeTyped = true;
        TellToolSettingsChanged();
        return;
    }
    wchar_t text[8] = {};
    GetItemTextN(width ? kWidthEdit : kHeightEdit, text, 8);
    // Text that is no number (other than an empty field) is a wrong character; a
    // number below a pixel is a wrong value.
    ShowItemBalloon(width ? kWidthEdit : kHeightEdit, TTI_NONE, nullptr,
                    text[0] && !field.HasValidNumber() ? L"Invalid character entered." : L"Invalid value entered.");
    ShowSize();
}

void CropOptionsPanel::OnOrientationClicked()
{
    const bool portrait = IsChecked(kPortrait);
    const bool landscape = IsChecked(kLandscape);
    if (!((m_cropWidth > m_cropHeight && portrait) || (m_cropWidth < m_cropHeight && landscape)))
        return;
    std::swap(m_cropWidth, m_cropHeight);
    if (m_cropHeight)
        m_targetRatio = static_cast<float>(m_cropWidth) / static_cast<float>(m_cropHeight);
    ShowSize();
    TellToolSettingsChanged();
}

void CropOptionsPanel::OnCrop()
{
    if (m_extended) {
        if (!(m_widthField.GetRawValue() > 0.0)) {
            ShowItemBalloon(kWidthEdit, TTI_NONE, nullptr, L"Invalid input.");
            return;
        }
        if (!(m_heightField.GetRawValue() > 0.0)) {
            ShowItemBalloon(kHeightEdit, TTI_NONE, nullptr, L"Invalid input.");
            return;
        }
    }
    SendPanelNotification(m_host, kNotifyCrop, 1);
    EnableCropControls(false);
    ShowSize();
}

void CropOptionsPanel::TellToolSettingsChanged()
{
    m_toolPending = true;
    SendPanelNotification(m_host, kNotifyToolSettings);
}

void CropOptionsPanel::LoadFromTool(Tool* tool)
{
    auto* crop = dynamic_cast<CropTool*>(tool);
    if (!crop)
        return;
    // A change made in the panel goes to the tool; otherwise the panel follows the tool's box (a handle
    // drag resized it), which must not be put back to the panel's older size.
    if (m_toolPending && m_extended) {
        ApplyToCropTool(crop);
        m_toolPending = false;
        return;
    }
    const LRectF box = crop->GetBounds();
    const uint32_t width = RoundCropPixels(box.right - box.left);
    const uint32_t height = RoundCropPixels(box.bottom - box.top);
    if (width != m_cropWidth || height != m_cropHeight)
        SetCropSize(width, height);
}

bool CropOptionsPanel::ApplyToCropTool(Tool* tool)
{
    auto* crop = dynamic_cast<CropTool*>(tool);
    if (!crop || !m_extended)
        return false;
    const LRectF box = crop->GetBounds();
    crop->SetBounds(LRectF{box.left, box.top, box.left + static_cast<float>(m_cropWidth),
                           box.top + static_cast<float>(m_cropHeight)},
                    true);
    crop->keepAspect = crop->keepAspectDefault = m_keepAspect ? 1 : 0;
    crop->pendingApply = m_sizeTyped ? 1 : 0;
    return true;
}

void CropOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kAspectChosen:
        if (m_updating)
            return;
        ApplyAspectChoice();
        FitToAspect(false, false);
        ShowSize();
        TellToolSettingsChanged();
        return;
    case kUnitChosen: {
        if (m_updating)
            return;
        const int chosen = GetComboSel(kUnitBox);
        if (chosen >= 0 && chosen != m_unit) {
            m_unit = chosen;
            ShowSize();
        }
        return;
    }
    case kWidthTyped:
    case kHeightTyped:
        if (!m_updating)
            OnSizeTyped(id == kWidthTyped);
        return;
    case kPortrait:
    case kLandscape:
        if (!m_updating)
            OnOrientationClicked();
        return;
    case kKeepAspect:
        if (m_updating)
            return;
        m_keepAspect = IsChecked(kKeepAspect);
        if (m_cropHeight)
            m_targetRatio = static_cast<float>(m_cropWidth) / static_cast<float>(m_cropHeight);
        TellToolSettingsChanged();
        return;
    case kCropButton:
        OnCrop();
        return;
    case kDeselectButton:
        SendPanelNotification(m_host, kNotifyCrop, 0);
        EnableCropControls(false);
        ShowSize();
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
