// The Information panel: pointer, colour and the selection's editable rectangle.
#include "panels/info/InformationPanel.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/MeasureUnits.h"
#include "foundation/settings/ProductFeatures.h"
#include "foundation/text/TextHelpers.h"
#include "ui/panels/ColourPicker.h"

#include <commctrl.h>

#include <cstdio>
#include <cwchar>

namespace {

constexpr int kInfoPanelWidthUnits = 172;
constexpr int kInfoRowUnits = 10;
constexpr int kInfoMarginUnits = 7;
constexpr int kInfoFieldGapUnits = 4;
constexpr int kInfoFieldCount = 4;

int InfoPanelHeaderStyle()
{
    return IsFeatureMpifOn() ? 1 : 0;
}

bool IsInfoPositionField(int field)
{
    return field == InformationPanel::kXField || field == InformationPanel::kYField;
}

// Removes every occurrence of the name from the text.
void RemoveEveryName(wchar_t* text, const wchar_t* name)
{
    const size_t length = std::wcslen(name);
    if (!length)
        return;
    while (wchar_t* found = std::wcsstr(text, name))
        std::wmemmove(found, found + length, std::wcslen(found + length) + 1);
}

} // namespace

InformationPanel::InformationPanel(HWND host)
        : OptionPanel(kInformationPanelIdentifier, L"Information", InfoPanelHeaderStyle()), m_host(host), m_cookie{this}
{
    // The commit timer lives on a hidden window of its own, so that it outlasts no panel window.
    m_timerWindow =
            CreateWindowExW(0, L"button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

InformationPanel::~InformationPanel()
{
    KillCommitTimer();
    if (m_timerWindow)
        DestroyWindow(m_timerWindow);
}

void InformationPanel::Notify(int code, WPARAM wparam)
{
    if (m_host)
        SendMessageW(m_host, WM_APP_NOTIFY_BASE + code, wparam, 0);
}

void InformationPanel::PrepareContent()
{
    SetCollapsible(true);
    CreateLabel(L"Mouse:", kMouseLabel);
    CreateLabel(L"", kMouseText);
    WriteMouseText();
    CreateLabel(L"Object:", kObjectLabel);
    const wchar_t* const letters[kInfoFieldCount] = {L"W:", L"H:", L"X:", L"Y:"};
    for (int i = 0; i < kInfoFieldCount; ++i)
        CreateLabel(letters[i], kWidthLabel + i);
    for (int i = 0; i < kInfoFieldCount; ++i) {
        CreateEdit(WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, kWidthField + i);
        if (HWND edit = Item(kWidthField + i)) {
            SetWindowLongPtrW(edit, GWL_EXSTYLE, GetWindowLongPtrW(edit, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
            SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
    }
    const wchar_t* const colourNames[] = {L"Red:", L"Green:", L"Blue:", L"Hex:", L"Hue:", L"Saturation:", L"Value:"};
    for (int i = 0; i < 7; ++i)
        CreateLabel(colourNames[i], kRedLabel + i);
    for (int id = kRedText; id <= kValueText; ++id)
        CreateLabel(L"", id);
    WriteColourRows();
    const int height =
            6 * DialogUnitsToPixelsY(kInfoRowUnits) + static_cast<int>(3.5 * DialogUnitsToPixelsY(kInfoMarginUnits));
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kInfoPanelWidthUnits), height);
    for (int i = 0; i < kInfoFieldCount; ++i) {
        MapItemNotification(kWidthField + i, kFieldLeft + i, EN_KILLFOCUS);
        MapEditChange(kWidthField + i, kFieldChanged + i);
    }
    MapItemNotification(kWidthField, kFieldFocused, EN_SETFOCUS);
    MapItemNotification(kHeightField, kFieldFocused + 1, EN_SETFOCUS);
    EnableObjectFields(m_fieldsEnabled != 0);
}

void InformationPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int e = DialogUnitsToPixelsY(kInfoRowUnits);
    const int m = DialogUnitsToPixelsX(kInfoMarginUnits);
    const int inner = width - 2 * m;
    const int tenth = inner / 10;
    const int t = GetTextWidthInWindowFont(m_window, L"W:");
    int top = y + DialogUnitsToPixelsY(kInfoMarginUnits);
    const int label = static_cast<int>(tenth * 2.5);
    MoveItem(kMouseLabel, x + m, top, label, e);
    MoveItem(kMouseText, x + m + label, top, inner - label, e);

    // Two rows of two fields: width and height, then x and y.
    const int v = x + m + label;
    const int field = static_cast<int>(tenth * 2.5);
    const int second = v + t + field + DialogUnitsToPixelsX(kInfoFieldGapUnits);
    for (int row = 0; row < 2; ++row) {
        top += e;
        if (row == 0)
            MoveItem(kObjectLabel, x + m, top, label, e);
        MoveItem(kWidthLabel + 2 * row, v, top, t, e);
        MoveItem(kWidthField + 2 * row, v + t, top, field, e);
        MoveItem(kWidthLabel + 2 * row + 1, second, top, t, e);
        MoveItem(kWidthField + 2 * row + 1, second + t, top, field, e);
    }

    // The fields were written before they had their width (a collapsed panel is not laid out): the
    // unit's name shows once they are wide enough.
    if (field != m_fieldWidth) {
        m_fieldWidth = field;
        for (int id = kWidthField; id <= kYField; ++id)
            if (!IsItemFocused(id))
                RefreshField(id, id == kWidthField || id == kHeightField);
    }

    const int c = tenth * 3;
    const int d = tenth * 2;
    top += e + DialogUnitsToPixelsY(kInfoMarginUnits) / 2;
    for (int k = 0; k < 3; ++k) {
        MoveItem(kRedLabel + k, x + m, top, c, e);
        MoveItem(kRedText + k, x + m + c, top, d, e);
        MoveItem(kHueLabel + k, x + m + c + d, top, c, e);
        MoveItem(kHueText + k, x + m + 2 * c + d, top, d, e);
        top += e;
    }
    MoveItem(kHexLabel, x + m, top, c, e);
    MoveItem(kHexText, x + m + c, top, inner - c, e);
}

void InformationPanel::WriteMouseText()
{
    if (!m_window)
        return;
    wchar_t text[96];
    const int unit = ReadDefaultUnit();
    const auto resolution = static_cast<uint32_t>(m_resolution);
    if (unit == kUnitPixels)
        std::swprintf(text, 96, L"(%d , %d)", m_mouseX, m_mouseY);
    else
        std::swprintf(text, 96, L"(%.2f , %.2f)", PixelsToUnit(unit, resolution, m_mouseX),
                      PixelsToUnit(unit, resolution, m_mouseY));
    SetItemText(kMouseText, text);
}

void InformationPanel::WriteColourRows()
{
    if (!m_window)
        return;
    const uint8_t red = GetRValue(m_colour);
    const uint8_t green = GetGValue(m_colour);
    const uint8_t blue = GetBValue(m_colour);
    wchar_t text[32];
    const uint8_t channels[3] = {red, green, blue};
    for (int k = 0; k < 3; ++k) {
        std::swprintf(text, 32, L"%u", static_cast<unsigned>(channels[k]));
        SetItemText(kRedText + k, text);
    }
    std::swprintf(text, 32, L"#%02x%02x%02x", red, green, blue);
    SetItemText(kHexText, text);
    const HsvColour hsv = RgbToHsv(red, green, blue);
    std::swprintf(text, 32, L"%d", static_cast<int>(RoundDouble(hsv.hue * 360.0)));
    SetItemText(kHueText, text);
    std::swprintf(text, 32, L"%d", static_cast<int>(RoundDouble(hsv.saturation * 100.0)));
    SetItemText(kSaturationText, text);
    std::swprintf(text, 32, L"%u", static_cast<unsigned>(RoundFloat(hsv.value * 0.39215687f)));
    SetItemText(kValueText, text);
}

void InformationPanel::RefreshMouseAndColour(int32_t x, int32_t y, uint32_t colour, bool forced)
{
    if (forced || x != m_mouseX || y != m_mouseY) {
        m_mouseX = x;
        m_mouseY = y;
        WriteMouseText();
    }
    if (colour != m_colour) {
        m_colour = colour;
        WriteColourRows();
    }
}

void InformationPanel::SetProject(uint32_t width, uint32_t height, int32_t resolution)
{
    m_resolution = resolution;
    m_projectWidth = width;
    m_projectHeight = height;
    RefreshMouseAndColour(m_mouseX, m_mouseY, m_colour, true);
    SetObjectRect(m_rect, true, false);
}

void InformationPanel::SetObjectRect(const LRectF& rect, bool forced, bool hasObject)
{
    if (forced || m_rect.Differs(rect)) {
        m_rect = rect;
        RefreshObjectFields();
    }
    EnableObjectFields(hasObject && !rect.IsEmpty());
}

void InformationPanel::EnableObjectFields(bool enable)
{
    if (!m_window || IsItemEnabled(kWidthField) == enable)
        return;
    for (int i = 0; i < kInfoFieldCount; ++i)
        EnableItem(kWidthField + i, enable);
    m_fieldsEnabled = enable ? 1 : 0;
}

void InformationPanel::FormatFieldValue(int field, bool withUnit, wchar_t* out, size_t size) const
{
    float pixels = 0.0f;
    switch (field) {
    case kWidthField:
        pixels = m_rect.right - m_rect.left;
        break;
    case kHeightField:
        pixels = m_rect.bottom - m_rect.top;
        break;
    case kXField:
        pixels = m_rect.left;
        break;
    case kYField:
        pixels = m_rect.top;
        break;
    default:
        break;
    }
    const int unit = ReadDefaultUnit();
    const wchar_t* name = GetUnitAbbreviation(unit);
    if (!name)
        name = L"";
    const int whole = static_cast<int>(RoundFloat(pixels));
    if (unit == kUnitPixels) {
        if (withUnit)
            std::swprintf(out, size, L"%d %ls", whole, name);
        else
            std::swprintf(out, size, L"%d", whole);
    } else {
        const double value = PixelsToUnit(unit, static_cast<uint32_t>(m_resolution), whole);
        if (withUnit)
            std::swprintf(out, size, L"%.1f %ls", value, name);
        else
            std::swprintf(out, size, L"%.1f", value);
    }
    // A field too narrow for the unit's name shows the bare number.
    HWND item = m_window ? Item(field) : nullptr;
    if (withUnit && item && *name) {
        const int room = GetItemWidth(field) - GetTextWidthInWindowFont(item, L"  ");
        if (GetTextWidthInWindowFont(item, out) > room)
            RemoveEveryName(out, name);
    }
}

void InformationPanel::RefreshField(int field, bool withUnit)
{
    if (field < kWidthField || field > kYField || !m_window)
        return;
    wchar_t text[64];
    FormatFieldValue(field, withUnit, text, 64);
    const uint8_t saved = m_busy;
    m_busy = 1;
    SetItemText(field, text);
    m_busy = saved;
}

void InformationPanel::RefreshObjectFields()
{
    RefreshField(kWidthField, true);
    RefreshField(kHeightField, true);
    RefreshField(kXField, false);
    RefreshField(kYField, false);
}

void InformationPanel::Refuse(int field, const wchar_t* text)
{
    std::wcsncpy(m_lastMessage, text, 127);
    m_lastMessage[127] = 0;
    ShowItemBalloon(field, TTI_NONE, nullptr, m_lastMessage);
}

bool InformationPanel::ValidateField(int field, double& value)
{
    wchar_t text[260] = {};
    GetItemText(field, text);
    if (!IsDecimalNumberW(text)) {
        Refuse(field, L"Value should be numeric.");
        return false;
    }
    value = std::wcstod(text, nullptr);
    const bool position = IsInfoPositionField(field);
    if (!position) {
        if (value < 0) {
            Refuse(field, L"Cannot have a negative value for this field.");
            return false;
        }
        if (FloatsEqual(static_cast<float>(value), 0.0f)) {
            Refuse(field, L"Cannot have 0 value for this field.");
            return false;
        }
    }
    // Taken as unsigned, so that a negative length or place is refused with the rest.
    const auto pixels =
            static_cast<uint32_t>(UnitToPixels(ReadDefaultUnit(), static_cast<uint32_t>(m_resolution), value));
    if (!position) {
        if (pixels <= kMaximumSize)
            return true;
        Refuse(field, L"Value exceeded the maximum allowed value.");
        return false;
    }
    const uint32_t limit = field == kXField ? m_projectWidth : m_projectHeight;
    if (pixels <= limit)
        return true;
    wchar_t message[128];
    std::swprintf(message, 128,
                  field == kXField ? L"X position should not exceed project width %u."
                                   : L"Y position should not exceed project height %u.",
                  limit);
    Refuse(field, message);
    return false;
}

void InformationPanel::ApplyFieldValue(int field, int pixels)
{
    const auto p = static_cast<float>(pixels);
    switch (field) {
    case kWidthField:
        m_rect.right = m_rect.left + p;
        break;
    case kHeightField:
        m_rect.bottom = m_rect.top + p;
        break;
    case kXField:
        m_rect.Offset(p - m_rect.left, 0.0f);
        break;
    case kYField:
        m_rect.Offset(0.0f, p - m_rect.top);
        break;
    default:
        return;
    }
    m_committed = 0;
    KillCommitTimer();
    if (m_timerWindow)
        m_timerSet = SetTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(&m_cookie), kCommitDelay, OnTimer) != 0;
}

void CALLBACK InformationPanel::OnTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    if (auto* cookie = reinterpret_cast<TimerCookie*>(id); cookie && cookie->panel)
        cookie->panel->OnCommitTimer();
}

