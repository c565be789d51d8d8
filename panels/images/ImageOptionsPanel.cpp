// The Image Options panel: rotation, flips, aspect lock, blend mode, vectorization and its detail.
#include "panels/images/ImageOptionsPanel.h"

#include "elements/images/TransformTool.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/ProductFeatures.h"
#include "foundation/system/SystemInfo.h"
#include "panels/ButtonPictures.h"
#include "panels/common/PanelValueChecks.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kImagePanelWidthUnits = 172;
constexpr int kImageMarginUnits = 7;
constexpr int kImageGapUnits = 4;
constexpr int kImageCheckUnits = 10;
constexpr int kImageButtonUnits = 14;
constexpr int kImageSliderUnits = 15;
constexpr int kImageSpinUnits = 12;
constexpr int kImageDetailLabelUnits = 28;
constexpr int kImageRotationMaximum = 360;

constexpr const wchar_t* kImageBlendModeNames[] = {L"None",    L"Multiply",   L"Color Burn",   L"Screen", L"Add",
                                                   L"Overlay", L"Soft Light", L"Linear Light", L"Color",  L"Dodge"};
constexpr int kImageBlendModeCount = static_cast<int>(sizeof(kImageBlendModeNames) / sizeof(kImageBlendModeNames[0]));

ImageOptionsPanel::PostFunction g_imageDetailPost = PostMessageW;

int ImagePanelHeaderStyle()
{
    return IsFeatureMpifOn() ? 1 : 0;
}

} // namespace

void ImageOptionsPanel::SetPostForTesting(PostFunction post)
{
    g_imageDetailPost = post ? post : PostMessageW;
}

ImageOptionsPanel::ImageOptionsPanel(HWND host)
        : OptionPanel(kImageOptionsPanelIdentifier, L"Image Options", ImagePanelHeaderStyle()), m_host(host)
{}

ImageOptionsPanel::~ImageOptionsPanel()
{
    if (m_tooltips)
        DestroyWindow(m_tooltips);
}

void ImageOptionsPanel::Notify(int code, WPARAM wparam)
{
    if (m_host)
        SendMessageW(m_host, WM_APP_NOTIFY_BASE + code, wparam, 0);
}

void ImageOptionsPanel::ShowMessage(int item, const wchar_t* text)
{
    m_lastMessage = text;
    ShowItemBalloon(item, TTI_NONE, nullptr, text);
}

void ImageOptionsPanel::CreateTurnButton(int id, int picture, int side)
{
    HBITMAP bitmap = MakeButtonPicture(picture, side, side);
    const DWORD image = bitmap ? (IsRunningOnWine() ? BS_ICON : BS_BITMAP) : 0;
    const wchar_t* fallback = id == kTurnClockwise ? L"\u21BB" : L"\u21BA";
    CreateButton(bitmap ? L"" : fallback, BS_PUSHBUTTON | WS_TABSTOP | image, false, id);
    if (bitmap && !SetItemBitmap(id, bitmap)) {
        DeleteObject(bitmap);
        SetItemText(id, fallback);
    }
}

