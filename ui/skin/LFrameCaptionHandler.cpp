#include "ui/skin/LFrameCaptionHandler.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "ui/skin/LThemeApi.h"
#include "ui/window/ScreenGeometry.h"
#include "ui/window/ToolInfo.h"
#include "ui/window/WindowHelpers.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <cwchar>
#include <initializer_list>
#include <new>

namespace {

constexpr const wchar_t* kCaptionToolbar = L"CaptionToolbar";
constexpr int kSeparatorImage = 362;
constexpr int kTooltipId = 1;

// ---- the system's answers --------------------------------------------------------------------

LThemeApi& WindowThemeApi()
{
    static LThemeApi api;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        api.Load();
    }
    return api;
}

bool SystemWindowThemeActive(HWND window)
{
    return WindowThemeApi().Open(window, L"WINDOW") != nullptr;
}

const LFrameSystem kSystem = {IsCompositionEnabled, SystemWindowThemeActive, IsWindowsVistaOrLater, IsWindows10OrLater};
const LFrameSystem* g_system = &kSystem;
int g_mode = kFrameClassic;

LCaptionMetrics g_metrics = {};
bool g_metricsRead = false;

void ReadMetrics()
{
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        metrics.iBorderWidth = 1;
        metrics.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
        metrics.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
    }
    g_metrics.borderWidth = metrics.iBorderWidth;
    g_metrics.captionButtonWidth = metrics.iCaptionWidth;
    g_metrics.captionHeight = metrics.iCaptionHeight;
    g_metrics.captionFont = metrics.lfCaptionFont;
    g_metricsRead = true;
}

// Dialog units of the window's font (the system's dialog base units for a window that is no dialog).
int UnitsX(HWND window, int units)
{
    RECT rect = {0, 0, units, 0};
    if (window && MapDialogRect(window, &rect) && rect.right > 0)
        return rect.right;
    return MulDiv(units, LOWORD(GetDialogBaseUnits()), 4);
}

int UnitsY(HWND window, int units)
{
    RECT rect = {0, 0, 0, units};
    if (window && MapDialogRect(window, &rect) && rect.bottom > 0)
        return rect.bottom;
    return MulDiv(units, HIWORD(GetDialogBaseUnits()), 8);
}

int SeparatorWidth()
{
    static const int width = [] {
        SIZE size = {};
        auto bitmap = static_cast<HBITMAP>(
                LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kSeparatorImage), IMAGE_BITMAP, 0, 0, 0));
        if (!bitmap)
            return 2;
        GetBitmapSize(bitmap, size);
        DeleteObject(bitmap);
        return static_cast<int>(size.cx);
    }();
    return width;
}

LFrameCaptionHandler* HandlerOf(LHandlerData* data)
{
    return reinterpret_cast<LFrameCaptionHandler*>(data->key);
}

// The library's windows are dialogs: a message's own answer goes into DWLP_MSGRESULT.
INT_PTR Answer(LWindow* window, LRESULT result)
{
    SetWindowLongPtrW(window->Handle(), DWLP_MSGRESULT, result);
    return 1;
}

POINT WindowRelative(HWND window, LPARAM lparam)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {GET_X_LPARAM(lparam) - rect.left, GET_Y_LPARAM(lparam) - rect.top};
}

INT_PTR NcMouseHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    LFrameCaptionHandler* handler = HandlerOf(data);
    const UINT message = static_cast<UINT>(data->context);
    if (message == WM_NCMOUSELEAVE) {
        handler->MouseLeave();
        return 0;
    }
    const POINT point = WindowRelative(window->Handle(), params->lparam);
    if (message == WM_NCMOUSEMOVE) {
        handler->MouseMove(point);
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_NONCLIENT, window->Handle(), 0};
        TrackMouseEvent(&track);
        return 0;
    }
    if (params->wparam != HTMENU)
        return 0;
    if (message == WM_NCLBUTTONDOWN)
        handler->ButtonDown(point);
    else
        handler->ButtonUp(point);
    return Answer(window, 0);
}

