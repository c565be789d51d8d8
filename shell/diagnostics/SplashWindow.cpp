#include "shell/diagnostics/SplashWindow.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "shell/diagnostics/WebPages.h"

#include <cmath>
#include <ctime>
#include <cwchar>
#include <new>

namespace {

constexpr wchar_t kClassName[] = L"LAW";
constexpr UINT_PTR kCloseTimer = 1;
constexpr UINT_PTR kAnimationTimer = 2;
constexpr int kFrameMs = 33;

// Milliseconds of animation shown so far, for the whole process.
int g_animationClock = 0;

LRESULT CALLBACK SplashProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* splash = reinterpret_cast<SplashWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (splash)
        return splash->HandleMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

void RegisterSplashClass()
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &windowClass))
        return;
    windowClass.style = CS_DROPSHADOW | CS_SAVEBITS;
    windowClass.lpfnWndProc = SplashProc;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

HFONT MakeFont(int height, bool bold)
{
    return CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, FF_SWISS | DEFAULT_PITCH,
                       L"MS Shell Dlg 2");
}

int Scaled(double value, double factor)
{
    return static_cast<int>(value * factor);
}

// The build date and time, as the About window's version line shows it.
void FormatBuildStamp(wchar_t* out)
{
    static const wchar_t* const kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                             L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    // The time stamp the linker wrote into the program's header.
    const auto* base = reinterpret_cast<const uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const time_t stamp = static_cast<time_t>(nt->FileHeader.TimeDateStamp);
    const tm* utc = gmtime(&stamp);
    if (!utc) {
        out[0] = 0;
        return;
    }
    FormatToBuffer(out, L"%s %2d %d %.2d:%.2d:%.2d", kMonths[utc->tm_mon % 12], utc->tm_mday, utc->tm_year + 1900,
                   utc->tm_hour, utc->tm_min, utc->tm_sec);
}

} // namespace

double SplashScaleForDpi(int dpi)
{
    if (dpi <= 0)
        return 1.0;
    const double ratio = dpi / 96.0;
    if (ratio >= 1.0)
        return std::round(ratio);
    const double n = std::round(std::log2(96.0 / dpi));
    return 1.0 / std::pow(2.0, n);
}

void SplashPicturePath(wchar_t* out)
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    program[MAX_PATH - 1] = 0;
    wchar_t folder[MAX_PATH];
    ExtractFolderPath(folder, program);
    out[0] = 0;
    if (folder[0])
        JoinPath(out, folder, L"splash.jpg");
}

SplashWindow::SplashWindow(Mode mode) : m_mode(mode)
{
    wchar_t path[MAX_PATH];
    SplashPicturePath(path);
    if (!(path[0] && PathExists(path) && m_picture.LoadFromFile(path)))
        m_picture.LoadFromResource(MAKEINTRESOURCEW(338));
    RegisterSplashClass();
}

SplashWindow::~SplashWindow()
{
    Destroy();
}

void SplashWindow::Destroy()
{
    if (m_window) {
        HWND window = m_window;
        m_window = nullptr;
        if (GetCapture() == window)
            ReleaseCapture();
        DestroyWindow(window);
    }
}

SIZE SplashWindow::PictureSize() const
{
    BITMAP info = {};
    if (m_picture.bitmap && GetObjectW(m_picture.bitmap, sizeof(info), &info))
        return {info.bmWidth, info.bmHeight};
    return {460, 260};
}

