#include "shell/statusbar/ZoomControl.h"

#include "ui/mainwindow/MainStatusBar.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

#include "foundation/memory/SortCompare.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

const int kEditorZoomLevels[10] = {5, 25, 50, 75, 100, 200, 400, 800, 1600, 3200};

namespace {

constexpr const wchar_t* kZoomObjectProperty = L"ZoomControl";
constexpr const wchar_t* kZoomHostOldProperty = L"ZoomOldWndProc";
constexpr const wchar_t* kZoomCommandProperty = L"ZoomCommand";
constexpr const wchar_t* kZoomFitProperty = L"ZoomFit";
constexpr const wchar_t* kZoomButtonOldProperty = L"ZoomOldBtnWndProc";
constexpr const wchar_t* kZoomLookProperty = L"current";
constexpr const wchar_t* kZoomArrowProperty = L"arrow";
constexpr const wchar_t* kZoomMenuProperty = L"menu";
constexpr int kZoomLookCold = 0;
constexpr int kZoomLookHot = 1;
constexpr int kZoomLookPressed = 2;
constexpr UINT_PTR kZoomRepeatTimer = 1;
constexpr UINT kZoomRepeatInterval = 25;
constexpr int kZoomRepeatDelayTicks = 10; // 250 ms before the held button repeats
constexpr int kZoomDropArrowIcon = 323;
constexpr int kZoomDefaultLevels[] = {100, 75, 50, 25, 5};

constexpr COLORREF kZoomBackground = RGB(0x30, 0x30, 0x30);
constexpr COLORREF kZoomHot = RGB(0x5C, 0x5C, 0x5C);
constexpr COLORREF kZoomPressed = RGB(0x6E, 0x6E, 0x6E);
constexpr COLORREF kZoomStepText = RGB(0xC8, 0xC8, 0xC8);
constexpr COLORREF kZoomThumbCold = RGB(0x7D, 0x7D, 0x7D);
constexpr COLORREF kZoomGrooveDark = RGB(0x20, 0x20, 0x20);
constexpr COLORREF kZoomGrooveLight = RGB(0x7D, 0x7D, 0x7D);

void ZoomTimerStart(HWND button, UINT_PTR id, UINT milliseconds)
{
    SetTimer(button, id, milliseconds, nullptr);
}
void ZoomTimerStop(HWND button, UINT_PTR id)
{
    KillTimer(button, id);
}
const ZoomRepeatClock kZoomSystemClock = {ZoomTimerStart, ZoomTimerStop};
const ZoomRepeatClock* g_zoomClock = &kZoomSystemClock;

HBRUSH ZoomBackgroundBrush()
{
    static HBRUSH brush = CreateSolidBrush(kZoomBackground);
    return brush;
}

// The control that a window of it (the bar or a child) belongs to.
ZoomControl* ZoomControlOf(HWND window)
{
    if (auto* control = static_cast<ZoomControl*>(GetPropW(window, kZoomObjectProperty)))
        return control;
    HWND parent = GetParent(window);
    return parent ? static_cast<ZoomControl*>(GetPropW(parent, kZoomObjectProperty)) : nullptr;
}

int ZoomLookOf(HWND child)
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(child, kZoomLookProperty)));
}

void SetZoomLook(HWND child, int look)
{
    if (ZoomLookOf(child) == look)
        return;
    SetPropW(child, kZoomLookProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(look)));
    InvalidateRect(child, nullptr, FALSE);
}

SIZE ZoomTextSize(HDC dc, HFONT font, const wchar_t* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(dc, old);
    return size;
}

HFONT MakeZoomFont(int height, const wchar_t* face)
{
    LOGFONTW font = {};
    font.lfHeight = -height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

} // namespace

const ZoomRepeatClock* SetZoomRepeatClockForTesting(const ZoomRepeatClock* clock)
{
    const ZoomRepeatClock* old = g_zoomClock;
    g_zoomClock = clock ? clock : &kZoomSystemClock;
    return old;
}