INT_PTR HitTestHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const POINT screen = {GET_X_LPARAM(params->lparam), GET_Y_LPARAM(params->lparam)};
    LRESULT answer = 0;
    if (CurrentFrameMode() != kFrameComposition)
        answer = DefWindowProcW(window->Handle(), WM_NCHITTEST, params->wparam, params->lparam);
    else if (WindowThemeApi().DwmDefWindowProc &&
             WindowThemeApi().DwmDefWindowProc(window->Handle(), WM_NCHITTEST, params->wparam, params->lparam, &answer))
        return Answer(window, answer);
    return Answer(window, HandlerOf(data)->HitTest(screen, answer));
}

INT_PTR NcPaintHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (CurrentFrameMode() == kFrameComposition)
        return 0;
    LFrameCaptionHandler* handler = HandlerOf(data);
    HWND handle = window->Handle();
    RECT rect = {};
    GetWindowRect(handle, &rect);
    // The frame without the caption band, then the band.
    HRGN frame = CreateRectRgn(rect.left, rect.top + handler->CaptionBandHeight(), rect.right, rect.bottom);
    if (frame && params->wparam != 1) {
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        if (update && CombineRgn(update, reinterpret_cast<HRGN>(params->wparam), frame, RGN_AND) != ERROR)
            DefWindowProcW(handle, WM_NCPAINT, reinterpret_cast<WPARAM>(update), 0);
        if (update)
            DeleteObject(update);
    } else {
        DefWindowProcW(handle, WM_NCPAINT, reinterpret_cast<WPARAM>(frame), 0);
    }
    if (frame)
        DeleteObject(frame);
    HDC dc = GetWindowDC(handle);
    if (dc) {
        handler->PaintCaption(dc, GetActiveWindow() == handle);
        ReleaseDC(handle, dc);
    }
    return Answer(window, 0);
}

INT_PTR PaintHandler(LWindow* window, const LMessageParams*, LHandlerData* data)
{
    if (CurrentFrameMode() != kFrameComposition)
        return 0;
    HWND handle = window->Handle();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle, &paint);
    if (dc)
        HandlerOf(data)->PaintCaption(dc, GetActiveWindow() == handle);
    EndPaint(handle, &paint);
    SendMessageW(handle, WM_NCPAINT, 1, 0);
    return Answer(window, 0);
}

INT_PTR CalcSizeHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (CurrentFrameMode() != kFrameComposition || !params->wparam)
        return 0;
    LRESULT ignored = 0;
    if (WindowThemeApi().DwmDefWindowProc)
        WindowThemeApi().DwmDefWindowProc(window->Handle(), WM_NCCALCSIZE, params->wparam, params->lparam, &ignored);
    auto* sizes = reinterpret_cast<NCCALCSIZE_PARAMS*>(params->lparam);
    const int side = HandlerOf(data)->SideFrame();
    sizes->rgrc[0].left += side;
    sizes->rgrc[0].right -= side;
    sizes->rgrc[0].bottom -= side;
    return Answer(window, 0);
}

INT_PTR ActivateHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const auto message = static_cast<UINT>(data->context);
    HWND handle = window->Handle();
    const int mode = CurrentFrameMode();
    LRESULT result = 0;
    if (g_system->windows10OrLater()) {
        result = DefWindowProcW(handle, message, params->wparam, params->lparam);
    } else if (message == WM_NCACTIVATE && mode == kFrameComposition) {
        return 0;
    } else {
        // Hidden around the default step, which would otherwise paint the system's caption over ours.
        const LONG style = GetWindowLongW(handle, GWL_STYLE);
        const bool hide = !IsRunningOnWine() && (style & WS_VISIBLE);
        if (hide)
            SetWindowLongW(handle, GWL_STYLE, style & ~WS_VISIBLE);
        result = DefWindowProcW(handle, message, params->wparam, params->lparam);
        if (hide)
            SetWindowLongW(handle, GWL_STYLE, GetWindowLongW(handle, GWL_STYLE) | WS_VISIBLE);
    }
    if (mode == kFrameComposition) {
        const LCaptionSearchPart* search = HandlerOf(data)->SearchPart();
        if (!search || !search->IsCaptionPartOpen())
            RedrawWindow(handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    } else if (HDC dc = GetWindowDC(handle)) {
        HandlerOf(data)->PaintCaption(dc, message == WM_SETTEXT || params->wparam != 0);
        ReleaseDC(handle, dc);
    }
    return Answer(window, result);
}

