// The raster target's freehand strokes and pen fills. A stroke is rendered into a work image the size
// of its bounds grown by the width and two blur radii, then drawn onto the target: either smoothly
// (the path stroked with a pen, optionally blurred) or by stamping the tip of its stroke kind along
// the path at the tip's spacing. Random tip textures come from the thread's shared generator, seeded
// before every stroke, so two renderings of a stroke give the same pixels.
#include "targets/raster/RasterTarget.h"
#include "targets/raster/RasterFreehandRender.h"
#include "targets/raster/RasterStrokeGpu.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/PathPoint.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/system/SharedRandom.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LGdiObject.h"
#include "graphics/LGdipPath.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/DabGenerator.h"
#include "imaging/ops/BandBlur.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

int Report(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

// Tip types the stamp renderer draws.
bool IsStampTip(int tipType)
{
    return (tipType >= 0 && tipType <= 4) || (tipType >= 7 && tipType <= 9) || tipType == 11;
}

// Draws one stamp of the tip at p (work-image coordinates) with size s.
struct TipStamper {
    LImageGraphics& graphics;
    int tipType;
    uint32_t colour;
    LGdipPath& tipPath;
    LGdipPath& secondPath;
    LSolidBrush& first;
    LSolidBrush& second;
    LImage* tipImage; // null when it could not be made
    float width;

    void Stamp(LPointF p, float s)
    {
        const float q = s * 0.70710677f * 0.5f;
        switch (tipType) {
        case 0:
        case 11:
            graphics.FillEllipse(p.x - q, p.y - q, 2 * q, 2 * q, first);
            break;
        case 1:
        case 2:
            FillNibStamp(graphics, p.x, p.y, q, colour, tipType);
            break;
        case 3:
        case 7: {
            const float angle = static_cast<float>(NextSharedRandom() % 361);
            graphics.TranslateTransform(p.x, p.y);
            graphics.RotateTransform(angle);
            if (tipImage) {
                const float side = static_cast<float>(tipImage->format.width);
                graphics.DrawImage(*tipImage, -side / 2.0f, -side / 2.0f, side, side, 1.0f, LGraphics::QualityBilinear);
            } else {
                graphics.FillPath(tipPath, first);
            }
            graphics.ResetTransform();
            break;
        }
        case 4: {
            graphics.TranslateTransform(p.x, p.y);
            graphics.FillPath(tipPath, first);
            graphics.RotateTransform(static_cast<float>(NextSharedRandom() % 361));
            graphics.FillPath(secondPath, second);
            graphics.ResetTransform();
            break;
        }
        case 8:
            graphics.FillRect(p.x - s / 2.0f, p.y - s / 2.0f, s, s, first);
            break;
        case 9:
            if (tipImage) {
                const float side = static_cast<float>(tipImage->format.width);
                graphics.DrawImage(*tipImage, p.x - s / 2.0f, p.y - s / 2.0f, side, side, 1.0f,
                                   LGraphics::QualityBilinear);
            } else {
                graphics.TranslateTransform(p.x, p.y);
                graphics.FillPath(tipPath, first);
                graphics.ResetTransform();
            }
            break;
        default:
            break;
        }
    }
};

// Round and square tips of one size, stamped by coverage: the tip is rendered once per quarter-pixel
// phase (4 x 4 masks) and each stamp adds its mask's coverage to the work image's alpha. Every pixel of
// the work image has the stroke's colour, so stamping one colour over it changes the alpha only:
// a = a + c - a x c / 255, what drawing the tip there with GDI+ gives, without a GDI+ call per stamp.
class CoverageStamper {
public:
    static constexpr int kPhases = 4;

    // False when the masks cannot be made; the caller then stamps through GDI+.
    bool Build(const LGdipPath& tip, uint8_t tipAlpha)
    {
        LRectF box{};
        tip.GetBoundsRect(box);
        m_side = static_cast<int>(std::ceil(MaxFloat(box.Width(), box.Height()))) + 3;
        if (m_side > 1024)
            return false;
        m_half = m_side / 2;
        m_masks.assign(static_cast<size_t>(kPhases * kPhases) * m_side * m_side, 0);
        // All phases in one picture, a cell each, so one graphics serves them.
        const int grid = m_side * kPhases;
        LImage image;
        image.Create(kPixelFormatBGRA32, grid, grid);
        if (!image.IsValid())
            return false;
        std::fill_n(image.GetPixels(), static_cast<size_t>(image.rowStride0) * grid, uint8_t{0});
        {
            LImageGraphics graphics(image);
            if (!graphics.graphics)
                return false;
            graphics.SetAntiAlias(true);
            LSolidBrush brush;
            brush.FromColor(LColor{0xFFFFFF, tipAlpha});
            for (int py = 0; py < kPhases; ++py) {
                for (int px = 0; px < kPhases; ++px) {
                    graphics.ResetTransform();
                    graphics.TranslateTransform(px * m_side + m_half + static_cast<float>(px) / kPhases,
                                                py * m_side + m_half + static_cast<float>(py) / kPhases);
                    graphics.FillPath(tip, brush);
                }
            }
        }
        for (int py = 0; py < kPhases; ++py) {
            for (int px = 0; px < kPhases; ++px) {
                uint8_t* mask = Mask(px, py);
                for (int y = 0; y < m_side; ++y) {
                    const uint8_t* row = image.GetPixels() + static_cast<size_t>(py * m_side + y) * image.rowStride0;
                    for (int x = 0; x < m_side; ++x)
                        mask[y * m_side + x] = row[(px * m_side + x) * 4 + 3];
                }
            }
        }
        return true;
    }

    // Adds the tip centred on p (work-image coordinates) to the alpha of the work image.
    void Stamp(LImage& work, LPointF p)
    {
        const float fx = std::floor(p.x), fy = std::floor(p.y);
        int px = static_cast<int>((p.x - fx) * kPhases), py = static_cast<int>((p.y - fy) * kPhases);
        px = px < kPhases ? px : kPhases - 1;
        py = py < kPhases ? py : kPhases - 1;
        const int left = static_cast<int>(fx) - m_half, top = static_cast<int>(fy) - m_half;
        const uint8_t* mask = Mask(px, py);
        const int width = work.format.width, height = work.format.height;
        for (int y = 0; y < m_side; ++y) {
            const int wy = top + y;
            if (wy < 0 || wy >= height)
                continue;
            uint8_t* row = work.GetPixels() + static_cast<size_t>(wy) * work.rowStride0;
            const uint8_t* cover = mask + y * m_side;
            for (int x = 0; x < m_side; ++x) {
                const int c = cover[x];
                const int wx = left + x;
                if (c == 0 || wx < 0 || wx >= width)
                    continue;
                uint8_t& a = row[wx * 4 + 3];
                a = static_cast<uint8_t>(a + c - (a * c + 127) / 255);
            }
        }
    }

private:
    uint8_t* Mask(int px, int py) { return m_masks.data() + static_cast<size_t>(py * kPhases + px) * m_side * m_side; }

    std::vector<uint8_t> m_masks;
    int m_side = 0;
    int m_half = 0;
};

// Walks the cubic segments between the anchors and calls stamp(point, size factor) at every spacing
// along them, the first at the start; an anchor of a non-zero kind starts a new figure with a stamp
// of its own. The dab generator places the stamps (the same walk as the GPU route's): the parameter
// step is the largest that keeps the curve within spacing / 15, and each stamp lies 0.95 to 1.05
// spacings from the one before. The size factor is (sample + 512) / maximum of the anchors'
// pressure samples, interpolated along the segment; 1 without samples.
template <typename Stamp>
void WalkStamps(PathPoint* points, float spacing, const PressureSamples* pressure, Stamp stamp)
{
    if (!points)
        return;
    const float maximum =
            pressure && pressure->values && pressure->maximum > 0 ? static_cast<float>(pressure->maximum) : 0.0f;
    auto factorAt = [&](uint32_t index) -> float {
        if (maximum == 0.0f || index >= pressure->count)
            return 1.0f;
        return (static_cast<float>(pressure->values[index]) + 512.0f) / maximum;
    };
    DabGenerator generator;
    generator.brushSize = &spacing;
    generator.spacingFactor = 1.0f;
    generator.Start(points->position.x, points->position.y, factorAt(0));
    uint32_t index = 0;
    for (PathPoint* a = points; a->Next(); a = a->Next(), ++index) {
        PathPoint* b = a->Next();
        if (b->kind != 0)
            generator.Start(b->position.x, b->position.y, factorAt(index + 1));
        else
            generator.AddBezier(a->position, a->outgoing, b->incoming, b->position, factorAt(index),
                                factorAt(index + 1));
    }
    for (const Dab* dab = generator.head; dab; dab = dab->next)
        stamp(LPointF{dab->x, dab->y}, dab->weight);
}

// The image a stroke is rendered into: its bounds grown by margin (the width and two blur radii) on
// every side, out to whole pixels, filled with the stroke colour at alpha 0. origin moves stroke
// coordinates into it; it is drawn back at (left, top), a whole pixel, so nothing is resampled.
struct FreehandWorkImage {
    LImage image;
    LPointF origin = {0, 0};
    float left = 0.0f;
    float top = 0.0f;

    bool Create(const LRectF& bounds, float width, float softness, uint32_t colour);
};

bool FreehandWorkImage::Create(const LRectF& bounds, float width, float softness, uint32_t colour)
{
    const double margin = static_cast<double>(width) + 2.0 * softness;
    const double x0 = std::floor(bounds.left - margin), y0 = std::floor(bounds.top - margin);
    const double w = std::ceil(bounds.right + margin) - x0;
    const double h = std::ceil(bounds.bottom + margin) - y0;
    // A work image beyond this many pixels per side is refused: no stroke is that large.
    if (!(w >= 1.0 && h >= 1.0 && w <= 32768.0 && h <= 32768.0))
        return false;
    image.Create(kPixelFormatBGRA32, static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (!image.IsValid())
        return false;
    const uint32_t pixel = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    uint8_t* row = image.GetPixels();
    for (int32_t y = 0; y < image.format.height; ++y, row += image.rowStride0) {
        auto* px = reinterpret_cast<uint32_t*>(row);
        for (int32_t x = 0; x < image.format.width; ++x)
            px[x] = pixel;
    }
    left = static_cast<float>(x0);
    top = static_cast<float>(y0);
    origin = {-left, -top};
    return true;
}

// The anchors' cubic segments as a GDI+ path moved by offset; an anchor of a non-zero kind starts a
// new figure, and a single anchor gives a dot.
void BuildAnchorPath(PathPoint* points, LGdipPath& path, LPointF offset)
{
    auto at = [&](LPointF p) { return LPointF{p.x + offset.x, p.y + offset.y}; };
    for (PathPoint* a = points; a; a = a->Next()) {
        PathPoint* b = a->Next();
        if (a == points)
            path.StartFigure();
        if (!b) {
            if (a == points) // a single anchor: a dot
                path.AddLine(at(a->position).x, at(a->position).y, at(a->position).x + 0.01f, at(a->position).y);
            break;
        }
        if (b->kind != 0) {
            path.StartFigure();
            continue;
        }
        path.AddBezier(at(a->position), at(a->outgoing), at(b->incoming), at(b->position));
    }
}

// Three box passes each way on the processors; 1 when the task asked to stop.
int BlurWorkImage(LImage& image, float radius, LTaskContext* task)
{
    LNullTaskContext none;
    BandBlurParams params;
    params.image = &image;
    params.radius = static_cast<uint32_t>(RoundFloat(radius));
    params.workerCount = GetProcessorCount();
    params.passes = 3;
    return RunBandWorkers(task ? *task : none, params);
}

// Multiplies every pixel's alpha by alpha / 255.
void ScaleAlpha(LImage& image, uint8_t alpha)
{
    uint8_t* row = image.GetPixels();
    for (int32_t y = 0; y < image.format.height; ++y, row += image.rowStride0) {
        for (int32_t x = 0; x < image.format.width; ++x)
            row[x * 4 + 3] = static_cast<uint8_t>((row[x * 4 + 3] * alpha + 127) / 255);
    }
}

// Where a finished work image goes: the target's graphics, or, when the target only moves by whole
// pixels (no turn, scale or clip), straight into its pixels, which spares GDI+ resampling a
// picture per stroke.
struct WorkDestination {
    LGraphics& graphics;
    LImage* pixels = nullptr; // null: draw through the graphics
    int offsetX = 0;
    int offsetY = 0;
    // A target that shrinks what it draws: device = shrink x (work position + shift).
    bool shrinks = false;
    LPointF shrink = {1.0f, 1.0f};
    LPointF shift = {0.0f, 0.0f};
};

// Lays the straight-alpha source over the destination with its top-left at (left, top).
void ComposeOver(LImage& destination, const LImage& source, int left, int top)
{
    const int x0 = std::max(0, left), y0 = std::max(0, top);
    const int x1 = std::min(destination.format.width, left + source.format.width);
    const int y1 = std::min(destination.format.height, top + source.format.height);
    uint8_t* sourcePixels = const_cast<LImage&>(source).GetPixels();
    for (int y = y0; y < y1; ++y) {
        const uint8_t* s = sourcePixels + static_cast<size_t>(y - top) * source.rowStride0 + (x0 - left) * 4;
        uint8_t* d = destination.GetPixels() + static_cast<size_t>(y) * destination.rowStride0 + x0 * 4;
        for (int x = x0; x < x1; ++x, s += 4, d += 4) {
            const int sa = s[3];
            if (sa == 0)
                continue;
            const int da = d[3];
            if (sa == 255 || da == 0) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = static_cast<uint8_t>(sa);
                continue;
            }
            const int keep = da * (255 - sa); // destination weight, scaled by 255
            const int out = sa * 255 + keep;  // resulting alpha, scaled by 255
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((s[k] * sa * 255 + d[k] * keep + out / 2) / out);
            d[3] = static_cast<uint8_t>((out + 127) / 255);
        }
    }
}

// The straight-alpha source reduced to width x height: each pixel is the alpha-weighted mean of the
// source pixels its box covers, and its alpha their mean alpha.
bool ReduceByArea(const LImage& source, LImage& reduced, int width, int height)
{
    const int sourceWidth = source.format.width, sourceHeight = source.format.height;
    if (width <= 0 || height <= 0 || width > sourceWidth || height > sourceHeight)
        return false;
    reduced.Create(kPixelFormatBGRA32, width, height);
    if (!reduced.IsValid())
        return false;
    std::vector<int> columns(static_cast<size_t>(width) + 1), rows(static_cast<size_t>(height) + 1);
    for (int i = 0; i <= width; ++i)
        columns[i] = static_cast<int>(static_cast<int64_t>(i) * sourceWidth / width);
    for (int j = 0; j <= height; ++j)
        rows[j] = static_cast<int>(static_cast<int64_t>(j) * sourceHeight / height);
    // Per source row and reduced column: the sums of blue, green and red times alpha, and of alpha.
    std::vector<uint64_t> sums(static_cast<size_t>(sourceHeight) * width * 4);
    const uint8_t* pixels = const_cast<LImage&>(source).GetPixels();
    for (int y = 0; y < sourceHeight; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * source.rowStride0;
        uint64_t* out = sums.data() + static_cast<size_t>(y) * width * 4;
        for (int i = 0; i < width; ++i, out += 4)
            for (int x = columns[i]; x < columns[i + 1]; ++x) {
                const uint8_t* p = row + x * 4;
                out[0] += uint64_t(p[0]) * p[3];
                out[1] += uint64_t(p[1]) * p[3];
                out[2] += uint64_t(p[2]) * p[3];
                out[3] += p[3];
            }
    }
    for (int j = 0; j < height; ++j) {
        uint8_t* d = reduced.GetPixels() + static_cast<size_t>(j) * reduced.rowStride0;
        for (int i = 0; i < width; ++i, d += 4) {
            uint64_t b = 0, g = 0, r = 0, a = 0;
            for (int y = rows[j]; y < rows[j + 1]; ++y) {
                const uint64_t* in = sums.data() + (static_cast<size_t>(y) * width + i) * 4;
                b += in[0], g += in[1], r += in[2], a += in[3];
            }
            const uint64_t count = uint64_t(columns[i + 1] - columns[i]) * uint64_t(rows[j + 1] - rows[j]);
            if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            d[0] = static_cast<uint8_t>((b + a / 2) / a);
            d[1] = static_cast<uint8_t>((g + a / 2) / a);
            d[2] = static_cast<uint8_t>((r + a / 2) / a);
            d[3] = static_cast<uint8_t>((a + count / 2) / count);
        }
    }
    return true;
}

void DrawWork(WorkDestination& onto, const FreehandWorkImage& work)
{
    // On a shrinking target the work image is first reduced to the size it covers, every work pixel
    // weighing in: a sample every few work pixels skipped strokes thinner than its step, so that a
    // small thumbnail lost whole sides of an outline.
    if (onto.pixels && onto.shrinks) {
        LImage reduced;
        const int width = std::max(1, static_cast<int>(std::lround(work.image.format.width * onto.shrink.x)));
        const int height = std::max(1, static_cast<int>(std::lround(work.image.format.height * onto.shrink.y)));
        if (ReduceByArea(work.image, reduced, width, height)) {
            ComposeOver(*onto.pixels, reduced,
                        static_cast<int>(std::lround(onto.shrink.x * (work.left + onto.shift.x))),
                        static_cast<int>(std::lround(onto.shrink.y * (work.top + onto.shift.y))));
            return;
        }
    }
    if (onto.pixels && !onto.shrinks) {
        ComposeOver(*onto.pixels, work.image, static_cast<int>(work.left) + onto.offsetX,
                    static_cast<int>(work.top) + onto.offsetY);
        return;
    }
    onto.graphics.DrawImage(work.image, work.left, work.top, static_cast<float>(work.image.format.width),
                            static_cast<float>(work.image.format.height), 1.0f, LGraphics::QualityNearest);
}

int RenderSmoothStroke(WorkDestination& onto, LTaskContext* task, bool roundCaps, PathPoint* points,
                       const StrokeRenderParams& params);
int RenderTipStampStroke(WorkDestination& onto, LTaskContext* task, int tipType, PathPoint* points,
                         const StrokeRenderParams& params, PressureSamples* pressure);

} // namespace