void ImageOptionsPanel::PrepareContent()
{
    SetCollapsible(true);
    CreateLabel(L"Rotation (deg):", kRotationLabel);
    const int side = DialogUnitsToPixelsY(kImageSpinUnits) - 2;
    CreateTurnButton(kTurnClockwise, kTurnClockwisePicture, side);
    CreateTurnButton(kTurnCounterClockwise, kTurnCounterClockwisePicture, side);
    CreateItemTooltip(m_tooltips, kTurnClockwise, L"Rotate 90 degrees clockwise");
    CreateItemTooltip(m_tooltips, kTurnCounterClockwise, L"Rotate 90 degrees counter-clockwise");
    CreateSpinEdit(WS_TABSTOP | ES_AUTOHSCROLL, kRotationSpin);
    if (HWND edit = Item(kRotationEdit)) {
        SetWindowLongPtrW(edit, GWL_EXSTYLE, GetWindowLongPtrW(edit, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
    SetupSpinControl(kRotationSpin, 0, kImageRotationMaximum);
    SetRotation(m_values.rotation, false);
    MapEditChange(kRotationEdit, kRotationTyped);
    if (m_blendRow)
        CreateBlendModeRow();

    const uint8_t saved = m_setting;
    m_setting = 1;
    CreateCheckBox(L"Lock Aspect Ratio", kLockAspect);
    SetItemCheck(kLockAspect, m_lockAspect != 0);
    CreateButton(L"Flip Horizontally", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER | WS_TABSTOP, false, kFlipHorizontal);
    CreateButton(L"Flip Vertically", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER | WS_TABSTOP, false, kFlipVertical);
    SetItemCheck(kFlipHorizontal, m_values.flipHorizontal != 0);
    SetItemCheck(kFlipVertical, m_values.flipVertical != 0);
    CreateCheckBox(L"Use Vectorization of Image", kVectorize);
    SetItemCheck(kVectorize, m_values.vectorised != 0);
    m_setting = saved;

    CreateLabel(L"Detail:", kDetailLabel);
    CreateSlider(kDetailSlider);
    SetSliderRange(kDetailSlider, 0, 100);
    SetSliderPos(kDetailSlider, m_values.vectorDetail);
    m_appliedDetail = m_values.vectorDetail;
    CreateLabel(L"", kDetailValue);
    UpdateDetailLabel();
    CreatePushButton(L"Apply", kApply);
    CreatePushButton(L"Cancel", kCancel);
    CreateItemTooltip(m_tooltips, kDetailSlider, L"Adjust image detail when applying vectorization");
    CreateItemTooltip(m_tooltips, kDetailValue, L"Current vectorization value");
    UpdateContentSize();
    MapSliderScroll(kDetailSlider, kDetailReleased, TB_ENDTRACK);
    MapSliderScroll(kDetailSlider, kDetailMoved, 0);
}

void ImageOptionsPanel::CreateBlendModeRow()
{
    if (!m_window)
        return;
    m_blendRow = 1;
    CreateLabel(L"Blend Mode:", kBlendLabel);
    CreateComboBox(kBlendCombo);
    for (const wchar_t* name : kImageBlendModeNames)
        AddComboString(kBlendCombo, name);
    const uint8_t saved = m_setting;
    m_setting = 1;
    SetComboSel(kBlendCombo, m_values.blendMode);
    m_setting = saved;
    MapItemNotification(kBlendCombo, kBlendChosen, CBN_SELCHANGE);
}

void ImageOptionsPanel::AddBlendModeRow()
{
    if (m_blendRow)
        return;
    CreateBlendModeRow();
    m_blendRow = 1;
    UpdateContentSize();
}

void ImageOptionsPanel::UpdateContentSize()
{
    const int v4 = DialogUnitsToPixelsY(kImageGapUnits);
    const int v10 = DialogUnitsToPixelsY(kImageCheckUnits);
    const int v14 = DialogUnitsToPixelsY(kImageButtonUnits);
    int height = DialogUnitsToPixelsY(kImageSliderUnits) + v14 + 2 * (v10 + DialogUnitsToPixelsY(kImageMarginUnits)) +
                 4 * v4 + std::max(DialogUnitsToPixelsY(kImageSpinUnits) + 2, v10);
    if (m_showApply)
        height += v14;
    if (m_blendRow)
        height += v4 + std::max(v14, v10);
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kImagePanelWidthUnits), height);
}

void ImageOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int m = DialogUnitsToPixelsX(kImageMarginUnits);
    const int g = DialogUnitsToPixelsX(kImageGapUnits);
    const int gap = DialogUnitsToPixelsY(kImageGapUnits);
    const int v10 = DialogUnitsToPixelsY(kImageCheckUnits);
    const int v14 = DialogUnitsToPixelsY(kImageButtonUnits);
    const int v15 = DialogUnitsToPixelsY(kImageSliderUnits);
    const int w = width - 2 * m;
    const int half = w / 2;
    const int cell = half - g;
    const int left = x + m;

    // Rotation row: label, the two turn buttons, then the spin edit to the right margin.
    int top = y + DialogUnitsToPixelsY(kImageMarginUnits);
    const int r = DialogUnitsToPixelsY(kImageSpinUnits) + 2;
    const int label = GetTextWidthInWindowFont(m_window, L"Rotation (deg):") + DialogUnitsToPixelsX(20);
    MoveItem(kRotationLabel, left, top, label, r);
    const int bx = left + g + label;
    const int u = static_cast<int>(r * 1.2);
    MoveItem(kTurnClockwise, bx, top, u, r);
    MoveItem(kTurnCounterClockwise, bx + u + g / 2, top, u, r);
    const int spin = bx + 2 * (u + g / 2);
    MoveSpinEditPair(spin, kRotationSpin, top, std::max(0, x + width - m - spin), r);
    top += r + gap;

    if (m_blendRow) {
        MoveItem(kBlendLabel, left, top, cell, v10);
        MoveComboItem(kBlendCombo, left + half, top, cell, v14);
        top += gap + std::max(v14, v10);
    }

    MoveItem(kLockAspect, left, top, w, v10);
    top += v10 + gap;
    MoveItem(kFlipHorizontal, left, top, cell, v14);
    MoveItem(kFlipVertical, left + half, top, cell, v14);
    MoveItem(kVectorize, left, top + gap + v14, w, v10);
    top += gap + v14 + v10 + gap;

    const int detailLabel = DialogUnitsToPixelsX(kImageDetailLabelUnits);
    const int digits = GetTextWidthInWindowFont(m_window, L"100");
    MoveItem(kDetailLabel, left, top + (v15 - v10) / 2, detailLabel, v10);
    MoveItem(kDetailSlider, left + g + detailLabel, top, std::max(0, w - 2 * g - digits - detailLabel), v15);
    MoveItem(kDetailValue, x + width - m - digits, top, digits, v15);

    HideItem(kApply, !m_showApply);
    HideItem(kCancel, !m_showApply);
    if (m_showApply) {
        const int buttonTop = top + gap + v15;
        const int button = (w - g) / 2;
        MoveItem(kApply, left, buttonTop, button, v14);
        MoveItem(kCancel, left + g + button, buttonTop, button, v14);
    }
}

