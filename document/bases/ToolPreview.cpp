// Tool: the preview of an element while its box is dragged. The element is not rendered again: the
// canvas asks the current tool to paint it drawn live, as its styled outline through the interim
// transform (below zoom 8), or as a snapshot of its cached rendering through that transform.
#include "document/bases/Tool.h"
#include "document/bases/ToolGeometry.h"
#include "document/bases/ToolPreviewObjects.h"
#include "document/render/RasterStore.h"
#include "document/render/RenderCacheHandle.h"
#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using namespace toolgeometry;

constexpr float kRasterPreviewZoom = 8.0f;
constexpr int32_t kLineKind = 1;
constexpr int32_t kImageKind = 11;
constexpr int32_t kTriangleKind = 6;

void (*g_styledPathPainter)(LGraphics&, const StyledPath&) = nullptr;

// M = M x step, so the steps apply to a point in the order they are added.
void Then(LMatrix4& m, void (*make)(LMatrix4&, float, float), float a, float b)
{
    LMatrix4 step;
    step.SetIdentity();
    make(step, a, b);
    m.Multiply(step);
}

void TranslateStep(LMatrix4& m, float x, float y)
{
    m.Translate(x, y);
}

void ScaleStep(LMatrix4& m, float x, float y)
{
    m.Scale(x, y);
}

void RotateStep(LMatrix4& m, float degrees, float)
{
    m.Rotate(static_cast<float>(degrees * kPi / 180.0));
}

uint8_t Scaled(uint8_t alpha, uint8_t opacity)
{
    return static_cast<uint8_t>((alpha * opacity + 127) / 255);
}

// The stroke's and the fill's alpha times the opacity: a colour's alpha, or a gradient's first and
// last stops; a pattern keeps its alpha.
void ApplyOpacity(StyledPath& styled, uint8_t opacity)
{
    if (opacity == 255)
        return;
    styled.stroke.alpha = Scaled(styled.stroke.alpha, opacity);
    if (styled.stroke.gradient)
        styled.stroke.gradient->alpha = Scaled(styled.stroke.gradient->alpha, opacity);
    PaintValue* fill = styled.fill;
    if (!fill || fill->pattern)
        return;
    if (GradientStyle* gradient = fill->gradient) {
        const uint32_t last = gradient->stopCount ? gradient->stopCount - 1 : 0;
        for (uint32_t index : {0u, last}) {
            if (index < gradient->stopColours.count) {
                LColor colour = gradient->stopColours.items[index];
                colour.alpha = Scaled(colour.alpha, opacity);
                gradient->SetStopColour(index, colour);
            }
        }
    } else {
        fill->alpha = Scaled(fill->alpha, opacity);
    }
}

// The snapshot resampled once to the zoom (nearest from zoom 1, bilinear below), on transparent white
// and at the opacity, as a GDI+ cached bitmap for the target; null when it cannot be made.
PreviewOverlay* MakeZoomedOverlay(LImage& snapshot, float zoom, uint8_t opacity, LGraphics& target)
{
    auto* made = new (std::nothrow) PreviewOverlay();
    if (!made)
        return nullptr;
    const int32_t width = std::max(1L, std::lround(snapshot.format.width * zoom));
    const int32_t height = std::max(1L, std::lround(snapshot.format.height * zoom));
    made->zoom = zoom;
    made->opacity = opacity;
    made->bitmap.Create(0, width, height);
    bool drawn = made->bitmap.IsValid() && made->bitmap.Fill(0x00FFFFFFu) == 0;
    if (drawn) {
        LImageGraphics painter(made->bitmap);
        drawn = painter.HasGdip();
        painter.DrawImage(snapshot, 0, 0, static_cast<float>(width), static_cast<float>(height), opacity / 255.0f,
                          zoom >= 1.0f ? LGraphics::QualityNearest : LGraphics::QualityBilinear);
    }
    if (!drawn || !LCachedBitmap::Make(made->bitmap, target, made->cached)) {
        delete made;
        return nullptr;
    }
    return made;
}

// The fast form's paint: the zoomed snapshot (made when missing or stale, kept in the tool's overlay)
// at the device place of its corner (px, py), the world transform set aside.
void PaintZoomedOverlay(Tool& tool, LGraphics& graphics, float px, float py, float zoom)
{
    auto* made = dynamic_cast<PreviewOverlay*>(tool.overlay);
    if (!made || made->zoom != zoom || made->opacity != tool.opacity) {
        tool.ReleaseOverlay();
        made = MakeZoomedOverlay(tool.snapshot, zoom, tool.opacity, graphics);
        tool.overlay = made;
        if (!made)
            return; // the next paint tries again
    }
    // Only the transform's move: the corner's place on the device, whole pixels.
    float deviceX = px;
    float deviceY = py;
    tool.previewTransform.TransformPoint(deviceX, deviceY);
    graphics.PushTransform();
    graphics.ResetTransform();
    graphics.DrawCachedBitmap(made->cached, static_cast<int>(RoundHalfAway(deviceX)),
                              static_cast<int>(RoundHalfAway(deviceY)));
    graphics.PopTransform();
}

} // namespace

