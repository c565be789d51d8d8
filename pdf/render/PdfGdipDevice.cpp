#include "pdf/render/PdfGdipDevice.h"

#include "foundation/threads/LTaskContext.h"
#include "graphics/GdipFlat.h"
#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextureBrush.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "pdf/images/PdfImage.h"
#include "pdf/images/PdfImageReduce.h"
#include "pdf/render/PdfImageBlit.h"
#include "pdf/render/PdfPathClip.h"
#include "pdf/render/PdfRadialRamp.h"
#include "pdf/render/PdfShading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Images decode to at most this many pixels (A0 at 150 dots per inch); larger ones are reduced.
constexpr uint64_t kImageDecodingLimit = 4966ull * 7021ull;
// Filled and clipping paths reaching further than this many pixels beyond the surface are cut to the
// surface and this margin first.
constexpr double kFarReach = 16384.0;
constexpr double kNearMargin = 16.0;
// Strokes are cut too while their pen reaches less than this many pixels.
constexpr double kMaxPenReach = 1024.0 * 1024.0;
// Radial shadings are computed for at most this many pixels of a painted box.
constexpr double kRadialRampPixels = 16.0 * 1024 * 1024;

LMatrix4 ToFloat(const LMatrix4D& m)
{
    LMatrix4 out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = static_cast<float>(m.m[i]);
    return out;
}

LMatrix4D ToDouble(const LMatrix4& m)
{
    LMatrix4D out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = m.m[i];
    return out;
}

void Apply(const LMatrix4D& m, double& x, double& y)
{
    const double tx = x * m.m[0] + y * m.m[4] + m.m[12];
    y = x * m.m[1] + y * m.m[5] + m.m[13];
    x = tx;
}

uint8_t AlphaByte(double alpha)
{
    return static_cast<uint8_t>(std::min(1.0, std::max(0.0, alpha)) * 255.0);
}

// The corners of the user-space box in paint space.
bool CornersInPaintSpace(double left, double bottom, double right, double top, const LMatrix4D& paintToWorld,
                         double corners[8])
{
    LMatrix4D worldToPaint;
    if (!PdfInvert(paintToWorld, worldToPaint))
        return false;
    const double xs[4] = {left, right, right, left};
    const double ys[4] = {bottom, bottom, top, top};
    for (int i = 0; i < 4; ++i) {
        corners[2 * i] = xs[i];
        corners[2 * i + 1] = ys[i];
        Apply(worldToPaint, corners[2 * i], corners[2 * i + 1]);
    }
    return true;
}

// The stops of a gradient laid over [low, high] of its own 0..1 axis, padded at both ends: the end
// colours where the paint extends, transparent where it does not.
void PadStops(const LPaint& paint, double low, double high, std::vector<LColor>& colours, std::vector<float>& positions)
{
    const double span = high - low;
    auto at = [&](double t) { return static_cast<float>((t - low) / span); };
    const LColor first = paint.stopColours.items[0];
    const LColor last = paint.stopColours.items[paint.stopCount - 1];
    const float start = at(0.0);
    const float end = at(1.0);
    if (start > 0) {
        colours.push_back(paint.extendBefore ? first : LColor{first.colour, 0});
        positions.push_back(0.0f);
        if (!paint.extendBefore) {
            colours.push_back(LColor{first.colour, 0});
            positions.push_back(std::max(0.0f, start - 1e-5f));
        }
    }
    for (uint32_t i = 0; i < paint.stopCount; ++i) {
        colours.push_back(paint.stopColours.items[i]);
        positions.push_back(at(paint.stopPositions.items[i]));
    }
    if (end < 1) {
        if (!paint.extendAfter) {
            colours.push_back(LColor{last.colour, 0});
            positions.push_back(std::min(1.0f, end + 1e-5f));
        }
        colours.push_back(paint.extendAfter ? last : LColor{last.colour, 0});
        positions.push_back(1.0f);
    }
    positions.front() = 0.0f;
    positions.back() = 1.0f;
    for (size_t i = 1; i < positions.size(); ++i)
        positions[i] = std::max(positions[i], positions[i - 1]);
}

// The radial shading of a shading pattern, read again with both of its circles; null otherwise.
std::unique_ptr<PdfShading> RadialShadingOf(PdfPatternColorSpace& pattern)
{
    auto* shadingPattern = dynamic_cast<PdfShadingPattern*>(&pattern);
    if (!shadingPattern || !shadingPattern->shading)
        return nullptr;
    auto shading = std::make_unique<PdfShading>();
    if (!ReadShading(*shadingPattern->shading, *shading) || shading->type != 3)
        return nullptr;
    return shading;
}

// Adds a point to a rectangle's corners; false past five (a closing point may repeat the first).
bool AddCorner(double (*points)[2], int& count, double x, double y)
{
    if (count >= 5)
        return false;
    points[count][0] = x;
    points[count][1] = y;
    ++count;
    return true;
}

// The device box (left, top, right, bottom) of a path that is one rectangle whose sides lie along the
// pixel axes under ctm; false for any other shape.
bool AxisRectangle(const PdfPath& path, const LMatrix4D& ctm, double edges[4])
{
    double points[5][2];
    int count = 0;
    bool rectangle = false;
    for (const PdfPathSegment& s : path.Segments()) {
        const double* p = s.p;
        switch (s.kind) {
        case kPdfSegmentMove:
            if (count > 1 || rectangle)
                return false; // a second subpath
            count = 0;
            AddCorner(points, count, p[0], p[1]);
            break;
        case kPdfSegmentLine:
            if (rectangle || (count == 0 && !AddCorner(points, count, p[0], p[1])) ||
                !AddCorner(points, count, p[2], p[3]))
                return false;
            break;
        case kPdfSegmentRect:
            if (count > 1 || rectangle)
                return false;
            count = 0;
            AddCorner(points, count, p[0], p[1]);
            AddCorner(points, count, p[0] + p[2], p[1]);
            AddCorner(points, count, p[0] + p[2], p[1] + p[3]);
            AddCorner(points, count, p[0], p[1] + p[3]);
            rectangle = true;
            break;
        case kPdfSegmentClose:
            break;
        default:
            return false;
        }
    }
    if (count == 5 && points[4][0] == points[0][0] && points[4][1] == points[0][1])
        count = 4;
    if (count != 4)
        return false;
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        Apply(ctm, points[i][0], points[i][1]);
        if (!std::isfinite(points[i][0]) || !std::isfinite(points[i][1]))
            return false;
        left = std::min(left, points[i][0]);
        right = std::max(right, points[i][0]);
        top = std::min(top, points[i][1]);
        bottom = std::max(bottom, points[i][1]);
    }
    // Each side runs along an axis.
    const double tolerance = 1e-6 * std::max(1.0, std::max(right - left, bottom - top));
    for (int i = 0; i < 4; ++i) {
        const double* a = points[i];
        const double* b = points[(i + 1) % 4];
        if (std::fabs(a[0] - b[0]) > tolerance && std::fabs(a[1] - b[1]) > tolerance)
            return false;
        if ((std::fabs(a[0] - left) > tolerance && std::fabs(a[0] - right) > tolerance) ||
            (std::fabs(a[1] - top) > tolerance && std::fabs(a[1] - bottom) > tolerance))
            return false;
    }
    edges[0] = left;
    edges[1] = top;
    edges[2] = right;
    edges[3] = bottom;
    return true;
}