void ImageOptionsPanel::UpdateDetailLabel()
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", m_values.vectorDetail);
    SetItemText(kDetailValue, text);
}

void ImageOptionsPanel::WriteRotationField(int degrees)
{
    const uint8_t saved = m_setting;
    m_setting = 1;
    SetSpinPos(kRotationSpin, degrees);
    m_setting = saved;
}

void ImageOptionsPanel::SetRotation(float angle, bool store)
{
    if (angle < 0.0f)
        angle += 360.0f;
    else if (angle > 360.0f)
        angle -= 360.0f;
    if (m_window)
        WriteRotationField(static_cast<int>(RoundFloat(angle)));
    if (store)
        m_values.rotation = angle > 270.0f ? angle - 360.0f : angle;
}

void ImageOptionsPanel::RotateBy90(bool clockwise)
{
    if (m_suspended || m_setting)
        return;
    const int p = GetSpinPos(kRotationSpin);
    int n;
    if (clockwise) {
        n = p + 90;
        if (n > kImageRotationMaximum)
            n = p - 270;
    } else {
        n = p - 90;
        if (n < 0)
            n = p + 270;
    }
    SetRotation(static_cast<float>(n), true);
    Notify(kImageNotifyRotation, static_cast<WPARAM>(n));
}

void ImageOptionsPanel::ApplyTypedRotation()
{
    if (m_suspended || m_setting)
        return;
    // A field being cleared for a new number is no rotation yet.
    if (GetWindowTextLengthW(Item(kRotationEdit)) == 0)
        return;
    if (!IsIntegerText(*this, kRotationSpin)) {
        ShowMessage(kRotationEdit, L"You can only type a number here.");
        SetRotation(m_values.rotation, false);
        return;
    }
    if (!IsDialogIntInRange(*this, kRotationSpin, 0, kImageRotationMaximum)) {
        ShowMessage(kRotationEdit, L"Valid rotation value range is 0 to 360.");
        return;
    }
    const int position = GetSpinPos(kRotationSpin);
    m_values.rotation = static_cast<float>(position);
    Notify(kImageNotifyRotation, static_cast<WPARAM>(position));
}

void ImageOptionsPanel::ApplyDetail()
{
    const int p = GetSliderPos(kDetailSlider);
    if (p == m_appliedDetail)
        return;
    m_values.vectorDetail = p;
    UpdateDetailLabel();
    if (!m_values.vectorised) {
        ShowMessage(kVectorize, L"Check this to apply vectorization detail");
        return;
    }
    // Posted: the host re-traces the picture after the drag's own messages. A failed post is tried again
    // a few times only, so that a host that is gone cannot hold the panel for ever.
    bool posted = false;
    for (int attempt = 0; attempt < kDetailPostTries && !posted; ++attempt) {
        if (attempt > 0)
            Sleep(0);
        posted = m_host && g_imageDetailPost(m_host, WM_APP_NOTIFY_BASE + kImageNotifyApplied, 0, 0);
    }
    if (posted)
        m_appliedDetail = m_values.vectorDetail;
}

void ImageOptionsPanel::SyncWithTransformTool(const TransformTool& tool)
{
    const int32_t mode = tool.GetActiveMode();
    m_showApply = mode >= kTransformSkew && mode <= kTransformDistort ? 1 : 0;
    SetRotation(tool.GetRotation(), true);
    if (m_window)
        ApplyScroll();
    UpdateContentSize();
    Notify(kImageNotifyRelayout);
}

