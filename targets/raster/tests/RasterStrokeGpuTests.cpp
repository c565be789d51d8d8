// The Direct3D 9 route of the raster target's stamped strokes, checked against the processor route on
// the same strokes. The route is off under Wine; the tests turn it on by replacing the Wine answer and
// skip the device checks, with a message, where no device can be made (no display).
#include "targets/raster/RasterStrokeGpu.h"
#include "targets/raster/RasterTarget.h"
#include "targets/raster/tests/RasterTestSupport.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "foundation/system/SharedRandom.h"
#include "foundation/system/SystemInfo.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/CustomBrushStyle.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const bool kGdiplusRasterStrokeGpu = RegisterGdiplusSession();

bool AnswerNotWine()
{
    return false;
}

bool DisplaySet()
{
    wchar_t value[64] = {};
    return GetEnvironmentVariableW(L"DISPLAY", value, 64) > 0;
}

// Turns the GPU route on for its lifetime (when a device can be made) and back off after.
class GpuRoute {
public:
    GpuRoute() { SetWineAnswerForTesting(AnswerNotWine); }
    ~GpuRoute() { SetWineAnswerForTesting(nullptr); }
    GpuRoute(const GpuRoute&) = delete;
    GpuRoute& operator=(const GpuRoute&) = delete;
};

#define REQUIRE_STROKE_GPU()                                                                                           \
    do {                                                                                                               \
        if (!IsStrokeGpuRouteOn()) {                                                                                   \
            if (DisplaySet())                                                                                          \
                FAIL() << "no Direct3D 9 device although a display is set";                                            \
            GTEST_SKIP() << "no display: no Direct3D 9 device, the GPU stroke route is not checked";                   \
        }                                                                                                              \
    } while (0)

std::unique_ptr<RasterTarget> ClearedGpuTarget(int width, int height)
{
    auto target = std::make_unique<RasterTarget>(width, height);
    int status = -1;
    target->DrawBackground(&status, 0);
    return target;
}

// A path through the points, each anchor's controls a sixth of the way between its neighbours, so
// the segments are curves; or, not curved, with the controls on the anchors.
struct CurvedPath {
    EditablePath path{200, 100};

    explicit CurvedPath(const std::vector<LPointF>& points, bool curved = true)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            PathPoint* anchor = PathPoint::NewAt(points[i]);
            if (!curved) {
                path.AddPoint(anchor, false, false);
                continue;
            }
            const LPointF before = points[i > 0 ? i - 1 : i], after = points[i + 1 < points.size() ? i + 1 : i];
            anchor->incoming = {points[i].x + (before.x - after.x) / 6, points[i].y + (before.y - after.y) / 6};
            anchor->outgoing = {points[i].x + (after.x - before.x) / 6, points[i].y + (after.y - before.y) / 6};
            path.AddPoint(anchor, false, false);
        }
    }
    PathPoint* First() const { return path.First(); }
};

StrokeRenderParams GpuParams(float width, uint32_t colour, uint8_t alpha, const LRectF& bounds)
{
    StrokeRenderParams params;
    params.fill.strokeWidth = width;
    params.fill.bounds = bounds;
    params.fill.stroke = PaintValue::FromColour(LColor{colour, alpha});
    params.seed = 9;
    return params;
}

// The alpha channels of two images of one size: mean difference and the share of pixels that differ
// by more than a quarter.
struct AlphaComparison {
    double mean = 0.0;
    double farShare = 0.0;
    double sumA = 0.0;
    double sumB = 0.0;
};

AlphaComparison CompareAlpha(LImage& a, LImage& b)
{
    AlphaComparison c;
    const int width = a.format.width, height = a.format.height;
    int distant = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int da = AlphaAt(a, x, y), db = AlphaAt(b, x, y);
            c.mean += std::abs(da - db);
            distant += std::abs(da - db) > 64 ? 1 : 0;
            c.sumA += da;
            c.sumB += db;
        }
    }
    const double pixels = static_cast<double>(width) * height;
    c.mean /= pixels;
    c.farShare = distant / pixels;
    return c;
}

// The stroke drawn once on the processor route and once on the GPU route.
struct BothRoutes {
    std::unique_ptr<RasterTarget> processor = ClearedGpuTarget(160, 90);
    std::unique_ptr<RasterTarget> gpu = ClearedGpuTarget(160, 90);
};

TEST(RasterStrokeGpu, OffUnderWine)
{
    if (!IsRunningOnWine())
        GTEST_SKIP() << "not running under Wine";
    EXPECT_FALSE(IsStrokeGpuRouteOn());
}