int StepZoom(int position, bool in)
{
    if (in)
        return (position / 10 + 1) * 10;
    return position % 10 ? position / 10 * 10 : position - 10;
}

ZoomControl::~ZoomControl()
{
    Destroy();
}

bool ZoomControl::Create(MainStatusBar& bar, const int* levels, int count)
{
    HWND window = bar.Handle();
    if (!window || m_bar)
        return false;
    if (!levels || count <= 0) {
        levels = kZoomDefaultLevels;
        count = static_cast<int>(sizeof(kZoomDefaultLevels) / sizeof(kZoomDefaultLevels[0]));
    }
    int sorted[64] = {};
    count = std::min(count, 64);
    std::copy(levels, levels + count, sorted);
    std::qsort(sorted, static_cast<size_t>(count), sizeof(sorted[0]), CompareIntDescending);
    m_maximum = sorted[0];
    m_minimum = sorted[count - 1];

    m_menu = CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        wchar_t text[32];
        swprintf(text, 32, L"%d%%", sorted[i]);
        AppendMenuW(m_menu, MF_STRING, static_cast<UINT_PTR>(sorted[i]), text);
    }
    AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m_menu, MF_STRING, static_cast<UINT_PTR>(static_cast<UINT>(kZoomFitMenuId)), L"Fit to View");

    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto makeChild = [&](const wchar_t* cls, DWORD style, int id) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    m_children[kZoomOutId - kZoomOutId] = makeChild(WC_BUTTONW, BS_OWNERDRAW, kZoomOutId);
    m_children[kZoomInId - kZoomOutId] = makeChild(WC_BUTTONW, BS_OWNERDRAW, kZoomInId);
    m_children[kZoomPercentId - kZoomOutId] = makeChild(WC_BUTTONW, BS_OWNERDRAW, kZoomPercentId);
    m_children[kZoomSliderId - kZoomOutId] =
            makeChild(TRACKBAR_CLASSW, TBS_DOWNISLEFT | TBS_FIXEDLENGTH, kZoomSliderId);
    for (HWND child : m_children) {
        if (!child) {
            Destroy();
            return false;
        }
    }
    m_bar = window;
    SendMessageW(Item(kZoomSliderId), TBM_SETRANGEMIN, FALSE, m_minimum);
    SendMessageW(Item(kZoomSliderId), TBM_SETRANGEMAX, TRUE, m_maximum);

    // Fonts from the owner's character width: 2.3 widths high for the percent, 4 for "+" and "−".
    LWindow* owner = bar.Owner();
    const int percentHeight = owner ? owner->CharWidthsToPixels(2.3f) : 16;
    const int stepHeight = owner ? owner->CharWidthsToPixels(4.0f) : 27;
    m_percentFont = MakeZoomFont(percentHeight, L"Segoe UI");
    m_stepFont = MakeZoomFont(stepHeight, L"Segoe UI");
    Measure();

    m_arrow = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kZoomDropArrowIcon), IMAGE_ICON, 16, 16, 0));
    HWND percent = Item(kZoomPercentId);
    SetPropW(percent, kZoomArrowProperty, m_arrow);
    SetPropW(percent, kZoomMenuProperty, m_menu);
    for (int id = kZoomOutId; id <= kZoomSliderId; ++id) {
        HWND child = Item(id);
        SetPropW(child, kZoomLookProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kZoomLookCold)));
        SetPropW(child, L"cold", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kZoomLookCold)));
        SetPropW(child, L"hot", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kZoomLookHot)));
        SetPropW(child, L"click", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kZoomLookPressed)));
        const LONG_PTR old = SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc));
        SetPropW(child, kZoomButtonOldProperty, reinterpret_cast<HANDLE>(old));
    }
    AddTooltip(Item(kZoomSliderId), L"Set zooming scale");
    AddTooltip(percent, L"Set zooming scale");
    AddTooltip(Item(kZoomInId), L"Zoom in");
    AddTooltip(Item(kZoomOutId), L"Zoom out");

    SetPropW(window, kZoomObjectProperty, this);
    if (!GetPropW(window, kZoomCommandProperty))
        SetPropW(window, kZoomCommandProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kZoomCommandDefault)));
    if (!GetPropW(window, kZoomFitProperty))
        SetPropW(window, kZoomFitProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kZoomFitCommandDefault)));
    if (!GetPropW(window, kZoomHostOldProperty)) {
        const LONG_PTR old = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HostProc));
        SetPropW(window, kZoomHostOldProperty, reinterpret_cast<HANDLE>(old));
    }
    SetZoom(100, false);
    return true;
}