INT_PTR ModeChangeHandler(LWindow* window, const LMessageParams*, LHandlerData* data)
{
    if (static_cast<UINT>(data->context) == WM_SETTINGCHANGE)
        ReadMetrics();
    else
        HandlerOf(data)->ChooseMode();
    SetWindowPos(window->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

} // namespace

void SetFrameSystemForTesting(const LFrameSystem* system)
{
    g_system = system ? system : &kSystem;
}

int CurrentFrameMode()
{
    return g_mode;
}

const LCaptionMetrics& CaptionMetrics()
{
    if (!g_metricsRead)
        ReadMetrics();
    return g_metrics;
}

LFrameCaptionHandler::~LFrameCaptionHandler()
{
    if (HWND window = Window())
        RemovePropW(window, kCaptionToolbar);
    for (HBITMAP& bitmap : m_backgrounds) {
        if (bitmap)
            DeleteObject(bitmap);
        bitmap = nullptr;
    }
    while (m_buttons) {
        LCaptionButton* next = m_buttons->next;
        if (m_buttons->image)
            DeleteObject(m_buttons->image);
        delete m_buttons;
        m_buttons = next;
    }
    DestroyTooltip();
}

bool LFrameCaptionHandler::Attach(LWindow* window, const LShortcut* shortcuts, int count)
{
    if (!window || !window->Handle())
        return false;
    m_owner = window;
    m_shortcuts = shortcuts;
    m_shortcutCount = count;
    LMessageMap& map = window->Messages();
    const auto key = reinterpret_cast<uintptr_t>(this);
    bool added = true;
    for (UINT message : {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCMOUSEMOVE, WM_NCMOUSELEAVE})
        added = added && map.AddKeyed(message, NcMouseHandler, key, message);
    ChooseMode();
    added = added && map.AddKeyed(WM_PAINT, PaintHandler, key, 0) &&
            map.AddKeyed(WM_NCCALCSIZE, CalcSizeHandler, key, 0) && map.AddKeyed(WM_NCPAINT, NcPaintHandler, key, 0) &&
            map.AddKeyed(WM_NCACTIVATE, ActivateHandler, key, WM_NCACTIVATE) &&
            map.AddKeyed(WM_SETTEXT, ActivateHandler, key, WM_SETTEXT) &&
            map.AddKeyed(WM_NCHITTEST, HitTestHandler, key, 0) &&
            map.AddKeyed(WM_THEMECHANGED, ModeChangeHandler, key, WM_THEMECHANGED) &&
            map.AddKeyed(WM_SETTINGCHANGE, ModeChangeHandler, key, WM_SETTINGCHANGE) &&
            map.AddKeyed(WM_DWMCOMPOSITIONCHANGED, ModeChangeHandler, key, WM_DWMCOMPOSITIONCHANGED);
    SetPropW(window->Handle(), kCaptionToolbar, this);
    LayoutButtons();
    return added;
}

void LFrameCaptionHandler::ChooseMode()
{
    HWND window = Window();
    const bool themed = g_system->windowThemeActive(window);
    if (!g_metricsRead)
        ReadMetrics();
    for (HBITMAP& bitmap : m_backgrounds) {
        if (bitmap)
            DeleteObject(bitmap);
        bitmap = nullptr;
    }
    if (g_system->compositionEnabled()) {
        g_mode = kFrameComposition;
        LThemeApi& api = WindowThemeApi();
        if (api.DwmExtendFrameIntoClientArea && window) {
            const MARGINS margins = {0, 0, TopFrame() + CaptionMetrics().captionHeight + 4, 0};
            RECT outer = {};
            GetWindowRect(window, &outer);
            api.DwmExtendFrameIntoClientArea(window, &margins);
            RECT client = outer;
            AdjustWindowRectEx(&client, GetWindowLongW(window, GWL_STYLE), ::GetMenu(window) != nullptr,
                               GetWindowLongW(window, GWL_EXSTYLE));
            SetWindowPos(window, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else if (themed) {
        g_mode = g_system->vistaOrLater() ? kFrameThemed : kFrameThemedBitmaps;
    } else {
        g_mode = kFrameClassic;
    }
    LayoutButtons();
}

int LFrameCaptionHandler::TopFrame() const
{
    return g_mode == kFrameClassic ? GetSystemMetrics(SM_CYDLGFRAME) + 1 : CaptionMetrics().borderWidth;
}

int LFrameCaptionHandler::SideFrame() const
{
    if (g_mode == kFrameClassic)
        return GetSystemMetrics(SM_CXFRAME);
    return CaptionMetrics().borderWidth + (g_mode == kFrameComposition ? 3 : 0);
}

int LFrameCaptionHandler::SystemButtonsWidth() const
{
    HWND window = Window();
    const LONG style = window ? GetWindowLongW(window, GWL_STYLE) : 0;
    const LONG exStyle = window ? GetWindowLongW(window, GWL_EXSTYLE) : 0;
    int width = SideFrame();
    if (style & WS_SYSMENU) {
        const int button = CaptionMetrics().captionButtonWidth;
        width += button + (g_mode == kFrameComposition ? 6 : 0);
        if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))
            width += 2 * button;
        else if (exStyle & WS_EX_CONTEXTHELP)
            width += button;
    }
    return width;
}

int LFrameCaptionHandler::CaptionToolbarWidth() const
{
    int count = 0;
    for (const LCaptionButton* b = m_buttons; b; b = b->next)
        ++count;
    return count * (UnitsX(Window(), 14) + 1) + 42;
}

int LFrameCaptionHandler::CaptionBandHeight() const
{
    int height = CaptionMetrics().captionHeight + TopFrame();
    if (Window() && IsZoomed(Window()))
        height -= 2;
    if (g_mode != kFrameClassic)
        height += 4;
    return height;
}

LRESULT LFrameCaptionHandler::HitTest(POINT screen, LRESULT defaultAnswer) const
{
    HWND window = Window();
    RECT rect = {};
    GetWindowRect(window, &rect);
    const int relativeX = screen.x - rect.left;
    LRESULT answer = defaultAnswer;
    if (g_mode == kFrameComposition) {
        const int side = SideFrame();
        const int band = CaptionBandHeight();
        const int column = screen.x < rect.left + side ? 0 : screen.x >= rect.right - side ? 2 : 1;
        const int row = screen.y < rect.top + band ? 0 : screen.y >= rect.bottom - side ? 2 : 1;
        static const LRESULT kTable[3][3] = {
                {HTTOPLEFT, HTCAPTION, HTTOPRIGHT},
                {HTLEFT, HTNOWHERE, HTRIGHT},
                {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT},
        };
        answer = kTable[row][column];
        if (row == 0 && column == 1) {
            // The top edge of a standard sizable frame.
            const int sizingEdge = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
            if (screen.y < rect.top + sizingEdge)
                answer = HTTOP;
        }
        if (answer == HTNOWHERE && ::GetMenu(window) && screen.y < rect.top + band + GetSystemMetrics(SM_CYMENU))
            answer = HTMENU;
    }
    if (answer == HTCAPTION && relativeX < SideFrame() + CaptionToolbarWidth())
        answer = HTMENU;
    // The search field takes its own clicks instead of moving the window.
    if (answer == HTCAPTION && m_searchPart && m_searchPart->CaptionHitTest(relativeX, screen.y - rect.top))
        answer = HTMENU;
    return answer;
}

bool LFrameCaptionHandler::AddButton(int imageId, int command, const wchar_t* tooltip)
{
    auto* button = new (std::nothrow) LCaptionButton{};
    if (!button)
        return false;
    button->command = command;
    wcsncpy(button->tooltip, tooltip ? tooltip : L"", 259);
    button->tooltip[259] = 0;
    button->image = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(imageId), IMAGE_BITMAP, 0, 0, 0));
    button->enabled = true;
    LCaptionButton** tail = &m_buttons;
    while (*tail)
        tail = &(*tail)->next;
    *tail = button;
    LayoutButtons();
    return true;
}

