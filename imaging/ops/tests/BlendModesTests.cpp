#include "imaging/ops/BlendModes.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/ToneTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Px = std::vector<int>;

Px Blend(uint8_t opacity, const Px& base, const Px& top, int32_t mode)
{
    uint8_t b[4], t[4], out[4];
    for (int i = 0; i < 4; ++i)
        b[i] = uint8_t(base[i]), t[i] = uint8_t(top[i]);
    BlendPixel(opacity, b, t, mode, out);
    return {out[0], out[1], out[2], out[3]};
}

} // namespace

// Expected values were worked out from the mode formulas with an independent model; pixels are B,G,R,A.
// Every mode but None mixes by the opacity weighed by the top's alpha ((alpha x opacity) >> 8).
TEST(BlendPixel, EveryModeOnATableOfPixelPairs)
{
    struct Case {
        Px base, top;
        int opacity;
        Px expected[11]; // modes 0 to 10; mode 8 is checked separately
    } cases[] = {
            {{100, 200, 30, 200},
             {50, 128, 255, 255},
             255,
             {{50, 128, 255, 255},
              {19, 100, 29, 200},
              {0, 145, 30, 200},
              {130, 227, 254, 200},
              {149, 254, 254, 200},
              {39, 200, 58, 200},
              {62, 200, 54, 200},
              {0, 200, 254, 200},
              {},
              {123, 254, 254, 200},
              {50, 128, 254, 200}}},
            {{10, 130, 250, 255},
             {200, 90, 0, 128},
             200,
             {{159, 98, 53, 155},
              {8, 96, 151, 255},
              {6, 79, 151, 255},
              {85, 147, 250, 255},
              {88, 165, 250, 255},
              {11, 115, 248, 255},
              {11, 122, 248, 255},
              {66, 100, 151, 255},
              {},
              {24, 157, 250, 255},
              {84, 114, 151, 255}}},
            {{255, 0, 127, 90},
             {0, 255, 128, 255},
             77,
             {{178, 77, 127, 139},
              {179, 0, 107, 90},
              {179, 0, 89, 90},
              {255, 76, 146, 90},
              {255, 76, 165, 90},
              {255, 0, 127, 90},
              {254, 0, 126, 90},
              {179, 75, 127, 90},
              {},
              {255, 76, 165, 90},
              {179, 76, 127, 90}}},
    };
    for (const Case& c : cases) {
        for (int mode = 0; mode <= 10; ++mode) {
            if (mode == kBlendColor)
                continue;
            EXPECT_EQ(Blend(uint8_t(c.opacity), c.base, c.top, mode), c.expected[mode]) << "mode " << mode;
        }
    }
}

// What an element's layer holds outside its shape is transparent black: no mode may change the
// backdrop there, and a top at half alpha moves it half as far as an opaque one.
TEST(BlendPixel, ATransparentTopLeavesTheBaseInEveryMode)
{
    const Px bases[] = {{90, 160, 220, 255}, {200, 40, 120, 255}, {10, 130, 250, 128}};
    for (const Px& base : bases) {
        for (int32_t mode = 1; mode <= 10; ++mode) {
            EXPECT_EQ(Blend(255, base, {0, 0, 0, 0}, mode), base) << "mode " << mode;
            EXPECT_EQ(Blend(255, base, {255, 255, 255, 0}, mode), base) << "mode " << mode;
        }
    }
}

TEST(BlendPixel, EdgeCasesOfTheModes)
{
    const Px base = {10, 120, 240, 77}, top = {200, 50, 5, 180};
    EXPECT_EQ(Blend(255, base, top, kBlendNone), top);
    EXPECT_EQ(Blend(0, base, top, kBlendNone), base);
    // White multiplied at full strength: each channel scaled by 255/256, the base's alpha kept.
    EXPECT_EQ(Blend(255, {200, 100, 255, 99}, {255, 255, 255, 255}, kBlendMultiply), (Px{199, 99, 254, 99}));
    // Color Burn with a zero top channel gives 0 there; Dodge with a full top channel gives 255, mixed in
    // at (255 x 255) >> 8 = 254.
    EXPECT_EQ(Blend(255, {90, 90, 90, 255}, {0, 255, 0, 255}, kBlendColorBurn), (Px{0, 90, 0, 255}));
    EXPECT_EQ(Blend(255, {90, 90, 90, 255}, {255, 0, 255, 255}, kBlendDodge), (Px{254, 90, 254, 255}));
    // Linear Light: t = 128 keeps b; t = 0 and b = 200 gives 0.
    EXPECT_EQ(Blend(255, {37, 200, 255, 255}, {128, 0, 128, 255}, kBlendLinearLight), (Px{37, 0, 255, 255}));
    EXPECT_EQ(Blend(0, base, top, kBlendReplace), base);
    for (int32_t mode : {11, 12, -1, 1000})
        EXPECT_EQ(Blend(255, base, top, mode), (Px{0, 0, 0, 255})) << mode;
    // The output may be the base itself.
    uint8_t pixel[4] = {100, 200, 30, 200}, over[4] = {50, 128, 255, 255};
    BlendPixel(255, pixel, over, kBlendScreen, pixel);
    EXPECT_EQ((Px{pixel[0], pixel[1], pixel[2], pixel[3]}), (Px{130, 227, 254, 200}));
}

