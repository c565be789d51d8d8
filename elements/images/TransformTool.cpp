#include "elements/images/TransformTool.h"

#include "document/bases/Element.h"
#include "document/bases/ElementTypeId.h"
#include "document/drawing/CustomBrushStamp.h"
#include "graphics/LGraphics.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/ImageSkew.h"

#include <cfloat>
#include <cmath>

#include <windows.h>

namespace {

bool IsCorner(int32_t h)
{
    return h >= 1 && h <= 4;
}

bool IsSide(int32_t h)
{
    return h >= kTransformSideLeft && h <= kTransformSideBottom;
}

} // namespace

TransformTool::TransformTool(Element* element) : ShapeEditTool(element, false, 1, true)
{}

bool TransformTool::IsCuttableShape() const
{
    return !(element && element->GetTypeId() == ElementTypeId::SketchImage);
}

bool TransformTool::FollowElementTool(Tool& fresh)
{
    auto* same = dynamic_cast<TransformTool*>(&fresh);
    if (!same || m_active || m_pending || !ShapeEditTool::FollowElementTool(fresh))
        return false;
    m_source.TakeFrom(same->m_source);
    manualPositioning = same->manualPositioning;
    frameFlag = same->frameFlag;
    return true;
}

bool TransformTool::SetSourceImage(LImage& picture)
{
    m_dragDelta = LPointF{0, 0};
    if (!picture.IsValid() || !m_source.CopyFrom(picture)) {
        m_source.Free();
        return false;
    }
    return true;
}

void TransformTool::SetFlips(bool horizontal, bool vertical)
{
    flipHorizontal = horizontal;
    flipVertical = vertical;
    if (m_active || m_pending)
        RebuildPreview();
}

void TransformTool::ComputeBox()
{
    LRectF box = GetBounds();
    if (std::fabs(rotation) > FLT_EPSILON)
        box = ::GetRotatedBounds(box, rotation);
    m_box = box;
    cornerX[0] = cornerX[3] = box.left;
    cornerX[1] = cornerX[2] = box.right;
    cornerY[0] = cornerY[1] = box.top;
    cornerY[2] = cornerY[3] = box.bottom;
}

void TransformTool::RebuildPreview()
{
    if (!m_source.IsValid())
        return;
    const LRectF box = GetBounds();
    const int32_t w = static_cast<int32_t>(std::lround(box.right - box.left));
    const int32_t h = static_cast<int32_t>(std::lround(box.bottom - box.top));
    if (w == m_source.format.width && h == m_source.format.height) {
        if (!m_preview.CopyFrom(m_source))
            m_preview.Free();
    } else if (w <= 0 || h <= 0 || LImage::ResizeTo(m_source, m_preview, w, h, false, 0) != 0) {
        m_preview.Free();
    }
    if (!m_preview.IsValid())
        return;
    // The transformations work on 32-bit pixels (their corners are transparent): a picture read with
    // fewer channels is widened here, so the preview and the applied result come from the same pixels.
    if (m_preview.format.format != kPixelFormatBGRA32) {
        LImage wide;
        wide.Create(kPixelFormatBGRA32, m_preview.format.width, m_preview.format.height);
        if (!wide.IsValid() || !LImage::CopyConvert(wide, m_preview)) {
            m_preview.Free();
            return;
        }
        m_preview.TakeFrom(wide);
    }
    const int32_t flip = MakeFlipMode(flipHorizontal, flipVertical);
    if (flip != 0)
        LImage::TransformInPlace(m_preview, flip);
    if (std::fabs(rotation) > FLT_EPSILON) {
        LImage turned;
        if (LImage::RotateSilently(m_preview, rotation / 360.0, turned) == 0 && turned.IsValid())
            m_preview.TakeFrom(turned);
    }
}

void TransformTool::Start(int32_t mode)
{
    m_mode = mode;
    m_active = true;
    m_dragging = false;
    m_dragDelta = LPointF{0, 0};
    ComputeBox();
    const float w = m_box.right - m_box.left;
    const float h = m_box.bottom - m_box.top;
    const LPointF own[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i)
        m_distortStart[i] = m_distort[i] = own[i];
    for (float& shift : m_skew)
        shift = 0.0f;
    m_perspective[0] = m_perspective[1] = 0.0f;
    RebuildPreview();
}

