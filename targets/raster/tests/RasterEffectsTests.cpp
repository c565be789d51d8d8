// The raster target's drop shadows, bevels and glows, probed on small renderings. The blurs are kept
// on the processors (exact results); one check runs the GPU blur where a device is and checks the
// result by its shape.
#include "targets/raster/RasterBevelEmboss.h"
#include "targets/raster/RasterEffectBlur.h"
#include "targets/raster/RasterTarget.h"
#include "targets/raster/tests/RasterTestSupport.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/records/EffectStyles.h"
#include "foundation/threads/LNullTaskContext.h"
#include "graphics/LGdipPath.h"
#include "imaging/PixelFormat.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const bool kGdiplusRasterEffects = RegisterGdiplusSession();

// Keeps the effect blurs on the processors for its lifetime.
class ProcessorBlurs {
public:
    ProcessorBlurs() { SetEffectGpuBlurForTesting(false); }
    ~ProcessorBlurs() { SetEffectGpuBlurForTesting(true); }
    ProcessorBlurs(const ProcessorBlurs&) = delete;
    ProcessorBlurs& operator=(const ProcessorBlurs&) = delete;
};

class StopAsked : public LNullTaskContext {
public:
    bool IsStopRequested() override { return true; }
};

std::unique_ptr<RasterTarget> EffectTarget(int width, int height)
{
    auto target = std::make_unique<RasterTarget>(width, height);
    int status = -1;
    target->DrawBackground(&status, 0);
    return target;
}

ShadowStyle Shadow(uint32_t blur, int32_t growth, int32_t offsetX, int32_t offsetY)
{
    ShadowStyle shadow;
    shadow.blur = blur;
    shadow.size = growth;
    shadow.offsetX = offsetX;
    shadow.offsetY = offsetY;
    shadow.colour = 0x204080; // red 0x80, green 0x40, blue 0x20
    shadow.alpha = 191;
    return shadow;
}

constexpr uint32_t kShadowPixel = 0xBF804020u;

TEST(RasterShadow, PolygonShadowStaysInItsBlurRoom)
{
    ProcessorBlurs cpu;
    LPointF corners[4] = {{200, 200}, {300, 200}, {300, 250}, {200, 250}};
    LRectF box{200, 200, 300, 250};
    // Softness 40 over a 100 x 50 box: f = 5, 10 pixels of room on every side.
    ShadowStyle shadow = Shadow(40, 0, 0, 0);
    auto target = EffectTarget(500, 400);
    int status = -1;
    ASSERT_EQ(0, target->CastPolygonShadow(&status, nullptr, corners, 4, &box, 0.0f, true, &shadow));
    LImage& image = *target->GetImage();
    EXPECT_EQ(kShadowPixel, PixelAt(image, 250, 225));
    EXPECT_GT(AlphaAt(image, 195, 225), 0);
    for (const LPointF p : {LPointF{189, 225}, LPointF{311, 225}, LPointF{250, 189}, LPointF{250, 261}})
        EXPECT_EQ(0, AlphaAt(image, static_cast<int>(p.x), static_cast<int>(p.y))) << p.x << "," << p.y;

    // Growth 100 doubles it about its centre: (150, 175) to (350, 275) before the blur.
    shadow = Shadow(40, 100, 0, 0);
    auto grown = EffectTarget(500, 400);
    ASSERT_EQ(0, grown->CastPolygonShadow(&status, nullptr, corners, 4, &box, 0.0f, true, &shadow));
    EXPECT_EQ(kShadowPixel, PixelAt(*grown->GetImage(), 175, 225));
    EXPECT_EQ(kShadowPixel, PixelAt(*grown->GetImage(), 325, 225));
    EXPECT_EQ(0, AlphaAt(*grown->GetImage(), 139, 225));
    EXPECT_EQ(0, AlphaAt(*grown->GetImage(), 361, 225));

    // Offsets in percent of the box: 10 % of 100 x 50 moves it by (10, 5).
    shadow = Shadow(40, 0, 10, 10);
    auto moved = EffectTarget(500, 400);
    ASSERT_EQ(0, moved->CastPolygonShadow(&status, nullptr, corners, 4, &box, 0.0f, true, &shadow));
    EXPECT_EQ(0, AlphaAt(*moved->GetImage(), 199, 225));
    EXPECT_GT(AlphaAt(*moved->GetImage(), 315, 225), 0);

    EXPECT_EQ(2, target->CastPolygonShadow(&status, nullptr, corners, 4, &box, 0.0f, true, nullptr));
    EXPECT_EQ(2, status);
}