void ZoomControl::Measure()
{
    HDC dc = GetDC(m_bar);
    const SIZE percent = ZoomTextSize(dc, m_percentFont, L" Auto: 000%");
    const SIZE plus = ZoomTextSize(dc, m_stepFont, L"+");
    const SIZE minus = ZoomTextSize(dc, m_stepFont, L"\x2212");
    ReleaseDC(m_bar, dc);
    m_percentWidth = percent.cx + 16;
    m_textHeight = percent.cy;
    m_plusWidth = plus.cx;
    m_minusWidth = minus.cx;
    m_plusHeight = plus.cy;
}

void ZoomControl::AddTooltip(HWND child, const wchar_t* text)
{
    if (!m_tooltip) {
        m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_bar, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        if (!m_tooltip)
            return;
    }
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_bar;
    tool.uId = reinterpret_cast<UINT_PTR>(child);
    tool.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool ZoomControl::TipOf(int id, wchar_t* text, TTTOOLINFOW& tool) const
{
    HWND child = Item(id);
    if (!m_tooltip || !child)
        return false;
    tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_bar;
    tool.uId = reinterpret_cast<UINT_PTR>(child);
    tool.lpszText = text;
    return true;
}

void ZoomControl::SetTooltip(int id, const wchar_t* text)
{
    TTTOOLINFOW tool;
    if (TipOf(id, const_cast<wchar_t*>(text ? text : L""), tool))
        SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void ZoomControl::GetTooltip(int id, wchar_t* out) const
{
    out[0] = 0;
    TTTOOLINFOW tool;
    if (TipOf(id, out, tool))
        SendMessageW(m_tooltip, TTM_GETTEXTW, 260, reinterpret_cast<LPARAM>(&tool));
}

void ZoomControl::Destroy()
{
    if (m_bar && IsWindow(m_bar)) {
        if (auto old = reinterpret_cast<WNDPROC>(RemovePropW(m_bar, kZoomHostOldProperty)))
            SetWindowLongPtrW(m_bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropW(m_bar, kZoomObjectProperty);
        RemovePropW(m_bar, kZoomCommandProperty);
        RemovePropW(m_bar, kZoomFitProperty);
    }
    for (HWND& child : m_children) {
        if (child && IsWindow(child)) {
            if (auto old = reinterpret_cast<WNDPROC>(RemovePropW(child, kZoomButtonOldProperty)))
                SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            for (const wchar_t* name :
                 {kZoomLookProperty, L"cold", L"hot", L"click", kZoomArrowProperty, kZoomMenuProperty})
                RemovePropW(child, name);
            DestroyWindow(child);
        }
        child = nullptr;
    }
    if (m_tooltip && IsWindow(m_tooltip))
        DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
    if (m_menu)
        DestroyMenu(m_menu);
    m_menu = nullptr;
    if (m_arrow)
        DestroyIcon(m_arrow);
    m_arrow = nullptr;
    if (m_percentFont)
        DeleteObject(m_percentFont);
    if (m_stepFont)
        DeleteObject(m_stepFont);
    m_percentFont = m_stepFont = nullptr;
    m_bar = nullptr;
}

HWND ZoomControl::Item(int id) const
{
    return id >= kZoomOutId && id <= kZoomSliderId ? m_children[id - kZoomOutId] : nullptr;
}

int ZoomControl::Position() const
{
    HWND slider = Item(kZoomSliderId);
    return slider ? static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)) : 0;
}

void ZoomControl::SetZoom(int percent, bool notify)
{
    if (!m_bar)
        return;
    m_auto = percent == -1;
    const int value = std::clamp(percent, m_minimum, m_maximum);
    wchar_t text[32];
    if (m_auto)
        swprintf(text, 32, L"Auto: %d%%", value);
    else
        swprintf(text, 32, L"%d%%", value);
    SetWindowTextW(Item(kZoomPercentId), text);
    InvalidateRect(Item(kZoomPercentId), nullptr, FALSE);
    SendMessageW(Item(kZoomSliderId), TBM_SETPOS, TRUE, value);
    if (notify)
        SendCommand(static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(m_bar, kZoomCommandProperty))));
}

