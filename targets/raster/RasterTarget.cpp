#include "targets/raster/RasterTarget.h"

#include "targets/raster/RasterMaskBlendJob.h"

#include "document/render/RasterStore.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "graphics/GdipFlat.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

bool HasArea(const LRectF& rect)
{
    return rect.right - rect.left != 0.0f && rect.bottom - rect.top != 0.0f;
}

int RoundToInt(float value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

RasterTarget::RasterTarget(int width, int height)
{
    m_drawImage.Create(0, width, height);
    m_graphics = new LImageGraphics(m_drawImage);
    if (m_graphics && m_graphics->graphics)
        GdipSetPixelOffsetMode(m_graphics->graphics, PixelOffsetModeHalf);
}

RasterTarget::~RasterTarget()
{
    DestroyChild();
    delete m_graphics;
    m_graphics = nullptr;
}

void RasterTarget::DestroyChild()
{
    delete m_child;
    m_child = nullptr;
}

bool RasterTarget::WriteFile(const wchar_t* path)
{
    return path && m_drawImage.IsValid() && LImage::SaveToFile(m_drawImage, path);
}

uint32_t RasterTarget::EstimateSizeKB()
{
    const int64_t width = m_drawImage.format.width;
    const int64_t height = m_drawImage.format.height;
    if (width <= 0 || height <= 0)
        return 0;
    const int64_t bits = int64_t(GetBitsPerPixel(m_drawImage.format.format)) * width * height;
    return static_cast<uint32_t>(bits >> 13);
}

RasterTarget* RasterTarget::OpenChild(int width, int height)
{
    DestroyChild();
    auto* child = new RasterTarget(width, height);
    if (!child)
        return nullptr;
    if (!child->m_drawImage.IsValid()) {
        delete child;
        return nullptr;
    }
    m_child = child;
    // A group draws in its parent's coordinates: on a page target it is a page, not an element tile.
    child->m_elementTile = m_elementTile;
    int status = 0;
    child->DrawBackground(&status, 0);
    return child;
}

DrawTarget* RasterTarget::BeginOpacityGroup(uint8_t opacity)
{
    RasterTarget* child = OpenChild(m_drawImage.format.width, m_drawImage.format.height);
    if (child)
        child->m_opacity = opacity;
    return child;
}

void RasterTarget::EndOpacityGroup()
{
    ComposeChild(true);
}

DrawTarget* RasterTarget::BeginRotateGroup(float angleDegrees, float centreX, float centreY)
{
    RasterTarget* child = OpenChild(m_drawImage.format.width, m_drawImage.format.height);
    if (child) {
        child->m_rotation = angleDegrees;
        child->m_rotationCentreX = centreX;
        child->m_rotationCentreY = centreY;
        child->ApplyTransform();
    }
    return child;
}

void RasterTarget::EndRotateGroup()
{
    ComposeChild(true);
}

DrawTarget* RasterTarget::BeginScaleGroup(float scaleX, float scaleY)
{
    const int width = m_drawImage.format.width;
    const int height = m_drawImage.format.height;
    const int side = 2 * std::max(width, height);
    RasterTarget* child = OpenChild(side, side);
    if (child) {
        child->m_offsetX = (side - width) * 0.5f / scaleX;
        child->m_offsetY = (side - height) * 0.5f / scaleY;
        child->m_scaleX = scaleX;
        child->m_scaleY = scaleY;
        child->ApplyTransform();
    }
    return child;
}

void RasterTarget::EndScaleGroup()
{
    const float savedX = m_offsetX;
    const float savedY = m_offsetY;
    if (m_child) {
        m_offsetX = savedX - m_child->m_offsetX * m_child->m_scaleX;
        m_offsetY = savedY - m_child->m_offsetY * m_child->m_scaleY;
    }
    ComposeChild(true);
    m_offsetX = savedX;
    m_offsetY = savedY;
    ApplyTransform();
}

DrawTarget* RasterTarget::BeginTranslateGroup(float dx, float dy)
{
    RasterTarget* child = OpenChild(m_drawImage.format.width, m_drawImage.format.height);
    if (child) {
        child->m_offsetX = dx;
        child->m_offsetY = dy;
        child->ApplyTransform();
    }
    return child;
}

void RasterTarget::EndTranslateGroup()
{
    ComposeChild(true);
}

DrawTarget* RasterTarget::SetClipRect(LRectF clip)
{
    m_clip = clip;
    ApplyTransform();
    return this;
}

void RasterTarget::ClearClipRect()
{
    m_clip = LRectF{0, 0, 0, 0};
    ApplyTransform();
}

DrawTarget* RasterTarget::BeginBlendLayer(int blendMode, LImage* backdrop, LRectF bounds)
{
    RasterTarget* child = OpenChild(RoundToInt(bounds.right - bounds.left), RoundToInt(bounds.bottom - bounds.top));
    if (child) {
        child->m_blendMode = blendMode;
        child->m_backdrop = backdrop;
        child->m_layerBounds = bounds;
        // On a page the element draws at its place on the page: the layer holds the bounds' part.
        if (!m_elementTile) {
            child->m_offsetX = -static_cast<float>(RoundToInt(bounds.left));
            child->m_offsetY = -static_cast<float>(RoundToInt(bounds.top));
            child->ApplyTransform();
        }
    }
    return child;
}

void RasterTarget::EndBlendLayer(LTaskContext* task)
{
    if (!m_child)
        return;
    m_child->ApplyTransform();
    LImage& childImage = m_child->m_drawImage;
    if (!childImage.IsValid())
        return;
    const LRectF& bounds = m_child->m_layerBounds;
    const int x0 = RoundToInt(bounds.left);
    const int y0 = RoundToInt(bounds.top);
    const int width = RoundToInt(bounds.right - bounds.left);
    const int height = RoundToInt(bounds.bottom - bounds.top);
    if (width <= 0 || height <= 0)
        return;

    // The crop and the resized layer are kept from call to call (a fresh 8 MB image costs page faults
    // per pixel row); Create keeps the storage of an image of the same size.
    LImage& crop = m_blendCrop;
    crop.Create(0, width, height);
    if (!crop.IsValid())
        return;
    LImage* backdrop = m_child->m_backdrop && m_child->m_backdrop->IsValid() ? m_child->m_backdrop : nullptr;
    // A backdrop of the crop's format that holds the whole rectangle writes every pixel of the crop: the
    // clearing is needed only where part of the crop lies past it (or when the copy fails).
    const bool covered = backdrop && backdrop->format.format == crop.format.format && x0 >= 0 && y0 >= 0 &&
                         int64_t(x0) + width <= backdrop->format.width &&
                         int64_t(y0) + height <= backdrop->format.height;
    if (!covered)
        crop.Fill(0);
    if (backdrop && LImage::CopyRect(*backdrop, crop, 0, 0, x0, y0, width, height) != 0 && covered)
        crop.Fill(0);

    LImage* source = &childImage;
    if (childImage.format.width != width || childImage.format.height != height) {
        if (LImage::ResizeTo(childImage, m_blendResized, width, height, false, 0) != 0)
            return;
        source = &m_blendResized;
    }

    // The result is blended in place over the crop.
    LImage& result = crop;
    RasterMaskBlendJob job(crop, *source, result, m_child->m_blendMode, 255);
    LNullTaskContext quiet;
    if (RunParallelFor(task ? *task : static_cast<LTaskContext&>(quiet), job, height) != 0)
        return;

    if (!m_elementTile) {
        // A page keeps what lies outside the element: the result goes over the bounds' part of it.
        DrawImageAt(result, static_cast<float>(x0), static_cast<float>(y0), m_opacity / 255.0f);
        ApplyTransform();
        return;
    }
    // An element tile is the element's own picture: the result replaces it.
    int status = 0;
    DrawBackground(&status, kTransparentWhite);
    const bool plainState = m_rotation == 0.0f && m_scaleX == 1.0f && m_scaleY == 1.0f && m_offsetX == 0.0f &&
                            m_offsetY == 0.0f && !HasArea(m_clip);
    if (m_opacity == 255 && plainState) {
        // Over a cleared target at full opacity the result lands unchanged: copied, not drawn.
        const int copyWidth = std::min(width, m_drawImage.format.width);
        const int copyHeight = std::min(height, m_drawImage.format.height);
        LImage::CopyRect(result, m_drawImage, 0, 0, 0, 0, copyWidth, copyHeight);
    } else {
        DrawImageAtOrigin(result, m_opacity / 255.0f);
    }
    ApplyTransform();
}

void RasterTarget::CacheElementImage(Element* element, RenderCacheHandle* handle)
{
    const LRectF rect{0, 0, float(m_drawImage.format.width), float(m_drawImage.format.height)};
    if (rect.right > 0 && rect.bottom > 0)
        RasterStore::RequestElementRenderIfNotEmpty(handle, element, rect);
}

bool RasterTarget::ApplyDrawingState()
{
    if (!m_graphics || !m_graphics->graphics)
        return false;
    GdipSetPixelOffsetMode(m_graphics->graphics, PixelOffsetModeHalf);
    if (m_rotation != 0.0f) {
        m_graphics->TranslateTransform(m_rotationCentreX, m_rotationCentreY);
        m_graphics->RotateTransform(m_rotation);
        m_graphics->TranslateTransform(-m_rotationCentreX, -m_rotationCentreY);
    }
    if (m_scaleX != 1.0f || m_scaleY != 1.0f)
        m_graphics->ScaleTransform(m_scaleX, m_scaleY);
    if (m_offsetX != 0.0f || m_offsetY != 0.0f)
        m_graphics->TranslateTransform(m_offsetX, m_offsetY);
    if (HasArea(m_clip)) {
        LGdipRegion region;
        region.FromRect(m_clip);
        m_graphics->IntersectClipRegion(region);
    }
    return true;
}

void RasterTarget::SetViewTransform(float scale, float offsetX, float offsetY)
{
    m_scaleX = m_scaleY = scale;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    ApplyTransform();
}

void RasterTarget::ApplyTransform()
{
    if (!m_graphics)
        return;
    m_graphics->Recreate();
    ApplyDrawingState();
}

int RasterTarget::DrawBackground(int* status, uint32_t pixel)
{
    if (!m_graphics || !m_drawImage.IsValid())
        return *status = kDrawNotDrawn;
    m_graphics->ReleaseGdip();
    m_drawImage.Fill(pixel);
    m_graphics->Recreate();
    if (!ApplyDrawingState())
        return *status = kDrawNotDrawn;
    return *status = kDrawDone;
}

int RasterTarget::DrawEraseMask(int* status, LTaskContext* task, EraseStroke* list)
{
    if (!m_graphics || !m_graphics->graphics || !list)
        return *status = kDrawNotDrawn;
    LPenStyle round;
    round.startCap = LPenStyle::CapRound;
    round.endCap = LPenStyle::CapRound;
    round.lineJoin = LPenStyle::JoinRound;
    GpGraphics* native = m_graphics->graphics;

    for (EraseStroke* stroke = list; stroke; stroke = stroke->next) {
        LMatrix4 saved;
        m_graphics->GetTransform(saved);
        m_graphics->MultiplyTransform(stroke->transform);
        GdipSetCompositingMode(native, CompositingModeSourceCopy);
        LSolidBrush clear;
        clear.FromColor(stroke->colour, 0);

        int result = kDrawDone;
        if (stroke->clear) {
            // Keep inside: everything outside the outline becomes transparent.
            m_graphics->PushClip();
            m_graphics->ExcludeClipPath(stroke->outline);
            const uint32_t c = stroke->colour;
            GdipGraphicsClear(native, (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
            m_graphics->PopClip();
        } else if (stroke->area) {
            m_graphics->FillPath(stroke->outline, clear);
        } else {
            const uint32_t points = stroke->centreLine.GetPointCount();
            if (points == 0) {
                result = kDrawNotDrawn;
            } else if (task && task->IsStopRequested()) {
                result = kDrawCancelled;
            } else if (points == 1) {
                const LPointF at = stroke->centreLine.First()->position;
                m_graphics->FillCircle(at.x, at.y, stroke->width * 0.5f, clear);
            } else {
                LGdipPath path;
                stroke->centreLine.BuildGdipPath(path);
                const bool clipped = stroke->secondOutline.HasPoints();
                if (clipped) {
                    m_graphics->PushClip();
                    m_graphics->IntersectClipPath(stroke->secondOutline);
                }
                m_graphics->StrokePath(clear, path, stroke->width, &round);
                if (clipped)
                    m_graphics->PopClip();
            }
        }
        GdipSetCompositingMode(native, CompositingModeSourceOver);
        m_graphics->SetTransform(saved);
        if (result != kDrawDone)
            return *status = result;
    }
    return *status = kDrawDone;
}

void RasterTarget::ComposeChild(bool resetChild)
{
    if (!m_child)
        return;
    if (resetChild)
        m_child->ApplyTransform();
    ApplyTransform();
    DrawImageAtOrigin(m_child->m_drawImage, m_child->m_opacity / 255.0f);
    DestroyChild();
}

void RasterTarget::DrawImageAtOrigin(const LImage& image, float opacity)
{
    DrawImageAt(image, 0.0f, 0.0f, opacity);
}

void RasterTarget::DrawImageAt(const LImage& image, float x, float y, float opacity)
{
    if (!m_graphics)
        return;
    const bool wholePixels = m_rotation == 0.0f && m_scaleX == 1.0f && m_scaleY == 1.0f &&
                             m_offsetX == std::floor(m_offsetX) && m_offsetY == std::floor(m_offsetY) &&
                             x == std::floor(x) && y == std::floor(y);
    m_graphics->DrawImage(image, x, y, float(image.format.width), float(image.format.height), opacity,
                          wholePixels ? LGraphics::QualityNearest : LGraphics::QualityHighBicubic);
}

RasterTarget* RasterTarget::DeepestChild(RasterTarget* target)
{
    while (target && target->m_child)
        target = target->m_child;
    return target;
}

RasterTarget* RasterTarget::ParentOfDeepestChild(RasterTarget* target)
{
    while (target && target->m_child && target->m_child->m_child)
        target = target->m_child;
    return target;
}

void AddUnitSquare(LGdipPath& path, int x, int y)
{
    const float fx = float(x);
    const float fy = float(y);
    const LPointF corners[5] = {{fx, fy}, {fx + 1, fy}, {fx + 1, fy + 1}, {fx, fy + 1}, {fx, fy}};
    path.StartFigure();
    path.AddLines(corners, 5);
    path.CloseFigure();
}