TEST(BlendPixel, ColorModeTakesTheTopsHueAndChromaOnTheBasesLuma)
{
    struct Case {
        Px base, top;
        int opacity;
        Px expected;
    } cases[] = {
            {{100, 200, 30, 200}, {50, 128, 255, 255}, 255, {30, 108, 234, 200}},
            {{10, 130, 250, 255}, {200, 90, 0, 128}, 200, {101, 143, 190, 255}},
            {{255, 0, 127, 90}, {0, 255, 128, 255}, 77, {179, 26, 102, 90}},
            {{0, 0, 0, 255}, {0, 0, 0, 255}, 255, {0, 0, 0, 255}},       // black over black: 0, never NaN
            {{0, 0, 0, 255}, {0, 0, 255, 255}, 255, {0, 0, 0, 255}},     // black base keeps its luma 0
            {{30, 60, 90, 255}, {0, 0, 0, 255}, 255, {65, 65, 66, 255}}, // black top has no chroma: grey
    };
    for (const Case& c : cases) {
        Px got = Blend(uint8_t(c.opacity), c.base, c.top, kBlendColor);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1) << "channel " << i;
    }
    // A grey top gives a grey of the base's luma (the mix by (255 x 255) >> 8 = 254 leaves at most 1 of
    // the base in each channel).
    Px grey = Blend(255, {40, 100, 220, 255}, {128, 128, 128, 255}, kBlendColor);
    EXPECT_NEAR(grey[0], grey[1], 1);
    EXPECT_NEAR(grey[1], grey[2], 1);
    float h, c, y;
    RgbToHueChromaLuma(220, 100, 40, h, c, y);
    EXPECT_NEAR(grey[0], y * 255, 1.5);
}

TEST(HueChromaLuma, ConversionsFollowTheLumaWeights)
{
    float h, c, y;
    RgbToHueChromaLuma(200, 210, 0, h, c, y);
    EXPECT_NEAR(h, 62.857f, 0.01f);
    EXPECT_NEAR(c, 210.0f / 255.0f, 1e-6f);
    RgbToHueChromaLuma(7, 7, 7, h, c, y);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(c, 0.0f);
    RgbToHueChromaLuma(255, 0, 10, h, c, y); // red largest, blue above green: the hue wraps below 360
    EXPECT_NEAR(h, 360.0f - 60.0f * 10.0f / 255.0f, 0.01f);

    uint8_t r, g, b;
    HueChromaLumaToRgb(30, 0.5f, 0.4f, r, g, b);
    EXPECT_NEAR((0.3 * r + 0.59 * g + 0.11 * b) / 255.0, 0.4, 0.5 / 255.0);
    // Round trip through every sector.
    for (const Px& rgb :
         {Px{200, 40, 10}, Px{150, 200, 20}, Px{20, 220, 90}, Px{30, 120, 240}, Px{140, 20, 230}, Px{230, 10, 120}}) {
        RgbToHueChromaLuma(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), h, c, y);
        HueChromaLumaToRgb(h, c, y, r, g, b);
        EXPECT_NEAR(r, rgb[0], 1);
        EXPECT_NEAR(g, rgb[1], 1);
        EXPECT_NEAR(b, rgb[2], 1);
    }
}

TEST(BlendModeNames, TableListsTheNamedModesInCodeOrder)
{
    const wchar_t* names[] = {L"None",    L"Multiply",   L"Color Burn",   L"Screen", L"Add",
                              L"Overlay", L"Soft Light", L"Linear Light", L"Color",  L"Dodge"};
    const Px base = {100, 200, 30, 200}, top = {50, 128, 255, 255};
    for (int i = 0; i < kBlendModeNameCount; ++i) {
        EXPECT_EQ(std::wstring(kBlendModeNames[i].name), names[i]);
        EXPECT_EQ(kBlendModeNames[i].mode, i);
        if (i == 0) {
            EXPECT_EQ(kBlendModeNames[i].routine, nullptr);
            continue;
        }
        uint8_t b[4], t[4], out[4];
        for (int k = 0; k < 4; ++k)
            b[k] = uint8_t(base[k]), t[k] = uint8_t(top[k]);
        kBlendModeNames[i].routine(200, b, t, out);
        EXPECT_EQ((Px{out[0], out[1], out[2], out[3]}), Blend(200, base, top, i)) << i;
    }
}