int RasterTarget::DrawFreehandStroke(int* status, LTaskContext* task, int tipType, PathPoint* points,
                                     StrokeRenderParams* params, PressureSamples* pressure)
{
    if (!m_graphics || !m_graphics->graphics || !params)
        return Report(status, kDrawNotDrawn);
    const float width = params->fill.strokeWidth;
    WorkDestination onto{*m_graphics};
    const LPointF scale = GetScale(), offset = GetOffset();
    const LRectF& clip = GetClipRect();
    if (GetRotation() == 0.0f && scale.x == 1.0f && scale.y == 1.0f && offset.x == std::floor(offset.x) &&
        offset.y == std::floor(offset.y) && (clip.Width() == 0.0f || clip.Height() == 0.0f) && m_drawImage.IsValid() &&
        m_drawImage.format.format == kPixelFormatBGRA32) {
        onto.pixels = &m_drawImage;
        onto.offsetX = static_cast<int>(offset.x);
        onto.offsetY = static_cast<int>(offset.y);
    } else if (GetRotation() == 0.0f && scale.x > 0.0f && scale.y > 0.0f && scale.x <= 1.0f && scale.y <= 1.0f &&
               (scale.x < 1.0f || scale.y < 1.0f) && (clip.Width() == 0.0f || clip.Height() == 0.0f) &&
               m_drawImage.IsValid() && m_drawImage.format.format == kPixelFormatBGRA32) {
        onto.pixels = &m_drawImage;
        onto.shrinks = true;
        onto.shrink = scale;
        onto.shift = offset;
    }
    int result = kDrawNotDrawn;
    if (width == 1.0f || (params->fill.stroke.IsGradient() && tipType == 0))
        result = RenderSmoothStroke(onto, task, tipType == 0, points, *params);
    else if (tipType == 11 && !pressure)
        result = RenderSmoothStroke(onto, task, false, points, *params);
    else if (IsStampTip(tipType))
        result = RenderTipStampStroke(onto, task, tipType, points, *params, pressure);
    if (task)
        task->SetProgress(1.0);
    return Report(status, result);
}