TEST(RasterStrokeGpu, TipStampsMatchTheProcessorRoute)
{
    CurvedPath curve({{15, 60}, {50, 25}, {95, 55}, {140, 30}});
    const int32_t samples[4] = {512, 1024, 300, 800};
    // Round and square tips stamp the same shapes on both routes; with pressure the device samples
    // the tip texture at smaller sizes, and the nibs' shapes are built apart, so those differ more.
    struct Case {
        int tip;
        float width;
        bool pressure;
        double mean;     // largest mean alpha difference
        double inkShare; // largest difference of the alpha sums, as a share
    };
    for (const Case& c : {Case{0, 12, false, 3, 0.06}, Case{8, 10, false, 3, 0.06}, Case{11, 14, true, 4, 0.2},
                          Case{8, 16, true, 4, 0.2}, Case{1, 12, false, 6, 0.12}, Case{0, 9, true, 4, 0.2}}) {
        curve.path.SetPressureSamples(samples, c.pressure ? 4 : 0, 2048);
        PressureSamples* pressure = c.pressure ? curve.path.pressure : nullptr;
        StrokeRenderParams params = GpuParams(c.width, 0x2060C0, 255, {15, 25, 140, 60});
        BothRoutes routes;
        int status = -1;
        ASSERT_EQ(0, routes.processor->DrawFreehandStroke(&status, nullptr, c.tip, curve.First(), &params, pressure));
        GpuRoute on;
        REQUIRE_STROKE_GPU();
        ASSERT_EQ(0, routes.gpu->DrawFreehandStroke(&status, nullptr, c.tip, curve.First(), &params, pressure))
                << "tip " << c.tip;
        const AlphaComparison d = CompareAlpha(*routes.processor->GetImage(), *routes.gpu->GetImage());
        EXPECT_GT(d.sumB, 0.0) << "tip " << c.tip;
        EXPECT_LT(d.mean, c.mean) << "tip " << c.tip;
        EXPECT_LT(d.farShare, 0.025) << "tip " << c.tip;
        EXPECT_NEAR(d.sumA, d.sumB, c.inkShare * d.sumA) << "tip " << c.tip;
        // The colour is the stroke's wherever the stroke covers.
        EXPECT_TRUE(PixelsNear(PixelAt(*routes.gpu->GetImage(), 50, 25) | 0xFF000000u, 0xFFC06020u, 1));
    }
}

TEST(RasterStrokeGpu, TexturedTipsRepeatAndCoverLikeTheProcessorRoute)
{
    CurvedPath curve({{15, 60}, {50, 25}, {95, 55}, {140, 30}});
    for (int tip : {3, 7, 9, 4}) {
        StrokeRenderParams params = GpuParams(14, 0x000000, 200, {15, 25, 140, 60});
        BothRoutes routes;
        int status = -1;
        ASSERT_EQ(0, routes.processor->DrawFreehandStroke(&status, nullptr, tip, curve.First(), &params, nullptr));
        GpuRoute on;
        REQUIRE_STROKE_GPU();
        ASSERT_EQ(0, routes.gpu->DrawFreehandStroke(&status, nullptr, tip, curve.First(), &params, nullptr));
        auto again = ClearedGpuTarget(160, 90);
        ASSERT_EQ(0, again->DrawFreehandStroke(&status, nullptr, tip, curve.First(), &params, nullptr));
        const AlphaComparison same = CompareAlpha(*routes.gpu->GetImage(), *again->GetImage());
        EXPECT_EQ(0.0, same.mean) << "tip " << tip; // seeded: the same pixels every time
        const AlphaComparison d = CompareAlpha(*routes.processor->GetImage(), *routes.gpu->GetImage());
        EXPECT_GT(d.sumB, 0.0) << "tip " << tip;
        // Random turns and speckles differ between the routes; the ink laid down is alike.
        EXPECT_LT(d.sumB, 2.5 * d.sumA) << "tip " << tip;
        EXPECT_GT(d.sumB, 0.4 * d.sumA) << "tip " << tip;
        // Nothing outside the stroke's reach.
        EXPECT_EQ(0, AlphaAt(*routes.gpu->GetImage(), 80, 85)) << "tip " << tip;
    }
}

TEST(RasterStrokeGpu, CustomBrushMatchesTheProcessorRoute)
{
    CurvedPath line({{20, 45}, {80, 45}, {140, 40}}, false);
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixelAt(picture, x, y, 0xFF0000FFu);
    CustomBrushStyle style;
    style.size = 6; // stamps of side 12
    style.stampImage = &picture;
    LRectF bounds{20, 40, 140, 45};
    BothRoutes routes;
    int status = -1;
    ASSERT_EQ(0, routes.processor->DrawCustomBrushStroke(&status, nullptr, nullptr, &style, line.First(), &bounds,
                                                         nullptr));
    GpuRoute on;
    REQUIRE_STROKE_GPU();
    ASSERT_EQ(0, routes.gpu->DrawCustomBrushStroke(&status, nullptr, nullptr, &style, line.First(), &bounds, nullptr));
    LImage& gpu = *routes.gpu->GetImage();
    EXPECT_EQ(255, AlphaAt(gpu, 80, 45));
    EXPECT_TRUE(PixelsNear(PixelAt(gpu, 80, 45), 0xFF0000FFu, 2));
    EXPECT_EQ(0, AlphaAt(gpu, 80, 60));
    const AlphaComparison d = CompareAlpha(*routes.processor->GetImage(), gpu);
    EXPECT_LT(d.mean, 6.0);
    EXPECT_NEAR(d.sumA, d.sumB, 0.15 * d.sumA);

    // Jitter draws from the shared generator: the same seed gives the same stroke.
    style.scatter = 0.5f;
    style.scatterX = style.scatterY = true;
    style.count = 3;
    style.angleJitter = 40.0f;
    std::vector<uint8_t> first;
    for (int round = 0; round < 2; ++round) {
        auto target = ClearedGpuTarget(160, 90);
        SeedSharedRandom(21);
        ASSERT_EQ(0, target->DrawCustomBrushStroke(&status, nullptr, nullptr, &style, line.First(), &bounds, nullptr));
        LImage& image = *target->GetImage();
        std::vector<uint8_t> pixels(image.GetPixels(), image.GetPixels() + image.rowStride0 * image.format.height);
        if (round == 0)
            first = pixels;
        else
            EXPECT_TRUE(first == pixels);
    }
}

} // namespace
