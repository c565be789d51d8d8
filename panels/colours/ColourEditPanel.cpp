#include "panels/colours/ColourEditPanel.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/text/StringConvert.h"
#include "imaging/ImageFileTypes.h"
#include "panels/colours/StoredSwatches.h"
#include "ui/window/LImageCursor.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

constexpr int kEyedropperBitmap = 393;
constexpr int kEyedropperCursorImage = 394;

bool g_colourDialogRunning = false;

const int kRowMaximum[kColourRowCount] = {360, 100, 100, 255, 255, 255};
const wchar_t* const kRowLabels[kColourRowCount] = {L"Hue", L"Saturation", L"Value", L"Red", L"Green", L"Blue"};

// The row whose bar sends the command (base + 2) or whose edit sends the change (base + 5); -1 none.
int RowOfCommand(int command, int offset)
{
    for (int row = 0; row < kColourRowCount; ++row)
        if (command == ColourRowBase(row) + offset)
            return row;
    return -1;
}

} // namespace

ColourEditPanel::ColourEditPanel(COLORREF colour, uint8_t alpha)
        : m_field(colour), m_preview(colour, alpha), m_current{colour, alpha}, m_new{colour, alpha}
{
    InitCommon();
}

ColourEditPanel::ColourEditPanel(COLORREF colour)
        : m_field(colour), m_preview(colour, 255), m_current{colour, 255}, m_new{colour, 255}, m_showOpacity(0)
{
    InitCommon();
}

void ColourEditPanel::InitCommon()
{
    for (int row = 0; row < kColourRowCount; ++row)
        m_bars[row].SetCommand(ColourRowBase(row) + 2);
    LoadSwatches();
}

ColourEditPanel::~ColourEditPanel()
{
    EndEyedropper();
}

bool IsColourDialogRunning()
{
    return g_colourDialogRunning;
}

bool RunColourDialogForHandle(ColourEditPanel& dialog, HWND owner)
{
    if (g_colourDialogRunning)
        return false;
    g_colourDialogRunning = true;
    const bool accepted = dialog.DoModalSized(owner, 65.5f, 43.0f);
    g_colourDialogRunning = false;
    return accepted;
}

bool RunColourDialog(ColourEditPanel& dialog, LWindow* owner)
{
    return RunColourDialogForHandle(dialog, owner ? owner->Handle() : nullptr);
}

void ColourEditPanel::OnInitDialog()
{
    SetText(L"Edit Colors");
    m_field.SetListener(this);
    CreateControls();
    SetChecked(ColourRowBase(kRowHue), true);
    m_field.SetMode(kColourModeHue);
    SyncFromColour();
    if (m_showOpacity)
        SetSliderPos(kColourOpacitySliderId, m_new.alpha);
    AddTooltips();
    BuildLayout();
    const SIZE client = GetClientSize();
    Layout(0, 0, client.cx, client.cy);
    CentreOnParent();
}

void ColourEditPanel::OnAfterShow()
{
    FocusItem(kColourHexEditId);
}

void ColourEditPanel::CreateRow(int row, const wchar_t* label, int maximum)
{
    const int base = ColourRowBase(row);
    if (row == kRowHue)
        CreateRadioGroupStart(label, base);
    else
        CreateRadioButton(label, base);
    CreateChildControl(L"", base + 1, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_bars[row].AttachToDialogItem(this, base + 1);
    m_bars[row].SetRange(static_cast<float>(maximum));
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, base + 3);
    SetupSpinControl(base + 3, 0, maximum);
    MapEditChange(base + 4, base + 5);
}

void ColourEditPanel::CreateControls()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kColourFieldId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_field.AttachToDialogItem(this, kColourFieldId);
    for (int row = 0; row < kColourRowCount; ++row)
        CreateRow(row, kRowLabels[row], kRowMaximum[row]);

    // Bar gradients: the hue circle, black to white for the value, black to the pure channel colours;
    // the saturation bar follows the colour (UpdateSaturationGradient).
    const COLORREF hues[7] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x0000FF};
    for (int i = 0; i < 7; ++i)
        m_bars[kRowHue].AddStop(hues[i], static_cast<float>(i) / 6.0f);
    m_bars[kRowValue].AddStop(0x000000, 0.0f);
    m_bars[kRowValue].AddStop(0xFFFFFF, 1.0f);
    const COLORREF channels[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i) {
        m_bars[kRowRed + i].AddStop(0x000000, 0.0f);
        m_bars[kRowRed + i].AddStop(channels[i], 1.0f);
    }

    CreateChildControl(L"", kColourPreviewId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_preview.AttachToDialogItem(this, kColourPreviewId);
    const DWORD picture = IsRunningOnWine() ? BS_ICON : BS_BITMAP;
    CreateButton(L"", WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | picture, false, kColourEyedropperId);
    SetItemBitmapResource(kColourEyedropperId, kEyedropperBitmap);
    if (m_showOpacity) {
        CreateSliderEx(TBS_NOTICKS | TBS_HORZ | WS_TABSTOP, kColourOpacitySliderId);
        CreateLabel(L"Opacity:", kColourOpacityLabelId);
        SetSliderRange(kColourOpacitySliderId, 0, 255);
        MapSliderScroll(kColourOpacitySliderId, kColourOpacityCommand, 0);
    }
    CreateEdit(WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kColourHexEditId);
    SendMessageW(Item(kColourHexEditId), EM_LIMITTEXT, 6, 0);
    CreateLabel(L"Hex Value:", kColourHexLabelId);
    for (int i = 0; i < kColourSwatchCount; ++i) {
        CreateChildControl(L"", kColourFirstSwatchId + i, L"LPC", WS_CHILD | WS_VISIBLE, 0);
        m_swatches[i].AttachToDialogItem(this, kColourFirstSwatchId + i);
    }
    CreatePushButton(L"Set to Swatch", kColourSetToSwatchId);
    CreateOkCancelHelp();
}

void ColourEditPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    if (id == kColourHexEditId) {
        if (notificationCode == EN_CHANGE && !m_settingHex)
            ApplyHexText();
        return;
    }
    if (id >= kColourFirstSwatchId && id < kColourFirstSwatchId + kColourSwatchCount) {
        OnSwatchClicked(id - kColourFirstSwatchId);
        return;
    }
    switch (id) {
    case kColourSetToSwatchId:
        SetToSwatch();
        return;
    case kColourEyedropperId:
        StartEyedropper();
        return;
    case kColourOpacityCommand:
        if (m_showOpacity)
            m_new.alpha = static_cast<uint8_t>(std::clamp(GetSliderPos(kColourOpacitySliderId), 0, 255));
        Refresh();
        return;
    default:
        break;
    }
    if (id >= ColourRowBase(kRowHue) && id <= ColourRowBase(kRowBlue) && (id - ColourRowBase(0)) % 6 == 0) {
        if (IsChecked(id))
            m_field.SetMode(id);
        return;
    }
    const int barRow = RowOfCommand(id, 2);
    if (barRow >= 0) {
        if (barRow <= kRowValue)
            OnHsvBarsMoved();
        else
            OnRgbBarsMoved();
        return;
    }
    const int editRow = RowOfCommand(id, 5);
    if (editRow >= 0) {
        if (editRow <= kRowValue)
            OnHsvEditsChanged();
        else
            OnRgbEditsChanged();
    }
}

int ColourEditPanel::ReadRowEdit(int row, bool& outOfRange) const
{
    const int value = GetSpinEditValue(ColourRowBase(row) + 3);
    outOfRange = value < 0 || value > kRowMaximum[row];
    return value;
}

void ColourEditPanel::SetRowEdit(int row, int value)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", value);
    SetItemText(ColourRowBase(row) + 4, text);
}

void ColourEditPanel::SetHsvControls(int hue, int saturation, int value)
{
    const int values[3] = {hue, saturation, value};
    m_settingHsvEdits = m_settingHsvBars = 1;
    for (int row = kRowHue; row <= kRowValue; ++row) {
        SetRowEdit(row, values[row]);
        m_bars[row].SetValue(static_cast<float>(values[row]));
    }
    m_settingHsvEdits = m_settingHsvBars = 0;
}

void ColourEditPanel::SetRgbControls()
{
    const int values[3] = {GetRValue(m_new.colour), GetGValue(m_new.colour), GetBValue(m_new.colour)};
    m_settingRgbEdits = m_settingRgbBars = 1;
    for (int i = 0; i < 3; ++i) {
        SetRowEdit(kRowRed + i, values[i]);
        m_bars[kRowRed + i].SetValue(static_cast<float>(values[i]));
    }
    m_settingRgbEdits = m_settingRgbBars = 0;
}

void ColourEditPanel::ApplyHsvEdits()
{
    bool ignored = false;
    m_new.colour = HsvStepsToColour(ReadRowEdit(kRowHue, ignored), ReadRowEdit(kRowSaturation, ignored),
                                    ReadRowEdit(kRowValue, ignored));
    SetRgbControls();
    Refresh();
}

void ColourEditPanel::OnHsvBarsMoved()
{
    if (m_settingHsvBars)
        return;
    m_settingHsvEdits = 1;
    for (int row = kRowHue; row <= kRowValue; ++row)
        SetRowEdit(row, static_cast<int>(m_bars[row].Value()));
    m_settingHsvEdits = 0;
    ApplyHsvEdits();
}