// The device pixels a clip record keeps when its path is one rectangle along the pixel axes: those
// whose centres lie inside it. False for any other shape.
bool ClipRecordBox(const PdfClipRecord& record, int32_t box[4])
{
    double edges[4];
    if (!AxisRectangle(record.path, record.ctm, edges))
        return false;
    auto pixel = [](double edge) { return static_cast<int32_t>(std::min(2e9, std::max(-2e9, std::ceil(edge - 0.5)))); };
    for (int i = 0; i < 4; ++i)
        box[i] = pixel(edges[i]);
    return true;
}

// An edge moved to the nearest pixel boundary, as other renderers adjust the edges of rectangles and of
// strokes along the axes so that they come out sharp.
double SnapEdge(double edge)
{
    return std::floor(std::min(2e9, std::max(-2e9, edge)) + 0.5);
}

} // namespace

GpPath* MakeGdipPath(const PdfPath& path, bool nonZero, double scale, double curveTolerance)
{
    GpPath* native = nullptr;
    if (GdipCreatePath(nonZero ? FillModeWinding : FillModeAlternate, &native) != Ok)
        return nullptr;
    auto f = [scale](double v) { return static_cast<REAL>(v * scale); };
    std::vector<GpPointF> points;
    for (const PdfPathSegment& s : path.Segments()) {
        const double* p = s.p;
        switch (s.kind) {
        case kPdfSegmentMove:
            GdipStartPathFigure(native);
            break;
        case kPdfSegmentLine:
            GdipAddPathLine(native, f(p[0]), f(p[1]), f(p[2]), f(p[3]));
            break;
        case kPdfSegmentRect: {
            double x = p[0], y = p[1], w = p[2], h = p[3];
            if (w < 0) {
                x += w;
                w = -w;
            }
            if (h < 0) {
                y += h;
                h = -h;
            }
            GdipAddPathRectangle(native, f(x), f(y), f(w), f(h));
            break;
        }
        case kPdfSegmentCurve: {
            if (!(curveTolerance > 0)) {
                GdipAddPathBezier(native, f(p[0]), f(p[1]), f(p[2]), f(p[3]), f(p[4]), f(p[5]), f(p[6]), f(p[7]));
                break;
            }
            const double ddx = std::max(std::fabs(p[0] - 2 * p[2] + p[4]), std::fabs(p[2] - 2 * p[4] + p[6]));
            const double ddy = std::max(std::fabs(p[1] - 2 * p[3] + p[5]), std::fabs(p[3] - 2 * p[5] + p[7]));
            const double steps = std::ceil(std::sqrt(0.75 * std::hypot(ddx, ddy) / curveTolerance));
            const int count = std::isfinite(steps) ? static_cast<int>(std::min(1024.0, std::max(1.0, steps))) : 1;
            points.resize(size_t(count) + 1);
            for (int i = 0; i <= count; ++i) {
                const double t = double(i) / count, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
                points[size_t(i)].X = f(a * p[0] + b * p[2] + c * p[4] + e * p[6]);
                points[size_t(i)].Y = f(a * p[1] + b * p[3] + c * p[5] + e * p[7]);
            }
            GdipAddPathLine2(native, points.data(), count + 1);
            break;
        }
        case kPdfSegmentClose:
            GdipClosePathFigure(native);
            break;
        default:
            break;
        }
    }
    return native;
}

PdfGdipDevice::PdfGdipDevice(LGraphics& context) : m_context(&context), m_graphics(context.graphics)
{
    if (!m_graphics)
        return;
    Note(GdipCreatePen1(0xFF000000u, 1.0f, UnitWorld, &m_pen));
    Note(GdipCreateSolidFill(0xFF000000u, &m_solid));
    // Pixel i covers [i, i + 1], as in PDF renderers: edges and image samples land where they should.
    Note(GdipSetPixelOffsetMode(m_graphics, PixelOffsetModeHalf));
    m_fillPaint = std::make_unique<LPaint>();
    m_fillPaint->InitSolid(LColor{0, 255});
}

PdfGdipDevice::~PdfGdipDevice()
{
    if (m_pen)
        GdipDeletePen(m_pen);
    if (m_solid)
        GdipDeleteBrush(m_solid);
}

bool PdfGdipDevice::SurfaceSize(int32_t& width, int32_t& height) const
{
    if (!m_graphics)
        return false;
    int w = 0, h = 0;
    (m_surface ? m_surface : m_context)->GetSize(w, h);
    width = w;
    height = h;
    return w > 0 && h > 0;
}

