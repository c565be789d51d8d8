// CanvasView: the view without a project (after its tab was removed) and the transparency checkerboard.
#include "editor/canvas/CanvasView.h"

#include "graphics/LImageGraphics.h"

namespace {

constexpr int kCheckerSquare = 20;
constexpr LImageColour kOpaqueBlack = 0xFF000000u;

} // namespace

void CanvasView::ResetView()
{
    m_viewValid = false;
    m_viewImage.Free();
    m_scaledImage.Free();
    m_scaledSpare.Free();
    DropLiveImage();
    m_zoom = 0.0f;
    m_contentWidth = 1;
    m_contentHeight = 1;
    if (Handle())
        OnScrolled();
    UpdateScrollRange();
}

void CanvasView::CreateCheckerImage(int imageWidth, int imageHeight)
{
    m_checkerImage.Free();
    if (imageWidth <= 0 || imageHeight <= 0)
        return;
    m_checkerImage.Create(0, imageWidth, imageHeight);
    if (!m_checkerImage.IsValid())
        return;
    {
        LImageGraphics graphics(m_checkerImage);
        if (graphics.HasGdip()) {
            // From (-1, -1): the first row and column of squares are one pixel short.
            graphics.FillCheckerboard(-1, -1, imageWidth + 1, imageHeight + 1, kCheckerSquare);
            return;
        }
    }
    m_checkerImage.Fill(kOpaqueBlack);
}
