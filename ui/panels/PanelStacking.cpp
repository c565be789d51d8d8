#include "ui/panels/PanelStacking.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/dialogs/DialogTemplate.h"
#include "graphics/LGraphics.h"

namespace {

BYTE ScaledChannel(BYTE channel, double factor)
{
    const double value = channel * factor;
    return static_cast<BYTE>(value > 255.0 ? 255 : static_cast<int>(value));
}

COLORREF ScaledColour(COLORREF colour, double factor)
{
    return RGB(ScaledChannel(GetRValue(colour), factor), ScaledChannel(GetGValue(colour), factor),
               ScaledChannel(GetBValue(colour), factor));
}

} // namespace

PanelTitleBar::~PanelTitleBar()
{
    if (m_font)
        DeleteObject(m_font);
}

COLORREF PanelTitleBar::LightEnd(COLORREF face)
{
    return ScaledColour(face, 1.3);
}

COLORREF PanelTitleBar::DarkEnd(COLORREF face)
{
    return ScaledColour(face, 0.8);
}

void PanelTitleBar::Attach(LWindow* owner, int id, bool bold)
{
    AttachToDialogItem(owner, id);
    if (!owner)
        return;
    HWND parent = owner->Handle();
    HFONT base = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    LOGFONTW description = {};
    if (!base || !GetObjectW(base, sizeof(description), &description))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
    description.lfHeight += description.lfHeight < 0 ? -1 : 1;
    if (bold)
        description.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&description);
    if (!font)
        return;
    if (m_font)
        DeleteObject(m_font);
    m_font = font;
}

void PanelTitleBar::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    if (!dc)
        return;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = LightEnd(face);
    const COLORREF dark = DarkEnd(face);
    const RECT all = {0, 0, width, height};
    if (IsWindows8OrLater()) {
        const COLORREF average = RGB((GetRValue(light) + GetRValue(dark)) / 2, (GetGValue(light) + GetGValue(dark)) / 2,
                                     (GetBValue(light) + GetBValue(dark)) / 2);
        HBRUSH brush = CreateSolidBrush(average);
        if (brush) {
            FillRect(dc, &all, brush);
            DeleteObject(brush);
        }
    } else {
        TRIVERTEX vertices[2] = {
                {0, 0, static_cast<COLOR16>(GetRValue(light) << 8), static_cast<COLOR16>(GetGValue(light) << 8),
                 static_cast<COLOR16>(GetBValue(light) << 8), 0},
                {width, height, static_cast<COLOR16>(GetRValue(dark) << 8), static_cast<COLOR16>(GetGValue(dark) << 8),
                 static_cast<COLOR16>(GetBValue(dark) << 8), 0}};
        GRADIENT_RECT rect = {0, 1};
        GradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
    }
    HGDIOBJ old = m_font ? SelectObject(dc, m_font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOutW(dc, 8, (height - 15) / 2, m_caption, lstrlenW(m_caption));
    if (old)
        SelectObject(dc, old);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_ACTIVEBORDER));
    if (frame) {
        FrameRect(dc, &all, frame);
        DeleteObject(frame);
    }
}

void OptionPanelHost::OnInitDialog()
{
    m_dock.Create(m_window);
    if (m_title && *m_title) {
        LCustomControl::RegisterWindowClass();
        CreateChildControl(L"", kHostTitleBarId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
        m_titleBar.Attach(this, kHostTitleBarId, true);
        m_titleBar.SetCaption(m_title);
    }
}

void OptionPanelHost::OnDestroy()
{
    if (m_dock.Handle())
        DestroyWindow(m_dock.Handle());
}

int OptionPanelHost::TitleBarHeight()
{
    if (m_titleBarHeight < 0 && m_window)
        m_titleBarHeight = DialogUnitsToPixelsY(10) + 8;
    return m_titleBarHeight < 0 ? 0 : m_titleBarHeight;
}

void OptionPanelHost::Layout(int x, int y, int width, int height)
{
    if (!m_window)
        return;
    int top = y;
    if (Item(kHostTitleBarId)) {
        const int bar = TitleBarHeight();
        MoveItem(kHostTitleBarId, x, y, width, bar);
        top += bar;
    }
    if (m_dock.Handle())
        MoveWindow(m_dock.Handle(), x, top, width, y + height - top, TRUE);
}

void FloatingPanelWindow::OnInitDialog()
{
    m_background.SetColour(GetSysColor(COLOR_HIGHLIGHT));
    m_background.Attach(*this);
    SetWindowLongW(m_window, GWL_EXSTYLE, GetWindowLongW(m_window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(m_window, 0, 128, LWA_ALPHA);
}

void FloatingPanelWindow::OnDestroy()
{
    LModelessWindow::OnDestroy();
}

bool FloatingPanelWindow::CoverWindow(HWND target)
{
    if (!target)
        return false;
    POINT origin = {0, 0};
    ClientToScreen(target, &origin);
    RECT client = {};
    GetClientRect(target, &client);
    if (!m_window && !CreateModelessBorderedNoShadow(target))
        return false;
    ShowWindow(m_window, SW_SHOWNORMAL);
    SetWindowPos(m_window, nullptr, origin.x, origin.y, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void FloatingPanelWindow::ShowOver(bool show, HWND target)
{
    if (show)
        CoverWindow(target);
    else if (m_window)
        ShowWindow(m_window, SW_HIDE);
}