PdfGdipDevice::MaskPainting PdfGdipDevice::BeginMasked()
{
    const PdfSoftMask* mask = State().softMask.get();
    if (!mask || m_surface)
        return kMaskNone;
    int32_t width = 0, height = 0;
    if (!SurfaceSize(width, height) || mask->width != width || mask->height != height || mask->IsEmpty())
        return kMaskHidden;
    if (!m_layer) {
        m_layer = std::make_unique<LImage>();
        m_layer->Create(kPixelFormatBGRA32, width, height);
        if (!m_layer->IsValid() || !m_layer->GetPixels()) {
            m_layer.reset();
            return kMaskHidden;
        }
        std::memset(m_layer->GetPixels(), 0, static_cast<size_t>(m_layer->GetByteSize()));
        m_layerGraphics = std::make_unique<LImageGraphics>(*m_layer);
        if (!m_layerGraphics->HasGdip()) {
            m_layerGraphics.reset();
            m_layer.reset();
            return kMaskHidden;
        }
        m_layerGraphics->SetAntiAlias(true);
        GdipSetPixelOffsetMode(m_layerGraphics->graphics, PixelOffsetModeHalf);
    }
    m_surface = m_context;
    m_context = m_layerGraphics.get();
    m_graphics = m_context->graphics;
    // The layer's clip: the mask's box, then every clip record under its own CTM.
    SetWorldTransform(PdfMatrix(1, 0, 0, 1, 0, 0));
    Note(GdipSetClipRectI(m_graphics, mask->box[0], mask->box[1], mask->box[2] - mask->box[0],
                          mask->box[3] - mask->box[1], CombineModeReplace));
    for (const PdfClipRecord& record : Clips()) {
        SetWorldTransform(record.ctm);
        IntersectClip(record);
    }
    SetWorldTransform(State().ctm);
    return kMaskLayer;
}

void PdfGdipDevice::EndMasked(MaskPainting painting)
{
    if (painting != kMaskLayer)
        return;
    m_context = m_surface;
    m_graphics = m_context->graphics;
    m_surface = nullptr;
    // The layer's alphas are scaled by the mask and the layer cleared behind, then the box is drawn
    // onto the surface pixel for pixel, under the surface's own clip.
    const PdfSoftMask& mask = *State().softMask;
    GdipFlush(m_layerGraphics->graphics, FlushIntentionSync);
    const int32_t left = mask.box[0], top = mask.box[1], right = mask.box[2], bottom = mask.box[3];
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t* pixel = m_layer->GetPixels() + size_t(y) * m_layer->rowStride0 + size_t(left) * 4;
        const uint8_t* cover = mask.values.data() + size_t(y) * size_t(mask.width) + size_t(left);
        for (int32_t x = left; x < right; ++x, pixel += 4, ++cover)
            if (pixel[3])
                pixel[3] = static_cast<uint8_t>((pixel[3] * *cover + 127) / 255);
    }
    SetWorldTransform(PdfMatrix(1, 0, 0, 1, 0, 0));
    InterpolationMode mode = InterpolationModeDefault;
    GdipGetInterpolationMode(m_graphics, &mode);
    GdipSetInterpolationMode(m_graphics, InterpolationModeNearestNeighbor);
    Note(GdipDrawImageRectRectI(m_graphics, m_layerGraphics->bitmap, left, top, right - left, bottom - top, left, top,
                                right - left, bottom - top, UnitPixel, nullptr, nullptr, nullptr));
    GdipSetInterpolationMode(m_graphics, mode);
    SetWorldTransform(State().ctm);
    for (int32_t y = top; y < bottom; ++y)
        std::memset(m_layer->GetPixels() + size_t(y) * m_layer->rowStride0 + size_t(left) * 4, 0,
                    size_t(right - left) * 4);
}

void PdfGdipDevice::Note(int status)
{
    if (status != Ok)
        m_status = status;
}

uint32_t PdfGdipDevice::PenArgb() const
{
    ARGB colour = 0;
    if (m_pen)
        GdipGetPenColor(m_pen, &colour);
    return colour;
}

void PdfGdipDevice::Synchronise()
{
    FontChanged();
    FillColourChanged();
    StrokeColourChanged();
    FillSourceChanged();
    StrokeSourceChanged();
    LineWidthChanged();
    LineJoinChanged();
    LineCapChanged();
    MiterLimitChanged();
    FlatnessChanged();
    StrokeAlphaChanged();
    FillAlphaChanged();
    CtmChanged();
}

void PdfGdipDevice::SetSolidFill(uint32_t colour, double alpha)
{
    if (!m_graphics)
        return;
    if (!m_fillPaint)
        m_fillPaint = std::make_unique<LPaint>();
    const LColor solid{colour & 0xFFFFFF, AlphaByte(alpha)};
    if (m_fillPaint->kind != LPaint::KindSolid)
        m_fillPaint->InitSolid(solid);
    else
        m_fillPaint->colour = solid;
    if (m_solid)
        Note(GdipSetSolidFillColor(m_solid, solid.ToArgb()));
}

void PdfGdipDevice::FillColourChanged()
{
    // The fill alpha stays: a colour change inside a transparent section keeps it transparent.
    SetSolidFill(State().fillColour, State().fillAlpha);
}

void PdfGdipDevice::FillAlphaChanged()
{
    SetSolidFill(State().fillColour, State().fillAlpha);
}

void PdfGdipDevice::FillSourceChanged()
{
    if (!m_graphics)
        return;
    PdfColorSpace* source = State().fillSource.Get();
    if (PdfPatternColorSpace* pattern = AsSelectedPattern(source)) {
        m_fillPaint = pattern->CreatePaint();
        m_fillRadial = RadialShadingOf(*pattern);
        return;
    }
    SetSolidFill(State().fillColour, State().fillAlpha);
}

void PdfGdipDevice::StrokeSourceChanged()
{
    if (!m_graphics)
        return;
    PdfColorSpace* source = State().strokeSource.Get();
    if (PdfPatternColorSpace* pattern = AsSelectedPattern(source)) {
        m_strokePaint = pattern->CreatePaint();
        m_strokeRadial = RadialShadingOf(*pattern);
    }
}

void PdfGdipDevice::StrokeColourChanged()
{
    StrokeAlphaChanged();
}

void PdfGdipDevice::StrokeAlphaChanged()
{
    const double alpha = State().strokeAlpha;
    if (!m_pen || !(alpha >= 0 && alpha <= 1))
        return;
    Note(GdipSetPenColor(m_pen, LColor{State().strokeColour & 0xFFFFFF, AlphaByte(alpha)}.ToArgb()));
}

void PdfGdipDevice::LineWidthChanged()
{
    if (m_pen)
        Note(GdipSetPenWidth(m_pen, static_cast<REAL>(State().lineWidth)));
}

void PdfGdipDevice::LineJoinChanged()
{
    if (!m_pen)
        return;
    // A miter beyond the limit turns into a bevel, as PDF wants.
    static const LineJoin kJoins[3] = {LineJoinMiterClipped, LineJoinRound, LineJoinBevel};
    const int32_t join = State().lineJoin;
    if (join >= 0 && join <= 2)
        Note(GdipSetPenLineJoin(m_pen, kJoins[join]));
}

