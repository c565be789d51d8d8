// CanvasView: a new element's tool takes its element's picture at once, so that a drag of the new
// element has something to preview before the render thread delivers its rendering: image and text
// elements draw themselves, a colourise element takes the project image under it, and every other
// element takes what the canvas shows. Elements whose rendering is ready are left to it.
#include "editor/canvas/CanvasView.h"

#include "document/bases/Tool.h"
#include "document/render/RenderCacheHandle.h"
#include "graphics/DibPixels.h"
#include "document/bases/Element.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "graphics/LGraphics.h"
#include "targets/raster/RasterTarget.h"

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

// Image and text elements draw their own picture; a colourise element's is the project image.
bool DrawsOwnPicture(int32_t kind)
{
    switch (static_cast<ElementTypeId>(kind)) {
    case ElementTypeId::Image:
    case ElementTypeId::CurvedText:
    case ElementTypeId::RichText:
    case ElementTypeId::Text:
        return true;
    default:
        return false;
    }
}

// The element drawn alone at one pixel a canvas unit, the box's corner at the picture's; false when
// it cannot be drawn.
bool DrawElementPicture(Element& element, const LRectF& box, int width, int height, LImage& out)
{
    RasterTarget target(width, height);
    LImage* drawn = target.GetImage();
    if (!drawn || !drawn->IsValid() || drawn->Fill(0) != kTaskDone)
        return false;
    target.SetElementTile(false);
    target.SetViewTransform(1.0f, -box.left, -box.top);
    LNullTaskContext task;
    int result = kDrawDone;
    element.DrawVector(&result, &task, &target);
    if (result != kDrawDone)
        return false;
    out.TakeFrom(*drawn);
    return out.IsValid();
}

// The project image's pixels under the box (canvas units are project pixels); transparent outside it.
bool CutProjectPicture(LImage& project, const LRectF& box, int width, int height, LImage& out)
{
    LImage picture;
    picture.Create(0, width, height);
    if (!picture.IsValid() || picture.Fill(0) != kTaskDone)
        return false;
    const int left = static_cast<int>(std::floor(box.left));
    const int top = static_cast<int>(std::floor(box.top));
    if (LImage::CopyRect(project, picture, 0, 0, left, top, width, height) != kTaskDone)
        return false;
    out.TakeFrom(picture);
    return true;
}

} // namespace

void CanvasView::CaptureElementImage(Tool* tool)
{
    if (!tool || !tool->element || !IsCapturedKind(tool->GetKind()) || tool->snapshot.IsValid() || !HasProjectImage() ||
        m_zoom <= 0.0f)
        return;
    const int32_t kind = tool->GetKind();
    const bool ownPicture = DrawsOwnPicture(kind) || kind == static_cast<int32_t>(ElementTypeId::EffectsImage);
    // Other pictures are cut from the view: after a change of layer the view shows the old one.
    if (!ownPicture && (!HasViewImage() || m_suppressUntilImage))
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
    if (ownPicture) {
        const int width = std::max(1, static_cast<int>(std::lround(boxWidth)));
        const int height = std::max(1, static_cast<int>(std::lround(boxHeight)));
        LImage picture;
        const bool made = DrawsOwnPicture(kind) ? DrawElementPicture(*tool->element, box, width, height, picture)
                                                : CutProjectPicture(m_projectImage, box, width, height, picture);
        if (made)
            tool->snapshot.TakeFrom(picture);
        return;
    }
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