void InformationPanel::OnCommitTimer()
{
    KillCommitTimer();
    CommitObjectRect();
}

void InformationPanel::KillCommitTimer()
{
    if (m_timerWindow && m_timerSet)
        KillTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(&m_cookie));
    m_timerSet = false;
}

void InformationPanel::CommitObjectRect()
{
    // The rectangle is read during the call only; nothing keeps its address.
    Notify(kInfoNotifyObjectRect, reinterpret_cast<WPARAM>(&m_rect));
    KillCommitTimer();
    m_committed = 1;
    Notify(kInfoNotifyRectCommitted, 0);
}

void InformationPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    if (m_busy)
        return;
    if (id >= kFieldChanged && id < kFieldChanged + kInfoFieldCount) {
        const int field = kWidthField + id - kFieldChanged;
        double value = 0;
        if (ValidateField(field, value))
            ApplyFieldValue(field, UnitToPixels(ReadDefaultUnit(), static_cast<uint32_t>(m_resolution), value));
        return;
    }
    if (id == kFieldFocused || id == kFieldFocused + 1) {
        // A bare number is edited.
        RefreshField(kWidthField + id - kFieldFocused, false);
        return;
    }
    if (id >= kFieldLeft && id < kFieldLeft + kInfoFieldCount) {
        const int field = kWidthField + id - kFieldLeft;
        RefreshField(field, !IsInfoPositionField(field));
        if (!m_committed)
            CommitObjectRect();
        return;
    }
    OptionPanel::OnCommand(wparam, notificationCode);
}