void ZoomControl::SendCommand(int id)
{
    if (HWND parent = GetParent(m_bar))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(parent));
}

void ZoomControl::PressStep(int id)
{
    HWND button = Item(id);
    if (!button || (id != kZoomInId && id != kZoomOutId))
        return;
    SetZoom(StepZoom(Position(), id == kZoomInId), true);
    SetZoomLook(button, kZoomLookPressed);
    m_pressed = true;
    m_ticks = 0;
    g_zoomClock->start(button, kZoomRepeatTimer, kZoomRepeatInterval);
}

void ZoomControl::RepeatTick(HWND button)
{
    if (!m_pressed)
        return;
    if (++m_ticks <= kZoomRepeatDelayTicks)
        return;
    SetZoom(StepZoom(Position(), GetDlgCtrlID(button) == kZoomInId), true);
}

void ZoomControl::ReleaseStep(HWND button)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    g_zoomClock->stop(button, kZoomRepeatTimer);
    SetZoomLook(button, kZoomLookHot);
}

void ZoomControl::ChooseMenuItem(int id)
{
    if (id == kZoomFitMenuId || id == 0xFFFF) {
        SendCommand(static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(m_bar, kZoomFitProperty))));
        return;
    }
    if (id > 0)
        SetZoom(id, true);
}

void ZoomControl::OpenMenu()
{
    HWND percent = Item(kZoomPercentId);
    RECT rect = {};
    GetWindowRect(percent, &rect);
    SetZoomLook(percent, kZoomLookPressed);
    const int choice = static_cast<int>(TrackPopupMenu(m_menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, rect.left,
                                                       rect.top, 0, percent, nullptr));
    SetZoomLook(percent, kZoomLookCold);
    if (choice != 0)
        ChooseMenuItem(choice);
}

