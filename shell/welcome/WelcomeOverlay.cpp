#include "shell/welcome/WelcomeOverlay.h"

#include "foundation/settings/LSettings.h"
#include "graphics/LGraphics.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/ops/BlurFilter.h"

#include <algorithm>
#include <memory>

const WelcomeHint kWelcomeHints[kWelcomeHintCount] = {
        {L"Click here to use the Drawing Tools", 0.142f, 0.043f},
        {L"Create a New project", 0.038f, 0.086f},
        {L"Click to Add Text", 0.43f, 0.1f},
        {L"Click here to Add Clipart", 0.65f, 0.08f},
        {L"Click on the ruler to add a guide", 0.019f, 0.3f},
        {L"Press Esc to enter select mode, then click on your drawing to select an element", 0.24f, 0.8f},
        {L"Select stroke and fill colors for your drawing tool here", 0.874f, 0.307f},
        {L"Edit text and drawing properties here", 0.92f, 0.6f},
        {L"Click to add a New Layer", 0.868f, 0.705f},
        {L"Click on an element to select it for editing", 0.88f, 0.91f},
};

namespace {

constexpr COLORREF kButtonColour = 0x2E29C5;
constexpr COLORREF kButtonHoverColour = 0x0C0CF2;
constexpr COLORREF kFallbackColour = 0x4B4B4B;

std::unique_ptr<WelcomeOverlayDialog> g_overlay;
bool g_overlayShownThisRun = false;

INT_PTR OnPictureClicked(LWindow* window, const LMessageParams*, LHandlerData*)
{
    static_cast<WelcomeOverlayDialog*>(window)->CloseOverlay();
    return 1;
}

} // namespace

POINT WelcomeBalloonPoint(int index, int width, int height, int xOffset, int yOffset)
{
    const WelcomeHint& hint = kWelcomeHints[index];
    return POINT{static_cast<LONG>(static_cast<float>(width) * hint.x) + xOffset,
                 static_cast<LONG>(static_cast<float>(height) * hint.y) + yOffset};
}

bool WelcomePictureFits(int pictureWidth, int pictureHeight, int width, int height)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0)
        return false;
    const double r = static_cast<double>(pictureWidth) / pictureHeight;
    const double q = static_cast<double>(width) / height;
    return r * 0.7692308 <= q && q <= r * 1.3;
}

// The picture window.

WelcomePictureWindow::WelcomePictureWindow() = default;

bool WelcomePictureWindow::LoadPicture()
{
    LImage decoded;
    if (!LImage::LoadFromResource(decoded, MAKEINTRESOURCEW(kWelcomePictureResource), kMemoryImageJpeg) ||
        !decoded.IsValid())
        return false;
    BlurSetting blur;
    InitBlurSettings(blur, -3.0f);
    if (ApplyBlurFilter(blur, decoded, m_picture) != 0)
        return LImage::CopyConvert(m_picture, decoded) && m_picture.IsValid();
    return m_picture.IsValid();
}

bool WelcomePictureWindow::IsSmall() const
{
    RECT client = {};
    GetClientRect(Handle(), &client);
    return client.right < CharWidthsToPixels(60.0f) || client.bottom < LinesToPixels(30.0f);
}

