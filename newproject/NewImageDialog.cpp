#include "newproject/NewImageDialog.h"

#include "foundation/memory/AvailableMemory.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/system/Clipboard.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "imaging/LImage.h"
#include "imaging/interop/ClipboardSession.h"
#include "newproject/NewImageUnits.h"
#include "newproject/SizeUnits.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/window/HelpTopics.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <cwchar>

namespace {

constexpr int kNiDialogResource = 75;
constexpr int kNiNameEdit = 101;
constexpr int kNiUnitList = 103;
constexpr int kNiWidthSpin = 105; // edit 106
constexpr int kNiWidthEdit = 106;
constexpr int kNiHeightSpin = 108; // edit 109
constexpr int kNiHeightEdit = 109;
constexpr int kNiResolutionSpin = 111; // edit 112
constexpr int kNiResolutionEdit = 112;
constexpr int kNiResolutionLabel = 113;
constexpr int kNiTransparent = 116;
constexpr int kNiUseColour = 117;
constexpr int kNiColourButton = 118;
constexpr int kNiAlphaSlider = 119;
constexpr int kNiAlphaLabel = 120;
constexpr int kNiCmdUnit = 2000;
constexpr int kNiCmdWidth = 2002;
constexpr int kNiCmdHeight = 2003;
constexpr int kNiCmdResolution = 2004;
constexpr int kNiCmdAlpha = 2005;
constexpr const wchar_t* kNiUnitTexts[] = {L"Pixels", L"Inches", L"Centimeters", L"Millimeters"};

int g_recreateColourButton = -1;

} // namespace

NewImageDialog::NewImageDialog() : m_swatch(60, 25)
{}

void NewImageDialog::SetRecreateColourButtonForTesting(int mode)
{
    g_recreateColourButton = mode;
}

bool NewImageDialog::Run(HWND owner)
{
    return RunModal(owner, kNiDialogResource);
}

void NewImageDialog::ShowHelp()
{
    OpenHelpTopic(L"newimagedlg");
}