bool TransformTool::OnCommand(int commandId, bool& needsRedraw, bool& changedOut)
{
    switch (commandId) {
    case kToolCommandDistort:
    case kToolCommandSkew:
    case kToolCommandPerspective:
        Start(commandId == kToolCommandDistort
                      ? kTransformDistort
                      : (commandId == kToolCommandSkew ? kTransformSkew : kTransformPerspective));
        needsRedraw = changedOut = true;
        return true;
    case kToolCommandFlipHorizontal:
    case kToolCommandFlipVertical:
        needsRedraw = changedOut = false;
        SetFlips(flipHorizontal != (commandId == kToolCommandFlipHorizontal),
                 flipVertical != (commandId == kToolCommandFlipVertical));
        return true;
    default:
        needsRedraw = changedOut = false;
        return false;
    }
}

bool TransformTool::GetSkew(LPointF& shear, LPointF& origin) const
{
    shear = LPointF{m_skew[1] - m_skew[3], m_skew[0] - m_skew[2]};
    origin = LPointF{std::fmin(m_skew[1], m_skew[3]), std::fmin(m_skew[0], m_skew[2])};
    return shear.x != 0.0f || shear.y != 0.0f;
}

bool TransformTool::GetPerspective(float& top, float& bottom, float& smaller) const
{
    top = m_perspective[0];
    bottom = m_perspective[1];
    smaller = std::fmin(top, bottom);
    return top != 0.0f || bottom != 0.0f;
}

bool TransformTool::GetDistortCorners(LPointF corners[4])
{
    const float w = m_box.right - m_box.left;
    const float h = m_box.bottom - m_box.top;
    const LPointF own[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    bool moved = false;
    for (int i = 0; i < 4; ++i) {
        corners[i] = m_distort[i];
        moved = moved || m_distort[i].x != own[i].x || m_distort[i].y != own[i].y;
    }
    m_pending = false;
    return moved;
}

bool TransformTool::RenderTransformed(bool bilinear, LImage& out, LPointF& origin)
{
    LImage& source = GetTransformSource();
    origin = LPointF{0, 0};
    if (!source.IsValid())
        return false;
    switch (m_mode) {
    case kTransformSkew: {
        LPointF shear{};
        GetSkew(shear, origin);
        return SkewImage(source, out, shear.x, shear.y, bilinear);
    }
    case kTransformPerspective: {
        float top = 0, bottom = 0, smaller = 0;
        GetPerspective(top, bottom, smaller);
        origin = LPointF{smaller, 0.0f};
        return TaperImage(source, out, top, bottom, bilinear);
    }
    default:
        // The distorted picture's box starts at the whole pixel left of and above its corners.
        origin = LPointF{std::floor(std::fmin(m_distort[0].x, m_distort[3].x)),
                         std::floor(std::fmin(m_distort[0].y, m_distort[1].y))};
        return DistortImage(source, out, bilinear, m_distort);
    }
}

void TransformTool::UpdateCorners()
{
    if (m_active)
        PlaceCorners();
    else
        ShapeEditTool::UpdateCorners();
}

void TransformTool::PlaceCorners()
{
    const LRectF& b = m_box;
    if (m_mode == kTransformDistort) {
        for (int i = 0; i < 4; ++i) {
            cornerX[i] = b.left + m_distort[i].x;
            cornerY[i] = b.top + m_distort[i].y;
        }
    } else if (m_mode == kTransformSkew) {
        cornerX[0] = b.left + m_skew[1];
        cornerX[1] = b.right + m_skew[1];
        cornerX[2] = b.right + m_skew[3];
        cornerX[3] = b.left + m_skew[3];
        cornerY[0] = b.top + m_skew[0];
        cornerY[1] = b.top + m_skew[2];
        cornerY[2] = b.bottom + m_skew[2];
        cornerY[3] = b.bottom + m_skew[0];
    } else {
        cornerX[0] = b.left + m_perspective[0];
        cornerX[1] = b.right - m_perspective[0];
        cornerX[2] = b.right - m_perspective[1];
        cornerX[3] = b.left + m_perspective[1];
        cornerY[0] = cornerY[1] = b.top;
        cornerY[2] = cornerY[3] = b.bottom;
    }
}

LPointF TransformTool::SideMiddle(int32_t side) const
{
    // Left joins corners 0 and 3, top 0 and 1, right 1 and 2, bottom 2 and 3.
    static const int kEnds[4][2] = {{0, 3}, {0, 1}, {1, 2}, {2, 3}};
    const int* ends = kEnds[side - kTransformSideLeft];
    return LPointF{(cornerX[ends[0]] + cornerX[ends[1]]) * 0.5f, (cornerY[ends[0]] + cornerY[ends[1]]) * 0.5f};
}

int32_t TransformTool::HitTransformHandle(float x, float y) const
{
    if (!m_active)
        return HitTestTransformHandle(x, y);
    if (m_mode == kTransformDistort) {
        for (int i = 0; i < 4; ++i)
            if (HitTestHandleKind(2, 0, cornerX[i], cornerY[i], x, y))
                return i + 1;
    } else {
        const int32_t order[4] = {kTransformSideLeft, kTransformSideRight, kTransformSideTop, kTransformSideBottom};
        for (int32_t side : order) {
            // The perspective has no left and right handles.
            if (m_mode == kTransformPerspective && (side == kTransformSideLeft || side == kTransformSideRight))
                continue;
            const LPointF middle = SideMiddle(side);
            if (HitTestHandleKind(3, 0, middle.x, middle.y, x, y))
                return side;
        }
    }
    const LRectF box = GetBounds();
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom ? kTransformInside : 0;
}

bool TransformTool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    if (!m_active)
        return ShapeEditTool::OnMouseDown(x, y, needsRedraw, changedOut);
    if (!m_source.IsValid())
        return true;
    const int32_t hit = HitTransformHandle(x, y);
    handle = hit;
    const bool drags = (m_mode == kTransformDistort && IsCorner(hit)) || (m_mode != kTransformDistort && IsSide(hit));
    if (!drags)
        return ShapeEditTool::OnMouseDown(x, y, needsRedraw, changedOut);
    if (!m_renderFlagSaved) {
        m_savedRenderFlag = previewOn;
        m_renderFlagSaved = true;
    }
    previewOn = 0;
    m_dragging = true;
    dragging = 1;
    // A side dragged again continues from the shift it already has.
    m_dragStart = LPointF{x, y};
    const bool skew = m_mode == kTransformSkew;
    if (hit == kTransformSideLeft)
        m_dragStart.y = y - m_skew[0];
    else if (hit == kTransformSideTop)
        m_dragStart.x = x - (skew ? m_skew[1] : m_perspective[0]);
    else if (hit == kTransformSideRight)
        m_dragStart.y = y - m_skew[2];
    else if (hit == kTransformSideBottom)
        m_dragStart.x = x - (skew ? m_skew[3] : m_perspective[1]);
    return true;
}