void PdfGdipDevice::LineCapChanged()
{
    if (!m_pen)
        return;
    static const LineCap kCaps[3] = {LineCapFlat, LineCapRound, LineCapSquare};
    static const DashCap kDashCaps[3] = {DashCapFlat, DashCapRound, DashCapRound};
    const int32_t cap = State().lineCap;
    if (cap >= 0 && cap <= 2)
        Note(GdipSetPenLineCap197819(m_pen, kCaps[cap], kCaps[cap], kDashCaps[cap]));
}

void PdfGdipDevice::MiterLimitChanged()
{
    if (m_pen)
        Note(GdipSetPenMiterLimit(m_pen, static_cast<REAL>(State().miterLimit)));
}

void PdfGdipDevice::SetWorldTransform(const LMatrix4D& m)
{
    GpMatrix* native = nullptr;
    if (GdipCreateMatrix2(static_cast<REAL>(m.m[0]), static_cast<REAL>(m.m[1]), static_cast<REAL>(m.m[4]),
                          static_cast<REAL>(m.m[5]), static_cast<REAL>(m.m[12]), static_cast<REAL>(m.m[13]),
                          &native) != Ok)
        return;
    Note(GdipSetWorldTransform(m_graphics, native));
    GdipDeleteMatrix(native);
}

void PdfGdipDevice::CtmChanged()
{
    if (m_graphics)
        SetWorldTransform(State().ctm);
}

bool PdfGdipDevice::NearPart(const PdfPath& path, const LMatrix4D& ctm, PdfFarPathUse use, PdfPath& out) const
{
    int width = 0, height = 0;
    m_context->GetSize(width, height);
    double margin = kNearMargin;
    if (use == kPdfFarStroke) {
        // The pen reaches half its width from the line, a miter join up to the limit times that; the
        // cut ends of lines lie beyond that reach.
        const double scale = std::max(std::hypot(ctm.m[0], ctm.m[1]), std::hypot(ctm.m[4], ctm.m[5]));
        const double reach = State().lineWidth * scale / 2 * std::max(1.0, State().miterLimit) + 1;
        if (!(reach < kMaxPenReach))
            return false;
        margin += reach;
    }
    const double box[4] = {-margin, -margin, width + margin, height + margin};
    return ClipFarPath(path, ctm, box, kFarReach + margin, use, out);
}

void PdfGdipDevice::IntersectClip(const PdfClipRecord& record)
{
    PdfPath visible(0, 0);
    GpPath* path = MakeGdipPath(
            NearPart(record.path, record.ctm, record.nonZero ? kPdfFarFillNonZero : kPdfFarFillEvenOdd, visible)
                    ? visible
                    : record.path,
            record.nonZero);
    if (!path)
        return;
    Note(GdipSetClipPath(m_graphics, path, CombineModeIntersect));
    GdipDeletePath(path);
}

void PdfGdipDevice::SetPixelSurface(LImage& image)
{
    m_pixels = PdfPixelSurface();
    const int32_t stride = image.rowStride0 ? static_cast<int32_t>(image.rowStride0) : image.format.stride0;
    if (image.IsValid() && image.format.format == kPixelFormatBGRA32 && image.GetPixels() &&
        stride >= image.format.width * 4) {
        m_pixels.pixels = image.GetPixels();
        m_pixels.stride = stride;
        m_pixels.width = image.format.width;
        m_pixels.height = image.format.height;
    }
    UpdateClipBox();
}

void PdfGdipDevice::UpdateClipBox()
{
    m_clipIsBox = true;
    m_clipBox[0] = m_clipBox[1] = 0;
    m_clipBox[2] = m_pixels.width;
    m_clipBox[3] = m_pixels.height;
    for (const PdfClipRecord& record : Clips()) {
        int32_t box[4];
        if (!ClipRecordBox(record, box)) {
            m_clipIsBox = false;
            return;
        }
        m_clipBox[0] = std::max(m_clipBox[0], box[0]);
        m_clipBox[1] = std::max(m_clipBox[1], box[1]);
        m_clipBox[2] = std::min(m_clipBox[2], box[2]);
        m_clipBox[3] = std::min(m_clipBox[3], box[3]);
    }
}

void PdfGdipDevice::ClipChanged(bool rebuild)
{
    UpdateClipBox();
    if (!m_graphics || (!rebuild && Clips().empty()))
        return;
    if (!rebuild) {
        IntersectClip(Clips().back());
        return;
    }
    Note(GdipResetClip(m_graphics));
    for (const PdfClipRecord& record : Clips()) {
        SetWorldTransform(record.ctm);
        IntersectClip(record);
    }
    SetWorldTransform(State().ctm);
}

bool PdfGdipDevice::PaintToWorld(const LPaint& paint, LMatrix4D& out) const
{
    LMatrix4D inverse;
    if (!PdfInvert(State().ctm, inverse))
        return false;
    out = PdfMultiply(ToDouble(paint.matrix), inverse);
    return true;
}

void PdfGdipDevice::FillWithPaint(GpPath* path, const LPaint& paint, const LMatrix4D& paintToWorld, PdfShading* radial)
{
    if (paint.kind == LPaint::KindSolid) {
        if (paint.colour.alpha)
            Note(GdipFillPath(m_graphics, m_solid, path));
        return;
    }
    if (paint.kind == LPaint::KindImage) {
        LTextureBrush brush(paint.image);
        brush.SetTransform(ToFloat(paintToWorld));
        // Tiles are rendered at the page's resolution: sampled, not smoothed, so cells keep sharp edges.
        InterpolationMode mode = InterpolationModeDefault;
        GdipGetInterpolationMode(m_graphics, &mode);
        GdipSetInterpolationMode(m_graphics, InterpolationModeNearestNeighbor);
        if (brush.GdipBrush())
            Note(GdipFillPath(m_graphics, brush.GdipBrush(), path));
        GdipSetInterpolationMode(m_graphics, mode);
        return;
    }
    if ((paint.kind != LPaint::KindLinear && paint.kind != LPaint::KindRadial) || paint.stopCount < 1)
        return;
    GpRectF bounds{};
    if (GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr) != Ok)
        return;
    if (paint.kind == LPaint::KindRadial) {
        const double box[4] = {bounds.X, bounds.Y, bounds.Width, bounds.Height};
        if (radial)
            FillRadial(path, *radial, paintToWorld, box);
        return;
    }
    double corners[8];
    if (!CornersInPaintSpace(bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height, paintToWorld,
                             corners))
        return;
    const float* g = paint.geometry;
    std::vector<LColor> colours;
    std::vector<float> positions;
    const double dx = g[2] - g[0];
    const double dy = g[3] - g[1];
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0))
        return;
    double low = 0, high = 1;
    for (int i = 0; i < 4; ++i) {
        const double t = ((corners[2 * i] - g[0]) * dx + (corners[2 * i + 1] - g[1]) * dy) / length2;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    PadStops(paint, low, high, colours, positions);
    LSolidBrush brush;
    const LPointF p1{static_cast<float>(g[0] + low * dx), static_cast<float>(g[1] + low * dy)};
    const LPointF p2{static_cast<float>(g[0] + high * dx), static_cast<float>(g[1] + high * dy)};
    brush.FromLinearGradient(p1, p2, colours.front(), colours.back(), 1);
    brush.SetGradientColours(static_cast<int>(colours.size()), colours.data(), positions.data());
    brush.SetTransform(ToFloat(paintToWorld));
    if (brush.GdipBrush())
        Note(GdipFillPath(m_graphics, brush.GdipBrush(), path));
}

