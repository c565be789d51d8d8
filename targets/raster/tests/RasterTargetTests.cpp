#include "targets/raster/RasterTarget.h"

#include "targets/raster/tests/RasterTestSupport.h"

#include "document/bases/RasterTargetMaker.h"
#include "document/strokes/EraseStroke.h"
#include "imaging/ops/BlendModes.h"
#include "testsupport/GdiplusSession.h"
#include "graphics/LImageGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const bool kGdiplusRasterTarget = RegisterGdiplusSession();

constexpr uint32_t kOpaqueRed = 0xFFFF0000u; // bytes blue 0, green 0, red 255, alpha 255

// Fills a rectangle of the target's world (its transform and clip apply) with opaque red.
void FillWorldRect(DrawTarget* target, float x, float y, float width, float height)
{
    auto* raster = static_cast<RasterTarget*>(target);
    raster->GetGraphics()->FillRectColour(0x0000FF, x, y, width, height);
}

} // namespace

TEST(RasterTarget, StartsWithImageGraphicsAndDefaultState)
{
    RasterTarget target(100, 50);
    LImage* image = target.GetImage();
    ASSERT_TRUE(image->IsValid());
    EXPECT_EQ(0, image->format.format);
    EXPECT_EQ(100, image->format.width);
    EXPECT_EQ(50, image->format.height);
    ASSERT_NE(nullptr, target.GetGraphics());
    EXPECT_NE(nullptr, target.GetGraphics()->graphics);
    EXPECT_EQ(255, target.GetOpacity());
    EXPECT_EQ(nullptr, target.GetChild());
    EXPECT_EQ(1.0f, target.GetScale().x);
    EXPECT_EQ(0.0f, target.GetOffset().x);

    EXPECT_FALSE(target.IsTextDocument());
    EXPECT_TRUE(target.SupportsTransparency());
    EXPECT_TRUE(target.IsElementTile());
    EXPECT_FALSE(target.IsVectorOutput());
    EXPECT_FALSE(target.WantsTracedImagesAsBitmaps());
    // 32 bits x 5,000 pixels >> 13.
    EXPECT_EQ(19u, target.EstimateSizeKB());

    RasterTarget empty(0, 10);
    EXPECT_EQ(0u, empty.EstimateSizeKB());
}

TEST(RasterTarget, BackgroundFillsEveryPixelWithTheValue)
{
    RasterTarget target(20, 10);
    target.SetClipRect(LRectF{0, 0, 5, 5});
    int status = -1;
    EXPECT_EQ(kDrawDone, target.DrawBackground(&status, 0x80112233u));
    EXPECT_EQ(kDrawDone, status);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(0x80112233u, PixelAt(*target.GetImage(), x, y)) << x << "," << y;
    // The clip survives the background.
    FillWorldRect(&target, 0, 0, 20, 10);
    EXPECT_EQ(kOpaqueRed, PixelAt(*target.GetImage(), 2, 2));
    EXPECT_EQ(0x80112233u, PixelAt(*target.GetImage(), 10, 2));
}

TEST(RasterTarget, ClipRectLimitsDrawingAndAnEmptyOneRemovesIt)
{
    struct Case {
        const char* name;
        LRectF clip;
        bool clipped;
    } cases[] = {
            {"clip", {10, 10, 30, 20}, true},
            {"zero width", {10, 10, 10, 20}, false},
            {"zero height", {10, 10, 30, 10}, false},
    };
    for (const Case& c : cases) {
        RasterTarget target(40, 30);
        int status = 0;
        target.DrawBackground(&status, 0);
        EXPECT_EQ(&target, target.SetClipRect(c.clip)) << c.name;
        FillWorldRect(&target, 0, 0, 40, 30);
        EXPECT_EQ(255, AlphaAt(*target.GetImage(), 20, 15)) << c.name;
        EXPECT_EQ(c.clipped ? 0 : 255, AlphaAt(*target.GetImage(), 2, 2)) << c.name;
    }

    RasterTarget target(40, 30);
    int status = 0;
    target.DrawBackground(&status, 0);
    target.SetClipRect(LRectF{10, 10, 30, 20});
    target.ClearClipRect();
    FillWorldRect(&target, 0, 0, 40, 30);
    EXPECT_EQ(255, AlphaAt(*target.GetImage(), 2, 2));
}