TEST(RasterShadow, SquareOutlineMarginIsHalfTheWidth)
{
    ProcessorBlurs cpu;
    LPointF corners[4] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    LRectF box{100, 100, 200, 200};
    ShadowStyle shadow = Shadow(4, 0, 0, 0); // f = 1
    auto target = EffectTarget(300, 300);
    int status = -1;
    ASSERT_EQ(0, target->CastPolygonShadow(&status, nullptr, corners, 4, &box, 10.0f, false, &shadow));
    LImage& image = *target->GetImage();
    // Margin 5 and 2 pixels of blur room: nothing left of 93; the outline's band is shadowed; the
    // inside of an outline-only shadow stays clear.
    EXPECT_EQ(0, AlphaAt(image, 92, 150));
    EXPECT_EQ(kShadowPixel, PixelAt(image, 100, 150));
    EXPECT_EQ(0, AlphaAt(image, 150, 150));
}

TEST(RasterShadow, EllipseRectPathAndStrokeShadowsFallUnderTheShape)
{
    ProcessorBlurs cpu;
    ShadowStyle shadow = Shadow(20, 0, 0, 0);
    LRectF box{40, 40, 120, 100};
    int status = -1;
    auto ellipse = EffectTarget(200, 160);
    ASSERT_EQ(0, ellipse->CastEllipseShadow(&status, nullptr, &box, 4.0f, true, &shadow));
    EXPECT_EQ(kShadowPixel, PixelAt(*ellipse->GetImage(), 80, 70));
    EXPECT_EQ(0, AlphaAt(*ellipse->GetImage(), 40, 40)); // the box's corner lies beyond the blur

    RectRecord record;
    record.Init();
    record.bounds = box;
    record.strokeWidth = 2.0f;
    record.shadow = &shadow;
    PaintValue fill = PaintValue::FromColour(LColor{0xFFFFFF, 255});
    record.fill = &fill;
    auto rect = EffectTarget(200, 160);
    ASSERT_EQ(0, rect->CastRectShadow(&status, nullptr, &record));
    EXPECT_EQ(kShadowPixel, PixelAt(*rect->GetImage(), 80, 70));
    EXPECT_EQ(0, AlphaAt(*rect->GetImage(), 80, 130));

    LGdipPath path;
    path.AddRectangle(40, 40, 80, 60);
    auto drawn = EffectTarget(200, 160);
    ASSERT_EQ(0, drawn->CastPathShadow(&status, nullptr, &path, 0.0f, true, &shadow, &box, &box));
    EXPECT_EQ(kShadowPixel, PixelAt(*drawn->GetImage(), 80, 70));

    EditablePath line(200, 160);
    line.AddPoint(PathPoint::NewAt({30, 80}), false, false);
    line.AddPoint(PathPoint::NewAt({150, 80}), false, false);
    LRectF lineBox{30, 75, 150, 85};
    auto stroke = EffectTarget(200, 160);
    ASSERT_EQ(0, stroke->CastFreehandShadow(&status, nullptr, 8, nullptr, line.First(), 10.0f, false, LPenStyle(),
                                            &shadow, &lineBox, nullptr));
    EXPECT_GT(AlphaAt(*stroke->GetImage(), 90, 80), 150);
    EXPECT_EQ(0, AlphaAt(*stroke->GetImage(), 90, 110));
    EXPECT_EQ(2, stroke->CastFreehandShadow(&status, nullptr, 5, nullptr, line.First(), 10.0f, false, LPenStyle(),
                                            &shadow, &lineBox, nullptr));
}

TEST(RasterShadow, TextShadowAndBevelFollowTheText)
{
    ProcessorBlurs cpu;
    ShadowStyle shadow = Shadow(2, 0, 0, 0); // text: a blur radius of 2 pixels
    int status = -1;
    // Inked pixels of the shadow inside and outside a band.
    auto inked = [](LImage& image, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.format.width; ++x)
                count += AlphaAt(image, x, y) > 0 ? 1 : 0;
        return count;
    };
    auto text = EffectTarget(240, 120);
    ASSERT_EQ(0, text->CastTextShadow(&status, nullptr, L"MMMM", 30, true, false, false, L"Arial", 0,
                                      LRectF{0, 20, 200, 70}, &shadow));
    // At the left edge the box moves in by the blur and the image back out: the text stays in place.
    EXPECT_GT(inked(*text->GetImage(), 20, 70), 200);
    EXPECT_EQ(0, inked(*text->GetImage(), 80, 120));

    float size = 3.0f;
    auto bevel = EffectTarget(240, 120);
    ASSERT_EQ(0, bevel->BevelText(&status, nullptr, L"MMMM", 30, true, false, false, L"Arial", 0,
                                  LRectF{20, 20, 200, 70}, &size));
    EXPECT_GT(inked(*bevel->GetImage(), 20, 70), 100);
    EXPECT_EQ(0, inked(*bevel->GetImage(), 80, 120));
    EXPECT_EQ(2, bevel->BevelText(&status, nullptr, L"M", 30, false, false, false, L"Arial", 0, LRectF{0, 0, 9, 9},
                                  nullptr));
}