namespace {

// The path stroked with the pen into the work image, blurred by the softness, drawn onto the target.
int RenderSmoothStroke(WorkDestination& onto, LTaskContext* task, bool roundCaps, PathPoint* points,
                       const StrokeRenderParams& params)
{
    const float width = params.fill.strokeWidth;
    const float softness = params.softness;
    const LRectF& bounds = params.fill.bounds;
    FreehandWorkImage work;
    if (!points || !work.Create(bounds, width, softness, params.fill.stroke.colour))
        return kDrawNotDrawn;
    {
        LImageGraphics graphics(work.image);
        if (!graphics.graphics)
            return kDrawNotDrawn;
        graphics.SetAntiAlias(true);
        LGdipPath path;
        BuildAnchorPath(points, path, work.origin);
        LPenStyle pen = params.penStyle;
        if (roundCaps) {
            pen.startCap = LPenStyle::CapRound;
            pen.endCap = LPenStyle::CapRound;
        }
        std::unique_ptr<LBrushHolder> brush(
                MakePaintBrush(params.fill.stroke, path.GetStrokeBounds(width, &pen), false));
        if (!brush)
            return kDrawNotDrawn;
        graphics.StrokePath(*brush, path, width, &pen);
    }
    if (softness > 0.0f) {
        if (task)
            task->SetProgress(0.5);
        if (BlurWorkImage(work.image, softness, task) != 0)
            return kDrawCancelled;
    }
    DrawWork(onto, work);
    return kDrawDone;
}

// The processor route of the tip stamps: the tip built once, stamped by coverage or through GDI+.
bool StampTipOnProcessor(FreehandWorkImage& work, int tipType, PathPoint* points, float width, uint32_t colour,
                         PressureSamples* pressure)
{
    SeedSharedRandom(0);

    LSolidBrush first, second;
    first.FromColor(LColor{colour, 255});
    second.FromColor(LColor{colour, 255});
    LGdipPath tipPath, secondPath;
    LColor tipColour{colour, 255};
    float spacing = 0.5f;
    LImage tipImage;
    bool haveTipImage = false;
    if (tipType != 1 && tipType != 2) {
        tipColour = BuildBrushTipPath(spacing, colour, tipPath, width, tipType);
        first.FromColor(tipColour);
        if (tipType == 4) {
            float unused = spacing;
            second.FromColor(BuildBrushTipPath(unused, colour, secondPath, width, 6));
        }
        const int side = static_cast<int>(RoundFloat(width + 0.5f));
        // Only the textured tips stamp the tip image.
        if (side > 0 && (tipType == 3 || tipType == 7 || tipType == 9))
            tipImage.Create(kPixelFormatBGRA32, side, side);
        if (tipImage.IsValid()) {
            LImageGraphics tip(tipImage);
            if (tip.graphics) {
                tip.ClearToColor(LColor{0xFFFFFF, 0});
                tip.SetAntiAlias(false);
                tip.TranslateTransform(width / 2.0f, width / 2.0f);
                tip.FillPath(tipPath, first);
                haveTipImage = true;
            }
        }
        if (haveTipImage)
            TintOpaquePixels(tipImage, colour);
    }
    if (!(spacing > 0.0f))
        spacing = 0.5f;

    LImageGraphics graphics(work.image);
    if (!graphics.graphics)
        return false;
    graphics.SetAntiAlias(true);
    // A click gives a path of one anchor and so one stamp, which a textured tip leaves as a few faint
    // specks: the click's dot is the tip's whole disc in the stroke colour instead.
    if (haveTipImage && !points->Next()) {
        first.FromColor(LColor{colour, 255});
        graphics.FillCircle(points->position.x + work.origin.x, points->position.y + work.origin.y, width / 2.0f,
                            first);
        return true;
    }
    {
        TipStamper stamper{graphics,   tipType, colour, tipPath,
                           secondPath, first,   second, haveTipImage ? &tipImage : nullptr,
                           width};
        const float maximum = pressure && pressure->maximum > 0 ? static_cast<float>(pressure->maximum) : 0.0f;
        // Round and square tips of one size (no pressure) are stamped by coverage.
        CoverageStamper coverage;
        const bool byCoverage = maximum == 0.0f && (tipType == 0 || tipType == 8 || tipType == 11);
        LGdipPath stampShape;
        if (byCoverage) {
            const float q = width * 0.70710677f * 0.5f;
            if (tipType == 8)
                stampShape.AddRectangle(-width / 2.0f, -width / 2.0f, width, width);
            else
                stampShape.AddEllipse(0, 0, q, q);
        }
        const bool coverageReady = byCoverage && coverage.Build(stampShape, tipColour.alpha);
        WalkStamps(points, spacing, pressure, [&](LPointF p, float factor) {
            const LPointF at = {p.x + work.origin.x, p.y + work.origin.y};
            if (coverageReady) {
                coverage.Stamp(work.image, at);
                return;
            }
            stamper.Stamp(at, factor * width);
        });
    }
    return true;
}

// The tip stamped along the path at its spacing into the work image (on the GPU when that route is
// on, else on the processor), the alpha applied, blurred by the softness, drawn onto the target.
int RenderTipStampStroke(WorkDestination& onto, LTaskContext* task, int tipType, PathPoint* points,
                         const StrokeRenderParams& params, PressureSamples* pressure)
{
    const float width = params.fill.strokeWidth;
    const float softness = params.softness;
    const uint32_t colour = params.fill.stroke.colour;
    const uint8_t alpha = params.fill.stroke.alpha;
    FreehandWorkImage work;
    if (!points || !(width > 0.0f) || !work.Create(params.fill.bounds, width, softness, colour))
        return kDrawNotDrawn;
    GpuStampResult gpu = GpuStampResult::kUnavailable;
    if (IsStrokeGpuRouteOn())
        gpu = StampTipOnGpu(work.image, work.origin, tipType, colour, width, params.seed, points, pressure);
    if (gpu == GpuStampResult::kFailed)
        return kDrawNotDrawn;
    if (gpu == GpuStampResult::kUnavailable && !StampTipOnProcessor(work, tipType, points, width, colour, pressure))
        return kDrawNotDrawn;
    if (alpha != 255)
        ScaleAlpha(work.image, alpha);
    if (softness > 0.0f) {
        if (task)
            task->SetProgress(0.45);
        if (BlurWorkImage(work.image, softness, task) != 0)
            return kDrawCancelled;
    }
    DrawWork(onto, work);
    return kDrawDone;
}

} // namespace