TEST(RasterTarget, ScaleGroupDrawsIntoALargerChildAndLandsOnTheParentsOrigin)
{
    RasterTarget parent(100, 50);
    int status = 0;
    parent.DrawBackground(&status, 0);
    auto* child = static_cast<RasterTarget*>(parent.BeginScaleGroup(2, 2));
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(child, parent.GetChild());
    EXPECT_EQ(200, child->GetImage()->format.width);
    EXPECT_EQ(200, child->GetImage()->format.height);
    EXPECT_FLOAT_EQ(25.0f, child->GetOffset().x);
    EXPECT_FLOAT_EQ(37.5f, child->GetOffset().y);
    EXPECT_EQ(0u, PixelAt(*child->GetImage(), 100, 100)); // cleared to transparent black

    // (0, 0, 10, 10) lands at (50, 75) .. (70, 95) in the child: offset first, then scaled.
    FillWorldRect(child, 0, 0, 10, 10);
    EXPECT_EQ(kOpaqueRed, PixelAt(*child->GetImage(), 60, 85));
    EXPECT_EQ(0, AlphaAt(*child->GetImage(), 45, 85));

    // Composed with the parent's offset shifted by (-50, -75): the content lands at (0, 0) .. (20, 20).
    parent.EndScaleGroup();
    EXPECT_EQ(nullptr, parent.GetChild());
    EXPECT_EQ(0.0f, parent.GetOffset().x);
    EXPECT_EQ(0.0f, parent.GetOffset().y);
    EXPECT_EQ(kOpaqueRed, PixelAt(*parent.GetImage(), 10, 10));
    EXPECT_EQ(kOpaqueRed, PixelAt(*parent.GetImage(), 2, 17));
    EXPECT_EQ(0, AlphaAt(*parent.GetImage(), 25, 10));
    EXPECT_EQ(0, AlphaAt(*parent.GetImage(), 60, 40));
}

TEST(RasterTarget, GroupsComposeTheirChildWhereTheirStatePutsIt)
{
    // Each group draws (0, 0, 10, 10) in its own world; probe where that lands on the parent.
    struct Case {
        const char* name;
        std::function<DrawTarget*(RasterTarget&)> open;
        std::function<void(RasterTarget&)> close;
        int insideX, insideY, outsideX, outsideY;
        int alpha;
    } cases[] = {
            {"translate", [](RasterTarget& t) { return t.BeginTranslateGroup(30, 20); },
             [](RasterTarget& t) { t.EndTranslateGroup(); }, 35, 25, 5, 5, 255},
            {"rotate half a turn about the centre", [](RasterTarget& t) { return t.BeginRotateGroup(180, 50, 25); },
             [](RasterTarget& t) { t.EndRotateGroup(); }, 95, 45, 5, 5, 255},
            {"opacity 128", [](RasterTarget& t) { return t.BeginOpacityGroup(128); },
             [](RasterTarget& t) { t.EndOpacityGroup(); }, 5, 5, 50, 40, 128},
            {"outer glow", [](RasterTarget& t) { return t.BeginOuterGlow(GlowStyle{}); },
             [](RasterTarget& t) {
                 int status = -1;
                 EXPECT_EQ(kDrawDone, t.EndOuterGlow(&status, nullptr));
             },
             5, 5, 50, 40, 255},
    };
    for (const Case& c : cases) {
        RasterTarget parent(100, 50);
        int status = 0;
        parent.DrawBackground(&status, 0);
        DrawTarget* child = c.open(parent);
        ASSERT_NE(nullptr, child) << c.name;
        FillWorldRect(child, 0, 0, 10, 10);
        c.close(parent);
        EXPECT_EQ(nullptr, parent.GetChild()) << c.name;
        EXPECT_NEAR(c.alpha, AlphaAt(*parent.GetImage(), c.insideX, c.insideY), 2) << c.name;
        EXPECT_EQ(0, AlphaAt(*parent.GetImage(), c.outsideX, c.outsideY)) << c.name;
    }
}

