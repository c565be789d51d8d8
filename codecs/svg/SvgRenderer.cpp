#include "codecs/svg/SvgRenderer.h"

#include "codecs/svg/SvgPathData.h"
#include "codecs/svg/SvgPathFigures.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "ui/graphics/LGdipPath.h"
#include "ui/graphics/LGraphics.h"
#include "ui/graphics/LPenStyle.h"
#include "ui/graphics/LSolidBrush.h"
#include "ui/graphics/PaintBrushes.h"

#include <cmath>
#include <new>

void SvgRenderer::Init(const SvgReadState* state, LGraphics* graphics, int width, int height, int resolution)
{
    Release();
    document = state;
    target = graphics;
    scaleX = scaleY = 1.0f;
    savedTransform.SetIdentity();
    if (!state)
        return;
    originX = state->viewX;
    originY = state->viewY;
    const float vw = state->viewWidth != 0 ? state->viewWidth : state->width;
    const float vh = state->viewHeight != 0 ? state->viewHeight : state->height;
    const float m = state->millimetresPerUnitX < state->millimetresPerUnitY ? state->millimetresPerUnitX
                                                                            : state->millimetresPerUnitY;
    if (vw > 0 && vh > 0) {
        const float fx = state->width / vw;
        const float fy = state->height / vh;
        const float f = fx < fy ? fx : fy;
        const float k = static_cast<float>(resolution) * 0.03937007874015748f * m * f;
        const float dpmm = m * static_cast<float>(resolution) / 25.4f;
        if (width > 0 && height > 0 && state->width > 0 && state->height > 0 && dpmm > 0) {
            scaleX = static_cast<float>(width) / (state->width * dpmm) * k;
            scaleY = static_cast<float>(height) / (state->height * dpmm) * k;
        }
    }
}

void SvgRenderer::Release()
{
    delete fillBrush;
    fillBrush = nullptr;
    delete strokeBrush;
    strokeBrush = nullptr;
}

void SvgRenderer::PushItemTransform(const SvgItem& item)
{
    target->GetTransform(savedTransform);
    target->MultiplyTransform(item.transform);
}

void SvgRenderer::PopItemTransform()
{
    target->SetTransform(savedTransform);
}

bool SvgRenderer::SetItemClip(const SvgItem& item)
{
    if (item.clipPath.PointCount() <= 0 || !target->graphics)
        return false;
    PushItemTransform(item);
    target->IntersectClipPath(item.clipPath);
    PopItemTransform();
    return true;
}

void SvgRenderer::DrawShape(LGdipPath& path, const SvgShapeItem& item, bool rectangle)
{
    const bool clipped = SetItemClip(item);
    PushItemTransform(item);
    MakeBrushFromPaint(item.fillPaint, fillBrush, item.spreadMethod);
    if (fillBrush) {
        path.SetWinding(item.fillRule == 0);
        if (rectangle) {
            // The bounding rectangle is filled, so rounded corners are filled as well.
            LRectF bounds{};
            path.GetFlatBounds(bounds);
            if (item.fillPaint.kind == LPaint::KindRadial && item.fillPaint.stopCount > 0 &&
                item.fillPaint.stopCount <= item.fillPaint.StopCapacity()) {
                LSolidBrush outside;
                outside.FromColor(item.fillPaint.stopColours[item.fillPaint.stopCount - 1]);
                target->FillPath(path, outside);
            }
            target->FillRectLTRB(bounds.left, bounds.top, bounds.right, bounds.bottom, *fillBrush);
        } else {
            target->FillPath(path, *fillBrush);
        }
        delete fillBrush;
        fillBrush = nullptr;
    }
    LPenStyle pen;
    pen.InitWith(item.lineCap, item.lineCap, item.lineJoin, item.miterLimit, item.dashStyle);
    if (item.dashStyle == 5 && item.dashCount > 0 && item.dashArray && item.strokeWidth > 0) {
        float dashes[200];
        const int32_t count = item.dashCount < 200 ? item.dashCount : 200;
        for (int32_t i = 0; i < count; ++i)
            dashes[i] = item.dashArray[i] / item.strokeWidth;
        pen.SetDashArray(dashes, static_cast<uint32_t>(count));
    }
    MakeBrushFromPaint(item.strokePaint, strokeBrush, item.spreadMethod);
    if (strokeBrush) {
        target->StrokePath(*strokeBrush, path, item.strokeWidth, &pen);
        delete strokeBrush;
        strokeBrush = nullptr;
    }
    PopItemTransform();
    if (clipped)
        target->ResetClip();
}

