// CanvasView: a new element's tool takes its element's picture from what the canvas shows, so that a
// drag of the new element has something to preview before the render thread delivers its rendering.
// Elements whose rendering is ready are left to it.
#include "editor/canvas/CanvasView.h"

#include "document/elements/Tool.h"
#include "document/render/RenderCacheHandle.h"
#include "graphics/DibPixels.h"
#include "graphics/LGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The largest picture taken, in pixels on either side: beyond it the tool waits for the rendering.
constexpr float kLargestCapture = 4096.0f;

// Tools that stand for no single element's picture: selections, path drawing, crop and widgets.
bool IsCapturedKind(int32_t kind)
{
    switch (kind) {
    case kMultiElementToolTypeId:
    case kBezierToolKind:
    case kElementSelectWidgetKind:
    case kSelectionWidgetKind:
    case kFillToolWidgetKind:
    case kPolylineToolKind:
    case kCropToolKind:
    case kCanvasSelectToolKind:
        return false;
    default:
        return true;
    }
}

} // namespace

void CanvasView::CaptureElementImage(Tool* tool)
{
    // The picture is cut from the view: after a change of layer the view shows the old one.
    if (!tool || !tool->element || !IsCapturedKind(tool->GetKind()) || tool->snapshot.IsValid() || !HasProjectImage() ||
        !HasViewImage() || m_suppressUntilImage || m_zoom <= 0.0f)
        return;
    // An element whose rendering is ready (and not stale) shows from it.
    const RenderCacheHandle* cache = tool->renderCache;
    if (cache && cache->location != kRenderCacheStale && cache->IsReady())
        return;
    const LRectF box = tool->GetBoundsWithMargin();
    const float boxWidth = box.right - box.left;
    const float boxHeight = box.bottom - box.top;
    if (!(boxWidth >= 1.0f && boxHeight >= 1.0f) || boxWidth > kLargestCapture || boxHeight > kLargestCapture)
        return;
    // The window pixels the box covers, and the picture's size in canvas units.
    const int left = static_cast<int>(std::floor(PageOriginX() + box.left * m_zoom));
    const int top = static_cast<int>(std::floor(PageOriginY() + box.top * m_zoom));
    const int shownWidth = std::max(1, static_cast<int>(std::lround(boxWidth * m_zoom)));
    const int shownHeight = std::max(1, static_cast<int>(std::lround(boxHeight * m_zoom)));
    if (shownWidth > kLargestCapture || shownHeight > kLargestCapture)
        return;
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDib32(shownWidth, -shownHeight, &bits);
    HDC dc = bitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (!dc) {
        if (bitmap)
            DeleteObject(bitmap);
        return;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    // What the window shows there: the view, and over it the drag preview kept until the rendering.
    std::memset(bits, 0, static_cast<size_t>(shownWidth) * shownHeight * 4);
    BlitImageRectToDC(m_viewImage, dc, -left, -top, RECT{left, top, left + shownWidth, top + shownHeight});
    {
        LGraphics graphics;
        graphics.AttachDC(dc, RECT{0, 0, shownWidth, shownHeight});
        graphics.AttachGdip();
        graphics.TranslateTransform(static_cast<float>(-left), static_cast<float>(-top));
        DrawDragPreview(graphics);
        graphics.ReleaseGdip();
    }
    GdiFlush();
    LImage shown;
    shown.Create(0, shownWidth, shownHeight);
    if (shown.IsValid() && shown.GetPixels()) {
        uint8_t* rows = shown.GetPixels();
        for (int y = 0; y < shownHeight; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * shown.rowStride0);
            const uint32_t* from = bits + static_cast<size_t>(y) * shownWidth;
            for (int x = 0; x < shownWidth; ++x)
                row[x] = from[x] | 0xFF000000u; // GDI leaves the alpha byte undefined: the view is opaque
        }
        // The tool's picture is in canvas units, one pixel a unit.
        const int width = std::max(1, static_cast<int>(std::lround(boxWidth)));
        const int height = std::max(1, static_cast<int>(std::lround(boxHeight)));
        if (width == shownWidth && height == shownHeight) {
            tool->snapshot.TakeFrom(shown);
        } else {
            LImage picture;
            picture.Create(0, width, height);
            if (picture.IsValid() && LImage::ScaleWithBestMethod(picture, shown))
                tool->snapshot.TakeFrom(picture);
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