TEST(RasterTarget, OneChildAtATimeAndTheChainIsFollowed)
{
    RasterTarget root(20, 20);
    EXPECT_EQ(&root, RasterTarget::DeepestChild(&root));
    EXPECT_EQ(&root, RasterTarget::ParentOfDeepestChild(&root));

    auto* first = static_cast<RasterTarget*>(root.BeginOpacityGroup(200));
    EXPECT_EQ(200, first->GetOpacity());
    auto* replacing = static_cast<RasterTarget*>(root.BeginTranslateGroup(1, 1));
    EXPECT_EQ(replacing, root.GetChild());

    auto* nested = static_cast<RasterTarget*>(replacing->BeginRotateGroup(10, 5, 5));
    EXPECT_EQ(nested, RasterTarget::DeepestChild(&root));
    EXPECT_EQ(replacing, RasterTarget::ParentOfDeepestChild(&root));
    EXPECT_EQ(replacing, RasterTarget::ParentOfDeepestChild(replacing));
    replacing->EndRotateGroup();
    root.EndTranslateGroup();
    EXPECT_EQ(nullptr, root.GetChild());
}

TEST(RasterTarget, BlendLayerEqualsTheBlendModeOverTheBackdropCrop)
{
    LImage backdrop;
    backdrop.Create(0, 100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            SetPixelAt(backdrop, x, y, 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 5) << 8 | uint32_t(x + y));

    struct Case {
        int mode;
        uint32_t top;
    } cases[] = {{kBlendMultiply, 0xFF4080C0u}, {kBlendScreen, 0xFF204060u}, {kBlendMultiply, 0x80FF8000u}};
    for (const Case& c : cases) {
        RasterTarget target(100, 50);
        int status = 0;
        target.DrawBackground(&status, kOpaqueRed);
        const LRectF bounds{10, 5, 40, 25};
        auto* layer = static_cast<RasterTarget*>(target.BeginBlendLayer(c.mode, &backdrop, bounds));
        ASSERT_NE(nullptr, layer);
        EXPECT_EQ(30, layer->GetImage()->format.width);
        EXPECT_EQ(20, layer->GetImage()->format.height);
        EXPECT_EQ(c.mode, layer->GetBlendMode());
        EXPECT_EQ(0u, PixelAt(*layer->GetImage(), 3, 3));
        layer->DrawBackground(&status, c.top);

        target.EndBlendLayer(nullptr);
        EXPECT_EQ(layer, target.GetChild()); // the layer stays until replaced
        LImage& out = *target.GetImage();
        for (int y = 1; y < 19; y += 3) {
            for (int x = 1; x < 29; x += 4) {
                uint32_t base = PixelAt(backdrop, x + 10, y + 5);
                uint32_t expected = 0;
                BlendPixel(255, reinterpret_cast<uint8_t*>(&base), reinterpret_cast<const uint8_t*>(&c.top), c.mode,
                           reinterpret_cast<uint8_t*>(&expected));
                ASSERT_TRUE(PixelsNear(expected, PixelAt(out, x, y), 1))
                        << "mode " << c.mode << " at " << x << "," << y << ": " << std::hex << expected << " "
                        << PixelAt(out, x, y);
            }
        }
        // The rest of the target is cleared to transparent white.
        EXPECT_EQ(0x00FFFFFFu, PixelAt(out, 60, 40));
    }
}