int RenderFreehandStrokeOnto(LGraphics& graphics, LTaskContext* task, bool smooth, bool roundCaps, int tipType,
                             PathPoint* points, const StrokeRenderParams& params, PressureSamples* pressure)
{
    if (!graphics.graphics)
        return kDrawNotDrawn;
    WorkDestination onto{graphics};
    return smooth ? RenderSmoothStroke(onto, task, roundCaps, points, params)
                  : RenderTipStampStroke(onto, task, tipType, points, params, pressure);
}

bool FillStrokeInterior(LGraphics& graphics, const LBrushHolder& brush, PathPoint* points, float strokeWidth,
                        const PaintValue* stroke, const LPenStyle& penStyle)
{
    if (!graphics.graphics || !points)
        return false;
    LGdipPath path;
    BuildAnchorPath(points, path, {0, 0});
    path.CloseFigure();
    if (!path.HasPoints())
        return false;
    if (strokeWidth > 0.0f && stroke && stroke->HasTransparency()) {
        // The fill stays out of the band a translucent outline covers.
        LPenStyle pen = penStyle;
        LGdipPath area(path);
        area.Widen(&pen, strokeWidth);
        area.Reverse();
        LRectF box{};
        path.GetBoundsRect(box);
        box.Inflate(2.0f);
        area.AddRectangle(box.left, box.top, box.Width(), box.Height());
        area.SetWinding(true);
        graphics.PushClip();
        graphics.IntersectClipPath(area);
        graphics.IntersectClipPath(path);
        graphics.FillPath(path, brush);
        graphics.PopClip();
    } else {
        graphics.FillPath(path, brush);
    }
    return true;
}

int RasterTarget::FillFreehandShape(int* status, LTaskContext*, PathPoint* points, float strokeWidth,
                                    PaintValue* stroke, PaintValue* fill, LRectF bounds, LPenStyle penStyle)
{
    if (!m_graphics || !m_graphics->graphics || !fill || !points)
        return Report(status, kDrawNotDrawn);
    std::unique_ptr<LBrushHolder> brush(MakePaintBrush(*fill, bounds, true));
    if (!brush)
        return Report(status, kDrawNotDrawn);
    if (!FillStrokeInterior(*m_graphics, *brush, points, strokeWidth, stroke, penStyle))
        return Report(status, kDrawNotDrawn);
    return Report(status, kDrawDone);
}