void LFrameCaptionHandler::EnableButton(int command, bool enabled)
{
    for (LCaptionButton* b = m_buttons; b; b = b->next) {
        if (b->command == command && b->enabled != enabled) {
            b->enabled = enabled;
            RepaintButton(b);
        }
    }
}

void LFrameCaptionHandler::LayoutButtons()
{
    HWND window = Window();
    int x = SideFrame() + 2 + (g_system->windows10OrLater() ? 6 : 0);
    x += GetSystemMetrics(SM_CXSMICON) + 4 + SeparatorWidth() + 7;
    const int width = UnitsX(window, 14);
    const int height = UnitsY(window, 14);
    const int y = (CaptionMetrics().captionHeight - height) / 2 + TopFrame();
    for (LCaptionButton* b = m_buttons; b; b = b->next) {
        b->x = x;
        b->y = y;
        b->width = width;
        b->height = height;
        x += width + 1;
    }
}

LCaptionButton* LFrameCaptionHandler::ButtonAt(POINT point) const
{
    for (LCaptionButton* b = m_buttons; b; b = b->next) {
        if (point.x >= b->x && point.x < b->x + b->width && point.y >= b->y && point.y < b->y + b->height)
            return b;
    }
    return nullptr;
}

void LFrameCaptionHandler::RepaintButton(const LCaptionButton*)
{
    HWND window = Window();
    if (!window || !IsWindowVisible(window))
        return;
    if (g_mode == kFrameComposition) {
        RECT band = {0, 0, 0, CaptionBandHeight()};
        RECT client = {};
        GetClientRect(window, &client);
        band.right = client.right;
        InvalidateRect(window, &band, FALSE);
    } else if (HDC dc = GetWindowDC(window)) {
        PaintCaption(dc, GetActiveWindow() == window);
        ReleaseDC(window, dc);
    }
}