void (*SetToolStyledPathPainter(void (*painter)(LGraphics&, const StyledPath&)))(LGraphics&, const StyledPath&)
{
    auto* previous = g_styledPathPainter;
    g_styledPathPainter = painter;
    return previous;
}

void Tool::PaintOverlayScaled(LGraphics& graphics, float x, float y, float zoom)
{
    graphics.PushTransform();
    graphics.TranslateTransform(x, y);
    graphics.ScaleTransform(zoom, zoom);
    PaintFrame(graphics);
    graphics.PopTransform();
}

void Tool::PaintElementScaled(LGraphics& graphics, float x, float y, float zoom)
{
    graphics.PushTransform();
    graphics.TranslateTransform(x, y);
    graphics.ScaleTransform(zoom, zoom);
    DrawOutline(graphics, true);
    graphics.PopTransform();
}

namespace {

void DrawLive(Tool& tool, LGraphics& graphics, float x, float y, float zoom)
{
    graphics.PushTransform();
    graphics.TranslateTransform(x, y);
    graphics.ScaleTransform(zoom, zoom);
    tool.DrawOutline(graphics, false);
    graphics.PopTransform();
}

} // namespace

void Tool::PaintPreview(LGraphics& graphics, float x, float y, float zoom)
{
    if (previewAllowed && (kind == 7 || kind == 8 || kind == 15 || kind == 27))
        previewOn = 1;
    if (!cornersOnly)
        PaintTransformPreview(graphics, x, y, zoom);
}

void Tool::PaintPreviewForced(LGraphics& graphics, float x, float y, float zoom, bool keepFlag)
{
    if (!previewAllowed)
        return;
    const uint8_t wasOn = previewOn;
    const uint8_t wasFast = fastPreviewAllowed;
    previewOn = 1;
    if (!keepFlag)
        fastPreviewAllowed = 0;
    PaintTransformPreview(graphics, x, y, zoom);
    previewOn = wasOn;
    fastPreviewAllowed = wasFast;
}

void Tool::PaintTransformPreview(LGraphics& graphics, float x, float y, float zoom)
{
    if (!renderCache) {
        DrawLive(*this, graphics, x, y, zoom);
        return;
    }
    if (!previewOn)
        return;
    // A cache that holds a bitmap has no outline to redraw: it is previewed from the snapshot.
    const bool bitmapOnly = renderCache->location == kRenderCacheInSwapFile;
    if (!bitmapOnly && zoom < kRasterPreviewZoom && !noVectorPreview) {
        vectorPreviewMark = 1;
        if (kind == kLineKind)
            PaintLinePreview(graphics, x, y, zoom);
        else
            PaintVectorPreview(graphics, x, y, zoom);
        return;
    }
    vectorPreviewMark = 0;
    if (renderCache->state == kRenderCacheReady || snapshot.IsValid())
        PaintRasterPreview(graphics, x, y, zoom);
}

void Tool::PaintVectorPreview(LGraphics& graphics, float x, float y, float zoom)
{
    auto* prepared = dynamic_cast<PreviewOutline*>(previewObject);
    if (!prepared || dragging) {
        if (!prepared) {
            prepared = new (std::nothrow) PreviewOutline();
            previewObject = prepared;
        }
        if (!prepared || !RasterStore::GetCachedStyledPath(renderCache, prepared->styled)) {
            delete previewObject;
            previewObject = nullptr;
            return;
        }
        ApplyOpacity(prepared->styled, opacity);
    }
    if (!g_styledPathPainter)
        return;
    // The outline as cached, scaled by the box's change of size about the start centre and moved with
    // the box, under the box's rotation about its centre.
    const LRectF start = IsEmptyBox(previewBounds) ? boundsAtStart : previewBounds;
    const LRectF now = GetBounds();
    const float sw = start.right - start.left;
    const float sh = start.bottom - start.top;
    const float sx = sw > 0.0f ? (now.right - now.left) / sw : 1.0f;
    const float sy = sh > 0.0f ? (now.bottom - now.top) / sh : 1.0f;
    const float c0x = (start.left + start.right) * 0.5f;
    const float c0y = (start.top + start.bottom) * 0.5f;
    StyledPath& styled = prepared->styled;
    graphics.PushTransform();
    graphics.TranslateTransform(x, y);
    graphics.ScaleTransform(zoom, zoom);
    graphics.TranslateTransform(centreX, centreY);
    graphics.RotateTransform(rotation);
    graphics.ScaleTransform(sx, sy);
    graphics.TranslateTransform(-c0x, -c0y);
    // The cached outline would turn itself by the element's rotation; the box's rotation takes its place.
    const float ownRotation = styled.rotation;
    styled.rotation = 0.0f;
    g_styledPathPainter(graphics, styled);
    styled.rotation = ownRotation;
    graphics.PopTransform();
}