uint32_t NewImageDialog::BackgroundArgb() const
{
    if (!useBackgroundColour)
        return 0x00FFFFFFu;
    const LColor colour = m_swatch.GetColour(kNiColourButton);
    const uint32_t rgb = colour.colour;
    return static_cast<uint32_t>(alpha) << 24 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

void NewImageDialog::ReadDefaultSize(uint32_t& w, uint32_t& h)
{
    w = 800;
    h = 600;
    if (!ClipboardHasBitmap())
        return;
    // A bitmap that cannot be read leaves the empty image's 0 x 0, which OK refuses.
    LImage picture;
    ClipboardSession session;
    if (session.Open(Handle())) {
        session.GetImage(picture);
        CloseClipboard();
    }
    w = picture.IsValid() ? static_cast<uint32_t>(picture.format.width) : 0;
    h = picture.IsValid() ? static_cast<uint32_t>(picture.format.height) : 0;
}

void NewImageDialog::OnInitDialog()
{
    m_updating = true;
    if (GetFeatureFlag(L"M4ij") && formatProjectName) {
        wchar_t text[260] = {};
        formatProjectName(text);
        SetItemText(kNiNameEdit, text);
    }
    for (LNumberEdit* edit : {&m_widthEdit, &m_heightEdit}) {
        edit->Attach(edit == &m_widthEdit ? kNiWidthSpin : kNiHeightSpin, this);
        edit->minimum = m_minimum;
        edit->maximum = m_maximum;
        edit->step = 1.0;
        edit->SetNoDecimals();
    }
    ReadDefaultSize(width, height);
    FormatToBufferW(m_lastWidth, 260, L"%u", width);
    FormatToBufferW(m_lastHeight, 260, L"%u", height);
    SetItemText(kNiWidthEdit, m_lastWidth);
    SetItemText(kNiHeightEdit, m_lastHeight);
    MapItemNotification(kNiWidthEdit, kNiCmdWidth, EN_CHANGE);
    MapItemNotification(kNiHeightEdit, kNiCmdHeight, EN_CHANGE);
    SetupSpinControl(kNiResolutionSpin, 1, 1000);
    resolution = 72;
    wcscpy(m_lastResolution, L"72");
    SetSpinPos(kNiResolutionSpin, 72);
    MapItemNotification(kNiResolutionEdit, kNiCmdResolution, EN_CHANGE);
    for (const wchar_t* text : kNiUnitTexts)
        AddComboString(kNiUnitList, text);
    SetComboSel(kNiUnitList, 0);
    MapItemNotification(kNiUnitList, kNiCmdUnit, CBN_SELCHANGE);
    MapSliderScroll(kNiAlphaSlider, kNiCmdAlpha, 0);
    SetChecked(kNiUseColour, true);
    const bool recreate = g_recreateColourButton < 0 ? IsRunningOnWine() : g_recreateColourButton != 0;
    if (recreate) {
        // Wine does not send owner-drawn buttons the drawing the swatch relies on: a plain button shows
        // the swatch's picture instead.
        const LItemRect rect = GetItemRect(kNiColourButton);
        HWND after = GetWindow(Item(kNiColourButton), GW_HWNDPREV);
        DestroyItem(kNiColourButton);
        HWND button = CreateWindowExW(
                0, L"BUTTON", L"Background Color", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rect.x, rect.y,
                rect.width, rect.height, Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNiColourButton)),
                GetModuleHandleW(nullptr), nullptr);
        if (button) {
            SendMessageW(button, WM_SETFONT, SendMessageW(Handle(), WM_GETFONT, 0, 0), FALSE);
            SetWindowPos(button, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    m_swatch.AddToWindow(this, kNiColourButton, nullptr, LColor{RGB(255, 255, 255), 255});
    SetSliderRange(kNiAlphaSlider, 0, 255);
    SetSliderPos(kNiAlphaSlider, 255);
    alpha = 255;
    m_updating = false;
    UpdateControls();
}

void NewImageDialog::UpdateControls()
{
    if (!Handle())
        return;
    useBackgroundColour = IsButtonChecked(kNiUseColour);
    EnableItem(kNiColourButton, useBackgroundColour);
    EnableItem(kNiAlphaSlider, useBackgroundColour);
    EnableItem(kNiAlphaLabel, useBackgroundColour);
}

void NewImageDialog::SetSizeBounds(double factor)
{
    if (factor <= 0.0)
        factor = 1.0;
    m_minimum = 1.0 / factor;
    m_maximum = 10000.0 / factor;
    for (LNumberEdit* edit : {&m_widthEdit, &m_heightEdit}) {
        edit->minimum = m_minimum;
        edit->maximum = m_maximum;
    }
}

void NewImageDialog::SetAlpha(int value)
{
    if (value == 0) {
        SetChecked(kNiTransparent, true);
        SetChecked(kNiUseColour, false);
        UpdateControls();
    }
    if (value != alpha) {
        alpha = static_cast<uint8_t>(value);
        m_updating = true;
        SetSliderPos(kNiAlphaSlider, value);
        m_updating = false;
    }
    m_swatch.SetAlpha(kNiColourButton, alpha);
}

void NewImageDialog::OnUnitChanged()
{
    const int unit = GetComboSel(kNiUnitList);
    if (unit < 0)
        return;
    m_updating = true;
    m_unit = unit;
    const NewImageUnitView view = ViewNewImageUnit(unit, width, height, resolution);
    SetSizeBounds(view.factor);
    for (LNumberEdit* edit : {&m_widthEdit, &m_heightEdit}) {
        edit->step = view.step;
        edit->SetDecimals(view.decimals);
    }
    m_widthEdit.SetValue(view.width);
    m_heightEdit.SetValue(view.height);
    FormatNewImageValue(unit, view.width, m_lastWidth, 260);
    FormatNewImageValue(unit, view.height, m_lastHeight, 260);
    SetItemText(kNiResolutionLabel, view.label);
    SetSpinPos(kNiResolutionSpin, static_cast<int>(view.resolution));
    FormatToBufferW(m_lastResolution, 260, L"%d", static_cast<int>(view.resolution));
    m_updating = false;
}

void NewImageDialog::UpdatePixelSize()
{
    const NewImagePixels pixels = NewImagePixelSize(m_unit, GetSpinPos(kNiResolutionSpin), m_widthEdit.GetValue(),
                                                    m_heightEdit.GetValue(), false);
    width = pixels.width;
    height = pixels.height;
    resolution = pixels.resolution;
}

void NewImageDialog::OnSizeTextChanged(bool isWidth)
{
    const int editId = isWidth ? kNiWidthEdit : kNiHeightEdit;
    wchar_t* last = isWidth ? m_lastWidth : m_lastHeight;
    wchar_t text[260];
    GetItemText(editId, text);
    if (wcscmp(text, last) == 0)
        return;
    if (!IsDecimalNumberW(text)) {
        m_updating = true;
        SetItemText(editId, last);
        m_updating = false;
        ShowItemBalloon(editId, TTI_NONE, nullptr, L"You can only type a number here.");
        return;
    }
    wcscpy(last, text);
    UpdatePixelSize();
    if (last[0] == L'-') {
        LNumberEdit& edit = isWidth ? m_widthEdit : m_heightEdit;
        m_updating = true;
        edit.SetValue(edit.minimum);
        m_updating = false;
        FormatNewImageValue(m_unit, edit.minimum, last, 260);
    }
}

void NewImageDialog::OnResolutionTextChanged()
{
    wchar_t text[260];
    GetItemText(kNiResolutionEdit, text);
    if (wcscmp(text, m_lastResolution) == 0)
        return;
    if (!IsAllDigitsW(text)) {
        m_updating = true;
        SetItemText(kNiResolutionEdit, m_lastResolution);
        m_updating = false;
        return;
    }
    wcscpy(m_lastResolution, text);
    UpdatePixelSize();
    double factor = 1.0;
    if (m_unit == kNewImageInches)
        factor = resolution;
    else if (m_unit == kNewImageCentimeters)
        factor = PixelsPerCentimetre(resolution);
    else if (m_unit == kNewImageMillimeters)
        factor = PixelsPerMillimetre(resolution);
    SetSizeBounds(factor);
}

void NewImageDialog::OnCommand(WPARAM wparam, int)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kNiUseColour:
        if (GetSliderPos(kNiAlphaSlider) == 0)
            SetAlpha(255);
        break;
    case kNiColourButton:
        if (m_swatch.PickColour(kNiColourButton))
            SetAlpha(m_swatch.GetColour(kNiColourButton).alpha);
        break;
    case kNiCmdUnit:
        OnUnitChanged();
        break;
    case kNiCmdWidth:
    case kNiCmdHeight:
        if (!m_updating)
            OnSizeTextChanged(id == kNiCmdWidth);
        break;
    case kNiCmdResolution:
        if (!m_updating)
            OnResolutionTextChanged();
        break;
    case kNiCmdAlpha:
        if (!m_updating) {
            const int position = GetSliderPos(kNiAlphaSlider);
            alpha = static_cast<uint8_t>(position);
            m_swatch.SetAlpha(kNiColourButton, alpha);
            if (position == 0) {
                SetChecked(kNiTransparent, true);
                SetChecked(kNiUseColour, false);
            }
        }
        break;
    default:
        break;
    }
}