bool TransformTool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                                const void* verticalGuides, const SelectionBox* boxes)
{
    needsRedraw = false;
    changedOut = false;
    if (element && element->GetTypeId() == ElementTypeId::EffectsImage)
        return false;
    if (!m_dragging) {
        if (!m_active)
            return ShapeEditTool::OnMouseMove(x, y, needsRedraw, changedOut, horizontalGuides, verticalGuides, boxes);
        const int32_t hit = HitTransformHandle(x, y);
        if (IsCorner(hit))
            ShowToolCursor(ToolCursor::Hand);
        else if (hit == kTransformSideLeft || hit == kTransformSideRight)
            ShowToolCursor(ToolCursor::SizeNs);
        else if (hit == kTransformSideTop || hit == kTransformSideBottom)
            ShowToolCursor(ToolCursor::SizeWe);
        else
            SetDefaultCursor();
        return hit != 0 && hit != kTransformInside;
    }
    m_dragDelta = LPointF{x - m_dragStart.x, y - m_dragStart.y};
    const float dx = m_dragDelta.x, dy = m_dragDelta.y;
    if (m_mode == kTransformDistort && IsCorner(handle)) {
        const int k = handle - 1;
        m_distort[k] = LPointF{m_distortStart[k].x + dx, m_distortStart[k].y + dy};
    } else if (m_mode == kTransformSkew) {
        if (handle == kTransformSideLeft)
            m_skew[0] = dy;
        else if (handle == kTransformSideTop)
            m_skew[1] = dx;
        else if (handle == kTransformSideRight)
            m_skew[2] = dy;
        else if (handle == kTransformSideBottom)
            m_skew[3] = dx;
    } else if (m_mode == kTransformPerspective) {
        if (handle == kTransformSideTop)
            m_perspective[0] = dx;
        else if (handle == kTransformSideBottom)
            m_perspective[1] = dx;
    }
    PlaceCorners();
    needsRedraw = true;
    return true;
}