TEST(RasterTarget, BlendLayersInARowGiveWhatAFreshTargetGives)
{
    // The target keeps its blend scratch images from layer to layer; layers of other sizes and modes
    // after it must not see what an earlier one left in them.
    LImage backdrop;
    backdrop.Create(0, 100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            SetPixelAt(backdrop, x, y, 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 5) << 8 | uint32_t(x + y));
    struct Layer {
        int mode;
        LRectF bounds;
        uint32_t top;
    } layers[] = {{kBlendMultiply, {10, 5, 40, 25}, 0xC04080C0u},
                  {kBlendScreen, {0, 0, 20, 10}, 0xFF204060u},
                  {kBlendMultiply, {70, 30, 130, 70}, 0x80FF8000u}, // past the backdrop's edge
                  {kBlendAdd, {10, 5, 40, 25}, 0xFF101010u}};
    RasterTarget kept(100, 50);
    int status = 0;
    for (const Layer& layer : layers) {
        RasterTarget fresh(100, 50);
        for (RasterTarget* target : {&kept, &fresh}) {
            DrawTarget* child = target->BeginBlendLayer(layer.mode, &backdrop, layer.bounds);
            ASSERT_NE(nullptr, child);
            child->DrawBackground(&status, layer.top);
            target->EndBlendLayer(nullptr);
        }
        LImage& a = *kept.GetImage();
        LImage& b = *fresh.GetImage();
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(PixelAt(b, x, y), PixelAt(a, x, y)) << "mode " << layer.mode << " at " << x << "," << y;
    }
}

TEST(RasterTarget, BlendLayerResultIsDrawnAtTheTargetsOpacity)
{
    LImage backdrop;
    backdrop.Create(0, 40, 40);
    backdrop.Fill(0xFF808080u);
    RasterTarget root(40, 40);
    auto* group = static_cast<RasterTarget*>(root.BeginOpacityGroup(128));
    ASSERT_NE(nullptr, group);
    auto* layer = group->BeginBlendLayer(kBlendMultiply, &backdrop, LRectF{0, 0, 20, 20});
    ASSERT_NE(nullptr, layer);
    int status = 0;
    layer->DrawBackground(&status, 0xFFFFFFFFu);
    group->EndBlendLayer(nullptr);
    // Multiply by white keeps the grey; drawn at half opacity over transparent white.
    const uint32_t inside = PixelAt(*group->GetImage(), 10, 10);
    EXPECT_NEAR(128, int(inside >> 24), 2);
    EXPECT_NEAR(0x80, int(inside & 0xFF), 2);
    EXPECT_EQ(0x00FFFFFFu, PixelAt(*group->GetImage(), 30, 30));
}

TEST(RasterTarget, EndBlendLayerWithoutAChildChangesNothing)
{
    RasterTarget target(10, 10);
    int status = 0;
    target.DrawBackground(&status, kOpaqueRed);
    target.EndBlendLayer(nullptr);
    EXPECT_EQ(kOpaqueRed, PixelAt(*target.GetImage(), 5, 5));
}