void ImageOptionsPanel::ShowEditToolState(Tool* tool)
{
    if (const auto* transform = dynamic_cast<const TransformTool*>(tool))
        SyncWithTransformTool(*transform);
}

void ImageOptionsPanel::GetImageProperties(ImageProperties& out)
{
    m_snapshot.vectorised = m_values.vectorised;
    m_snapshot.vectorDetail = m_values.vectorDetail;
    m_snapshot.flipHorizontal = m_values.flipHorizontal;
    m_snapshot.flipVertical = m_values.flipVertical;
    m_snapshot.rotation = static_cast<float>(m_window ? GetSpinPos(kRotationSpin) : RoundFloat(m_values.rotation));
    if (m_blendRow)
        m_snapshot.blendMode = m_values.blendMode;
    out = m_snapshot;
}

bool ImageOptionsPanel::BuildImageRecord(ImageProperties& out) const
{
    // Only what the panel shows: the element's place, size and picture stay as they arrived.
    out.vectorised = m_values.vectorised;
    out.vectorDetail = m_values.vectorDetail;
    out.flipHorizontal = m_values.flipHorizontal;
    out.flipVertical = m_values.flipVertical;
    out.rotation = static_cast<float>(m_window ? GetSpinPos(kRotationSpin) : RoundFloat(m_values.rotation));
    if (m_blendRow)
        out.blendMode = m_values.blendMode;
    return true;
}

bool ImageOptionsPanel::ReadImageTransform(ImagePanelTransform& out) const
{
    out.keepAspect = m_lockAspect != 0;
    out.flipHorizontal = m_values.flipHorizontal != 0;
    out.flipVertical = m_values.flipVertical != 0;
    out.angle = m_values.rotation;
    return true;
}

void ImageOptionsPanel::LoadImageProperties(const ImageProperties& record)
{
    const uint8_t saved = m_setting;
    m_setting = 1;
    m_values.vectorised = record.vectorised;
    SetItemCheck(kVectorize, record.vectorised != 0);
    m_suspended = 1;
    SetSliderPos(kDetailSlider, record.vectorDetail);
    m_suspended = 0;
    m_values.vectorDetail = record.vectorDetail;
    UpdateDetailLabel();
    m_values.flipHorizontal = record.flipHorizontal;
    m_values.flipVertical = record.flipVertical;
    SetItemCheck(kFlipHorizontal, record.flipHorizontal != 0);
    SetItemCheck(kFlipVertical, record.flipVertical != 0);
    SetRotation(record.rotation, true);
    if (m_blendRow) {
        m_values.blendMode = record.blendMode >= 0 && record.blendMode < kImageBlendModeCount ? record.blendMode : 0;
        SetComboSel(kBlendCombo, m_values.blendMode);
    }
    if (!m_lockAspect) {
        m_lockAspect = 1;
        SetItemCheck(kLockAspect, true);
    }
    m_setting = saved;
}

void ImageOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kLockAspect:
        if (m_setting)
            return;
        m_lockAspect = m_lockAspect ? 0 : 1;
        Notify(kImageNotifyChanged);
        return;
    case kFlipHorizontal:
    case kFlipVertical: {
        if (m_setting)
            return;
        uint8_t& flip = id == kFlipHorizontal ? m_values.flipHorizontal : m_values.flipVertical;
        flip = flip ? 0 : 1;
        // The program's push-like toggles keep their pressed look themselves: it follows the flag.
        SetItemCheck(id, flip != 0);
        Notify(kImageNotifyApplied);
        Notify(kImageNotifyChanged);
        return;
    }
    case kVectorize:
        if (m_setting)
            return;
        m_values.vectorised = m_values.vectorised ? 0 : 1;
        Notify(kImageNotifyApplied);
        return;
    case kApply:
    case kCancel:
        if (m_setting)
            return;
        Notify(kImageNotifyToolState, id == kApply ? 1 : 0);
        m_showApply = 0;
        ApplyScroll();
        return;
    case kTurnClockwise:
    case kTurnCounterClockwise:
        RotateBy90(id == kTurnClockwise);
        return;
    case kRotationTyped:
        ApplyTypedRotation();
        return;
    case kBlendChosen:
        if (m_setting)
            return;
        if (const int chosen = GetComboSel(kBlendCombo); chosen >= 0)
            m_values.blendMode = chosen;
        Notify(kImageNotifyApplied);
        return;
    case kDetailMoved:
        if (m_suspended || m_setting)
            return;
        m_values.vectorDetail = GetSliderPos(kDetailSlider);
        UpdateDetailLabel();
        return;
    case kDetailReleased:
        if (m_suspended || m_setting)
            return;
        ApplyDetail();
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