void PdfGdipDevice::FillRadial(GpPath* path, PdfShading& shading, const LMatrix4D& paintToWorld, const double box[4])
{
    // The path's box on the surface, in device pixels.
    const LMatrix4D& ctm = State().ctm;
    double xs[4] = {box[0], box[0] + box[2], box[0] + box[2], box[0]};
    double ys[4] = {box[1], box[1], box[1] + box[3], box[1] + box[3]};
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        Apply(ctm, xs[i], ys[i]);
        left = std::min(left, xs[i]);
        right = std::max(right, xs[i]);
        top = std::min(top, ys[i]);
        bottom = std::max(bottom, ys[i]);
    }
    int surfaceWidth = 0, surfaceHeight = 0;
    m_context->GetSize(surfaceWidth, surfaceHeight);
    left = std::max(0.0, std::floor(left));
    top = std::max(0.0, std::floor(top));
    right = std::min(double(surfaceWidth), std::ceil(right));
    bottom = std::min(double(surfaceHeight), std::ceil(bottom));
    if (!(right > left) || !(bottom > top))
        return;
    // One picture pixel per device pixel up to 16 million of them; a larger box is sampled more coarsely
    // (the ramp is smooth) and stretched back.
    const double area = (right - left) * (bottom - top);
    const double step = area > kRadialRampPixels ? std::sqrt(area / kRadialRampPixels) : 1.0;
    const auto width = static_cast<int32_t>(std::ceil((right - left) / step));
    const auto height = static_cast<int32_t>(std::ceil((bottom - top) / step));
    LMatrix4D deviceToPaint;
    if (!PdfInvert(PdfMultiply(paintToWorld, ctm), deviceToPaint))
        return;
    LImage ramp;
    if (!MakeRadialRamp(shading, deviceToPaint, left, top, width, height, step, ramp))
        return;
    // Picture pixels to world space: scaled by the step, moved to the box, then back through the CTM.
    LMatrix4D deviceToWorld;
    if (!PdfInvert(ctm, deviceToWorld))
        return;
    const LMatrix4D pictureToWorld = PdfMultiply(PdfMatrix(step, 0, 0, step, left, top), deviceToWorld);
    LTextureBrush brush(ramp);
    brush.SetTransform(ToFloat(pictureToWorld));
    if (brush.GdipBrush())
        Note(GdipFillPath(m_graphics, brush.GdipBrush(), path));
}

bool PdfGdipDevice::PaintPath(PdfPath* path, bool stroke, bool fill, bool nonZero)
{
    if (!path || !m_graphics)
        return true;
    GpPath* native = MakeGdipPath(*path, nonZero);
    if (!native)
        return true;
    const MaskPainting masked = BeginMasked();
    if (masked == kMaskHidden) {
        // Nothing shows; a stroke pattern still serves this stroke only.
        m_strokePaint.reset();
        GdipDeletePath(native);
        return true;
    }
    const bool rasterise = CanRasterise(masked);
    if (fill && m_fillPaint && m_fillPaint->kind == LPaint::KindSolid && rasterise &&
        RasterFill(*path, nonZero, masked)) {
        // Filled.
    } else if (fill && m_fillPaint) {
        m_context->SetAntiAlias(true);
        LMatrix4D paintToWorld = PdfMatrix(1, 0, 0, 1, 0, 0);
        PdfPath visible(0, 0);
        GpPath* visibleNative = NearPart(*path, State().ctm, nonZero ? kPdfFarFillNonZero : kPdfFarFillEvenOdd, visible)
                                        ? MakeGdipPath(visible, nonZero)
                                        : nullptr;
        if (m_fillPaint->kind == LPaint::KindSolid || PaintToWorld(*m_fillPaint, paintToWorld))
            FillWithPaint(visibleNative ? visibleNative : native, *m_fillPaint, paintToWorld, m_fillRadial.get());
        if (visibleNative)
            GdipDeletePath(visibleNative);
    }
    if (stroke) {
        m_context->SetAntiAlias(true);
        PdfPath visible(0, 0);
        const bool cut = NearPart(*path, State().ctm, kPdfFarStroke, visible);
        GpPath* visibleNative = cut ? MakeGdipPath(visible, nonZero) : nullptr;
        GpPath* stroked = visibleNative ? visibleNative : native;
        if (m_strokePaint) {
            // A stroke pattern serves this stroke only.
            std::unique_ptr<LPaint> paint = std::move(m_strokePaint);
            LMatrix4D paintToWorld;
            // Widened from a path whose curves are lines already, as strokes in a colour are.
            const LMatrix4D& ctm = State().ctm;
            const double scale = std::sqrt(std::fabs(ctm.m[0] * ctm.m[5] - ctm.m[1] * ctm.m[4]));
            GpPath* outline = nullptr;
            if (PaintToWorld(*paint, paintToWorld) && scale > 0 && std::isfinite(scale) &&
                (outline = MakeGdipPath(cut ? visible : *path, true, 1.0, 0.1 / scale)) != nullptr) {
                if (GdipWidenPath(outline, m_pen, nullptr, 0.25f) == Ok) {
                    GdipSetPathFillMode(outline, FillModeWinding);
                    std::unique_ptr<LPaint> keep = std::move(m_fillPaint);
                    FillWithPaint(outline, *paint, paintToWorld, m_strokeRadial.get());
                    m_fillPaint = std::move(keep);
                }
                GdipDeletePath(outline);
            }
        } else if (State().lineWidth > 0 && State().lineWidth < 1) {
            StrokeThin(cut ? visible : *path, nonZero);
        } else if (!rasterise || !RasterStroke(cut ? visible : *path, masked)) {
            Note(GdipDrawPath(m_graphics, m_pen, stroked));
        }
        if (visibleNative)
            GdipDeletePath(visibleNative);
    }
    EndMasked(masked);
    GdipDeletePath(native);
    return true;
}