TEST(RasterTarget, TargetWithoutGraphicsAnswersTwo)
{
    RasterTarget target(0, 0);
    ASSERT_TRUE(!target.GetGraphics() || !target.GetGraphics()->graphics);
    FillRecord fill;
    fill.Init();
    RectRecord rect;
    rect.Init();
    PaintValue paint;
    LPointF points[3] = {{0, 0}, {5, 0}, {0, 5}};
    LGdipPath path;
    path.AddRectangle(0, 0, 4, 4);
    LImage image;
    image.Create(0, 4, 4);
    EraseStroke stroke;
    PixelCell cell(1, 1, 0, 255);
    RenderCacheHandle handle;
    handle.state = kRenderCacheReady;

    struct Case {
        const char* name;
        std::function<int(int*)> call;
    } cases[] = {
            {"DrawBackground", [&](int* s) { return target.DrawBackground(s, 0); }},
            {"DrawEraseMask", [&](int* s) { return target.DrawEraseMask(s, nullptr, &stroke); }},
            {"EndInnerGlow", [&](int* s) { return target.EndInnerGlow(s, nullptr); }},
            {"StrokePolygon", [&](int* s) { return target.StrokePolygon(s, nullptr, &fill, points, 3); }},
            {"FillPolygon", [&](int* s) { return target.FillPolygon(s, nullptr, &fill, points, 3); }},
            {"StrokeEllipse", [&](int* s) { return target.StrokeEllipse(s, nullptr, &fill); }},
            {"FillEllipse", [&](int* s) { return target.FillEllipse(s, nullptr, &fill); }},
            {"StrokeRect", [&](int* s) { return target.StrokeRect(s, nullptr, &rect); }},
            {"FillRect", [&](int* s) { return target.FillRect(s, nullptr, &rect); }},
            {"FillPixelCells", [&](int* s) { return target.FillPixelCells(s, &cell); }},
            {"DrawLine", [&](int* s) { return target.DrawLine(s, nullptr, 2, &paint, 0, 0, 0, 0, 0, 5, 5); }},
            {"FillPath",
             [&](int* s) {
                 return target.FillPath(s, nullptr, &path, LColor{0, 255}, 1, &paint, nullptr);
             }},
            {"DrawImage", [&](int* s) { return target.DrawImage(s, nullptr, &image, 0, 0, 4, 4); }},
            {"DrawText",
             [&](int* s) { return target.DrawText(s, nullptr, L"a", 10, false, false, false, L"Arial", 0, &fill); }},
            {"CastRectShadow", [&](int* s) { return target.CastRectShadow(s, nullptr, &rect); }},
            {"BevelRect", [&](int* s) { return target.BevelRect(s, nullptr, &rect); }},
    };
    for (const Case& c : cases) {
        int status = -1;
        EXPECT_EQ(kDrawNotDrawn, c.call(&status)) << c.name;
        EXPECT_EQ(kDrawNotDrawn, status) << c.name;
    }
    EXPECT_FALSE(target.DrawTracedPath(&path, LColor{0, 255}));
    EXPECT_FALSE(target.DrawCachedElement(&handle));
    target.ApplyTransform(); // does nothing, and does not fault
}

TEST(RasterTarget, CachedElementIsNotDrawnWhileTheHandleIsNotReady)
{
    RasterTarget target(10, 10);
    RenderCacheHandle handle;
    for (int32_t state : {kRenderCacheNotReady, kRenderCacheRequested, kRenderCacheRendering}) {
        handle.state = state;
        EXPECT_FALSE(target.DrawCachedElement(&handle)) << state;
    }
    EXPECT_FALSE(target.DrawCachedElement(nullptr));
}

TEST(RasterTarget, MakerInstalledAtStartMakesRasterTargets)
{
    const RasterTargetMaker old = GetRasterTargetMaker();
    InstallRasterTargets();
    DrawTarget* made = CreateRasterTarget(30, 20);
    ASSERT_NE(nullptr, made);
    auto* raster = dynamic_cast<RasterTarget*>(made);
    ASSERT_NE(nullptr, raster);
    EXPECT_EQ(30, made->GetImage()->format.width);
    GetRasterTargetMaker().setElementTile(made, false);
    EXPECT_FALSE(made->IsElementTile());
    GetRasterTargetMaker().setElementTile(made, true);
    EXPECT_TRUE(made->IsElementTile());
    DestroyDrawTarget(made);
    EXPECT_EQ(nullptr, CreateRasterTarget(0, 5));
    InstallRasterTargetMaker(old);
}

TEST(RasterTarget, AddUnitSquareAppendsOneClosedFigure)
{
    LGdipPath path;
    AddUnitSquare(path, 3, 4);
    EXPECT_EQ(5, path.PointCount());
    LRectF bounds;
    path.GetBoundsRect(bounds);
    EXPECT_FLOAT_EQ(3, bounds.left);
    EXPECT_FLOAT_EQ(4, bounds.top);
    EXPECT_FLOAT_EQ(4, bounds.right);
    EXPECT_FLOAT_EQ(5, bounds.bottom);
}
