#include "editor/preview/PreviewDialog.h"

#include "graphics/LGraphics.h"
#include "imaging/ImageFileTypes.h"
#include "ui/window/ScreenGeometry.h"

#include <algorithm>

namespace {

constexpr int kClosePictureResource = 2203;
constexpr uint32_t kCloseHoverGrey = RGB(100, 100, 100);

// Creates an "LPC" child of the dialog with the id and binds the control to it.
bool CreatePaneWindow(LWindow& dialog, LCustomControl& pane, int id, DWORD extraStyle, DWORD exStyle)
{
    LCustomControl::RegisterWindowClass();
    HWND window =
            CreateWindowExW(exStyle, L"LPC", L"", WS_CHILD | WS_VISIBLE | extraStyle, 0, 0, 1, 1, dialog.Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return false;
    pane.AttachToDialogItem(&dialog, id);
    return pane.Handle() != nullptr;
}

} // namespace

void PreviewPane::DrawContent(LGraphics& graphics)
{
    graphics.FillRectColourI(RGB(0, 0, 0), 0, 0, width, height);
    if (!m_image.IsValid() || m_image.format.width <= 0 || m_image.format.height <= 0)
        return;
    // Fitted, up as well as down, and centred.
    const double scale = std::min(static_cast<double>(width) / m_image.format.width,
                                  static_cast<double>(height) / m_image.format.height);
    const double w = m_image.format.width * scale;
    const double h = m_image.format.height * scale;
    graphics.DrawImage(const_cast<LImage&>(m_image), static_cast<float>((width - w) / 2),
                       static_cast<float>((height - h) / 2), static_cast<float>(w), static_cast<float>(h), 1.0f,
                       LGraphics::QualityBilinear);
}

void PreviewPane::OnMouseMove(int x, int y)
{
    const bool inside =
            x >= m_closeArea.left && x <= m_closeArea.right && y >= m_closeArea.top && y <= m_closeArea.bottom;
    if (inside && !m_hover) {
        m_hover = true;
        NotifyParent(kPreviewNotifyCloseHovered, 0, 0);
    } else if (!inside && m_hover) {
        m_hover = false;
        NotifyParent(kPreviewNotifyCloseLeft, 0, 0);
    }
}

void PreviewPane::OnLButtonUp(int x, int y)
{
    if (x >= m_closeArea.left && x <= m_closeArea.right && y >= m_closeArea.top && y <= m_closeArea.bottom)
        NotifyParent(kPreviewNotifyClose, 0, 0);
}

PreviewIconPane::PreviewIconPane()
{
    LImage::LoadFromResource(m_picture, MAKEINTRESOURCEW(kClosePictureResource), kMemoryImagePng);
}

LRESULT PreviewIconPane::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCHITTEST)
        return HTTRANSPARENT;
    return LBufferedContentControl::WindowProc(window, message, wparam, lparam);
}

void PreviewIconPane::DrawContent(LGraphics& graphics)
{
    graphics.FillRectColourI(RGB(0, 0, 0), 0, 0, width, height);
    if (hover)
        graphics.FillRoundedRect(kCloseHoverGrey, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                                 CharWidthsToPixels(5.0f) * 0.5f);
    if (m_picture.IsValid())
        graphics.DrawImage(m_picture, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 1.0f,
                           LGraphics::QualityBilinear);
}

PreviewDialog::PreviewDialog() : m_pane(m_image)
{}

PreviewDialog::~PreviewDialog()
{
    if (Handle())
        DestroyWindow(Handle());
}

bool PreviewDialog::ShowFullScreen(HWND owner)
{
    if (!m_image.IsValid())
        return false;
    ReleaseCapture();
    if (!Handle()) {
        if (!CreateModelessPlain(owner) || !Handle())
            return false;
    } else {
        SetActiveWindow(Handle());
    }
    SetWindowTextW(Handle(), L"");
    m_fullScreen.Bind(Handle());
    RECT monitor = {};
    if (!GetMonitorRectOfWindow(owner ? owner : Handle(), monitor))
        GetMonitorRect(1, monitor);
    m_fullScreen.Enter(monitor);
    ShowWindow(Handle(), SW_SHOW);
    InvalidateRect(Handle(), nullptr, TRUE);
    SetFocus(Handle());
    return true;
}

void PreviewDialog::Close()
{
    m_fullScreen.Leave();
    if (Handle())
        PostMessageW(Handle(), WM_COMMAND, IDCANCEL, 0);
}

void PreviewDialog::OnInitDialog()
{
    CreatePaneWindow(*this, m_pane, kPreviewImagePaneId, WS_CLIPSIBLINGS, WS_EX_CLIENTEDGE);
    m_fullScreen.Bind(Handle());
    CreatePaneWindow(*this, m_closeButton, kPreviewClosePaneId, WS_CLIPSIBLINGS, 0);
}

void PreviewDialog::OnDestroy()
{
    if (m_fullScreen.IsActive())
        m_fullScreen.Leave();
    // The owner takes the activation back (an unmanaged display gives it to no window by itself).
    if (HWND owner = Handle() ? GetWindow(Handle(), GW_OWNER) : nullptr)
        SetForegroundWindow(owner);
    m_pane.Bind(m_pane.Handle(), nullptr);
    m_closeButton.Bind(m_closeButton.Handle(), nullptr);
    LModelessWindow::OnDestroy();
}

void PreviewDialog::Layout(int, int, int w, int h)
{
    const int side = CharWidthsToPixels(5.0f);
    const int inset = CharWidthsToPixels(0.3f);
    if (m_closeButton.Handle())
        SetWindowPos(m_closeButton.Handle(), HWND_TOP, w - inset - side, inset, side, side, SWP_NOACTIVATE);
    m_pane.SetCloseArea(RECT{w - side, 0, w, side});
    if (m_pane.Handle())
        SetWindowPos(m_pane.Handle(), HWND_BOTTOM, -2, -2, w + 4, h + 4, SWP_NOACTIVATE);
}

INT_PTR PreviewDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SIZE:
        Layout(0, 0, LOWORD(lparam), HIWORD(lparam));
        break;
    case WM_APP_NOTIFY_BASE + kPreviewNotifyCloseHovered:
    case WM_APP_NOTIFY_BASE + kPreviewNotifyCloseLeft:
        m_closeButton.hover = message == WM_APP_NOTIFY_BASE + kPreviewNotifyCloseHovered;
        if (m_closeButton.Handle())
            InvalidateRect(m_closeButton.Handle(), nullptr, FALSE);
        return 1;
    case WM_APP_NOTIFY_BASE + kPreviewNotifyClose:
        Close();
        return 1;
    default:
        break;
    }
    return LModelessWindow::HandleMessage(message, wparam, lparam);
}
