#include "ui/panels/PanelStacking.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "ui/dialogs/DialogTemplate.h"
#include "graphics/LGraphics.h"

#include <new>

namespace {

// The notification codes a column passes on (WM_APP + 200 + code).
constexpr int kForwardedCodeLimit = 200;

// A destroyed panel among the dock window's owned objects, deleted with the dock's window.
class OwnedPanel : public LObject {
public:
    explicit OwnedPanel(OptionPanel* panel) : m_panel(panel) {}
    ~OwnedPanel() override { delete m_panel; }

private:
    OptionPanel* m_panel;
};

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

INT_PTR OptionPanelHost::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The dock's notifications go on to the column's owner unchanged.
    if (message > WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + kForwardedCodeLimit) {
        const LRESULT result = NotifyParent(static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam, lparam);
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, result);
        return TRUE;
    }
    return LChildDialog::HandleMessage(message, wparam, lparam);
}

bool OptionPanelHost::AddPanel(OptionPanel* panel)
{
    if (!panel || !m_dock.Handle())
        return false;
    if (!panel->Create(m_dock.Handle()))
        return false;
    m_dock.AppendPanel(panel);
    if (IsRunningOnWine())
        panel->EnsureContent();
    m_dock.Relayout();
    return true;
}

int OptionPanelHost::IndexOfPanel(int panelId) const
{
    int position = 0;
    for (const OptionPanel* panel = m_dock.FirstPanel(); panel; panel = panel->NextPanel(), ++position)
        if (panel->PanelId() == panelId)
            return position;
    return -1;
}

OptionPanel* OptionPanelHost::PanelAt(int position) const
{
    if (position < 0)
        return nullptr;
    OptionPanel* panel = m_dock.FirstPanel();
    for (int i = 0; panel && i < position; ++i)
        panel = panel->NextPanel();
    return panel;
}

bool OptionPanelHost::ShowPanelAt(int position, bool show)
{
    OptionPanel* panel = PanelAt(position);
    if (!panel)
        return false;
    panel->Show(show);
    m_dock.Relayout();
    return true;
}

void OptionPanelHost::DestroyPanels()
{
    OptionPanel* panel = m_dock.FirstPanel();
    m_dock.ClearPanels();
    while (panel) {
        OptionPanel* next = panel->NextPanel();
        panel->SetNextPanel(nullptr);
        if (panel->Handle())
            DestroyWindow(panel->Handle());
        auto* holder = m_dock.Handle() ? new (std::nothrow) OwnedPanel(panel) : nullptr;
        if (!holder)
            delete panel;
        else if (!m_dock.AddOwnedObject(holder))
            delete holder;
        panel = next;
    }
    m_dock.Relayout();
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