RECT WelcomePictureWindow::ButtonRect() const
{
    RECT client = {};
    GetClientRect(Handle(), &client);
    const bool small = IsSmall();
    const int width = CharWidthsToPixels(small ? 30.0f : 58.0f);
    const int height = LinesToPixels(small ? 2.25f : 6.0f);
    const int left = (client.right - width) / 2;
    const int top = (client.bottom - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void WelcomePictureWindow::Paint(LGraphics& graphics)
{
    RECT client = {};
    GetClientRect(Handle(), &client);
    HDC dc = graphics.dc;
    // The picture goes through GDI+; the button after it through GDI on the same DC.
    const bool attached = m_picture.IsValid() && !graphics.HasGdip();
    if (attached)
        graphics.AttachGdip();
    if (m_picture.IsValid() && graphics.HasGdip()) {
        graphics.DrawImageStretched(m_picture, 0, 0, client.right, client.bottom, LGraphics::QualityHighBilinear);
    } else {
        HBRUSH ground = CreateSolidBrush(kFallbackColour);
        FillRect(dc, &client, ground);
        DeleteObject(ground);
    }
    if (attached)
        graphics.ReleaseGdip();

    if (!m_fontMade) {
        m_buttonFont.Create(LinesToPixels(IsSmall() ? 1.5f : 2.5f), true, false, false, L"Arial");
        m_fontMade = true;
    }
    const RECT button = ButtonRect();
    HBRUSH fill = CreateSolidBrush(m_hovered ? kButtonHoverColour : kButtonColour);
    FillRect(dc, &button, fill);
    DeleteObject(fill);
    if (m_hovered) {
        HBRUSH frame = CreateSolidBrush(kButtonColour);
        FrameRect(dc, &button, frame);
        DeleteObject(frame);
    }
    RECT text = {button.left + 2, button.top + 2, button.right + 2, button.bottom + 2};
    HGDIOBJ oldFont = m_buttonFont.font ? SelectObject(dc, m_buttonFont.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, L"Click to Get Started", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont)
        SelectObject(dc, oldFont);
}

void WelcomePictureWindow::OnMouseMove(int x, int y)
{
    const RECT button = ButtonRect();
    const bool over = x >= button.left && x < button.right && y >= button.top && y < button.bottom;
    SetCursor(LoadCursorW(nullptr, over ? IDC_HAND : IDC_ARROW));
    ::SetCursor(LoadCursorW(nullptr, over ? IDC_HAND : IDC_ARROW));
    if (over != m_hovered) {
        m_hovered = over;
        InvalidateArea(button.left, button.top, button.right - button.left, button.bottom - button.top);
    }
}

void WelcomePictureWindow::OnMouseLeave()
{
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (m_hovered) {
        m_hovered = false;
        Invalidate();
    }
}

void WelcomePictureWindow::OnLButtonUp(int, int)
{
    NotifyParent(kWelcomePictureClickCode, 0, 0);
}

// The overlay.

bool WelcomeOverlaySink::OnLButtonUp(int, int)
{
    m_overlay.CloseOverlay();
    return true;
}

WelcomeOverlayDialog::WelcomeOverlayDialog(HWND owner, int width, int height, int xOffset, int yOffset)
        : m_owner(owner), m_width(width), m_height(height), m_xOffset(xOffset), m_yOffset(yOffset), m_sink(*this)
{}

WelcomeOverlayDialog::~WelcomeOverlayDialog()
{
    CloseOverlay();
}

bool WelcomeOverlayDialog::PictureFits()
{
    if (!m_pictureTried) {
        m_pictureTried = true;
        m_pictureLoaded = m_pictureWindow.LoadPicture();
    }
    const LImage& picture = m_pictureWindow.Picture();
    return m_pictureLoaded && WelcomePictureFits(picture.format.width, picture.format.height, m_width, m_height);
}

bool WelcomeOverlayDialog::Show()
{
    return CreateFromTemplate(m_owner, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, false);
}

void WelcomeOverlayDialog::CloseOverlay()
{
    if (Handle() && IsWindow(Handle()))
        Cancel();
}

void WelcomeOverlayDialog::OnInitDialog()
{
    m_sink.Attach(this);
    LCustomControl::RegisterWindowClass();
    HWND picture =
            CreateWindowExW(0, L"LPC", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, m_width,
                            m_height, Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kWelcomePictureId)),
                            GetModuleHandleW(nullptr), nullptr);
    if (picture)
        m_pictureWindow.AttachToDialogItem(this, kWelcomePictureId);
    RECT owner = {};
    GetClientRect(m_owner, &owner);
    const int x = (owner.right - m_width) / 2 + m_xOffset;
    const int y = (owner.bottom - m_height) / 2 + m_yOffset;
    SetWindowPos(Handle(), HWND_TOP, x, y, m_width, m_height, SWP_NOACTIVATE);
    AddAppMessageHandler(kWelcomePictureClickCode, OnPictureClicked, 0);
}