bool NewImageDialog::CheckSide(bool isWidth, uint32_t pixels, double value, const wchar_t* range)
{
    wchar_t typed[260];
    wcscpy(typed, isWidth ? m_lastWidth : m_lastHeight);
    wchar_t formatted[260];
    FormatNewImageValue(m_unit, value, formatted, 260);
    TrimTrailingZeros(typed);
    TrimTrailingZeros(formatted);
    // A value the edit had to clamp no longer matches what was typed.
    if (pixels >= 1 && pixels <= 10000 && StrCmpLogicalW(typed, formatted) == 0)
        return true;
    wchar_t message[300];
    FormatToBufferW(message, 300, L"Please enter a value within %s range.", range);
    ShowItemBalloon(isWidth ? kNiWidthEdit : kNiHeightEdit, TTI_WARNING, L"Out of range", message);
    return false;
}

bool NewImageDialog::OnOK()
{
    const double r = GetSpinPos(kNiResolutionSpin);
    alpha = static_cast<uint8_t>(GetSliderPos(kNiAlphaSlider));
    const double w = m_widthEdit.GetValue();
    const double h = m_heightEdit.GetValue();
    const NewImagePixels pixels = NewImagePixelSize(m_unit, r, w, h, true);
    wchar_t range[128];
    FormatNewImageRange(m_unit, m_minimum, m_maximum, range, 128);
    if (!CheckSide(true, pixels.width, w, range) || !CheckSide(false, pixels.height, h, range))
        return false;
    if (QueryAvailableMemory() < static_cast<uint64_t>(pixels.width) * pixels.height * 12) {
        ShowErrorMessage(Handle(),
                         L"There is not enough free memory to create an image that large. Try either closing "
                         L"programs to free more memory or creating a smaller sized image.",
                         L"Out of Memory");
        return false;
    }
    width = pixels.width;
    height = pixels.height;
    resolution = pixels.resolution;
    useBackgroundColour = IsButtonChecked(kNiUseColour);
    GetItemText(kNiNameEdit, name);
    return true;
}
