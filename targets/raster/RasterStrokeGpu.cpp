#include "targets/raster/RasterStrokeGpu.h"

#include <objidl.h>
#include <gdiplus.h>

#include "document/drawing/DrawingRecords.h"
#include "document/paths/PathPoint.h"
#include "foundation/system/SharedRandom.h"
#include "foundation/system/SystemInfo.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/BrushShapeService.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/brush/D3D9Compositor.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

BrushShapeColour RasterBrushShape(int32_t kind, float size, COLORREF colour, float& spacingBase, Gdiplus::GpPath* path)
{
    LGdipPath tip;
    const LColor shaped = BuildBrushTipPath(spacingBase, colour, tip, size, kind);
    if (path && tip.path && tip.HasPoints())
        Gdiplus::DllExports::GdipAddPathPath(path, tip.path, FALSE);
    return {shaped.colour, shaped.alpha};
}

std::atomic<bool> g_shapesInstalled{false};

// The anchors as the compositor takes them: runs of cubic segments, a new run at every anchor of a
// non-zero kind, each with one weight per anchor. A run of one anchor is a dot: a segment that starts
// and ends on it.
struct SegmentRun {
    std::vector<StrokePathSegment> segments;
    std::vector<float> weights;
};

// weightAt(i) is the weight of anchor i.
template <typename Weight>
std::vector<SegmentRun> CollectRuns(PathPoint* points, Weight weightAt)
{
    std::vector<SegmentRun> runs;
    uint32_t index = 0;
    for (PathPoint* a = points; a; a = a->Next(), ++index) {
        if (a == points || a->kind != 0) {
            runs.emplace_back();
            runs.back().weights.push_back(weightAt(index));
        }
        PathPoint* b = a->Next();
        SegmentRun& run = runs.back();
        if (b && b->kind == 0) {
            run.segments.push_back({a->position, a->outgoing, b->incoming, b->position});
            run.weights.push_back(weightAt(index + 1));
        } else if (run.segments.empty()) {
            run.segments.push_back({a->position, a->position, a->position, a->position});
            run.weights.push_back(run.weights.front());
        }
    }
    return runs;
}

// Hands every run to the compositor; it divides each anchor's pressure by the run's anchor count.
void AddRuns(D3D9Compositor& compositor, std::vector<SegmentRun>& runs)
{
    for (SegmentRun& run : runs) {
        const float anchors = static_cast<float>(run.segments.size() + 1);
        for (float& w : run.weights)
            w *= anchors;
        compositor.AddPath(run.segments.data(), static_cast<int32_t>(run.segments.size()), run.weights.data());
    }
}

// A compositor with a device of the work image's size, or null when none can be had.
std::unique_ptr<D3D9Compositor> MakeCompositor(const LImage& work, LPointF origin)
{
    // Direct3D 9 puts pixel centres on whole coordinates, GDI+ (pixel offset half) on halves: half a
    // pixel back lines the stamps up with the processor route's.
    auto compositor =
            std::make_unique<D3D9Compositor>(work.format.width, work.format.height, origin.x - 0.5f, origin.y - 0.5f);
    if (!compositor || !compositor->GetDevice())
        return nullptr;
    const D3DCAPS9& caps = compositor->GetCaps();
    if (static_cast<uint32_t>(work.format.width) > caps.MaxTextureWidth ||
        static_cast<uint32_t>(work.format.height) > caps.MaxTextureHeight)
        return nullptr;
    compositor->smoother.factor = 0.0f;
    return compositor;
}

// Draws the waiting dabs and reads the stroke texture back at the work image's size.
bool ReadStroke(D3D9Compositor& compositor, const LImage& work, LImage& result)
{
    LRectF dirty = {};
    compositor.DrawLayers(dirty);
    if (!compositor.strokeHolder || !compositor.strokeHolder->ReadTexture(result))
        return false;
    return result.IsValid() && result.format.format == kPixelFormatBGRA32 && result.format.width == work.format.width &&
           result.format.height == work.format.height;
}

} // namespace

void InstallRasterBrushShapes()
{
    InstallBrushShapeBuilder(RasterBrushShape);
    g_shapesInstalled = true;
}

bool IsStrokeGpuRouteOn()
{
    return !IsRunningOnWine() && IsD3D9CompositorUsable();
}