bool PdfGdipDevice::CanRasterise(MaskPainting painting) const
{
    return m_pixels.pixels && m_clipIsBox && (painting == kMaskNone ? !m_surface : painting == kMaskLayer);
}

PdfPixelSurface PdfGdipDevice::RasterTarget(MaskPainting painting, int32_t clip[4]) const
{
    std::copy(m_clipBox, m_clipBox + 4, clip);
    if (painting != kMaskLayer)
        return m_pixels;
    const PdfSoftMask& mask = *State().softMask;
    clip[0] = std::max(clip[0], mask.box[0]);
    clip[1] = std::max(clip[1], mask.box[1]);
    clip[2] = std::min(clip[2], mask.box[2]);
    clip[3] = std::min(clip[3], mask.box[3]);
    PdfPixelSurface layer;
    layer.pixels = m_layer->GetPixels();
    layer.stride = static_cast<int32_t>(m_layer->rowStride0 ? m_layer->rowStride0 : m_layer->format.stride0);
    layer.width = m_layer->format.width;
    layer.height = m_layer->format.height;
    return layer;
}

bool PdfGdipDevice::RasterFill(const PdfPath& path, bool nonZero, MaskPainting painting)
{
    const LColor colour = m_fillPaint->colour;
    if (colour.alpha == 0)
        return true;
    int32_t clip[4];
    const PdfPixelSurface target = RasterTarget(painting, clip);
    int32_t box[4];
    double edges[4];
    if (AxisRectangle(path, State().ctm, edges)) {
        // One rectangle along the axes: its sides on whole pixels, at least one pixel apart.
        for (int i = 0; i < 4; ++i)
            edges[i] = SnapEdge(edges[i]);
        edges[2] = std::max(edges[2], edges[0] + 1);
        edges[3] = std::max(edges[3], edges[1] + 1);
        for (int i = 0; i < 2; ++i) {
            box[i] = static_cast<int32_t>(std::max<double>(clip[i], edges[i]));
            box[i + 2] = static_cast<int32_t>(std::min<double>(clip[i + 2], edges[i + 2]));
        }
        if (box[0] >= box[2] || box[1] >= box[3])
            return true;
        if (!m_raster.Begin(box))
            return false;
        m_raster.AddLine(edges[0], edges[1], edges[0], edges[3]);
        m_raster.AddLine(edges[2], edges[3], edges[2], edges[1]);
    } else {
        if (!PdfDeviceBox(path, State().ctm, clip, box))
            return true;
        if (!m_raster.Begin(box))
            return false;
        m_raster.AddPath(path, State().ctm);
    }
    if (painting == kMaskLayer)
        GdipFlush(m_graphics, FlushIntentionSync);
    m_raster.Blend(target, nonZero, colour.colour, colour.alpha);
    return true;
}