void LFrameCaptionHandler::DestroyTooltip()
{
    if (m_tooltip)
        DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
    m_tipButton = nullptr;
}

void LFrameCaptionHandler::ShowTooltip(const LCaptionButton* button)
{
    HWND window = Window();
    if (m_tipButton == button && m_tooltip)
        return;
    DestroyTooltip();
    m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                                0, 0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_tooltip)
        return;
    wchar_t buffer[260];
    const wchar_t* text =
            TextWithShortcut(button->tooltip, L" (", L")", m_shortcuts, m_shortcutCount, button->command, buffer);
    TOOLINFOW tool = WindowTool(window, nullptr, TTF_SUBCLASS, text);
    tool.uId = kTooltipId;
    // The tool rectangle is in client coordinates of the window.
    RECT windowRect = {};
    GetWindowRect(window, &windowRect);
    POINT origin = {windowRect.left + button->x, windowRect.top + button->y};
    ScreenToClient(window, &origin);
    tool.rect = {origin.x, origin.y, origin.x + button->width, origin.y + button->height};
    SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_tooltip, TTM_ACTIVATE, TRUE, 0);
    m_tipButton = button;
}

void LFrameCaptionHandler::MouseMove(POINT point)
{
    if (m_searchPart && m_searchPart->CaptionMouseMove(point.x, point.y))
        return;
    LCaptionButton* under = ButtonAt(point);
    for (LCaptionButton* b = m_buttons; b; b = b->next) {
        const bool hot = b == under;
        if (b->hot != hot) {
            b->hot = hot;
            RepaintButton(b);
        }
    }
    if (under)
        ShowTooltip(under);
    else
        DestroyTooltip();
}

void LFrameCaptionHandler::ButtonDown(POINT point)
{
    if (m_searchPart && m_searchPart->CaptionMouseDown(point.x, point.y))
        return;
    LCaptionButton* under = ButtonAt(point);
    if (under && under->enabled) {
        under->pressed = true;
        RepaintButton(under);
    }
}