void Tool::PaintLinePreview(LGraphics& graphics, float x, float y, float zoom)
{
    StyledPath styled;
    if (!RasterStore::GetCachedStyledPath(renderCache, styled) || !styled.lineStart || !styled.lineEnd ||
        !g_styledPathPainter) {
        DrawLive(*this, graphics, x, y, zoom);
        return;
    }
    *styled.lineStart = endPoints[0];
    *styled.lineEnd = endPoints[1];
    styled.rotation = 0.0f;
    ApplyOpacity(styled, opacity);
    graphics.PushTransform();
    graphics.TranslateTransform(x, y);
    graphics.ScaleTransform(zoom, zoom);
    g_styledPathPainter(graphics, styled);
    graphics.PopTransform();
}

void Tool::PaintRasterPreview(LGraphics& graphics, float x, float y, float zoom)
{
    LRectF start = boundsAtStart;
    if (keepPreviewCopies && !IsEmptyBox(previewBounds)) {
        start = previewBounds;
        changed = 0;
    } else if (!dragging && changed && !IsEmptyBox(previewBounds)) {
        // After the release the box at the start of the drag is the one kept for the preview.
        start = previewBounds;
    }
    if (!snapshot.IsValid()) {
        RasterStore::LoadCachedBitmap(renderCache, snapshot);
        ReleaseOverlay();
        if (previewInherited) {
            previewInherited = 0;
            livePreviewRequest = 0;
        }
    }
    if (!snapshot.IsValid()) {
        DrawLive(*this, graphics, x, y, zoom);
        return;
    }
    const float startRotation = keepPreviewCopies ? rotationSet : rotationAtStart;
    const float sw = start.right - start.left;
    const float sh = start.bottom - start.top;
    const float sx = sw > 0.0f ? width / sw : 1.0f;
    const float sy = sh > 0.0f ? height / sh : 1.0f;
    const float c0x = (start.left + start.right) * 0.5f;
    const float c0y = (start.top + start.bottom) * 0.5f;
    if (!changed) {
        previewTransform.SetIdentity();
        Then(previewTransform, TranslateStep, -c0x, -c0y);
        if (!(kind == kImageKind && !dragging && !keepPreviewCopies && !livePreviewRequest)) {
            Then(previewTransform, RotateStep, -startRotation, 0);
            Then(previewTransform, ScaleStep, sx, sy);
            Then(previewTransform, RotateStep, rotation, 0);
        }
        Then(previewTransform, TranslateStep, centreX, centreY);
        if (!(livePreviewRequest && editsPath)) {
            Then(previewTransform, ScaleStep, zoom, zoom);
            Then(previewTransform, TranslateStep, x, y);
        }
    }
    if ((editsPath || kind == kCurvedTextToolKind) &&
        (livePreviewRequest || (keepPreviewCopies && handle != HandleMove))) {
        DrawLive(*this, graphics, x, y, zoom);
        return;
    }
    // The snapshot's top-left corner: that of the start box (turned) less the margin.
    float px = start.left;
    float py = start.top;
    if (kind == kTriangleKind) {
        float dx = 0, dy = 0;
        GetStrokeOvershoot(start, startRotation, &dx, &dy);
        px = start.left - dx;
        py = start.top - dy;
    } else {
        if (startRotation != 0.0f) {
            const LRectF turned = GetRotatedBounds(start, startRotation);
            px = turned.left;
            py = turned.top;
        }
        const float margin = keepPreviewCopies ? previewMargin : GetMargin();
        px -= margin;
        py -= margin;
    }
    px = RoundHalfAway(px);
    py = RoundHalfAway(py);
    // A move below zoom 8 draws the snapshot made once at the zoom, at whole pixels: one bitmap copy.
    const bool resizeHandle = groupHandle >= HandleTopLeft && groupHandle <= 8;
    const bool moveOnly = (dragging && handle == HandleMove) || (!dragging && !keepPreviewCopies);
    if (fastPreviewAllowed && !resizeHandle && !noVectorPreview && std::fabs(sx - 1.0f) < 1e-6f &&
        std::fabs(sy - 1.0f) < 1e-6f && rotation == startRotation && moveOnly && zoom < kRasterPreviewZoom) {
        PaintZoomedOverlay(*this, graphics, px, py, zoom);
        return;
    }
    graphics.PushTransform();
    graphics.MultiplyTransform(previewTransform);
    graphics.DrawImage(snapshot, px, py, static_cast<float>(snapshot.format.width),
                       static_cast<float>(snapshot.format.height), opacity / 255.0f,
                       zoom >= 1.0f ? LGraphics::QualityNearest : LGraphics::QualityBilinear);
    graphics.PopTransform();
}