void SvgRenderer::DrawImageItem(const SvgImageItem& item)
{
    if (!item.png || item.pngSize == 0)
        return;
    LImage picture;
    if (LImage::LoadFromMemory(picture, item.png, item.pngSize, kMemoryImagePng) == 0 || !picture.IsValid())
        return;
    const bool clipped = SetItemClip(item);
    PushItemTransform(item);
    target->DrawImage(picture, item.x.value, item.y.value, item.width.value, item.height.value, 1.0f, 1);
    PopItemTransform();
    if (clipped)
        target->ResetClip();
}

int SvgRenderer::Render(LTaskContext* task)
{
    if (!document || !target)
        return 0;
    if (std::fabs(scaleX - 1.0f) > 1.1920929e-7f || std::fabs(scaleY - 1.0f) > 1.1920929e-7f) {
        LMatrix4 scale;
        scale.SetIdentity();
        scale.m[0] = scaleX;
        scale.m[5] = scaleY;
        target->MultiplyTransform(scale);
    }
    if (originX != 0 || originY != 0) {
        LMatrix4 shift;
        shift.SetIdentity();
        shift.m[12] = -originX;
        shift.m[13] = -originY;
        target->MultiplyTransform(shift);
    }
    target->MultiplyTransform(document->transform);
    const uint32_t count = document->CountItems();
    uint32_t index = 0;
    for (const SvgItem* item = document->head; item; item = item->next) {
        LGdipPath path;
        switch (item->kind) {
        case kSvgCircle: {
            const auto& circle = *static_cast<const SvgCircleItem*>(item);
            path.AddCircle(circle.cx.value, circle.cy.value, circle.r.value);
            DrawShape(path, circle, false);
            break;
        }
        case kSvgEllipse: {
            const auto& ellipse = *static_cast<const SvgEllipseItem*>(item);
            path.AddEllipse(ellipse.cx.value, ellipse.cy.value, ellipse.rx.value, ellipse.ry.value);
            DrawShape(path, ellipse, false);
            break;
        }
        case kSvgLine: {
            const auto& line = *static_cast<const SvgLineItem*>(item);
            path.AddLine(line.x1.value, line.y1.value, line.x2.value, line.y2.value);
            DrawShape(path, line, false);
            break;
        }
        case kSvgPolygon:
        case kSvgPolyline: {
            const auto& points = *static_cast<const SvgPointsItem*>(item);
            for (const SvgPoint* p = points.points; p && p->next; p = p->next)
                path.AddLine(p->x, p->y, p->next->x, p->next->y);
            if (item->kind == kSvgPolygon)
                path.CloseFigure();
            DrawShape(path, points, false);
            break;
        }
        case kSvgRectangle: {
            const auto& r = *static_cast<const SvgRectItem*>(item);
            const float x = r.x.value, y = r.y.value, w = r.width.value, h = r.height.value;
            if (r.rx.value == 0 && r.ry.value == 0) {
                path.AddRectangle(x, y, w, h);
            } else {
                const float d = 2 * (r.rx.value > r.ry.value ? r.rx.value : r.ry.value);
                path.AddArc(x, y, d, d, 180, 90);
                path.AddLine(x + d / 2, y, x + w - d / 2, y);
                path.AddArc(x + w - d, y, d, d, 270, 90);
                path.AddLine(x + w, y + d / 2, x + w, y + h - d / 2);
                path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
                path.AddLine(x + w - d / 2, y + h, x + d / 2, y + h);
                path.AddArc(x, y + h - d, d, d, 90, 90);
                path.AddLine(x, y + h - d / 2, x, y + d / 2);
                path.CloseFigure();
            }
            DrawShape(path, r, true);
            break;
        }
        case kSvgPath: {
            const auto& p = *static_cast<const SvgPathItem*>(item);
            BuildPathFromSegments(p, path);
            DrawShape(path, p, false);
            break;
        }
        case kSvgImage:
            DrawImageItem(*static_cast<const SvgImageItem*>(item));
            break;
        default:
            break;
        }
        ++index;
        if (task) {
            if (task->IsStopRequested())
                return 1;
            task->SetProgress(static_cast<double>(index) / count);
        }
    }
    return 0;
}
