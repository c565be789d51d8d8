#include "shell/search/SearchBox.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/Clipboard.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LString.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/ImageFileTypes.h"
#include "ui/window/LWindow.h"
#include "ui/window/ScreenGeometry.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <new>

namespace {

constexpr int kMagnifierResource = 391;
constexpr int kDropDownHeightUnits = 80;
constexpr COLORREF kHintColour = 0x808080;
constexpr COLORREF kInactiveTextColour = 0xC8C8C8;

int SmallIconWidth()
{
    return GetSystemMetrics(SM_CXSMICON);
}

int SmallIconHeight()
{
    return GetSystemMetrics(SM_CYSMICON);
}

std::wstring LastSearch()
{
    LString value;
    ReadSettingLString(L"Search", L"LastSearch", value);
    return value.Text() ? value.Text() : L"";
}

// The magnifier with every pixel's colour inverted (alpha kept), for the light-on-dark inactive field.
void MakeInvertedCopy(LImage& source, LImage& inverted)
{
    if (!source.IsValid())
        return;
    inverted.Create(0, source.format.width, source.format.height);
    if (!inverted.IsValid() || !LImage::CopyConvert(inverted, source))
        return;
    uint8_t* pixels = inverted.GetPixels();
    if (!pixels)
        return;
    for (int32_t y = 0; y < inverted.format.height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * inverted.format.stride0;
        for (int32_t x = 0; x < inverted.format.width; ++x) {
            row[4 * x] = static_cast<uint8_t>(255 - row[4 * x]);
            row[4 * x + 1] = static_cast<uint8_t>(255 - row[4 * x + 1]);
            row[4 * x + 2] = static_cast<uint8_t>(255 - row[4 * x + 2]);
        }
    }
}

const wchar_t* Placeholder()
{
    return GetFeatureFlag(L"Dyzd") ? L"Search Features" : L"Search";
}

} // namespace

bool IsFeatureSearchbarv2On()
{
    return GetFeatureFlagByKeys(L"QUORVELSearchbarv2on", L"QUORVELSearchbarv2off");
}

SearchBox::SearchBox(FeatureSearch& search) : m_search(search), m_editor(&m_document), m_dialog(search)
{
    m_document.horizontalAlign = 0;
    m_document.verticalAlign = 1;
    m_editor.caretEnabled = 0;
    m_dropDownAllowed = IsFeatureSearchbarv2On();
    if (LImage::LoadFromResource(m_icon, MAKEINTRESOURCEW(kMagnifierResource), kMemoryImagePng))
        MakeInvertedCopy(m_icon, m_invertedIcon);
    m_dropDown.SetChooser([this](int row) { ChooseDropDownRow(row); });
    SetFieldText(Placeholder());
}

SearchBox::~SearchBox()
{
    HideTooltip();
}

void SearchBox::Attach(int notificationCode, LWindow* owner)
{
    m_owner = owner;
    m_code = notificationCode;
    m_editor.owner = owner;
    m_editor.changeCode = kSearchFieldChangeCode;
    m_editor.textChangedCode = kSearchFieldTextCode;
    m_dialog.SetResultTarget(OwnerHandle(), notificationCode);
    const int charHeight = owner && owner->Handle() ? owner->CharHeightsToPixels(1.0f) : 16;
    m_document.SetRangeSize(static_cast<float>(charHeight > 0 ? charHeight : 16), 0, kTextEnd);
}

HWND SearchBox::OwnerHandle() const
{
    return m_owner ? m_owner->Handle() : nullptr;
}

std::wstring SearchBox::FieldText() const
{
    const wchar_t* text = m_document.text.GetText();
    return text ? std::wstring(text, m_document.Length()) : std::wstring();
}

void SearchBox::SetFieldText(const wchar_t* text)
{
    m_document.ReplaceRange(0, m_document.Length(), text && text[0] ? text : nullptr);
    m_editor.anchor = -1;
    m_editor.caret = m_document.Length();
}

void SearchBox::SetFieldColour(COLORREF colour)
{
    m_document.SetRichTextRangeColor(LColor{colour, 255}, 0, kTextEnd);
}

bool SearchBox::HitTest(int x, int y) const
{
    return x >= m_field.left && x < m_field.right + (SmallIconWidth() - 3) / 2 && y >= m_field.top &&
           y < m_field.bottom;
}

LRectF SearchBox::TextRect() const
{
    const int height = m_field.bottom - m_field.top;
    const float s = static_cast<float>(SmallIconWidth() - 3);
    const float iconX = static_cast<float>(m_field.left) + (static_cast<float>(height) - s);
    return LRectF{iconX + 1.2f * s, static_cast<float>(m_field.top), static_cast<float>(m_field.right),
                  static_cast<float>(m_field.bottom)};
}

