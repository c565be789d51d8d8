#include "codecs/svg/SvgRenderer.h"

#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgPathFigures.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextFormat.h"
#include "graphics/PaintBrush.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr float kScaleEpsilon = 1.1920929e-7f;
constexpr double kInchesPerMillimetre = 0.03937007874015748;

bool Usable(double value)
{
    return std::isfinite(value) && value > 0;
}

// View-box sides, falling back to the document's sides.
void ViewSides(const SvgReadState& svg, double& vw, double& vh)
{
    vw = svg.viewWidth != 0 ? svg.viewWidth : svg.width;
    vh = svg.viewHeight != 0 ? svg.viewHeight : svg.height;
}

double MillimetresPerUnit(const SvgReadState& svg)
{
    return svg.millimetresPerUnitX < svg.millimetresPerUnitY ? svg.millimetresPerUnitX : svg.millimetresPerUnitY;
}

LMatrix4 ScaleMatrix(float sx, float sy)
{
    LMatrix4 matrix;
    matrix.SetIdentity();
    matrix.m[0] = sx;
    matrix.m[5] = sy;
    return matrix;
}

LMatrix4 TranslationMatrix(float dx, float dy)
{
    LMatrix4 matrix;
    matrix.SetIdentity();
    matrix.m[12] = dx;
    matrix.m[13] = dy;
    return matrix;
}

void AddPoints(const SvgPointsItem& item, LGdipPath& path, bool close)
{
    std::vector<LPointF> points;
    for (const SvgPoint* point = item.points; point; point = point->next)
        points.push_back(LPointF{point->x, point->y});
    if (points.size() < 2)
        return;
    path.AddLines(points.data(), static_cast<int>(points.size()));
    if (close)
        path.CloseFigure();
}

// Square corners when both radii are 0; otherwise four arcs of the larger radius joined by the sides.
void AddRectangle(const SvgRectItem& item, LGdipPath& path)
{
    const float x = item.x.value, y = item.y.value, w = item.width.value, h = item.height.value;
    const float rx = item.rx.value, ry = item.ry.value;
    if (rx == 0 && ry == 0) {
        path.AddRectangle(x, y, w, h);
        return;
    }
    const float d = 2 * (rx > ry ? rx : ry);
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

} // namespace

void MakeSvgPenStyle(const SvgShapeItem& item, LPenStyle& style)
{
    style.InitWith(item.lineCap, item.lineCap, item.lineJoin, item.miterLimit, item.dashStyle);
    if (item.dashStyle != LPenStyle::DashCustom || item.dashCount <= 0 || !item.dashArray || !(item.strokeWidth > 0)) {
        if (item.dashStyle == LPenStyle::DashCustom)
            style.dashStyle = LPenStyle::DashSolid;
        return;
    }
    std::vector<float> lengths(static_cast<size_t>(item.dashCount));
    for (int32_t i = 0; i < item.dashCount; ++i)
        lengths[static_cast<size_t>(i)] = item.dashArray[i] / item.strokeWidth;
    if (!style.SetDashArray(lengths.data(), static_cast<uint32_t>(lengths.size())))
        style.dashStyle = LPenStyle::DashSolid;
}

SvgRenderer::SvgRenderer()
{
    savedTransform.SetIdentity();
}

