// The brush-stroke compositor: brush set-up, dabs of a stroke, and strokes painted and composed on the GPU.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "testsupport/GpuTestSupport.h"
#include "testsupport/GdiplusSession.h"
#include "foundation/threads/LRandom.h"
#include "foundation/settings/LSettings.h"
#include "imaging/brush/BrushShapeService.h"
#include "imaging/brush/BrushTipPainter.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/brush/D3D9Compositor.h"

// GDI+ runs for the whole program, as in the application.
const bool kGdiplus = RegisterGdiplusSession();

namespace {

// The compositor reads its smoothing feature flag from the settings: keep the tests' settings apart.
class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSettingsRootForTesting(L"Software\\QuorvelTests\\D3D9Compositor");
        srand(7);
    }
    void TearDown() override { SetSettingsRootForTesting(nullptr); }
};

int CountDabs(const StrokeLayer& layer)
{
    return layer.generator.Count();
}

BrushShapeColour TranslucentShape(int32_t, float size, COLORREF colour, float&, Gdiplus::GpPath* path)
{
    (void)size;
    (void)path;
    return {colour, 155};
}

// Paints one horizontal stroke from (10, 32) to (54, 32) over an opaque white background and reads the
// composed background back.
bool PaintStroke(uint8_t alpha, LImage& result, LRectF& dirty)
{
    D3D9Compositor compositor(64, 64, 0.0f, 0.0f);
    if (!compositor.GetDevice())
        return false;
    compositor.smoother.factor = 0.0f;
    D3D9Surface background(&compositor);
    LImage white;
    white.Create(0, 64, 64);
    white.Fill(0xFFFFFFFFu);
    EXPECT_TRUE(background.UploadImage(white));
    compositor.SetBackground(&background);
    compositor.SetBrush(RGB(255, 0, 0), alpha, 9.0f, 0, 1.0f);
    compositor.BeginStroke(10.0f, 32.0f, 1.0f);
    compositor.AddPoint(54.0f, 32.0f, 1.0f, 1.0f);
    compositor.EndStroke(1.0f);
    compositor.DrawLayers(dirty);
    EXPECT_EQ(compositor.FinishStroke(false, false), nullptr);
    return background.ReadTexture(result);
}

} // namespace

TEST_F(CompositorTest, BrushKindsSetTheirScatter)
{
    D3D9View noDevice;
    D3D9Compositor compositor(&noDevice, &noDevice);
    struct Case {
        int32_t kind;
        int32_t count;
        float radius;
    };
    // Size 100 at scale 1 with an opaque shape colour: count int(100 x 0.02 x 1) = 2.
    const Case cases[] = {{0, 2, 200.0f}, {3, 2, 20.0f}, {7, 2, 20.0f}, {9, 2, 200.0f}, {12, 1, 0.0f}};
    for (const Case& c : cases) {
        compositor.SetBrush(RGB(0, 0, 255), 255, 100.0f, c.kind, 1.0f);
        EXPECT_EQ(compositor.mainLayer.generator.scatterCount, c.count) << c.kind;
        EXPECT_FLOAT_EQ(compositor.mainLayer.generator.scatterRadius, c.radius) << c.kind;
        EXPECT_FALSE(compositor.overlayShown);
    }
    // Kind 4 paints kind 6 on the main layer and kind 5 on the overlay.
    compositor.SetBrush(RGB(0, 0, 255), 255, 100.0f, 4, 1.0f);
    EXPECT_TRUE(compositor.overlayShown);
    EXPECT_EQ(compositor.mainLayer.randomRotation, 1);
    EXPECT_EQ(compositor.overlayLayer.randomRotation, 0);

    // The shape colour's alpha raises the count: (255 - 155) div 10 + 1 = 11.
    const BrushShapeBuilder previous = InstallBrushShapeBuilder(TranslucentShape);
    compositor.SetBrush(RGB(0, 0, 255), 255, 100.0f, 1, 1.0f);
    InstallBrushShapeBuilder(previous);
    EXPECT_EQ(compositor.mainLayer.generator.scatterCount, 22);
    EXPECT_FLOAT_EQ(compositor.mainLayer.generator.spacingFactor, 1.0f / 100.0f);

    // The round kinds space their dabs at half the base.
    compositor.SetBrush(RGB(0, 0, 255), 255, 100.0f, 0, 2.0f);
    EXPECT_FLOAT_EQ(compositor.mainLayer.generator.spacingFactor, 0.5f / 100.0f);
    EXPECT_FLOAT_EQ(compositor.brushSize, 200.0f);
}