void ZoomControl::OnSliderScroll(int code, int position)
{
    HWND slider = Item(kZoomSliderId);
    int value = 0;
    switch (code) {
    case TB_PAGEUP:
    case TB_PAGEDOWN: {
        // The position under the mouse, not the slider's page step.
        RECT channel = {};
        SendMessageW(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        POINT point = {};
        GetCursorPos(&point);
        ScreenToClient(slider, &point);
        const int width = channel.right - channel.left;
        if (width <= 0)
            return;
        value = static_cast<int>(static_cast<double>(point.x - channel.left) / width * (m_maximum - m_minimum)) +
                m_minimum;
        break;
    }
    case TB_THUMBTRACK:
    case TB_THUMBPOSITION:
        value = position;
        break;
    default:
        return;
    }
    SetZoom(std::clamp(value, m_minimum, m_maximum), true);
}

int ZoomControl::Layout(int right, int height)
{
    if (!m_bar)
        return right;
    const int top = 1;
    const int h = std::max(1, height - 2);
    const int stepWidth = std::max(m_plusWidth, m_minusWidth) + 8;
    const int sliderWidth = std::max(100, m_percentWidth + 30);
    int x = right - m_percentWidth;
    MoveWindow(Item(kZoomPercentId), x, top, m_percentWidth, h, TRUE);
    x -= stepWidth;
    MoveWindow(Item(kZoomInId), x, top, stepWidth, h, TRUE);
    x -= sliderWidth;
    MoveWindow(Item(kZoomSliderId), x, top, sliderWidth, h, TRUE);
    SendMessageW(Item(kZoomSliderId), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(std::max(8, h - 6)), 0);
    x -= stepWidth;
    MoveWindow(Item(kZoomOutId), x, top, stepWidth, h, TRUE);
    return x;
}

bool ZoomControl::DrawButton(const DRAWITEMSTRUCT* item)
{
    const int id = static_cast<int>(item->CtlID);
    if (id < kZoomOutId || id > kZoomPercentId || item->hwndItem != Item(id))
        return false;
    HDC dc = item->hDC;
    RECT area = item->rcItem;
    const int look = ZoomLookOf(item->hwndItem);
    HBRUSH fill = look == kZoomLookCold ? ZoomBackgroundBrush()
                                        : CreateSolidBrush(look == kZoomLookHot ? kZoomHot : kZoomPressed);
    FillRect(dc, &area, fill);
    if (look != kZoomLookCold)
        DeleteObject(fill);
    const int mode = SetBkMode(dc, TRANSPARENT);
    if (id == kZoomPercentId) {
        wchar_t text[32];
        if (m_auto)
            swprintf(text, 32, L"Auto: %d%%", Position());
        else
            swprintf(text, 32, L"%d%%", Position());
        HGDIOBJ old = SelectObject(dc, m_percentFont);
        const COLORREF colour = SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
        RECT textArea = area;
        textArea.right -= 15;
        DrawTextW(dc, text, -1, &textArea, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        SetTextColor(dc, colour);
        SelectObject(dc, old);
        if (m_arrow)
            DrawIconEx(dc, area.right - 14, (area.top + area.bottom - 16) / 2, m_arrow, 16, 16, 0, nullptr, DI_NORMAL);
    } else {
        HGDIOBJ old = SelectObject(dc, m_stepFont);
        const COLORREF colour = SetTextColor(dc, look == kZoomLookCold ? kZoomStepText : RGB(0xFF, 0xFF, 0xFF));
        DrawTextW(dc, id == kZoomInId ? L"+" : L"\x2212", -1, &area,
                  DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        SetTextColor(dc, colour);
        SelectObject(dc, old);
    }
    SetBkMode(dc, mode);
    return true;
}

LRESULT ZoomControl::DrawSlider(NMCUSTOMDRAW* draw)
{
    switch (draw->dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        HDC dc = draw->hdc;
        if (draw->dwItemSpec == TBCD_THUMB) {
            const int look = ZoomLookOf(draw->hdr.hwndFrom);
            HBRUSH brush = CreateSolidBrush(look == kZoomLookCold ? kZoomThumbCold : kZoomPressed);
            FillRect(dc, &draw->rc, brush);
            DeleteObject(brush);
        } else if (draw->dwItemSpec == TBCD_CHANNEL) {
            RECT groove = draw->rc;
            InflateRect(&groove, 5, 0);
            HPEN dark = CreatePen(PS_SOLID, 1, kZoomGrooveDark);
            HPEN light = CreatePen(PS_SOLID, 1, kZoomGrooveLight);
            HGDIOBJ old = SelectObject(dc, dark);
            MoveToEx(dc, groove.left, groove.bottom - 1, nullptr);
            LineTo(dc, groove.left, groove.top);
            LineTo(dc, groove.right, groove.top);
            SelectObject(dc, light);
            MoveToEx(dc, groove.right - 1, groove.top + 1, nullptr);
            LineTo(dc, groove.right - 1, groove.bottom - 1);
            LineTo(dc, groove.left, groove.bottom - 1);
            SelectObject(dc, old);
            DeleteObject(dark);
            DeleteObject(light);
        }
        return CDRF_SKIPDEFAULT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

LRESULT ZoomControl::Host(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool& handled)
{
    handled = true;
    switch (message) {
    case WM_DRAWITEM:
        if (DrawButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)))
            return TRUE;
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        if (header && header->hwndFrom == Item(kZoomSliderId) && header->code == static_cast<UINT>(NM_CUSTOMDRAW))
            return DrawSlider(reinterpret_cast<NMCUSTOMDRAW*>(lparam));
        break;
    }
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lparam) == Item(kZoomSliderId)) {
            OnSliderScroll(LOWORD(wparam), static_cast<int>(static_cast<short>(HIWORD(wparam))));
            return 0;
        }
        break;
    case WM_CTLCOLORBTN: {
        HWND child = reinterpret_cast<HWND>(lparam);
        if (child == Item(kZoomInId) || child == Item(kZoomOutId)) {
            SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        if (child == Item(kZoomPercentId))
            return reinterpret_cast<LRESULT>(ZoomBackgroundBrush());
        break;
    }
    case WM_CTLCOLORSTATIC: {
        // The slider: its background is filled again only when the bar's height changed.
        RECT client = {};
        GetClientRect(window, &client);
        if (client.bottom != m_lastFillHeight) {
            m_lastFillHeight = client.bottom;
            InvalidateRect(reinterpret_cast<HWND>(lparam), nullptr, TRUE);
        }
        SetBkColor(reinterpret_cast<HDC>(wparam), kZoomBackground);
        return reinterpret_cast<LRESULT>(ZoomBackgroundBrush());
    }
    case WM_DESTROY: {
        auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kZoomHostOldProperty));
        Destroy();
        handled = true;
        return old ? CallWindowProcW(old, window, message, wparam, lparam) : 0;
    }
    default:
        break;
    }
    handled = false;
    return 0;
}