void SearchBox::LayoutField()
{
    m_editor.bounds = TextRect();
    m_editor.Relayout();
}

// ---- painting ----------------------------------------------------------------------------------

namespace {

// Set by the main window when the list should go (it moved, or lost the activation); every paint of
// the field clears it.
bool g_hideListRequest = false;

} // namespace

void RequestSearchListHide()
{
    g_hideListRequest = true;
}

void SearchBox::Paint(HDC dc, const RECT& area, int rightMargin)
{
    if (m_disabled || !dc)
        return;
    const int iconWidth = SmallIconWidth();
    m_field.right = area.right - rightMargin - 2 * iconWidth;
    m_field.left = m_field.right - 15 * iconWidth;
    m_field.top = area.top + 3;
    // The first line's height decides with the small icon's.
    m_field.bottom = m_field.top + SmallIconHeight();
    LayoutField();
    if (m_document.lines.count > 0) {
        const int line = static_cast<int>(m_document.lines[0].bottom + m_document.lines[0].leading + 0.5f);
        m_field.bottom = m_field.top + std::max(SmallIconHeight(), line);
        LayoutField();
    }

    const bool windows10 = IsWindows10OrLater();
    SetFieldColour(m_hint ? kHintColour : (windows10 && !m_active ? kInactiveTextColour : 0));

    // Drawn into a 32-bit copy of the field's background, then copied back in one piece: GDI+ text drawn
    // straight onto a window's device context can come out wrong under Wine.
    const int width = m_field.right - m_field.left;
    const int height = m_field.bottom - m_field.top;
    if (width <= 0 || height <= 0)
        return;
    LDibPaint surface;
    if (BeginDibPaint(dc, surface, m_field.left, m_field.top, width, height)) {
        BitBlt(surface.memory, 0, 0, width, height, dc, m_field.left, m_field.top, SRCCOPY);
        DrawField(surface.memory, width, height, windows10);
    }
    EndDibPaint(surface);

    if (g_hideListRequest && m_active)
        m_dropDown.Hide();
    g_hideListRequest = false;
}

void SearchBox::DrawField(HDC dc, int width, int height, bool windows10)
{
    LGraphics graphics;
    graphics.AttachDC(dc, RECT{0, 0, width, height});
    graphics.AttachGdip();
    // The editor's boxes are in the owner's coordinates.
    graphics.TranslateTransform(static_cast<float>(-m_field.left), static_cast<float>(-m_field.top));
    const float left = static_cast<float>(m_field.left);
    const float top = static_cast<float>(m_field.top);
    LSolidBrush fill;
    if (m_active)
        fill.FromColor(0xFFFFFF, 255);
    else
        fill.FromColor(0x808080, m_hover ? 50 : 100);
    graphics.FillRect(left, top, static_cast<float>(width), static_cast<float>(height), fill);
    LSolidBrush outline;
    outline.FromColor(0x404040, 50);
    graphics.DrawRectOutline(outline, left, top, static_cast<float>(width) - 1.0f, static_cast<float>(height) - 1.0f,
                             1.0f);

    const float s = static_cast<float>(SmallIconWidth() - 3);
    const float iconX = left + (static_cast<float>(height) - s);
    const float iconY = top + (static_cast<float>(height) - s) / 2.0f;
    if (windows10 && !m_active && m_invertedIcon.IsValid())
        graphics.DrawImage(m_invertedIcon, iconX, iconY, s, s, 0.7f, LGraphics::QualityHighBicubic);
    else if (m_icon.IsValid())
        graphics.DrawImage(m_icon, iconX, iconY, s, s, 1.0f, LGraphics::QualityHighBicubic);

    LSolidBrush textBrush;
    textBrush.FromColor(0, 255);
    RichTextEditor::DrawRuns(graphics, m_document, textBrush, m_editor.bounds);
    if (m_active)
        m_editor.Draw(graphics);
    graphics.ReleaseGdip();
}