bool TransformTool::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    if (!m_dragging)
        return ShapeEditTool::OnMouseUp(x, y, needsRedraw, changedOut);
    changedOut = false;
    needsRedraw = true;
    dragging = 0;
    m_dragging = false;
    // The shift of the drag stays with its side; the distort corners start from here next time.
    if (m_mode == kTransformDistort)
        for (int i = 0; i < 4; ++i)
            m_distortStart[i] = m_distort[i];
    return true;
}

void TransformTool::RestoreRenderFlag()
{
    if (!m_renderFlagSaved)
        return;
    previewOn = m_savedRenderFlag;
    m_renderFlagSaved = false;
}

bool TransformTool::Finish()
{
    m_active = false;
    m_dragging = false;
    dragging = 0;
    m_pending = true;
    RestoreRenderFlag();
    if (m_mode == kTransformDistort) {
        LRectF box{cornerX[0], cornerY[0], cornerX[0], cornerY[0]};
        for (int i = 1; i < 4; ++i) {
            box.left = std::fmin(box.left, cornerX[i]);
            box.top = std::fmin(box.top, cornerY[i]);
            box.right = std::fmax(box.right, cornerX[i]);
            box.bottom = std::fmax(box.bottom, cornerY[i]);
        }
        Tool::SetBounds(box, true);
    } else {
        Tool::SetBounds(m_box, true);
    }
    rotation = 0.0f;
    UpdateCorners();
    return true;
}

void TransformTool::Cancel()
{
    m_dragDelta = LPointF{0, 0};
    m_active = false;
    m_dragging = false;
    dragging = 0;
    UpdateCorners();
    RestoreRenderFlag();
}

void TransformTool::DiscardPendingChange()
{
    Cancel();
    m_pending = false;
}

bool TransformTool::OnKeyDown(int virtualKey, bool& needsRedraw, bool& changedOut)
{
    if (m_active && virtualKey == VK_RETURN) {
        Finish();
        needsRedraw = changedOut = true;
        return true;
    }
    if (m_active && virtualKey == VK_ESCAPE) {
        Cancel();
        needsRedraw = true;
        changedOut = false;
        return true;
    }
    return ShapeEditTool::OnKeyDown(virtualKey, needsRedraw, changedOut);
}

void TransformTool::Applied()
{
    m_pending = false;
    m_active = false;
    m_dragDelta = LPointF{0, 0};
    m_preview.Free();
}

bool TransformTool::ShowsTransformation() const
{
    return (m_dragging || m_dragDelta.x != 0.0f || m_dragDelta.y != 0.0f) && m_source.IsValid();
}

void TransformTool::PaintFrame(LGraphics& graphics)
{
    if (ShowsTransformation()) {
        // The live preview samples the nearest pixels; the element applies the bilinear result.
        LImage shown;
        LPointF origin{};
        if (RenderTransformed(false, shown, origin))
            graphics.DrawImage(shown, m_box.left + origin.x, m_box.top + origin.y,
                               static_cast<float>(shown.format.width), static_cast<float>(shown.format.height), 1.0f,
                               0);
    }
    if (!m_active) {
        ShapeEditTool::PaintFrame(graphics);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        DrawScaledLine(graphics, cornerX[i], cornerY[i], cornerX[j], cornerY[j], 0xFFFFFF, 2.0f);
        DrawScaledLine(graphics, cornerX[i], cornerY[i], cornerX[j], cornerY[j], 0x000000, 1.0f);
    }
    if (m_mode == kTransformDistort) {
        for (int i = 0; i < 4; ++i)
            DrawHandle(2, graphics, 0, cornerX[i], cornerY[i]);
        return;
    }
    for (int32_t side = kTransformSideLeft; side <= kTransformSideBottom; ++side) {
        if (m_mode == kTransformPerspective && (side == kTransformSideLeft || side == kTransformSideRight))
            continue;
        const LPointF middle = SideMiddle(side);
        DrawHandle(3, graphics, 0, middle.x, middle.y);
    }
}