void ColourEditPanel::OnHsvEditsChanged()
{
    if (m_settingHsvEdits)
        return;
    m_settingHsvBars = 1;
    for (int row = kRowHue; row <= kRowValue; ++row) {
        bool outOfRange = false;
        const int value = ReadRowEdit(row, outOfRange);
        if (outOfRange) {
            m_settingHsvEdits = 1;
            SetRowEdit(row, static_cast<int>(m_bars[row].Value()));
            m_settingHsvEdits = 0;
        } else {
            m_bars[row].SetValue(static_cast<float>(value));
        }
    }
    m_settingHsvBars = 0;
    ApplyHsvEdits();
}

void ColourEditPanel::OnRgbBarsMoved()
{
    if (m_settingRgbBars)
        return;
    const int red = static_cast<int>(m_bars[kRowRed].Value());
    const int green = static_cast<int>(m_bars[kRowGreen].Value());
    const int blue = static_cast<int>(m_bars[kRowBlue].Value());
    m_new.colour = RGB(red, green, blue);
    m_settingRgbEdits = 1;
    SetRowEdit(kRowRed, red);
    SetRowEdit(kRowGreen, green);
    SetRowEdit(kRowBlue, blue);
    m_settingRgbEdits = 0;
    const HsvSteps steps = ColourToHsvSteps(m_new.colour);
    SetHsvControls(steps.hue, steps.saturation, steps.value);
    Refresh();
}

void ColourEditPanel::OnRgbEditsChanged()
{
    if (m_settingRgbEdits)
        return;
    int values[3] = {};
    m_settingRgbBars = 1;
    for (int i = 0; i < 3; ++i) {
        bool outOfRange = false;
        values[i] = ReadRowEdit(kRowRed + i, outOfRange);
        if (outOfRange) {
            values[i] = static_cast<int>(m_bars[kRowRed + i].Value());
            m_settingRgbEdits = 1;
            SetRowEdit(kRowRed + i, values[i]);
            m_settingRgbEdits = 0;
        } else {
            m_bars[kRowRed + i].SetValue(static_cast<float>(values[i]));
        }
    }
    m_settingRgbBars = 0;
    m_new.colour = RGB(values[0], values[1], values[2]);
    const HsvSteps steps = ColourToHsvSteps(m_new.colour);
    SetHsvControls(steps.hue, steps.saturation, steps.value);
    Refresh();
}

void ColourEditPanel::SyncFromColour()
{
    SetRgbControls();
    const HsvSteps steps = ColourToHsvSteps(m_new.colour);
    SetHsvControls(steps.hue, steps.saturation, steps.value);
    if (m_showOpacity && m_window)
        SetSliderPos(kColourOpacitySliderId, m_new.alpha);
    Refresh();
}

void ColourEditPanel::Refresh()
{
    m_preview.SetNewColour(m_new.colour, m_new.alpha);
    m_preview.Invalidate();
    UpdateField();
    SetHexText();
    UpdateSaturationGradient();
}

void ColourEditPanel::UpdateField()
{
    bool ignored = false;
    m_field.SetColour(m_new.colour, ReadRowEdit(kRowHue, ignored), ReadRowEdit(kRowSaturation, ignored),
                      ReadRowEdit(kRowValue, ignored));
}

void ColourEditPanel::SetHexText()
{
    if (m_settingHex || !m_window)
        return;
    wchar_t text[8];
    std::swprintf(text, 8, L"%02x%02x%02x", GetRValue(m_new.colour), GetGValue(m_new.colour), GetBValue(m_new.colour));
    m_settingHex = 1;
    SetItemText(kColourHexEditId, text);
    m_settingHex = 0;
}

void ColourEditPanel::UpdateSaturationGradient()
{
    bool ignored = false;
    const int hue = ReadRowEdit(kRowHue, ignored);
    const int value = ReadRowEdit(kRowValue, ignored);
    ColourSliderBar& bar = m_bars[kRowSaturation];
    bar.ClearStops();
    bar.AddStop(HsvStepsToColour(hue, 0, value), 0.0f);
    bar.AddStop(HsvStepsToColour(hue, 100, value), 1.0f);
    bar.Invalidate();
}

void ColourEditPanel::ApplyHexText()
{
    wchar_t text[260] = {};
    GetItemText(kColourHexEditId, text);
    if (!text[0])
        return;
    for (const wchar_t* c = text; *c; ++c) {
        if (!std::iswxdigit(static_cast<wint_t>(*c))) {
            wchar_t message[160];
            std::swprintf(message, 160,
                          L"'%lc' is not a valid hexadecimal value. Hex digits must be numbers 0-9 or letters A-F.",
                          static_cast<wint_t>(*c));
            ShowItemBalloon(kColourHexEditId, TTI_ERROR, nullptr, message);
            SetHexText();
            return;
        }
    }
    uint8_t red = 0, green = 0, blue = 0;
    if (!ParseHexColour(text, red, green, blue))
        return;
    m_new.colour = RGB(red, green, blue);
    // The text being typed stays as it is; every other control follows it.
    m_settingHex = 1;
    SyncFromColour();
    m_settingHex = 0;
}