void LFrameCaptionHandler::ButtonUp(POINT point)
{
    if (m_searchPart && m_searchPart->CaptionMouseUp(point.x, point.y))
        return;
    // A release anywhere ends the press of every button.
    for (LCaptionButton* b = m_buttons; b; b = b->next) {
        if (b->pressed) {
            b->pressed = false;
            RepaintButton(b);
        }
    }
    LCaptionButton* under = ButtonAt(point);
    if (under && under->enabled)
        SendMessageW(Window(), WM_COMMAND, static_cast<WPARAM>(under->command), 0);
}

void LFrameCaptionHandler::MouseLeave()
{
    for (LCaptionButton* b = m_buttons; b; b = b->next) {
        b->hot = false;
        b->pressed = false;
        RepaintButton(b);
    }
    DestroyTooltip();
}

void LFrameCaptionHandler::PaintCaption(HDC dc, bool active)
{
    HWND window = Window();
    if (!window || !dc)
        return;
    RECT rect = {};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    RECT band = {0, 0, width, CaptionBandHeight()};
    if (g_mode == kFrameThemed && IsZoomed(window))
        band.top += 2;

    // Background.
    const COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    if (!PaintBackgroundBitmap(dc, band, active))
        GradientFillRect(band, dc, g_mode != kFrameClassic, from, to);

    // Icon, separator, buttons.
    const int captionHeight = CaptionMetrics().captionHeight;
    const int top = TopFrame();
    int x = SideFrame() + 2 + (g_system->windows10OrLater() ? 6 : 0);
    const int iconSize = GetSystemMetrics(SM_CXSMICON);
    HICON icon = LoadProgramIcon(iconSize, iconSize);
    const bool ownIcon = icon != nullptr;
    if (!icon)
        icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0));
    if (!icon)
        icon = LoadIconW(nullptr, IDI_APPLICATION);
    DrawIconAt(icon, dc, x, top + (captionHeight - iconSize) / 2, iconSize, iconSize);
    if (ownIcon)
        DestroyIcon(icon);
    x += iconSize + 4 + SeparatorWidth() + 7;
    for (const LCaptionButton* b = m_buttons; b; b = b->next) {
        RECT face = {b->x, b->y, b->x + b->width, b->y + b->height};
        if (b->pressed || b->hot)
            DrawEdge(dc, &face, b->pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        if (b->image) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, b->image);
            SIZE size = {};
            GetBitmapSize(b->image, size);
            if (b->enabled)
                TransparentBlt(dc, b->x + 2, b->y + 2, b->width - 4, b->height - 4, source, 0, 0, size.cx, size.cy,
                               0xC0C0C0);
            else
                DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(b->image), 0, b->x + 2, b->y + 2, 0, 0,
                           DST_BITMAP | DSS_DISABLED);
            SelectObject(source, old);
            DeleteDC(source);
        }
        x = b->x + b->width + 1;
    }
    x += 5 + SeparatorWidth() + (g_mode == kFrameComposition ? 13 : 11);

    // The search field; the title ends a small icon before it.
    int right = width - SystemButtonsWidth();
    if (m_searchPart) {
        m_searchPart->PaintInCaption(dc, band, SystemButtonsWidth());
        const RECT field = m_searchPart->CaptionFieldRect();
        if (field.right > field.left)
            right = field.left - iconSize;
    }

    // Title.
    wchar_t title[260] = {};
    GetWindowTextW(window, title, 260);
    HFONT font = CreateFontIndirectW(&CaptionMetrics().captionFont);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    if (right > x && !(g_mode == kFrameComposition && DrawCompositedTitle(dc, title, x, top, right, active))) {
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        DrawTextEllipsis(dc, title, x, top, right - x, captionHeight);
    }
    if (oldFont)
        SelectObject(dc, oldFont);
    if (font)
        DeleteObject(font);
    // Outside the composited mode the band covers the system's own buttons: they are drawn again.
    if (g_mode != kFrameComposition)
        PaintSystemButtons(dc, width);
}