void SvgRenderer::Init(const SvgReadState* svg, LGraphics* graphics, int32_t width, int32_t height, double resolution)
{
    document = svg;
    target = graphics;
    DeleteBrushes();
    scaleX = scaleY = 1.0f;
    originX = svg ? svg->viewX : 0;
    originY = svg ? svg->viewY : 0;
    savedTransform.SetIdentity();
    if (!svg)
        return;
    double vw = 0, vh = 0;
    ViewSides(*svg, vw, vh);
    const double m = MillimetresPerUnit(*svg);
    if (!Usable(vw) || !Usable(vh) || !Usable(m) || !Usable(resolution) || width <= 0 || height <= 0)
        return;
    const double fx = svg->width / vw, fy = svg->height / vh;
    const double f = fx < fy ? fx : fy;
    const double k = resolution * kInchesPerMillimetre * m * f;
    const double naturalWidth = svg->width * m * resolution / 25.4;
    const double naturalHeight = svg->height * m * resolution / 25.4;
    if (!Usable(k) || !Usable(naturalWidth) || !Usable(naturalHeight))
        return;
    scaleX = static_cast<float>(width / naturalWidth * k);
    scaleY = static_cast<float>(height / naturalHeight * k);
}

int SvgRenderer::Render(LTaskContext* task)
{
    if (!document || !target)
        return 0;
    if (std::fabs(scaleX - 1.0f) > kScaleEpsilon || std::fabs(scaleY - 1.0f) > kScaleEpsilon)
        target->MultiplyTransform(ScaleMatrix(scaleX, scaleY));
    if (originX != 0 || originY != 0)
        target->MultiplyTransform(TranslationMatrix(-originX, -originY));
    target->MultiplyTransform(document->transform);

    const uint32_t count = document->CountItems();
    uint32_t done = 0;
    for (const SvgItem* item = document->head; item; item = item->next) {
        DrawItem(*item);
        ++done;
        if (task) {
            if (task->IsStopRequested())
                return 1;
            task->SetProgress(static_cast<double>(done) / count);
        }
    }
    return 0;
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

void SvgRenderer::Release()
{
    delete measuringContext;
    measuringContext = nullptr;
    measuringImage.Free();
    DeleteBrushes();
}

void SvgRenderer::DeleteBrushes()
{
    delete fillBrush;
    fillBrush = nullptr;
    delete strokeBrush;
    strokeBrush = nullptr;
}

bool SvgRenderer::SetItemClip(const SvgItem& item)
{
    if (!target->HasGdip() || !item.clipPath.HasPoints())
        return false;
    // The caller's own clip is saved and put back, not reset.
    target->PushClip();
    PushItemTransform(item);
    target->IntersectClipPath(item.clipPath);
    PopItemTransform();
    return true;
}

void SvgRenderer::EndItemClip()
{
    target->PopClip();
}

void SvgRenderer::DrawItem(const SvgItem& item)
{
    if (item.kind == kSvgImage) {
        DrawImage(static_cast<const SvgImageItem&>(item));
        return;
    }
    if (item.kind == kSvgText) {
        DrawTextItem(static_cast<const SvgTextItem&>(item));
        return;
    }
    LGdipPath path;
    switch (item.kind) {
    case kSvgCircle: {
        const auto& circle = static_cast<const SvgCircleItem&>(item);
        path.AddEllipse(circle.cx.value, circle.cy.value, circle.r.value, circle.r.value);
        break;
    }
    case kSvgEllipse: {
        const auto& ellipse = static_cast<const SvgEllipseItem&>(item);
        path.AddEllipse(ellipse.cx.value, ellipse.cy.value, ellipse.rx.value, ellipse.ry.value);
        break;
    }
    case kSvgLine: {
        const auto& line = static_cast<const SvgLineItem&>(item);
        path.AddLine(line.x1.value, line.y1.value, line.x2.value, line.y2.value);
        break;
    }
    case kSvgPolygon:
    case kSvgPolyline:
        AddPoints(static_cast<const SvgPointsItem&>(item), path, item.kind == kSvgPolygon);
        break;
    case kSvgRectangle:
        AddRectangle(static_cast<const SvgRectItem&>(item), path);
        break;
    case kSvgPath:
        BuildPathFromSegments(static_cast<const SvgPathItem&>(item), path);
        break;
    default:
        return;
    }
    DrawShape(path, static_cast<const SvgShapeItem&>(item), item.kind == kSvgRectangle);
}

void SvgRenderer::DrawShape(const LGdipPath& constPath, const SvgShapeItem& item, bool rectangle)
{
    LGdipPath& path = const_cast<LGdipPath&>(constPath);
    const bool clipped = SetItemClip(item);
    PushItemTransform(item);

    MakeBrushFromPaint(item.fillPaint, fillBrush, item.spreadMethod);
    if (fillBrush) {
        path.SetWinding(item.fillRule == 0);
        if (rectangle) {
            // Rectangles fill their whole box: rounded ones show square filled corners, and a radial
            // gradient's outside takes its last stop colour.
            const LPaint& paint = item.fillPaint;
            if (paint.kind == LPaint::KindRadial && paint.stopCount > 0 && paint.stopCount <= paint.StopCapacity()) {
                LSolidBrush last;
                last.FromColor(paint.stopColours[paint.stopCount - 1]);
                target->FillPath(path, last);
            }
            LRectF bounds;
            path.GetFlatBounds(bounds);
            target->FillRectF(bounds, *fillBrush);
        } else {
            target->FillPath(path, *fillBrush);
        }
        delete fillBrush;
        fillBrush = nullptr;
    }

    LPenStyle style;
    MakeSvgPenStyle(item, style);
    MakeBrushFromPaint(item.strokePaint, strokeBrush, item.spreadMethod);
    if (strokeBrush) {
        target->StrokePath(*strokeBrush, path, item.strokeWidth, &style);
        delete strokeBrush;
        strokeBrush = nullptr;
    }

    PopItemTransform();
    if (clipped)
        EndItemClip();
}

void SvgRenderer::DrawTextItem(const SvgTextItem& item)
{
    if (!measuringContext) {
        measuringImage.Create(0, 1, 1);
        if (measuringImage.IsValid())
            measuringContext = new (std::nothrow) LImageGraphics(measuringImage);
    }
    const bool clipped = SetItemClip(item);
    MakeBrushFromPaint(item.fillPaint, fillBrush, item.spreadMethod);
    LPenStyle style;
    MakeSvgPenStyle(item, style);
    MakeBrushFromPaint(item.strokePaint, strokeBrush, item.spreadMethod);
    target->SetFont(item.font);
    if (measuringContext)
        measuringContext->SetFont(item.font);
    const float ascent = target->GetFontAscent();
    const LTextFormat format = LTextFormat::Zeroed();

    LSolidBrush black;
    black.FromColor(LColor{0, 255});
    const LBrushHolder& fill = fillBrush ? *fillBrush : static_cast<const LBrushHolder&>(black);
    for (const SvgItem* walk = item.runHead; walk; walk = walk->next) {
        if (walk->kind != kSvgTextRun)
            continue;
        const auto& run = static_cast<const SvgTextRun&>(*walk);
        PushItemTransform(item);
        float w = 0, h = 0;
        if (measuringContext)
            measuringContext->MeasureStringTypographic(LRectF{0, 0, 1000, 1000}, format, &w, &h, run.text);
        float x = run.x;
        if (item.anchor == 1)
            x -= w / 2;
        else if (item.anchor == 2)
            x -= w;
        target->MultiplyTransform(TranslationMatrix(x, run.y + h - ascent));
        if (run.rotation != 0) {
            LMatrix4 rotation;
            rotation.SetIdentity();
            rotation.Rotate(run.rotation * 0.017453292f);
            target->MultiplyTransform(rotation);
        }
        if (strokeBrush)
            target->DrawStringAsPath(run.text, LPointF{0, -h}, format, strokeBrush, &fill, item.strokeWidth);
        else
            target->DrawStringTypographic(LRectF{0, -h, w, -h + 0.0001f}, run.text, format, fill);
        PopItemTransform();
    }
    if (clipped)
        EndItemClip();
    DeleteBrushes();
}

void SvgRenderer::DrawImage(const SvgImageItem& item)
{
    if (!item.png || item.pngSize == 0)
        return;
    LImage picture;
    if (!LImage::LoadFromMemory(picture, item.png, item.pngSize, kMemoryImagePng) || !picture.IsValid())
        return;
    const bool clipped = SetItemClip(item);
    PushItemTransform(item);
    target->DrawImage(picture, item.x.value, item.y.value, item.width.value, item.height.value, 1.0f,
                      LGraphics::QualityBilinear);
    PopItemTransform();
    if (clipped)
        EndItemClip();
}

bool ComputeSvgRenderSize(const SvgReadState& svg, const SvgRenderRequest& request, int32_t& requestWidth,
                          int32_t& requestHeight, int32_t& imageWidth, int32_t& imageHeight)
{
    requestWidth = requestHeight = imageWidth = imageHeight = 0;
    const double m = MillimetresPerUnit(svg);
    const double resolution = request.resolution;
    double vw = 0, vh = 0;
    ViewSides(svg, vw, vh);
    if (!Usable(m) || !Usable(resolution) || !Usable(vw) || !Usable(vh) || !Usable(svg.width) || !Usable(svg.height))
        return false;
    const double naturalWidth = svg.width * m * resolution / 25.4;
    const double naturalHeight = svg.height * m * resolution / 25.4;
    double w = request.width > 0 ? request.width : naturalWidth;
    double h = request.height > 0 ? request.height : naturalHeight;
    if (!Usable(w) || !Usable(h))
        return false;
    if (w * h > kSvgMaxRenderPixels) {
        const double shrink = std::sqrt(kSvgMaxRenderPixels / (w * h));
        w *= shrink;
        h *= shrink;
    }
    const double fx = svg.width / vw, fy = svg.height / vh;
    double k = (fx < fy ? fx : fy) * resolution / 25.4 * m;
    const double sx = w / naturalWidth, sy = h / naturalHeight;
    k *= sx < sy ? sx : sy;
    // Truncated, but past the float rounding of the millimetre constant (100 units at 96 dpi are 100
    // pixels, not 99.99999).
    const double iw = vw * k + 1e-4, ih = vh * k + 1e-4;
    if (!Usable(iw) || !Usable(ih) || !Usable(k))
        return false;
    requestWidth = static_cast<int32_t>(w < 1 ? 1 : w + 0.5);
    requestHeight = static_cast<int32_t>(h < 1 ? 1 : h + 0.5);
    imageWidth = iw < 1 ? 1 : iw > 2.0e9 ? 2000000000 : static_cast<int32_t>(iw);
    imageHeight = ih < 1 ? 1 : ih > 2.0e9 ? 2000000000 : static_cast<int32_t>(ih);
    return true;
}

int RenderSvgToImage(LImage& image, LTaskContext* task, const SvgReadState& svg, const SvgRenderRequest& request)
{
    int32_t requestWidth = 0, requestHeight = 0, imageWidth = 0, imageHeight = 0;
    if (!ComputeSvgRenderSize(svg, request, requestWidth, requestHeight, imageWidth, imageHeight))
        return 2;
    image.Create(svg.bitsPerPixel == 32 ? 0 : 1, imageWidth, imageHeight);
    if (!image.IsValid() || image.Fill(0x00FFFFFFu) != 0)
        return 2;
    LImageGraphics graphics(image);
    if (!graphics.HasGdip())
        return 2;
    SvgRenderer renderer;
    renderer.Init(&svg, &graphics, requestWidth, requestHeight, request.resolution);
    const int result = renderer.Render(task);
    renderer.Release();
    return result;
}

void RenderSvgToGraphics(const SvgRenderRequest& request, LGraphics& graphics, const SvgReadState& svg)
{
    LNullTaskContext silent;
    SvgRenderer renderer;
    renderer.Init(&svg, &graphics, request.width, request.height, request.resolution);
    renderer.Render(&silent);
    renderer.Release();
}