LRESULT CALLBACK ZoomControl::HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kZoomHostOldProperty));
    if (auto* control = static_cast<ZoomControl*>(GetPropW(window, kZoomObjectProperty))) {
        bool handled = false;
        const LRESULT result = control->Host(window, message, wparam, lparam, handled);
        if (handled)
            return result;
    }
    return old ? CallWindowProcW(old, window, message, wparam, lparam)
               : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK ZoomControl::ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto old = reinterpret_cast<WNDPROC>(GetPropW(window, kZoomButtonOldProperty));
    ZoomControl* control = ZoomControlOf(window);
    const int id = GetDlgCtrlID(window);
    const bool step = id == kZoomInId || id == kZoomOutId;
    if (control) {
        switch (message) {
        case WM_MOUSEMOVE:
            if (ZoomLookOf(window) == kZoomLookCold) {
                SetZoomLook(window, kZoomLookHot);
                TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
                TrackMouseEvent(&track);
            }
            break;
        case WM_MOUSELEAVE:
            if (!(step && control->m_pressed))
                SetZoomLook(window, kZoomLookCold);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (step) {
                SetCapture(window);
                control->PressStep(id);
                return 0;
            }
            if (id == kZoomPercentId) {
                control->OpenMenu();
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (step) {
                if (GetCapture() == window)
                    ReleaseCapture();
                control->ReleaseStep(window);
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            if (step)
                control->ReleaseStep(window);
            break;
        case WM_TIMER:
            if (step && wparam == kZoomRepeatTimer) {
                control->RepeatTick(window);
                return 0;
            }
            break;
        case WM_MOUSEWHEEL:
            return 0;
        default:
            break;
        }
    }
    return old ? CallWindowProcW(old, window, message, wparam, lparam)
               : DefWindowProcW(window, message, wparam, lparam);
}