void SearchBox::Redraw()
{
    if (m_redraw) {
        m_redraw();
        return;
    }
    HWND owner = OwnerHandle();
    if (!owner)
        return;
    // The field lies in the frame: its rectangle in client coordinates (above the client area).
    RECT window = {};
    GetWindowRect(owner, &window);
    POINT origin = {window.left, window.top};
    ScreenToClient(owner, &origin);
    RECT rect = m_field;
    OffsetRect(&rect, origin.x, origin.y);
    RedrawWindow(owner, &rect, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

// ---- activity -----------------------------------------------------------------------------------

void SearchBox::Activate()
{
    m_active = true;
    SetFieldText(nullptr);
    HideTooltip();
    m_hover = false;
    m_editor.caretEnabled = 1;
    m_editor.blinkOff = 0;
    // Keys reach the field through the owner's loop: the owner takes the keyboard focus.
    if (HWND owner = OwnerHandle())
        SetFocus(owner);
}

void SearchBox::Deactivate()
{
    m_dropDown.Hide();
    m_active = false;
    m_hint = false;
    m_pressed = false;
    m_editor.caretEnabled = 0;
    SetFieldText(Placeholder());
    Redraw();
}

void SearchBox::ShowHint()
{
    const std::wstring last = LastSearch();
    wchar_t hint[400];
    swprintf(hint, 400, L" Press TAB to search for '%ls'", last.c_str());
    SetFieldText(hint);
    LayoutField();
    if (m_document.lines.count > 1)
        SetFieldText(L" Press TAB to repeat last search");
    m_editor.caret = 0;
    m_editor.anchor = -1;
    m_hint = true;
}

void SearchBox::ClearHint()
{
    if (!m_hint)
        return;
    m_hint = false;
    SetFieldText(nullptr);
    SetFieldColour(0);
}

// ---- mouse --------------------------------------------------------------------------------------

void SearchBox::OnMouseDown(int x, int y)
{
    if (m_disabled)
        return;
    if (!HitTest(x, y)) {
        if (m_active || m_dropDown.IsVisible())
            Deactivate();
        return;
    }
    const bool wasActive = m_active;
    if (!m_active)
        Activate();
    m_pressed = true;
    if (!m_hint) {
        LayoutField();
        m_editor.OnMouseDown(LPointF{static_cast<float>(x), static_cast<float>(y)});
        if (!m_dropDown.IsVisible())
            UpdateDropDown();
    }
    if (!wasActive && !LastSearch().empty())
        ShowHint();
    Redraw();
}

void SearchBox::OnMouseMove(int x, int y)
{
    if (m_disabled)
        return;
    if (m_pressed && m_active && !m_hint) {
        m_editor.OnMouseMove(LPointF{static_cast<float>(x), static_cast<float>(y)});
        Redraw();
        return;
    }
    const bool over = !m_active && HitTest(x, y);
    if (over == m_hover)
        return;
    m_hover = over;
    if (over)
        ShowTooltip();
    else
        HideTooltip();
    Redraw();
}

void SearchBox::OnMouseUp()
{
    m_pressed = false;
    m_editor.mouseSelecting = 0;
}

bool SearchBox::CaptionMouseDown(int x, int y)
{
    const bool inside = !m_disabled && HitTest(x, y);
    OnMouseDown(x, y);
    return inside;
}

bool SearchBox::CaptionMouseMove(int x, int y)
{
    const bool pressed = m_pressed;
    OnMouseMove(x, y);
    return pressed || (!m_disabled && HitTest(x, y));
}

bool SearchBox::CaptionMouseUp(int x, int y)
{
    const bool pressed = m_pressed;
    OnMouseUp();
    return pressed || (!m_disabled && HitTest(x, y));
}

bool SearchBox::OnClickElsewhere(int x, int y, bool insideDropDown)
{
    if (m_disabled)
        return false;
    const bool listOutside = m_dropDown.IsVisible() && !insideDropDown;
    const bool fieldOutside = m_active && !HitTest(x, y) && !insideDropDown;
    if (!listOutside && !fieldOutside)
        return false;
    Deactivate();
    return true;
}

void SearchBox::ShowTooltip()
{
    HWND owner = OwnerHandle();
    if (!owner || m_tooltip)
        return;
    m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                                0, 0, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_tooltip)
        return;
    wchar_t title[100];
    swprintf(title, 100, L"Search %ls (Ctrl+Shift+Q)", L"Quorvel");
    wchar_t text[160];
    swprintf(text, 160, L"Just start typing here to search for %ls features.", L"Quorvel");
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner;
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_tooltip, TTM_SETTITLEW, TTI_NONE, reinterpret_cast<LPARAM>(title));
    SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
    RECT window = {};
    GetWindowRect(owner, &window);
    SendMessageW(m_tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(window.left + m_field.left, window.top + m_field.bottom));
    SendMessageW(m_tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void SearchBox::HideTooltip()
{
    if (m_tooltip)
        DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
}

// ---- keys ---------------------------------------------------------------------------------------

bool SearchBox::OnKey(uint32_t code)
{
    if (m_disabled)
        return false;
    const uint32_t key = code & 0xFFFF;
    const bool ctrl = (code & kRichKeyCtrl) != 0;
    const bool shift = (code & kRichKeyShift) != 0;
    if (!m_active) {
        if (key == 'Q' && ctrl && shift) {
            OpenSearchDialog(L"");
            return true;
        }
        return false;
    }
    switch (key) {
    case VK_TAB:
        if (m_hint) {
            RepeatLastSearch();
        } else {
            m_editor.InsertTab();
            UpdateDropDown();
            Redraw();
        }
        return true;
    case VK_RETURN:
        if (m_hint)
            RepeatLastSearch();
        else
            RunFullSearch();
        return true;
    case VK_ESCAPE:
        Deactivate();
        return true;
    default:
        break;
    }
    if (key == 'V' && ctrl) {
        Paste();
        return true;
    }
    if (m_hint && key != VK_SHIFT && key != VK_CONTROL)
        ClearHint();
    LayoutField();
    if (!m_editor.OnKey(code))
        return false;
    UpdateDropDown();
    if (HWND owner = OwnerHandle())
        SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Redraw();
    return true;
}

void SearchBox::OnChar(wchar_t character)
{
    if (m_disabled || !m_active || character < L' ' || character == 0x7F)
        return;
    ClearHint();
    const wchar_t text[2] = {character, 0};
    LayoutField();
    m_editor.OnChar(text);
    UpdateDropDown();
    Redraw();
}

void SearchBox::Paste()
{
    ClearHint();
    LString clipboard;
    if (GetClipboardText(clipboard) && clipboard.Text()) {
        m_editor.ReplaceSelection(PastedSearchText(clipboard.Text()).c_str());
        LayoutField();
        m_editor.MoveLineEnd(false);
    }
    UpdateDropDown();
    Redraw();
}

// ---- searching ----------------------------------------------------------------------------------

void SearchBox::UpdateDropDown()
{
    if (!m_dropDownAllowed || m_hint)
        return;
    const std::wstring text = FieldText();
    m_dialog.SetSearchText(text.c_str());
    m_search.RunSearch(text.c_str(), 5);
    HWND owner = OwnerHandle();
    if (text.empty()) {
        m_dropDown.Hide();
        return;
    }
    if (!m_dropDown.IsVisible() && owner) {
        RECT window = {};
        GetWindowRect(owner, &window);
        const int height = m_owner->DialogUnitsToPixelsY(kDropDownHeightUnits);
        const RECT screen = {window.left + m_field.left + SmallIconHeight() / 2, window.top + m_field.bottom,
                             window.left + m_field.right + SmallIconHeight() / 2, window.top + m_field.bottom + height};
        m_dropDown.Show(owner, screen);
    }
    if (m_dropDown.IsVisible()) {
        m_dropDown.SetRows(DropDownRows(m_search.Results(), text.c_str()));
        m_dropDown.SetFilledFor(text);
    }
}

void SearchBox::RefreshResults()
{
    if (m_dropDown.IsVisible())
        UpdateDropDown();
}

void SearchBox::RunFullSearch()
{
    m_dropDown.Hide();
    const std::wstring text = FieldText();
    m_dialog.SetSearchText(text.c_str());
    const bool found = m_search.RunFullSearch(text.c_str());
    Deactivate();
    if (found) {
        m_dialog.SetOpenedByShortcut(false);
        m_dialog.Run(OwnerHandle());
    }
}

void SearchBox::RepeatLastSearch()
{
    m_hint = false;
    SetFieldText(LastSearch().c_str());
    RunFullSearch();
}

void SearchBox::OpenSearchDialog(const wchar_t* keyword)
{
    m_dialog.SetSearchText(keyword);
    m_dialog.SetOpenedByShortcut(true);
    m_dialog.Run(OwnerHandle());
}

void SearchBox::ChooseDropDownRow(int row)
{
    const int results = std::min(m_search.ResultCount(), 5);
    if (row < 0)
        return;
    if (results == 0) {
        // "No results found ..." does nothing; the online help row searches the help.
        if (row == 1)
            RunFullSearch();
        return;
    }
    if (row >= results) {
        RunFullSearch(); // "See more results..."
        return;
    }
    const FeatureSearchEntry* result = m_search.Results();
    for (int i = 0; result && i < row; ++i)
        result = result->next;
    auto* copy = result ? new (std::nothrow) FeatureSearchEntry(*result) : nullptr;
    Deactivate();
    if (!copy)
        return;
    copy->next = nullptr;
    HWND owner = OwnerHandle();
    if (owner && IsWindow(owner))
        SendMessageW(owner, WM_APP_NOTIFY_BASE + static_cast<UINT>(m_code), reinterpret_cast<WPARAM>(copy), 0);
    else
        delete copy;
}