GpuStampResult StampTipOnGpu(LImage& work, LPointF origin, int tipType, uint32_t colour, float width, uint32_t seed,
                             PathPoint* points, const PressureSamples* pressure)
{
    if (!g_shapesInstalled)
        InstallRasterBrushShapes();
    std::unique_ptr<D3D9Compositor> compositor = MakeCompositor(work, origin);
    if (!compositor)
        return GpuStampResult::kUnavailable;
    const float maximum =
            pressure && pressure->values && pressure->maximum > 0 ? static_cast<float>(pressure->maximum) : 0.0f;
    std::vector<SegmentRun> runs = CollectRuns(points, [&](uint32_t i) {
        if (maximum == 0.0f || i >= pressure->count)
            return 1.0f;
        return (static_cast<float>(pressure->values[i]) + 512.0f) / maximum;
    });
    SeedSharedRandom(static_cast<uint32_t>(tipType));
    // The round tips stamp a circle of 0.7071 of the width, as the processor route does.
    const bool round = tipType == 0 || tipType == 11;
    compositor->SetBrush(colour, 255, round ? width * 0.70710677f : width, tipType, 1.0f);
    SeedSharedRandom(seed);
    AddRuns(*compositor, runs);
    LImage result;
    if (!ReadStroke(*compositor, work, result))
        return GpuStampResult::kFailed;
    // Every tip is painted in the stroke colour, which the work image already holds: only the coverage
    // is taken, so the device's blending of premultiplied tips cannot shift the colour of edge pixels.
    for (int32_t y = 0; y < work.format.height; ++y) {
        const uint8_t* from = result.GetPixels() + static_cast<size_t>(y) * result.rowStride0;
        uint8_t* to = work.GetPixels() + static_cast<size_t>(y) * work.rowStride0;
        for (int32_t x = 0; x < work.format.width; ++x)
            to[x * 4 + 3] = from[x * 4 + 3];
    }
    return GpuStampResult::kDrawn;
}

GpuStampResult StampCustomBrushOnGpu(LImage& work, LPointF origin, const CustomBrushStyle& style, LImage* picture,
                                     LImage& stamp, PathPoint* points, const PressureSamples* pressure)
{
    std::unique_ptr<D3D9Compositor> compositor = MakeCompositor(work, origin);
    if (!compositor)
        return GpuStampResult::kUnavailable;
    // The compositor keeps a pointer to the style: this copy, with the prepared picture, lives until
    // the stroke is read back.
    CustomBrushStyle prepared = style;
    prepared.stampImage = picture && picture->IsValid() ? picture : nullptr;
    compositor->PrepareBrushTip(prepared, 1.0f);
    // The tip the compositor paints puts the picture in the corner of a texture 2 pixels wider than
    // its quad; the processor's stamp, centred and drawn at its full side, keeps both routes alike.
    const float stampSide = static_cast<float>(stamp.format.width);
    if (stampSide > 0.0f && compositor->mainLayer.UploadImage(stamp)) {
        const float spacing = style.spacing > 0.0f ? style.spacing : 0.5f;
        compositor->mainLayer.generator.spacingFactor = spacing * 2.0f * style.size / stampSide;
        compositor->brushSize = stampSide;
    }
    compositor->carriedStampCount = static_cast<float>(prepared.count);
    compositor->mainLayer.carriedScatter = -1.0f;
    const float maximum =
            pressure && pressure->values && pressure->maximum > 0 ? static_cast<float>(pressure->maximum) : 0.0f;
    std::vector<SegmentRun> runs = CollectRuns(points, [&](uint32_t i) {
        if (maximum == 0.0f || i >= pressure->count)
            return 1.0f;
        return static_cast<float>(pressure->values[i]) / maximum;
    });
    AddRuns(*compositor, runs);
    LImage result;
    if (!ReadStroke(*compositor, work, result))
        return GpuStampResult::kFailed;
    for (int32_t y = 0; y < work.format.height; ++y) {
        const uint8_t* from = result.GetPixels() + static_cast<size_t>(y) * result.rowStride0;
        uint8_t* to = work.GetPixels() + static_cast<size_t>(y) * work.rowStride0;
        std::copy_n(from, static_cast<size_t>(work.format.width) * 4, to);
    }
    return GpuStampResult::kDrawn;
}