TEST(RasterShadow, GpuBlurKeepsTheShadowsShape)
{
    // Where a Direct3D 11 device is, the blur of a work image this large runs on it; the shadow keeps its
    // place and colour. (Softness 1 of a 1400-pixel side blurs by 4 pixels.)
    LPointF corners[4] = {{200, 200}, {1700, 200}, {1700, 1600}, {200, 1600}};
    LRectF box{200, 200, 1700, 1600};
    ShadowStyle shadow = Shadow(1, 0, 0, 0);
    ASSERT_TRUE(EffectBlurWantsGpu(1500 + 16, 1400 + 16));
    auto target = EffectTarget(1900, 1800);
    int status = -1;
    ASSERT_EQ(0, target->CastPolygonShadow(&status, nullptr, corners, 4, &box, 0.0f, true, &shadow));
    LImage& image = *target->GetImage();
    EXPECT_TRUE(PixelsNear(PixelAt(image, 950, 900), kShadowPixel, 2));
    EXPECT_EQ(0, AlphaAt(image, 189, 900));
    EXPECT_EQ(0, AlphaAt(image, 1711, 900));
    EXPECT_LT(AlphaAt(image, 201, 900), AlphaAt(image, 950, 900));
}

TEST(RasterShadow, OnlyLargeEffectImagesGoToTheGpu)
{
    // A shape's shadow in an editor's page stays on the processors, which blur it sooner than the GPU
    // takes to receive it (and, the first time, to be found).
    const struct {
        int32_t width, height;
        bool gpu;
    } cases[] = {
            {446, 346, false},   // the work image of a 400 x 300 ellipse's shadow
            {1999, 1000, false}, // just below the limit
            {2000, 1000, true},  {4400, 3400, true}, {0, 5000000, false}, {-2000, -2000, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.gpu, EffectBlurWantsGpu(row.width, row.height)) << row.width << " x " << row.height;
}

TEST(RasterBevel, LightOnFlatAndClearSilhouettes)
{
    ProcessorBlurs cpu;
    LImage square, highlight;
    square.Create(kPixelFormatBGRA32, 60, 60);
    square.Fill(0xFFFFFFFFu);
    const uint32_t white = 0x00FFFFFF;
    BevelParams params;
    params.Init(&square, &highlight, 3.0f, &white);
    int status = -1;
    ASSERT_EQ(0, ApplyBevelEmboss(&status, nullptr, &params));
    EXPECT_EQ(0, status);
    // A flat top facing the viewer: I = 0.2817, 255 x I = 71.
    EXPECT_EQ(0xFF474747u, PixelAt(highlight, 30, 30) | 0xFF000000u);
    EXPECT_EQ(71, AlphaAt(highlight, 30, 30));

    LImage clear;
    clear.Create(kPixelFormatBGRA32, 20, 20);
    clear.Fill(0);
    params.Init(&clear, &highlight, 3.0f, &white);
    ASSERT_EQ(0, ApplyBevelEmboss(&status, nullptr, &params));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(0u, PixelAt(highlight, x, y)) << x << "," << y;

    // Stopped before it starts; no source.
    StopAsked stop;
    EXPECT_EQ(1, ApplyBevelEmboss(&status, &stop, &params));
    params.source = nullptr;
    EXPECT_EQ(2, ApplyBevelEmboss(&status, nullptr, &params));
}

TEST(RasterBevel, ShapesAndPathsDrawTheirHighlight)
{
    ProcessorBlurs cpu;
    float size = 4.0f;
    PaintValue fill = PaintValue::FromColour(LColor{0x000000, 255});
    PaintValue stroke = PaintValue::FromColour(LColor{0x000000, 255});
    LRectF box{20, 20, 80, 70};
    LPointF corners[4] = {{20, 20}, {80, 20}, {80, 70}, {20, 70}};
    int status = -1;
    auto polygon = EffectTarget(100, 100);
    ASSERT_EQ(0, polygon->BevelFilledPolygon(&status, nullptr, 2.0f, &stroke, &fill, corners, 4, &box, &size));
    // The flat middle gets the flat light; nothing beyond the shape.
    EXPECT_EQ(71, AlphaAt(*polygon->GetImage(), 50, 45));
    EXPECT_EQ(0, AlphaAt(*polygon->GetImage(), 5, 5));

    auto ellipse = EffectTarget(100, 100);
    ASSERT_EQ(0, ellipse->BevelFilledEllipse(&status, nullptr, 0.0f, &stroke, &fill, &box, &size));
    EXPECT_EQ(71, AlphaAt(*ellipse->GetImage(), 50, 45));
    EXPECT_EQ(2, ellipse->BevelEllipse(&status, nullptr, 2.0f, &stroke, &box, nullptr));

    // FillPath draws the path and, with a bevel size, its highlight over it.
    LGdipPath path;
    path.AddRectangle(20, 20, 60, 50);
    auto filled = EffectTarget(100, 100);
    ASSERT_EQ(0, filled->FillPath(&status, nullptr, &path, LColor{0, 255}, 0.0f, &fill, &size));
    const uint32_t middle = PixelAt(*filled->GetImage(), 50, 45);
    EXPECT_EQ(255u, middle >> 24);
    EXPECT_GT(middle & 0xFF, 10u); // black lit grey
}

TEST(RasterGlow, OuterGlowIsTheContentOverItsColouredSilhouette)
{
    ProcessorBlurs cpu;
    auto target = EffectTarget(120, 100);
    GlowStyle glow;
    glow.colour = 0x00EEFF; // red 255, green 238, blue 0
    glow.alpha = 128;
    glow.size = 4.0f;
    DrawTarget* child = target->BeginOuterGlow(glow);
    ASSERT_NE(nullptr, child);
    RectRecord record;
    record.Init();
    record.bounds = {40, 30, 80, 70};
    PaintValue fill = PaintValue::FromColour(LColor{0x0000FF, 255});
    record.fill = &fill;
    record.strokeWidth = 0.0f;
    int status = -1;
    ASSERT_EQ(0, child->FillRect(&status, nullptr, &record));
    ASSERT_EQ(0, target->EndOuterGlow(&status, nullptr));
    LImage& image = *target->GetImage();
    EXPECT_TRUE(PixelsNear(PixelAt(image, 60, 50), 0xFFFF0000u, 1)); // the content itself
    // Just outside: the silhouette's colour (128, 119, 0), fading out.
    const uint32_t edge = PixelAt(image, 38, 50);
    EXPECT_TRUE(PixelsNear(edge | 0xFF000000u, 0xFF807700u, 1));
    EXPECT_GT(edge >> 24, 0u);
    EXPECT_EQ(0, AlphaAt(image, 20, 50));
    EXPECT_EQ(nullptr, target->GetChild());
}

TEST(RasterGlow, InnerGlowColoursOnlyTheContent)
{
    ProcessorBlurs cpu;
    auto target = EffectTarget(120, 100);
    GlowStyle glow;
    glow.colour = 0x00FF00; // green
    glow.alpha = 255;
    glow.size = 3.0f;
    DrawTarget* child = target->BeginInnerGlow(glow);
    ASSERT_NE(nullptr, child);
    RectRecord record;
    record.Init();
    record.bounds = {30, 30, 90, 70};
    PaintValue fill = PaintValue::FromColour(LColor{0x0000FF, 255});
    record.fill = &fill;
    record.strokeWidth = 0.0f;
    int status = -1;
    ASSERT_EQ(0, child->FillRect(&status, nullptr, &record));
    ASSERT_EQ(0, target->EndInnerGlow(&status, nullptr));
    LImage& image = *target->GetImage();
    EXPECT_EQ(0, AlphaAt(image, 28, 50));
    const uint32_t rim = PixelAt(image, 30, 50);
    EXPECT_EQ(255u, rim >> 24);
    EXPECT_GT((rim >> 8) & 0xFF, 40u);                               // green mixed in at the edge
    EXPECT_TRUE(PixelsNear(PixelAt(image, 60, 50), 0xFFFF0000u, 1)); // the middle keeps its red

    // A stop request ends the group without drawing.
    auto stopped = EffectTarget(120, 100);
    child = stopped->BeginInnerGlow(glow);
    ASSERT_NE(nullptr, child);
    ASSERT_EQ(0, child->FillRect(&status, nullptr, &record));
    StopAsked stop;
    EXPECT_EQ(1, stopped->EndInnerGlow(&status, &stop));
    EXPECT_EQ(1, status);
    EXPECT_EQ(0, AlphaAt(*stopped->GetImage(), 60, 50));
}

} // namespace
