// CanvasView: the full-screen button in the top right corner of the canvas.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/CanvasCursors.h"
#include "foundation/settings/FeatureFlags.h"
#include "graphics/LGraphics.h"
#include "imaging/ImageFileTypes.h"

namespace {

constexpr int kFullScreenButtonResource = 2346;
constexpr uint32_t kButtonHighlight = RGB(125, 125, 125);

} // namespace

bool CanvasView::IsFullScreenButtonOn()
{
    if (m_fullScreenButtonChoice < 0)
        m_fullScreenButtonChoice = GetFeatureFlag(L"Q9ik") ? 1 : 0;
    return m_fullScreenButtonChoice == 1;
}

void CanvasView::LoadFullScreenButtonImage()
{
    if (!m_fullScreenImage.IsValid() && IsFullScreenButtonOn())
        LImage::LoadFromResource(m_fullScreenImage, MAKEINTRESOURCEW(kFullScreenButtonResource), kMemoryImagePng);
}

RECT CanvasView::FullScreenButtonRect() const
{
    const int side = CharWidthsToPixels(5.0f);
    const int inset = CharWidthsToPixels(0.3f);
    return RECT{width - inset - side, inset, width - inset, inset + side};
}

void CanvasView::PaintFullScreenButton(LGraphics& graphics)
{
    if (!m_projectImage.IsValid() || !IsFullScreenButtonOn() || !m_fullScreenImage.IsValid())
        return;
    const RECT square = FullScreenButtonRect();
    const float side = static_cast<float>(square.right - square.left);
    if (m_fullScreenHovered)
        graphics.FillRoundedRect(kButtonHighlight, static_cast<float>(square.left), static_cast<float>(square.top),
                                 side, side, side / 5.0f);
    graphics.DrawImage(m_fullScreenImage, static_cast<float>(square.left), static_cast<float>(square.top), side, side,
                       1.0f, LGraphics::QualityHighBicubic);
}

bool CanvasView::HoverFullScreenButton(int x, int y)
{
    if (!m_projectImage.IsValid() || !IsFullScreenButtonOn() || !m_viewValid || m_mode == CanvasMode::PickColour ||
        (GetKeyState(VK_LBUTTON) & 0x8000) != 0)
        return false;
    const bool inside = x >= width - CharWidthsToPixels(5.3f) && y <= CharWidthsToPixels(5.3f);
    if (inside == m_fullScreenHovered)
        return inside;
    m_fullScreenHovered = inside;
    const RECT square = FullScreenButtonRect();
    if (Handle())
        InvalidateRect(Handle(), &square, FALSE);
    if (inside) {
        SetCanvasArrowCursor();
        // The tooltip's place in screen coordinates, below the button.
        POINT tip = {width - CharWidthsToPixels(2.5f), CharWidthsToPixels(7.5f)};
        if (Handle())
            ClientToScreen(Handle(), &tip);
        NotifyParent(kCanvasNotifyFullScreenTip, reinterpret_cast<WPARAM>(L"View Fullscreen (F11)"),
                     reinterpret_cast<LPARAM>(&tip));
        return true;
    }
    OnMouseEnter();
    NotifyParent(kCanvasNotifyFullScreenTipGone, 0, 0);
    return false;
}