void WelcomeOverlayDialog::OnAfterShow()
{
    HWND window = Handle();
    const bool large = m_height > CharHeightsToPixels(58.4f) && m_width > CharWidthsToPixels(170.6f);
    for (int i = 0; i < kWelcomeHintCount; ++i) {
        POINT at = WelcomeBalloonPoint(i, m_width, m_height, m_xOffset, m_yOffset);
        ClientToScreen(m_owner, &at);
        ShowBoldBalloonAt(m_balloons[i], window, kWelcomeHints[i].text, at.x, at.y, large ? 1.3f : 1.0f);
    }
    StackBalloonsTopFirst();
}

void WelcomeOverlayDialog::StackBalloonsTopFirst()
{
    // Balloons near one another overlap: each one's text sits low in its body, below an empty title
    // line, so the higher balloon goes in front and covers at most the top margin of the one below it.
    // Raising them from the lowest to the highest leaves the highest in front.
    int order[kWelcomeHintCount];
    RECT rects[kWelcomeHintCount] = {};
    for (int i = 0; i < kWelcomeHintCount; ++i) {
        order[i] = i;
        if (m_balloons[i].tip)
            GetWindowRect(m_balloons[i].tip, &rects[i]);
    }
    std::stable_sort(order, order + kWelcomeHintCount, [&](int a, int b) { return rects[a].top > rects[b].top; });
    for (int i : order)
        if (m_balloons[i].tip && IsWindow(m_balloons[i].tip))
            SetWindowPos(m_balloons[i].tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WelcomeOverlayDialog::OnDestroy()
{
    for (LBalloonTip& balloon : m_balloons) {
        if (balloon.tip && IsWindow(balloon.tip))
            DestroyWindow(balloon.tip);
        balloon = {};
    }
    m_sink.Detach();
    if (m_closedPosts == 0 && m_owner) {
        PostMessageW(m_owner, WM_APP_NOTIFY_BASE + kWelcomeClosedCode, 0, 0);
        ++m_closedPosts;
    }
    LModelessWindow::OnDestroy();
}

// The editor's timer.

void StartWelcomeOverlayTimer(HWND frame)
{
    SetTimer(frame, kWelcomeOverlayTimer, 50, nullptr);
}

void OnWelcomeOverlayTimer(HWND frame)
{
    KillTimer(frame, kWelcomeOverlayTimer);
    if (g_overlayShownThisRun || ReadSettingInt(L"Settings", L"Runs", 0) >= 4)
        return;
    if (GetActiveWindow() != frame || !IsWindowEnabled(frame) || IsIconic(frame)) {
        SetTimer(frame, kWelcomeOverlayTimer, 50, nullptr);
        return;
    }
    g_overlayShownThisRun = true;
    RECT client = {};
    GetClientRect(frame, &client);
    g_overlay.reset(new (std::nothrow) WelcomeOverlayDialog(frame, client.right, client.bottom, 0, 0));
    if (!g_overlay || !g_overlay->PictureFits() || !g_overlay->Show())
        g_overlay.reset();
}

void CloseWelcomeOverlay()
{
    g_overlay.reset();
}

WelcomeOverlayDialog* CurrentWelcomeOverlay()
{
    return g_overlay && g_overlay->Handle() ? g_overlay.get() : nullptr;
}

bool IsWelcomeOverlayPending()
{
    if (CurrentWelcomeOverlay())
        return true;
    return !g_overlayShownThisRun && ReadSettingInt(L"Settings", L"Runs", 0) < 4;
}

void ResetWelcomeOverlayForTesting()
{
    g_overlay.reset();
    g_overlayShownThisRun = false;
}
