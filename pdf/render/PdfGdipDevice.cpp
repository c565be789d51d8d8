#include "pdf/render/PdfGdipDevice.h"

#include "foundation/threads/LTaskContext.h"
#include "graphics/GdipFlat.h"
#include "graphics/LGraphics.h"
#include "graphics/LRadialBrush.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextureBrush.h"
#include "imaging/LImage.h"
#include "pdf/images/PdfImage.h"
#include "pdf/render/PdfShading.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Images decode to at most this many pixels (A0 at 150 dots per inch); larger ones are reduced.
constexpr uint64_t kImageDecodingLimit = 4966ull * 7021ull;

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

} // namespace

GpPath* MakeGdipPath(const PdfPath& path, bool nonZero)
{
    GpPath* native = nullptr;
    if (GdipCreatePath(nonZero ? FillModeWinding : FillModeAlternate, &native) != Ok)
        return nullptr;
    auto f = [](double v) { return static_cast<REAL>(v); };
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
        case kPdfSegmentCurve:
            GdipAddPathBezier(native, f(p[0]), f(p[1]), f(p[2]), f(p[3]), f(p[4]), f(p[5]), f(p[6]), f(p[7]));
            break;
        case kPdfSegmentClose:
            GdipClosePathFigure(native);
            break;
        default:
            break;
        }
    }
    return native;
}

PdfGdipDevice::PdfGdipDevice(LGraphics& context) : m_context(context), m_graphics(context.graphics)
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
        return;
    }
    SetSolidFill(State().fillColour, State().fillAlpha);
}

void PdfGdipDevice::StrokeSourceChanged()
{
    if (!m_graphics)
        return;
    PdfColorSpace* source = State().strokeSource.Get();
    if (PdfPatternColorSpace* pattern = AsSelectedPattern(source))
        m_strokePaint = pattern->CreatePaint();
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

void PdfGdipDevice::IntersectClip(const PdfClipRecord& record)
{
    GpPath* path = MakeGdipPath(record.path, record.nonZero);
    if (!path)
        return;
    Note(GdipSetClipPath(m_graphics, path, CombineModeIntersect));
    GdipDeletePath(path);
}

void PdfGdipDevice::ClipChanged(bool rebuild)
{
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

void PdfGdipDevice::FillWithPaint(GpPath* path, const LPaint& paint, const LMatrix4D& paintToWorld)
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
    double corners[8];
    if (!CornersInPaintSpace(bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height, paintToWorld,
                             corners))
        return;
    const float* g = paint.geometry;
    std::vector<LColor> colours;
    std::vector<float> positions;
    if (paint.kind == LPaint::KindLinear) {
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
        return;
    }
    const double radius = g[2];
    if (!(radius > 0) || !std::isfinite(radius))
        return;
    const LColor last = paint.stopColours.items[paint.stopCount - 1];
    if (paint.extendAfter) {
        // Beyond the outer circle the last colour holds; the path gradient paints only inside it.
        GpSolidFill* outside = nullptr;
        if (GdipCreateSolidFill(last.ToArgb(), &outside) == Ok) {
            Note(GdipFillPath(m_graphics, outside, path));
            GdipDeleteBrush(outside);
        }
    }
    // Path-gradient positions run from the rim (0) to the centre (1).
    for (uint32_t i = paint.stopCount; i-- > 0;) {
        colours.push_back(paint.stopColours.items[i]);
        positions.push_back(1.0f - paint.stopPositions.items[i]);
    }
    positions.front() = 0.0f;
    if (positions.back() < 1.0f) {
        colours.push_back(colours.back());
        positions.push_back(1.0f);
    }
    LRadialBrush brush(LPointF{g[0], g[1]}, LPointF{0, 0}, static_cast<float>(radius), static_cast<float>(radius),
                       colours.back(), colours.front());
    brush.SetGradientColours(static_cast<int>(colours.size()), colours.data(), positions.data());
    brush.SetTransform(ToFloat(paintToWorld));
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
    if (fill && m_fillPaint) {
        m_context.SetAntiAlias(true);
        LMatrix4D paintToWorld = PdfMatrix(1, 0, 0, 1, 0, 0);
        if (m_fillPaint->kind == LPaint::KindSolid || PaintToWorld(*m_fillPaint, paintToWorld))
            FillWithPaint(native, *m_fillPaint, paintToWorld);
    }
    if (stroke) {
        m_context.SetAntiAlias(true);
        if (m_strokePaint) {
            // A stroke pattern serves this stroke only.
            std::unique_ptr<LPaint> paint = std::move(m_strokePaint);
            LMatrix4D paintToWorld;
            GpPath* outline = nullptr;
            if (PaintToWorld(*paint, paintToWorld) && GdipClonePath(native, &outline) == Ok) {
                if (GdipWidenPath(outline, m_pen, nullptr, 0.25f) == Ok) {
                    GdipSetPathFillMode(outline, FillModeWinding);
                    std::unique_ptr<LPaint> keep = std::move(m_fillPaint);
                    FillWithPaint(outline, *paint, paintToWorld);
                    m_fillPaint = std::move(keep);
                }
                GdipDeletePath(outline);
            }
        } else {
            Note(GdipDrawPath(m_graphics, m_pen, native));
        }
    }
    GdipDeletePath(native);
    return true;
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
    m_context.GetSize(width, height);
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
    m_context.SetAntiAlias(true);
    FillWithPaint(native, paint, PdfMatrix(1, 0, 0, 1, 0, 0));
    GdipDeletePath(native);
}

int PdfGdipDevice::DrawImage(LTaskContext& task, PdfImage& image)
{
    if (!m_graphics)
        return 0;
    image.decodingLimit = kImageDecodingLimit;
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
    const int32_t width = picture.format.width;
    const int32_t height = picture.format.height;
    uint8_t* pixels = picture.GetPixels();
    GpBitmap* bitmap = nullptr;
    if (!pixels || GdipCreateBitmapFromScan0(width, height, picture.format.stride0, format, pixels, &bitmap) != Ok)
        return 2;
    // The unit square, first row at the top, under the CTM.
    const LMatrix4D placed = PdfMultiply(PdfMatrix(1.0 / width, 0, 0, -1.0 / height, 0, 1), State().ctm);
    // Strong enlargement keeps the samples sharp, as other renderers show them.
    const double scale = std::sqrt(std::fabs(placed.m[0] * placed.m[5] - placed.m[1] * placed.m[4]));
    GpImageAttributes* attributes = nullptr;
    GdipCreateImageAttributes(&attributes);
    if (attributes)
        GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0, FALSE);
    SetWorldTransform(placed);
    GdipSetInterpolationMode(m_graphics,
                             scale >= 4.0 ? InterpolationModeNearestNeighbor : InterpolationModeHighQualityBicubic);
    Note(GdipDrawImageRectRect(m_graphics, bitmap, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height), 0, 0,
                               static_cast<REAL>(width), static_cast<REAL>(height), UnitPixel, attributes, nullptr,
                               nullptr));
    SetWorldTransform(State().ctm);
    if (attributes)
        GdipDisposeImageAttributes(attributes);
    GdipDisposeImage(bitmap);
    return 0;
}
