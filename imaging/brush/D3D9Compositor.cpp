#include "imaging/brush/D3D9Compositor.h"

#include <objidl.h>
#include <gdiplus.h>

#include "foundation/settings/ProductFeatures.h"
#include "imaging/brush/BrushTipPainter.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/brush/D3D9Runtime.h"

#include <cmath>
#include <mutex>

bool IsD3D9CompositorUsable()
{
    static std::once_flag asked;
    static bool usable = false;
    std::call_once(asked, [] {
        if (!LoadD3D9Runtime())
            return;
        D3D9View probe;
        usable = probe.CreateDevice(8, 8) && probe.GetDevice();
    });
    return usable;
}

float DefaultStrokeSmoothing()
{
    return IsFeatureNewdefsmoothOn() ? 0.25f : 0.0f;
}

D3D9Compositor::D3D9Compositor(D3D9View* ownerView, D3D9View* m_deviceView)
        : frameView(ownerView), deviceView(m_deviceView), mainLayer(m_deviceView), overlayLayer(m_deviceView)
{
    LinkLayer(mainLayer);
    LinkLayer(overlayLayer);
    smoother.factor = DefaultStrokeSmoothing();
}

D3D9Compositor::D3D9Compositor(int32_t width, int32_t height, float offsetX, float offsetY)
        : frameView(this), deviceView(this), mainLayer(this), overlayLayer(this), pointOffsetX(offsetX),
          pointOffsetY(offsetY)
{
    LinkLayer(mainLayer);
    LinkLayer(overlayLayer);
    smoother.factor = DefaultStrokeSmoothing();
    CreateDevice(width, height);
    SetBlending(false);
    SetDabBlendStates();
    strokeWidth = width;
    strokeHeight = height;
    frameWidth = width;
    frameHeight = height;
    ResetStroke();
}

D3D9Compositor::~D3D9Compositor()
{
    delete strokeHolder;
    strokeHolder = nullptr;
    mainLayer.generator.Clear();
    overlayLayer.generator.Clear();
    mainLayer.Release();
    overlayLayer.Release();
}

void D3D9Compositor::LinkLayer(StrokeLayer& layer)
{
    layer.generator.segmentFlag = &segmentFlag;
    layer.generator.brushSize = &brushSize;
    layer.generator.offsetX = &pointOffsetX;
    layer.generator.offsetY = &pointOffsetY;
}