void ColourEditPanel::OnFieldDrag(int code, int x, int y)
{
    const int side = m_field.FieldSide();
    if (side <= 0)
        return;
    const double k = 255.0 / side;
    const int fieldX = static_cast<int>(x * k);
    const int fieldY = static_cast<int>((side - y - 1) * k);
    const int mode = m_field.Mode();
    auto steps = [](int t, int range) { return static_cast<int>(std::lround(t * static_cast<double>(range) / 255.0)); };
    bool ignored = false;
    int hsv[3] = {ReadRowEdit(kRowHue, ignored), ReadRowEdit(kRowSaturation, ignored), ReadRowEdit(kRowValue, ignored)};
    int rgb[3] = {GetRValue(m_new.colour), GetGValue(m_new.colour), GetBValue(m_new.colour)};
    bool channel = false;
    if (code == kFieldDragField) {
        switch (mode) {
        case kColourModeSaturation:
            hsv[0] = steps(fieldX, 360), hsv[2] = steps(fieldY, 100);
            break;
        case kColourModeValue:
            hsv[0] = steps(fieldX, 360), hsv[1] = steps(fieldY, 100);
            break;
        case kColourModeRed:
            rgb[1] = fieldX, rgb[2] = fieldY, channel = true;
            break;
        case kColourModeGreen:
            rgb[0] = fieldX, rgb[2] = fieldY, channel = true;
            break;
        case kColourModeBlue:
            rgb[1] = fieldX, rgb[0] = fieldY, channel = true;
            break;
        default:
            hsv[1] = steps(fieldX, 100), hsv[2] = steps(fieldY, 100);
            break;
        }
    } else {
        const int t = mode == kColourModeHue ? static_cast<int>(y * k) : static_cast<int>((side - y - 1) * k);
        switch (mode) {
        case kColourModeHue:
            hsv[0] = steps(t, 360);
            break;
        case kColourModeSaturation:
            hsv[1] = steps(t, 100);
            break;
        case kColourModeValue:
            hsv[2] = steps(t, 100);
            break;
        case kColourModeRed:
            rgb[0] = t, channel = true;
            break;
        case kColourModeGreen:
            rgb[1] = t, channel = true;
            break;
        default:
            rgb[2] = t, channel = true;
            break;
        }
    }
    if (channel) {
        m_new.colour = RGB(rgb[0], rgb[1], rgb[2]);
        SyncFromColour();
        return;
    }
    // The same road as typed hue, saturation and value.
    m_settingHsvEdits = 1;
    for (int row = kRowHue; row <= kRowValue; ++row)
        SetRowEdit(row, hsv[row]);
    m_settingHsvEdits = 0;
    OnHsvEditsChanged();
}

INT_PTR ColourEditPanel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_eyedropperActive) {
        if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) {
            POINT point = {};
            GetCursorPos(&point);
            OnEyedropperUp(point);
            return 1;
        }
        if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lparam) != m_window) {
            EndEyedropper();
            return 0;
        }
    }
    if (message == WM_SIZE && m_window && m_grid.HasContent()) {
        const INT_PTR result = LDialog::HandleMessage(message, wparam, lparam);
        Layout(0, 0, LOWORD(lparam), HIWORD(lparam));
        return result;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}

void ColourEditPanel::StartEyedropper()
{
    if (!m_window)
        return;
    if (!m_eyedropperImage.IsValid())
        LImage::LoadFromResource(m_eyedropperImage, MAKEINTRESOURCEW(kEyedropperCursorImage), kMemoryImagePng);
    EndEyedropper();
    m_eyedropperActive = 1;
    SetCapture(m_window);
    // Without its picture the eyedropper still works, with the normal cursor.
    if (m_eyedropperImage.IsValid())
        m_eyedropperCursor = new (std::nothrow) LImageCursor(m_eyedropperImage, 1, 22);
}

void ColourEditPanel::EndEyedropper()
{
    if (!m_eyedropperActive)
        return;
    m_eyedropperActive = 0;
    if (m_window && GetCapture() == m_window)
        ReleaseCapture();
    delete m_eyedropperCursor;
    m_eyedropperCursor = nullptr;
}

void ColourEditPanel::OnEyedropperUp(POINT screen)
{
    EndEyedropper();
    HDC screenDc = GetDC(nullptr);
    if (!screenDc)
        return;
    const COLORREF pixel = GetPixel(screenDc, screen.x, screen.y);
    ReleaseDC(nullptr, screenDc);
    if (pixel == CLR_INVALID)
        return;
    m_new.colour = pixel & 0xFFFFFF;
    SyncFromColour();
}