bool PdfGdipDevice::RasterStroke(const PdfPath& path, MaskPainting painting)
{
    const LMatrix4D& ctm = State().ctm;
    const double scale = std::sqrt(std::fabs(ctm.m[0] * ctm.m[5] - ctm.m[1] * ctm.m[4]));
    if (!(scale > 0) || !std::isfinite(scale))
        return false;
    REAL penWidth = 0;
    GdipGetPenWidth(m_pen, &penWidth);
    const double deviceWidth = penWidth * scale >= 1e-3 ? penWidth * scale : 1.0;
    const double across = std::hypot(ctm.m[0], ctm.m[1]), down = std::hypot(ctm.m[4], ctm.m[5]);
    const bool similar = std::fabs(across - down) <= 1e-3 * across &&
                         std::fabs(ctm.m[0] * ctm.m[4] + ctm.m[1] * ctm.m[5]) <= 1e-3 * across * down;
    if (deviceWidth <= 2 && similar) {
        // A thin line: its pieces laid as rectangles here (GDI+'s widening costs far more than the
        // line's few pixels).
        const uint32_t argb = PenArgb();
        const auto alpha = static_cast<uint8_t>(argb >> 24);
        int32_t clip[4];
        const PdfPixelSurface target = RasterTarget(painting, clip);
        int32_t box[4];
        const int32_t grow = static_cast<int32_t>(std::ceil(deviceWidth)) + 1;
        const int32_t limit[4] = {clip[0] - grow, clip[1] - grow, clip[2] + grow, clip[3] + grow};
        if (alpha == 0 || !PdfDeviceBox(path, ctm, limit, box))
            return true;
        for (int i = 0; i < 2; ++i) {
            box[i] = std::max(clip[i], box[i] - grow);
            box[i + 2] = std::min(clip[i + 2], box[i + 2] + grow);
        }
        if (box[0] >= box[2] || box[1] >= box[3])
            return true;
        if (!m_raster.Begin(box))
            return false;
        m_raster.AddThinStroke(path, ctm, deviceWidth / 2, State().lineCap != 0);
        if (painting == kMaskLayer)
            GdipFlush(m_graphics, FlushIntentionSync);
        m_raster.Blend(target, true, ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16), alpha);
        return true;
    }
    // Curves are flattened here to a tenth of a pixel: GDI+ under Wine subdivides them recursively
    // when it widens them, which overflowed the stack on some.
    GpPath* outline = MakeGdipPath(path, true, 1.0, 0.1 / scale);
    if (!outline)
        return false;
    // A line of width 0 is the thinnest one the device can show: one pixel.
    REAL width = 0;
    GdipGetPenWidth(m_pen, &width);
    const bool hairline = !(width * scale >= 1e-3);
    if (hairline)
        GdipSetPenWidth(m_pen, static_cast<REAL>(1.0 / scale));
    const auto flatness = static_cast<REAL>(0.1 / scale);
    const bool widened = GdipWidenPath(outline, m_pen, nullptr, flatness) == Ok;
    if (hairline)
        GdipSetPenWidth(m_pen, width);
    INT count = 0;
    if (!widened || GdipGetPointCount(outline, &count) != Ok || count < 0) {
        GdipDeletePath(outline);
        return false;
    }
    std::vector<GpPointF> points(size_t(count) + 1);
    std::vector<BYTE> types(size_t(count) + 1);
    if (count > 0 && (GdipGetPathPoints(outline, points.data(), count) != Ok ||
                      GdipGetPathTypes(outline, types.data(), count) != Ok)) {
        GdipDeletePath(outline);
        return false;
    }
    GdipDeletePath(outline);
    const uint32_t argb = PenArgb();
    const auto alpha = static_cast<uint8_t>(argb >> 24);
    if (count == 0 || alpha == 0)
        return true;
    // The outline in device pixels and the box it spans.
    std::vector<double> device(size_t(count) * 2);
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (INT i = 0; i < count; ++i) {
        double x = points[size_t(i)].X, y = points[size_t(i)].Y;
        Apply(ctm, x, y);
        device[2 * size_t(i)] = x;
        device[2 * size_t(i) + 1] = y;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // Sides of the outline along the axes move to whole pixels (not for lines under a pixel wide, which
    // could vanish).
    bool curves = false;
    for (INT i = 0; i < count; ++i)
        curves = curves || (types[size_t(i)] & PathPointTypePathTypeMask) == PathPointTypeBezier;
    if (!curves && !hairline && width * scale >= 1) {
        size_t start = 0;
        for (size_t i = 0; i < size_t(count); ++i) {
            const bool last =
                    i + 1 == size_t(count) || (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
            const size_t next = last ? start : i + 1;
            for (int axis = 0; axis < 2; ++axis) {
                double& a = device[2 * i + size_t(axis)];
                double& b = device[2 * next + size_t(axis)];
                const double along = std::fabs(device[2 * i + 1 - size_t(axis)] - device[2 * next + 1 - size_t(axis)]);
                if (std::fabs(a - b) < 1e-4 && along > 1e-4) {
                    a = SnapEdge(a);
                    b = a;
                }
            }
            if (last)
                start = i + 1;
        }
    }
    int32_t clip[4];
    const PdfPixelSurface target = RasterTarget(painting, clip);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return true;
    // A pixel more each way: snapped sides move by up to half a pixel.
    const int32_t box[4] = {static_cast<int32_t>(std::max<double>(clip[0], std::floor(x0) - 1)),
                            static_cast<int32_t>(std::max<double>(clip[1], std::floor(y0) - 1)),
                            static_cast<int32_t>(std::min<double>(clip[2], std::ceil(x1) + 1)),
                            static_cast<int32_t>(std::min<double>(clip[3], std::ceil(y1) + 1))};
    if (box[0] >= box[2] || box[1] >= box[3])
        return true;
    if (!m_raster.Begin(box))
        return false;
    // Every figure closed, filled under the non-zero rule as GDI+ fills a widened path; the curves of
    // round joins and caps come as three points each.
    auto type = [&](size_t i) { return types[i] & PathPointTypePathTypeMask; };
    auto point = [&](size_t i) { return &device[2 * i]; };
    const size_t total = size_t(count);
    for (size_t start = 0; start < total;) {
        size_t end = start + 1;
        while (end < total && type(end) != PathPointTypeStart)
            ++end;
        size_t k = start;
        while (k + 1 < end) {
            if (type(k + 1) == PathPointTypeBezier && k + 3 < end) {
                m_raster.AddCurve(point(k), point(k + 1), point(k + 2), point(k + 3));
                k += 3;
            } else {
                m_raster.AddLine(point(k)[0], point(k)[1], point(k + 1)[0], point(k + 1)[1]);
                ++k;
            }
        }
        m_raster.AddLine(point(k)[0], point(k)[1], point(start)[0], point(start)[1]);
        start = end;
    }
    if (painting == kMaskLayer)
        GdipFlush(m_graphics, FlushIntentionSync);
    const uint32_t colour = ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
    m_raster.Blend(target, true, colour, alpha);
    return true;
}

void PdfGdipDevice::StrokeThin(const PdfPath& path, bool nonZero)
{
    // GDI+ here widens a pen narrower than one world unit as if it were one unit wide, which under a
    // CTM that enlarges (a drawing in millimetres, say) makes hairlines many pixels thick. The same
    // outline is stroked with the path enlarged by 1 / width, a pen one unit wide and the CTM reduced
    // by width: stroking commutes with uniform scaling.
    const double width = State().lineWidth;
    GpPath* scaled = MakeGdipPath(path, nonZero, 1.0 / width);
    if (!scaled)
        return;
    Note(GdipSetPenWidth(m_pen, 1.0f));
    SetWorldTransform(PdfMultiply(PdfMatrix(width, 0, 0, width, 0, 0), State().ctm));
    Note(GdipDrawPath(m_graphics, m_pen, scaled));
    SetWorldTransform(State().ctm);
    Note(GdipSetPenWidth(m_pen, static_cast<REAL>(width)));
    GdipDeletePath(scaled);
}

void PdfGdipDevice::FillShadingChanged()
{
    if (!m_graphics)
        return;
    PdfDictionary* dictionary = AsDictionary(State().fillShading.Get());
    PdfShading shading;
    LPaint paint;
    if (!dictionary || !ReadShading(*dictionary, shading) || !ShadingToPaint(shading, paint))
        return;
    // The whole surface, in user space: only the clip limits the shading.
    int width = 0, height = 0;
    m_context->GetSize(width, height);
    LMatrix4D inverse;
    if (width <= 0 || height <= 0 || !PdfInvert(State().ctm, inverse))
        return;
    const double xs[4] = {0, double(width), double(width), 0};
    const double ys[4] = {0, 0, double(height), double(height)};
    PdfPath area(0, 0);
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        Apply(inverse, x, y);
        if (i == 0)
            area.MoveTo(x, y);
        else
            area.LineTo(x, y);
    }
    area.Close();
    GpPath* native = MakeGdipPath(area, true);
    if (!native)
        return;
    const MaskPainting masked = BeginMasked();
    if (masked != kMaskHidden) {
        m_context->SetAntiAlias(true);
        FillWithPaint(native, paint, PdfMatrix(1, 0, 0, 1, 0, 0), &shading);
    }
    EndMasked(masked);
    GdipDeletePath(native);
}