void LFrameCaptionHandler::PaintSystemButtons(HDC dc, int width) const
{
    HWND window = Window();
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    if (!(style & WS_SYSMENU))
        return;
    const int button = CaptionMetrics().captionButtonWidth;
    const int top = TopFrame() + 2;
    const int bottom = TopFrame() + CaptionMetrics().captionHeight - 2;
    int right = width - SideFrame() - 2;
    RECT face = {right - (button - 2), top, right, bottom};
    DrawFrameControl(dc, &face, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    if (!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
        return;
    right = face.left - 2;
    face = {right - (button - 2), top, right, bottom};
    DrawFrameControl(dc, &face, DFC_CAPTION,
                     (IsZoomed(window) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                             ((style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
    OffsetRect(&face, -(button - 2), 0);
    DrawFrameControl(dc, &face, DFC_CAPTION, DFCS_CAPTIONMIN | ((style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
}

COLORREF CompositedTitleColour(bool active, bool windows10OrLater, bool highContrast, bool hasThemeColour,
                               COLORREF themeColour)
{
    if (active)
        return windows10OrLater ? RGB(255, 255, 255) : GetSysColor(COLOR_CAPTIONTEXT);
    if (highContrast || !hasThemeColour)
        return GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    return themeColour;
}

bool LFrameCaptionHandler::DrawCompositedTitle(HDC dc, const wchar_t* title, int x, int top, int right, bool active)
{
    LThemeApi& api = WindowThemeApi();
    HTHEME theme = api.Open(Window(), L"WINDOW");
    if (!theme || !api.DrawThemeTextEx)
        return false;
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    const bool highContrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
                              (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
    COLORREF themeColour = 0;
    const bool hasThemeColour = api.GetThemeColor && SUCCEEDED(api.GetThemeColor(theme, WP_CAPTION, CS_INACTIVE,
                                                                                 TMT_TEXTCOLOR, &themeColour));
    DTTOPTS options = {};
    options.dwSize = sizeof(options);
    options.dwFlags = DTT_COMPOSITED | DTT_GLOWSIZE | DTT_TEXTCOLOR;
    options.iGlowSize = 15;
    options.crText =
            CompositedTitleColour(active, g_system->windows10OrLater(), highContrast, hasThemeColour, themeColour);
    DWORD format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_WORD_ELLIPSIS;
    if (IsWindows8OrLater() && !g_system->windows10OrLater())
        format |= DT_CENTER;
    RECT rect = {x, top, right, top + CaptionMetrics().captionHeight};
    return SUCCEEDED(api.DrawThemeTextEx(theme, dc, 0, 0, title, -1, format, &rect, &options));
}

bool LFrameCaptionHandler::PaintBackgroundBitmap(HDC dc, const RECT& band, bool active)
{
    if (g_mode != kFrameThemedBitmaps)
        return false;
    // Normal and maximised, each active and inactive; three sets by the active caption colour.
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    const int first = caption == 0x69A18B ? 383 : caption == 0xC0C0C0 ? 387 : 379;
    const int slot = (IsZoomed(Window()) ? 2 : 0) + (active ? 0 : 1);
    HBITMAP& bitmap = m_backgrounds[slot];
    if (!bitmap)
        bitmap = static_cast<HBITMAP>(
                LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(first + slot), IMAGE_BITMAP, 0, 0, 0));
    SIZE size = {};
    if (!GetBitmapSize(bitmap, size))
        return false;
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return false;
    HGDIOBJ old = SelectObject(source, bitmap);
    const int mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, band.left, band.top, band.right - band.left, band.bottom - band.top, source, 0, 0, size.cx, size.cy,
               SRCCOPY);
    SetStretchBltMode(dc, mode);
    SelectObject(source, old);
    DeleteDC(source);
    return true;
}

int GetCaptionHeight(HWND window)
{
    auto* handler = static_cast<LFrameCaptionHandler*>(GetPropW(window, kCaptionToolbar));
    if (!handler || CurrentFrameMode() != kFrameComposition)
        return 0;
    const int menu = ::GetMenu(window) ? GetSystemMetrics(SM_CYMENU) : 0;
    return menu + handler->TopFrame() + 4 + CaptionMetrics().captionHeight;
}