void SplashWindow::ShowSplash()
{
    if (m_window)
        return;
    const POINT point = {ReadSettingInt(L"MainWindow", L"X", 0), ReadSettingInt(L"MainWindow", L"Y", 0)};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor);
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    const double scale = SplashScaleForDpi(dpi);
    const SIZE picture = PictureSize();
    const int width = static_cast<int>(picture.cx * scale);
    const int height = static_cast<int>(picture.cy * scale);
    const RECT& area = monitor.rcMonitor;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    const DWORD style = GetFeatureFlag(L"Hyeb") ? WS_POPUP : WS_POPUP | WS_DLGFRAME;
    m_window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"", style, x, y, width, height, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_window)
        return;
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(m_window, SW_SHOWNORMAL);
    UpdateWindow(m_window);
    SetTimer(m_window, kCloseTimer, 5000, nullptr);
    if (m_mode == kStartMode)
        SetTimer(m_window, kAnimationTimer, kFrameMs, nullptr);
    SetCapture(m_window);
}

void SplashWindow::Paint(HDC dc, const RECT& client)
{
    const SIZE picture = PictureSize();
    const int clientWidth = client.right - client.left;
    const int clientHeight = client.bottom - client.top;
    const double sx = picture.cx ? static_cast<double>(clientWidth) / picture.cx : 1.0;
    const double sy = picture.cy ? static_cast<double>(clientHeight) / picture.cy : 1.0;
    if (m_picture.bitmap) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, m_picture.bitmap);
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, client.left, client.top, clientWidth, clientHeight, source, 0, 0, picture.cx, picture.cy,
                   SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    if (m_mode == kStartMode) {
        m_animationRect = {client.left, client.top + Scaled(87, sy), client.left + Scaled(69, sx),
                           client.top + Scaled(132, sy)};
        PaintAnimation(dc, sx, sy);
    }
    HFONT bold = MakeFont(Scaled(36, sx), true);
    HFONT normal = MakeFont(Scaled(14, sx), false);
    HGDIOBJ oldFont = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT product = {client.left + Scaled(90, sx), client.top + Scaled(91, sy), client.right - Scaled(13, sx),
                    client.top + Scaled(127, sy)};
    DrawTextW(dc, L"Quorvel", -1, &product, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);

    SelectObject(dc, normal);
    const bool faded = GetFeatureFlagByKeys(L"RUZISpltxtfadeon", L"RUZISpltxtfadeoff");
    SetTextColor(dc, faded ? RGB(100, 100, 100) : RGB(0, 0, 0));
    RECT lines = {client.left + Scaled(10, sx), client.top + Scaled(160, sx), client.right - Scaled(12, sx),
                  client.bottom};
    wchar_t text[MAX_PATH];
    if (m_mode == kAboutMode) {
        wchar_t stamp[64];
        FormatBuildStamp(stamp);
        FormatToBuffer(text, L"%s v12.00 %s", L"Quorvel", stamp);
    } else {
        FormatToBuffer(text, L"%s v12.00", L"Quorvel");
    }
    RECT measured = lines;
    const int lineHeight = DrawTextW(dc, text, -1, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    DrawTextW(dc, text, -1, &lines, DT_SINGLELINE | DT_NOPREFIX);
    lines.top += lineHeight;
    wchar_t distributor[MAX_PATH];
    ReadMachineSettingString(L"Distributor", L"Name", L"Qib Software", distributor);
    FormatToBuffer(text, L"Distributed by %s", distributor);
    DrawTextW(dc, text, -1, &lines, DT_SINGLELINE | DT_NOPREFIX);
    lines.top += lineHeight;
    wchar_t contact[MAX_PATH];
    ReadMachineSettingString(L"Distributor", L"Contact", ProductWebAddressText(), contact);
    SetTextColor(dc, RGB(0, 0, 192));
    m_linkRect = lines;
    DrawTextW(dc, contact, -1, &m_linkRect, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    DrawTextW(dc, contact, -1, &lines, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(bold);
    DeleteObject(normal);
}

void SplashWindow::PaintAnimation(HDC dc, double sx, double sy)
{
    HBRUSH back = CreateSolidBrush(RGB(255, 214, 0));
    FillRect(dc, &m_animationRect, back);
    DeleteObject(back);
    const int boxWidth = Scaled(23, sx);
    const int boxHeight = Scaled(122, sy) - Scaled(97, sy);
    if (boxWidth <= 0 || boxHeight <= 0)
        return;
    HDC layer = CreateCompatibleDC(dc);
    HBITMAP pixels = CreateCompatibleBitmap(dc, boxWidth, boxHeight);
    HGDIOBJ oldBitmap = SelectObject(layer, pixels);
    HBRUSH chevronBrush = CreateSolidBrush(RGB(255, 249, 0));
    HGDIOBJ oldBrush = SelectObject(layer, chevronBrush);
    HGDIOBJ oldPen = SelectObject(layer, GetStockObject(NULL_PEN));
    for (int k = 0; k < 4; ++k) {
        const int shown = g_animationClock - 500 * k;
        const int alpha = shown <= 0 ? 0 : (shown >= 500 ? 255 : shown * 255 / 500);
        if (alpha == 0)
            continue;
        const int left = m_animationRect.left + Scaled(15 * k, sx);
        const int top = m_animationRect.top + Scaled(97, sy) - Scaled(87, sy);
        // The chevron over a copy of what lies under it, blended back with the chevron's opacity.
        BitBlt(layer, 0, 0, boxWidth, boxHeight, dc, left, top, SRCCOPY);
        const POINT points[] = {{boxWidth / 2, 0}, {boxWidth, boxHeight / 2},     {boxWidth / 2, boxHeight},
                                {0, boxHeight},    {boxWidth / 2, boxHeight / 2}, {0, 0}};
        Polygon(layer, points, 6);
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
        AlphaBlend(dc, left, top, boxWidth, boxHeight, layer, 0, 0, boxWidth, boxHeight, blend);
    }
    SelectObject(layer, oldPen);
    SelectObject(layer, oldBrush);
    SelectObject(layer, oldBitmap);
    DeleteObject(chevronBrush);
    DeleteObject(pixels);
    DeleteDC(layer);
}

LRESULT SplashWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        if (m_window == window)
            m_window = nullptr;
        return 0;
    case WM_PAINT: {
        RECT update = {};
        GetUpdateRect(window, &update, FALSE);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        const SIZE picture = PictureSize();
        if (m_mode == kStartMode && EqualRect(&update, &m_animationRect)) {
            PaintAnimation(dc, static_cast<double>(client.right) / picture.cx,
                           static_cast<double>(client.bottom) / picture.cy);
            SetTimer(window, kAnimationTimer, kFrameMs, nullptr);
        } else {
            Paint(dc, client);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ACTIVATEAPP:
        if (!wparam && m_mode == kStartMode)
            Destroy();
        return 0;
    case WM_TIMER:
        if (wparam == kCloseTimer && m_mode == kStartMode) {
            Destroy();
        } else if (wparam == kAnimationTimer) {
            KillTimer(window, kAnimationTimer);
            g_animationClock += kFrameMs;
            if (g_animationClock <= 2000 + kFrameMs)
                InvalidateRect(window, &m_animationRect, FALSE);
        }
        return 0;
    case WM_MOUSEMOVE: {
        const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        SetCursor(LoadCursorW(nullptr, PtInRect(&m_linkRect, point) ? IDC_HAND : IDC_ARROW));
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT point = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (PtInRect(&m_linkRect, point)) {
            wchar_t address[MAX_PATH];
            ReadMachineSettingString(L"Distributor", L"URL", ProductHomePage(), address);
            // Only web addresses: the value must not start programs.
            if (_wcsnicmp(address, L"https://", 8) == 0 || _wcsnicmp(address, L"http://", 7) == 0)
                OpenWebAddress(address);
        } else if (m_mode == kStartMode) {
            Destroy();
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

void* ShowStartupSplash()
{
    auto* splash = new (std::nothrow) SplashWindow(SplashWindow::kStartMode);
    if (splash)
        splash->ShowSplash();
    return splash;
}

void DestroySplash(void* splash)
{
    delete static_cast<SplashWindow*>(splash);
}