TEST(ComposeWithBlendMode, CopiesOverTransparentPixelsAndBlendsElsewhere)
{
    for (int32_t height : {3, 300}) { // small images run on the caller, large ones on band workers
        LImage top, destination;
        top.Create(kPixelFormatBGRA32, 301, height);
        destination.Create(kPixelFormatBGRA32, 301, height);
        ASSERT_TRUE(top.IsValid() && destination.IsValid());
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < 301; ++x) {
                uint8_t* t = top.GetPixels() + y * top.rowStride0 + x * 4;
                uint8_t* d = destination.GetPixels() + y * destination.rowStride0 + x * 4;
                t[0] = uint8_t(x), t[1] = uint8_t(y), t[2] = uint8_t(x + y), t[3] = uint8_t(x * 7);
                d[0] = uint8_t(y * 3), d[1] = uint8_t(x * 5), d[2] = 90, d[3] = (x % 5 == 0) ? 0 : uint8_t(y + 1);
            }
        }
        std::vector<uint8_t> before(destination.GetPixels(), destination.GetPixels() + destination.GetByteSize());
        ASSERT_TRUE(ComposeWithBlendMode(top, destination, kBlendMultiply));
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < 301; ++x) {
                const uint8_t* t = top.GetPixels() + y * top.rowStride0 + x * 4;
                const uint8_t* b = before.data() + y * destination.rowStride0 + x * 4;
                const uint8_t* d = destination.GetPixels() + y * destination.rowStride0 + x * 4;
                uint8_t expected[4];
                if (b[3] == 0)
                    std::memcpy(expected, t, 4);
                else
                    BlendPixel(t[3], b, t, kBlendMultiply, expected);
                ASSERT_EQ(std::memcmp(d, expected, 4), 0) << x << "," << y;
            }
        }
    }
    LImage a, b;
    a.Create(kPixelFormatBGRA32, 4, 4);
    b.Create(kPixelFormatBGRA32, 4, 5);
    EXPECT_FALSE(ComposeWithBlendMode(a, b, kBlendMultiply));
}

TEST(ComposeWithBlendMode, OtherFormatsGoThroughThePixelWalkers)
{
    LImage top, destination;
    top.Create(kPixelFormatBGR24, 3, 2);
    destination.Create(kPixelFormatBGRA32, 3, 2);
    ASSERT_EQ(top.Fill(0xFF102030u), kTaskDone);
    ASSERT_EQ(destination.Fill(0xFF808080u), kTaskDone);
    ASSERT_TRUE(ComposeWithBlendMode(top, destination, kBlendMultiply));
    uint8_t b[4] = {0x80, 0x80, 0x80, 0xFF}, t[4] = {0x30, 0x20, 0x10, 0xFF}, expected[4];
    BlendPixel(255, b, t, kBlendMultiply, expected);
    EXPECT_EQ(std::memcmp(destination.GetPixels() + destination.rowStride0 + 8, expected, 4), 0);
}

TEST(InvertColours32, InvertsColourAndKeepsAlpha)
{
    LImage source, destination;
    source.Create(kPixelFormatBGRA32, 5, 3);
    destination.Create(kPixelFormatBGRA32, 5, 3);
    ASSERT_EQ(source.Fill(0x80102030u), kTaskDone);
    EXPECT_EQ(InvertColours32(destination, source), kTaskDone);
    for (int32_t y = 0; y < 3; ++y) {
        const uint8_t* d = destination.GetPixels() + y * destination.rowStride0;
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ((Px{d[4 * x], d[4 * x + 1], d[4 * x + 2], d[4 * x + 3]}), (Px{0xCF, 0xDF, 0xEF, 0x80}));
    }
    EXPECT_EQ(InvertColours32(source, source), kTaskDone); // in place
    EXPECT_EQ(source.GetPixels()[0], 0xCF);

    LImage other, empty, packed;
    other.Create(kPixelFormatBGRA32, 5, 4);
    packed.Create(kPixelFormatBGR24, 5, 3);
    EXPECT_EQ(InvertColours32(other, source), kTaskFailed);
    EXPECT_EQ(InvertColours32(empty, source), kTaskFailed);
    EXPECT_EQ(InvertColours32(packed, source), kTaskFailed);
}

TEST(SketchCurves, ColourStopsAndResponseCurve)
{
    ToneStop a, b;
    a.Init(0x123456, 1.5f);
    b.Init(7, -0.25f);
    EXPECT_EQ(a.position, 1.0f);
    EXPECT_EQ(b.position, 0.0f);
    EXPECT_EQ(a.colour, 0x123456);
    EXPECT_TRUE(ToneStop::IsAfter(a, b));
    EXPECT_FALSE(ToneStop::IsAfter(b, a));

    ToneTable curve;
    curve.Update(1.0); // k = 1 is the identity
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(curve.table[i], i);
    curve.Update(2.0);
    EXPECT_EQ(curve.table[128], 192); // (1 - 0.5^2) x 256
    EXPECT_EQ(curve.table[255], 255); // capped
    curve.table[128] = 0;
    curve.Update(2.0 + 1e-17); // within DBL_EPSILON: the table is not rebuilt
    EXPECT_EQ(curve.table[128], 0);
    curve.Update(2.0 + 1e-9);
    EXPECT_EQ(curve.table[128], 192);
}