int PdfGdipDevice::DrawImage(LTaskContext& task, PdfImage& image)
{
    if (!m_graphics)
        return 0;
    image.decodingLimit = kImageDecodingLimit;
    // The device pixels the unit square's sides cover: a far larger JPEG is decoded reduced.
    const LMatrix4D& ctm = State().ctm;
    const double across = std::ceil(std::hypot(ctm.m[0], ctm.m[1]));
    const double down = std::ceil(std::hypot(ctm.m[4], ctm.m[5]));
    if (across >= 1 && down >= 1 && across < 1e6 && down < 1e6) {
        image.targetWidth = static_cast<int32_t>(across);
        image.targetHeight = static_cast<int32_t>(down);
    }
    LImage picture;
    const int decoded = image.imageMask ? DecodeStencilMask(image, task, picture, State().fillColour)
                                        : DecodeImage(image, task, picture);
    if (decoded != 0)
        return decoded;
    if (!picture.IsValid())
        return 0;
    PixelFormat format = 0;
    switch (picture.format.format) {
    case 0:
        format = PixelFormat32bppARGB;
        break;
    case 1:
        format = PixelFormat24bppRGB;
        break;
    case 2:
        format = PixelFormat16bppRGB565;
        break;
    case 3:
        format = PixelFormat16bppARGB1555;
        break;
    default:
        return 2;
    }
    if (task.IsStopRequested())
        return 1;
    // The unit square, first row at the top, under the CTM.
    LMatrix4D placed =
            PdfMultiply(PdfMatrix(1.0 / picture.format.width, 0, 0, -1.0 / picture.format.height, 0, 1), ctm);
    // An upright image that the device shows no larger than it is: reduced here to the whole device
    // pixels it covers and laid pixel for pixel (Wine's GDI+ resamples slowly and without averaging).
    if (std::fabs(ctm.m[1]) < 1e-9 && std::fabs(ctm.m[4]) < 1e-9 && ctm.m[0] > 0 && ctm.m[5] < 0 &&
        picture.format.format <= 1) {
        const double left = std::round(ctm.m[12]);
        const double top = std::round(ctm.m[5] + ctm.m[13]);
        const double right = std::round(ctm.m[0] + ctm.m[12]);
        const double bottom = std::round(ctm.m[13]);
        const double w = right - left, h = bottom - top;
        if (w >= 1 && h >= 1 && w <= picture.format.width && h <= picture.format.height) {
            LImage reduced;
            if ((w == picture.format.width && h == picture.format.height) ||
                ReduceImageArea(picture, static_cast<int32_t>(w), static_cast<int32_t>(h), reduced)) {
                if (reduced.IsValid())
                    picture.TakeFrom(reduced);
                placed = PdfMatrix(1, 0, 0, 1, left, top);
            }
        }
    }
    const int32_t width = picture.format.width;
    const int32_t height = picture.format.height;
    uint8_t* pixels = picture.GetPixels();
    GpBitmap* bitmap = nullptr;
    if (!pixels || GdipCreateBitmapFromScan0(width, height, picture.format.stride0, format, pixels, &bitmap) != Ok)
        return 2;
    // Strong enlargement keeps the samples sharp, as other renderers show them; so does a 1:1 copy.
    const double scale = std::sqrt(std::fabs(placed.m[0] * placed.m[5] - placed.m[1] * placed.m[4]));
    const MaskPainting masked = BeginMasked();
    if (masked == kMaskHidden) {
        GdipDisposeImage(bitmap);
        return 0;
    }
    const bool sampled =
            scale >= 4.0 || PdfIsIdentity(PdfMatrix(placed.m[0], placed.m[1], placed.m[4], placed.m[5], 0, 0));
    if (sampled && CanRasterise(masked) && std::fabs(placed.m[1]) < 1e-9 && std::fabs(placed.m[4]) < 1e-9 &&
        placed.m[0] != 0 && placed.m[5] != 0) {
        // Upright and sampled: laid into the pixels here, its sides on whole pixels.
        const double xs[2] = {SnapEdge(placed.m[12]), SnapEdge(placed.m[12] + placed.m[0] * width)};
        const double ys[2] = {SnapEdge(placed.m[13]), SnapEdge(placed.m[13] + placed.m[5] * height)};
        const double left = std::min(xs[0], xs[1]), top = std::min(ys[0], ys[1]);
        const int32_t box[4] = {static_cast<int32_t>(left), static_cast<int32_t>(top),
                                static_cast<int32_t>(std::max(left + 1, std::max(xs[0], xs[1]))),
                                static_cast<int32_t>(std::max(top + 1, std::max(ys[0], ys[1])))};
        int32_t clip[4];
        const PdfPixelSurface target = RasterTarget(masked, clip);
        if (masked == kMaskLayer)
            GdipFlush(m_graphics, FlushIntentionSync);
        PdfPicturePixels source;
        source.pixels = pixels;
        source.stride = picture.format.stride0;
        source.width = width;
        source.height = height;
        source.hasAlpha = picture.format.format == 0;
        BlitNearest(target, clip, source, box, placed.m[0] < 0, placed.m[5] < 0);
        EndMasked(masked);
        GdipDisposeImage(bitmap);
        return 0;
    }
    GpImageAttributes* attributes = nullptr;
    GdipCreateImageAttributes(&attributes);
    if (attributes)
        GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0, FALSE);
    SetWorldTransform(placed);
    GdipSetInterpolationMode(m_graphics, scale >= 4.0 || PdfIsIdentity(PdfMatrix(placed.m[0], placed.m[1], placed.m[4],
                                                                                 placed.m[5], 0, 0))
                                                 ? InterpolationModeNearestNeighbor
                                                 : InterpolationModeHighQualityBicubic);
    Note(GdipDrawImageRectRect(m_graphics, bitmap, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height), 0, 0,
                               static_cast<REAL>(width), static_cast<REAL>(height), UnitPixel, attributes, nullptr,
                               nullptr));
    SetWorldTransform(State().ctm);
    EndMasked(masked);
    if (attributes)
        GdipDisposeImageAttributes(attributes);
    GdipDisposeImage(bitmap);
    return 0;
}