void D3D9Compositor::SetDabBlendStates()
{
    IDirect3DDevice9* device = deviceView->GetDevice();
    if (!device)
        return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void D3D9Compositor::SetBrush(COLORREF colour, uint8_t alpha, float size, int32_t kind, float scale)
{
    brushColour = colour;
    brushAlpha = alpha;
    mainLayer.style = nullptr;
    mainLayer.generator.style = nullptr;
    carriedStampCount = -1.0f;
    if (kind == 4) {
        ConfigureLayer(mainLayer, 6, size, scale);
        ConfigureLayer(overlayLayer, 5, size, scale);
        overlayShown = true;
        return;
    }
    overlayShown = false;
    ConfigureLayer(kind == 5 ? overlayLayer : mainLayer, kind, size, scale);
}

void D3D9Compositor::ConfigureLayer(StrokeLayer& layer, int32_t kind, float size, float scale)
{
    bool straight = true;
    bool rotate = true;
    if (kind == 0 || kind == 8) {
        straight = false;
        rotate = false;
    } else if (kind == 1 || kind == 2 || kind == 5 || kind == 9) {
        rotate = false;
    }
    const int32_t side = static_cast<int32_t>(std::lround(size * scale));
    LImage tip;
    BuiltInTip shape;
    float tipSize = size * scale;
    if (side > 1) {
        PaintBuiltInTip(tip, side, kind, size, scale, brushColour, shape);
    } else {
        // The builder still answers the colour whose alpha sets the scatter.
        Gdiplus::GpPath* path = nullptr;
        if (Gdiplus::DllExports::GdipCreatePath(Gdiplus::FillModeWinding, &path) != Gdiplus::Ok)
            path = nullptr;
        shape.shapeColour = BuildBrushShapePath(kind, size, brushColour, shape.spacingBase, path);
        if (path)
            Gdiplus::DllExports::GdipDeletePath(path);
        // A single pixel of the brush colour; its alpha grows with the scale.
        tip.Create(0, 1, 1);
        const double tipAlpha = std::fmin(255.0, scale * 128.0);
        const LImageColour pixel = static_cast<LImageColour>(tipAlpha < 0 ? 0 : tipAlpha) << 24 |
                                   static_cast<LImageColour>(GetRValue(brushColour)) << 16 |
                                   static_cast<LImageColour>(GetGValue(brushColour)) << 8 | GetBValue(brushColour);
        tip.Fill(pixel);
        shape.spacingBase = 0.5f;
        straight = false;
        rotate = false;
        tipSize = 1.0f;
    }
    layer.straightAlpha = straight ? 1 : 0;
    layer.randomRotation = rotate ? 1 : 0;
    layer.style = nullptr;
    if (size > 0.0f)
        layer.generator.spacingFactor = shape.spacingBase / size;
    brushSize = tipSize;
    layer.UploadImage(tip);

    const int32_t shapeAlpha = shape.shapeColour.alpha;
    layer.generator.scatterCount =
            scale > 0.0f ? static_cast<int32_t>(brushSize / scale * 0.02f * ((255 - shapeAlpha) / 10 + 1)) : 0;
    if (kind == 12) {
        layer.generator.scatterCount = 1;
        layer.generator.scatterRadius = 0.0f;
    } else if (kind == 3 || kind == 4 || kind == 6 || kind == 7) {
        layer.generator.scatterRadius = 20.0f;
    } else {
        layer.generator.scatterRadius = 200.0f;
    }
}

void D3D9Compositor::PrepareBrushTip(const CustomBrushStyle& style, float scale)
{
    overlayShown = false;
    mainLayer.style = &style;
    mainLayer.generator.style = &style;
    mainLayer.generator.scatterCount = 0;
    const float t = style.size * scale * 2.0f;
    LImage tip;
    PaintCustomTip(tip, style, scale, t);
    const BrushPaintSource* paint = style.outlinePath ? style.fillPaint : style.secondPaint;
    if (paint) {
        brushColour = paint->GetColour();
        brushAlpha = paint->GetAlpha();
    }
    if (style.spacing > 0.0f)
        mainLayer.generator.spacingFactor = style.spacing;
    brushSize = t;
    mainLayer.straightAlpha = 1;
    mainLayer.randomRotation = 0;
    mainLayer.UploadImage(tip);
}

void D3D9Compositor::SetBackground(D3D9Surface* holder)
{
    background = holder;
    if (holder)
        holder->GetTextureSize(frameWidth, frameHeight);
}

void D3D9Compositor::ResetStroke()
{
    if (strokeWidth <= 0 || strokeHeight <= 0)
        return;
    delete strokeHolder;
    strokeHolder = new D3D9Surface(deviceView);
    if (strokeHolder) {
        LImage clear;
        clear.Create(0, strokeWidth, strokeHeight);
        if (clear.IsValid() && clear.Fill(0) == kTaskDone)
            strokeHolder->UploadImage(clear);
    }
    firstFrame = true;
    segmentFlag = 0;
}

void D3D9Compositor::BeginStroke(float x, float y, float pressure)
{
    ResetStroke();
    if (smoother.factor > 0.0f)
        smoother.Begin(x, y, pressure);
    if (IsCustomBrush())
        carriedStampCount = static_cast<float>(mainLayer.style->count);
    mainLayer.carriedScatter = -1.0f;
    mainLayer.generator.Start(x, y, pressure);
    if (overlayShown)
        overlayLayer.generator.Start(x, y, pressure);
}

void D3D9Compositor::AddPiece(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3, float weight)
{
    mainLayer.generator.AddBezier(p0, p1, p2, p3, weight, weight);
    if (overlayShown)
        overlayLayer.generator.AddBezier(p0, p1, p2, p3, weight, weight);
    segmentFlag = 1;
}

void D3D9Compositor::AddPoint(float x, float y, float startPressure, float endPressure)
{
    if (smoother.factor > 0.0f) {
        smoother.AddPoint(x, y, startPressure, *this);
        return;
    }
    mainLayer.generator.AddLine(x, y, startPressure, endPressure);
    if (overlayShown)
        overlayLayer.generator.AddLine(x, y, startPressure, 1.0f);
}

void D3D9Compositor::AddPath(const StrokePathSegment* segments, int32_t count, const float* pressures)
{
    if (!segments || count <= 0)
        return;
    const float n = static_cast<float>(count + 1);
    const bool singlePoint = count == 1 && segments[0].end.Equals(segments[0].start);
    StrokeLayer* layers[2] = {&mainLayer, overlayShown && !singlePoint ? &overlayLayer : nullptr};
    for (StrokeLayer* layer : layers) {
        if (!layer)
            continue;
        DabGenerator& g = layer->generator;
        const LPointF first = segments[0].start;
        g.Start(first.x, first.y, pressures ? pressures[0] / n : 1.0f);
        for (int32_t i = 0; i < count; ++i) {
            const StrokePathSegment& s = segments[i];
            const float a = pressures ? pressures[i] / n : 1.0f;
            const float b = pressures ? pressures[i + 1] / n : 1.0f;
            g.AddBezier(s.start, s.control1, s.control2, s.end, a, b);
        }
        if (g.Count() <= 1) {
            const float x = first.x + pointOffsetX;
            const float y = first.y + pointOffsetY;
            if (g.scatterCount == 0) {
                if (!g.head)
                    g.AddDab(x, y, 1.0f);
            } else {
                g.AddScatter(x, y, g.scatterCount);
            }
        }
    }
}

void D3D9Compositor::EndStroke(float pressure)
{
    if (smoother.factor > 0.0f && smoother.HasCandidate())
        smoother.End(pressure, *this);
}

void D3D9Compositor::Spray()
{
    DabGenerator& g = mainLayer.generator;
    g.AddScatter(g.current.x, g.current.y, g.scatterCount);
    segmentFlag = 1;
}

D3D9Surface* D3D9Compositor::FinishStroke(bool skipCompose, bool detach)
{
    if (!segmentFlag) {
        Spray();
        return nullptr;
    }
    if (!skipCompose)
        Compose();
    if (!detach)
        return nullptr;
    D3D9Surface* holder = strokeHolder;
    strokeHolder = nullptr;
    return holder;
}

bool D3D9Compositor::FinishAndDiscard()
{
    if (!segmentFlag) {
        Spray();
        return false;
    }
    Compose();
    delete strokeHolder;
    strokeHolder = nullptr;
    return true;
}

void D3D9Compositor::SetBrushSize(float size)
{
    if (size > 0.0f)
        brushSize = size;
}

void D3D9Compositor::Compose()
{
    if (!strokeHolder || !background)
        return;
    if (!frameView->BeginFrame(frameWidth, frameHeight))
        return;
    IDirect3DDevice9* device = frameView->GetDevice();
    // The background is copied as it is; the stroke then blends over it.
    frameView->SetBlending(false);
    background->DrawFull(1.0f);
    frameView->SetBlending(true);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    const float opacity = IsCustomBrush() || brushAlpha == 255 ? 1.0f : brushAlpha / 255.0f;
    strokeHolder->DrawFull(opacity);
    background->CaptureFrame();
    frameView->EndFrame();
}