TEST_F(CompositorTest, OneClickStrokeSpraysBeforeComposing)
{
    D3D9View noDevice;
    D3D9Compositor compositor(&noDevice, &noDevice);
    compositor.smoother.factor = 0.0f;
    compositor.strokeWidth = 64; // as the owner sets it; each stroke then starts with a clear segment flag
    compositor.strokeHeight = 64;
    struct Case {
        int32_t kind;
        int32_t sprayed;
    };
    const Case cases[] = {{12, 1}, {3, 2}};
    for (const Case& c : cases) {
        compositor.SetBrush(RGB(0, 0, 0), 255, 100.0f, c.kind, 1.0f);
        compositor.BeginStroke(20.0f, 30.0f, 1.0f);
        EXPECT_EQ(CountDabs(compositor.mainLayer), 1);
        compositor.EndStroke(1.0f);
        EXPECT_EQ(compositor.FinishStroke(false, true), nullptr); // nothing composed yet
        EXPECT_EQ(CountDabs(compositor.mainLayer), 1 + c.sprayed) << c.kind;
        EXPECT_EQ(compositor.segmentFlag, 1);
        for (const Dab* d = compositor.mainLayer.generator.head; d; d = d->next) {
            ASSERT_TRUE(std::isfinite(d->x) && std::isfinite(d->y));
            if (c.kind == 12) { // no scatter: every dab on the click
                EXPECT_FLOAT_EQ(d->x, 20.0f);
                EXPECT_FLOAT_EQ(d->y, 30.0f);
            }
        }
        compositor.mainLayer.generator.Clear();
    }
    // Discarding a one-click stroke sprays first as well, and reports that nothing was composed.
    compositor.BeginStroke(1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(compositor.FinishAndDiscard());
    EXPECT_EQ(CountDabs(compositor.mainLayer), 1 + 2);
}

TEST_F(CompositorTest, PointsAndPathsBecomeDabs)
{
    D3D9View noDevice;
    D3D9Compositor compositor(&noDevice, &noDevice);
    compositor.pointOffsetX = 5.0f;
    compositor.SetBrush(RGB(0, 0, 0), 255, 10.0f, 1, 1.0f); // dab distance 10 x 1 / 10 = 1

    // Smoothing 0: straight pieces through the raw points.
    compositor.smoother.factor = 0.0f;
    compositor.BeginStroke(0.0f, 0.0f, 1.0f);
    compositor.AddPoint(4.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(CountDabs(compositor.mainLayer), 5);
    EXPECT_FLOAT_EQ(compositor.mainLayer.generator.tail->x, 9.0f);
    EXPECT_EQ(compositor.segmentFlag, 1);
    compositor.mainLayer.generator.Clear();

    // Smoothing 0.25: the curve lags behind, and the stroke end draws it up to the last point.
    compositor.smoother.factor = 0.25f;
    compositor.BeginStroke(0.0f, 0.0f, 1.0f);
    for (int i = 1; i <= 4; ++i)
        compositor.AddPoint(i * 20.0f, 0.0f, 1.0f, 1.0f);
    compositor.EndStroke(1.0f);
    EXPECT_GT(CountDabs(compositor.mainLayer), 60);
    EXPECT_NEAR(compositor.mainLayer.generator.tail->x, 85.0f, 1.0f);
    compositor.mainLayer.generator.Clear();

    // A path of one point gets one dab; a longer one dabs along its curve.
    compositor.SetBrush(RGB(0, 0, 0), 255, 10.0f, 0, 1.0f); // kind 0, size 10: scatter count 0
    const StrokePathSegment single = {{3, 3}, {3, 3}, {3, 3}, {3, 3}};
    compositor.AddPath(&single, 1, nullptr);
    EXPECT_EQ(CountDabs(compositor.mainLayer), 1);
    compositor.mainLayer.generator.Clear();
    const StrokePathSegment curve[2] = {{{0, 0}, {10, 10}, {20, 10}, {30, 0}},
                                        {{30, 0}, {40, -10}, {50, -10}, {60, 0}}};
    const float pressures[3] = {3.0f, 3.0f, 3.0f};
    compositor.AddPath(curve, 2, pressures);
    EXPECT_GT(CountDabs(compositor.mainLayer), 10);
    EXPECT_FLOAT_EQ(compositor.mainLayer.generator.head->weight, 1.0f); // p[0] / n with n = 3 anchors
    compositor.mainLayer.generator.Clear();
}

TEST_F(CompositorTest, StrokeComposesOverTheBackground)
{
    LImage composed;
    LRectF dirty = {};
    REQUIRE_DEVICE(PaintStroke(255, composed, dirty));
    ASSERT_EQ(composed.format.width, 64);
    const uint8_t* onStroke = PixelAt(composed, 32, 32);
    EXPECT_GE(onStroke[2], 250);
    EXPECT_LE(onStroke[1], 5);
    EXPECT_LE(onStroke[0], 5);
    const uint8_t* away = PixelAt(composed, 32, 5);
    EXPECT_EQ(away[0], 255);
    EXPECT_EQ(away[1], 255);
    EXPECT_EQ(away[2], 255);
    EXPECT_LE(dirty.left, 1.0f + 0.5f);
    EXPECT_GE(dirty.right, 63.0f - 0.5f);
    EXPECT_FLOAT_EQ(dirty.top, 32.0f - 9.0f);

    // The same stroke through the read-back capture path.
    D3D9Surface::ForceCaptureReadBackForTesting(true);
    LImage readBack;
    const bool painted = PaintStroke(255, readBack, dirty);
    D3D9Surface::ForceCaptureReadBackForTesting(false);
    ASSERT_TRUE(painted);
    EXPECT_LE(MaxChannelDifference(composed, readBack), 3);
}

TEST_F(CompositorTest, TranslucentStrokeDoesNotDarkenWhereDabsOverlap)
{
    LImage composed;
    LRectF dirty = {};
    REQUIRE_DEVICE(PaintStroke(128, composed, dirty));
    // Dozens of dabs overlap at the stroke's middle, yet it composes at 128 / 255 over white.
    const uint8_t* onStroke = PixelAt(composed, 32, 32);
    EXPECT_GE(onStroke[2], 250);
    EXPECT_NEAR(onStroke[1], 127, 4);
    EXPECT_NEAR(onStroke[0], 127, 4);
}

TEST_F(CompositorTest, SinglePixelTipTakesItsAlphaFromTheScale)
{
    D3D9View view;
    REQUIRE_DEVICE(view.CreateDevice(8, 8));
    D3D9Compositor compositor(&view, &view);
    struct Case {
        float size;
        float scale;
        int alpha;
    };
    const Case cases[] = {{1.0f, 0.5f, 64}, {0.4f, 2.0f, 255}, {1.2f, 1.0f, 128}};
    for (const Case& c : cases) {
        compositor.SetBrush(RGB(10, 20, 30), 255, c.size, 1, c.scale);
        LImage tip;
        ASSERT_TRUE(compositor.mainLayer.ReadTexture(tip));
        ASSERT_EQ(tip.format.width, 1);
        const uint8_t* p = PixelAt(tip, 0, 0);
        EXPECT_EQ(p[3], c.alpha) << c.size << " at " << c.scale;
        EXPECT_EQ(p[2], 10);
        EXPECT_EQ(p[0], 30);
        EXPECT_FLOAT_EQ(compositor.brushSize, 1.0f);
        EXPECT_FLOAT_EQ(compositor.mainLayer.generator.spacingFactor, 0.5f / c.size);
        EXPECT_EQ(compositor.mainLayer.straightAlpha, 0);
    }
}

namespace {

class FlatPaint : public BrushPaintSource {
public:
    FlatPaint(COLORREF c, uint8_t a) : m_colour(c), m_alpha(a) {}
    COLORREF GetColour() const override { return m_colour; }
    uint8_t GetAlpha() const override { return m_alpha; }
    bool HasContent() const override { return true; }
    Gdiplus::GpBrush* CreateBrush(float, float, float, float) const override { return nullptr; }

private:
    COLORREF m_colour;
    uint8_t m_alpha;
};

} // namespace

TEST_F(CompositorTest, CustomBrushStampsVaryAndTaper)
{
    D3D9Compositor compositor(64, 64, 0.0f, 0.0f);
    REQUIRE_DEVICE(compositor.GetDevice());
    compositor.smoother.factor = 0.0f;
    D3D9Surface background(&compositor);
    LImage white;
    white.Create(0, 64, 64);
    white.Fill(0xFFFFFFFFu);
    ASSERT_TRUE(background.UploadImage(white));
    compositor.SetBackground(&background);

    LImage stamp;
    stamp.Create(0, 8, 8);
    stamp.Fill(0xFF0000FFu); // opaque blue
    const FlatPaint second(RGB(1, 2, 3), 77);
    CustomBrushStyle style;
    style.size = 4.0f;
    style.stampImage = &stamp;
    style.secondPaint = &second;
    style.count = 3;
    style.countFade = 4;
    style.scatter = 0.5f;
    style.scatterDivisor = 2;
    style.scatterX = true;
    style.scatterY = true;
    style.angleJitter = 30.0f;
    style.sizeJitter = 0.3f;
    style.countJitter = 0.5f;
    compositor.PrepareBrushTip(style, 1.0f);
    EXPECT_FLOAT_EQ(compositor.brushSize, 8.0f);
    EXPECT_FLOAT_EQ(compositor.mainLayer.generator.spacingFactor, 0.5f);
    EXPECT_EQ(compositor.mainLayer.generator.scatterCount, 0);
    EXPECT_EQ(compositor.brushColour, RGB(1, 2, 3)); // no outline path: the second paint's colour
    EXPECT_EQ(compositor.brushAlpha, 77);

    compositor.BeginStroke(10.0f, 32.0f, 1.0f);
    EXPECT_FLOAT_EQ(compositor.carriedStampCount, 3.0f);
    compositor.AddPoint(54.0f, 32.0f, 1.0f, 1.0f);
    LRectF dirty = {};
    compositor.DrawLayers(dirty);
    EXPECT_FLOAT_EQ(compositor.carriedStampCount, 1.0f); // decayed by count / taper per dab, not below 1
    EXPECT_FLOAT_EQ(compositor.mainLayer.carriedScatter, 0.0f);
    EXPECT_EQ(compositor.mainLayer.generator.head, nullptr); // the draw consumed the dabs
    compositor.FinishStroke(false, false);
    LImage composed;
    ASSERT_TRUE(background.ReadTexture(composed));
    // Blue stamps along the stroke, white far from it.
    int blue = 0;
    for (int32_t x = 10; x <= 54; ++x) {
        const uint8_t* p = PixelAt(composed, x, 32);
        if (p[0] > 200 && p[2] < 80)
            ++blue;
    }
    EXPECT_GT(blue, 20);
    EXPECT_EQ(PixelAt(composed, 32, 2)[2], 255);
}

// The live tip centres a stamp that is not square, as the finished stroke does: a 40 x 10 stamp at
// size 20 lies across the middle rows of the 42 x 42 tip, nothing above or below it.
TEST(CustomBrushTip, AWideStampIsCentredInTheTip)
{
    LImage stamp;
    stamp.Create(0, 40, 10);
    ASSERT_TRUE(stamp.IsValid());
    stamp.Fill(0xFF0000FFu);
    CustomBrushStyle style;
    style.size = 20.0f;
    style.stampImage = &stamp;
    LImage tip;
    ASSERT_TRUE(PaintCustomTip(tip, style, 1.0f, 40.0f));
    ASSERT_EQ(42, tip.format.width);
    ASSERT_EQ(42, tip.format.height);
    auto alphaAt = [&tip](int x, int y) { return tip.GetPixels()[y * tip.rowStride0 + x * 4 + 3]; };
    EXPECT_GT(alphaAt(21, 21), 200);
    EXPECT_GT(alphaAt(2, 21), 200);
    EXPECT_EQ(0, alphaAt(21, 4));
    EXPECT_EQ(0, alphaAt(21, 37));
    EXPECT_EQ(0, alphaAt(21, 13));
    EXPECT_EQ(0, alphaAt(21, 28));
}
