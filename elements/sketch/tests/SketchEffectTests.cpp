#include "testsupport/PixelTestSupport.h"
#include "elements/sketch/SketchEffectJob.h"
#include "elements/sketch/SketchSteps.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/ops/BlendModes.h"
#include "imaging/ops/ToneTable.h"

#include "testsupport/ImageCodecsSession.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const bool kImageCodecsSketch = RegisterImageCodecsSession();

uint32_t OpaqueGrey(uint32_t grey)
{
    return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

// The sketch's three tone stops, linked in order.
struct SketchStops {
    ToneStop stops[3];
    ToneStop* head = nullptr;

    SketchStops()
    {
        const uint32_t greys[3] = {64, 128, 250};
        const float positions[3] = {0.0f, 0.3f, 0.7f};
        for (int i = 0; i < 3; ++i) {
            stops[i].Init(int32_t(OpaqueGrey(greys[i])), positions[i]);
            InsertToneStop(head, stops[i]);
        }
    }
};

TEST(SketchEffect, ShadingBlurRadiusFollowsTheShorterSide)
{
    EXPECT_FLOAT_EQ(SketchShadingBlurRadius(1000, 800), 5.0f);
    EXPECT_FLOAT_EQ(SketchShadingBlurRadius(100, 100), 0.625f);
    EXPECT_FLOAT_EQ(SketchShadingBlurRadius(2000, 1000), 6.25f);
}

TEST(SketchEffect, ToneTableCompressesLuminanceIntoGrey64To250)
{
    SketchStops tones;
    uint32_t table[256];
    BuildToneTable(table, tones.head);
    const struct {
        int entry;
        uint32_t grey;
    } rows[] = {{0, 64}, {76, 127}, {77, 128}, {178, 248}, {179, 250}, {255, 250}};
    for (const auto& row : rows)
        EXPECT_EQ(table[row.entry], OpaqueGrey(row.grey)) << row.entry;

    uint32_t black[256];
    BuildToneTable(black, nullptr);
    EXPECT_EQ(black[100], 0xFF000000u);

    // Applied by luminance: grey 76 and a colour of luminance 77 (76 R + 155 G + 25 B >> 8), alpha kept.
    LImage image;
    image.Create(0, 2, 1);
    ASSERT_TRUE(image.IsValid());
    const uint32_t pixels[2] = {0x404C4C4Cu, 0x10800000u}; // grey 76; pure red 128 gives 38
    std::memcpy(image.GetPixels(), pixels, 8);
    LNullTaskContext context;
    ASSERT_EQ(ApplyToneMap(context, tones.head, image), kTaskDone);
    EXPECT_EQ(Pixel32At(image, 0, 0), 0x407F7F7Fu);
    EXPECT_EQ(Pixel32At(image, 1, 0), 0x10000000u | (table[38] & 0xFFFFFFu));
    StoppedContext stopped;
    EXPECT_EQ(ApplyToneMap(stopped, tones.head, image), kTaskStopped);
}

TEST(SketchEffect, BrightnessCurveByStrength)
{
    const struct {
        int32_t strength;
        uint32_t in;
        uint32_t out;
    } rows[] = {
            {100, 64, 242}, {100, 128, 255}, {100, 0, 0}, {0, 64, 64}, {0, 200, 200}, {-100, 64, 7},
    };
    LNullTaskContext context;
    for (const auto& row : rows) {
        LImage image;
        image.Create(0, 1, 1);
        image.Fill(OpaqueGrey(row.in));
        ASSERT_EQ(ApplySketchBrightness(row.strength, context, image), kTaskDone);
        EXPECT_EQ(Pixel32At(image, 0, 0), OpaqueGrey(row.out)) << row.strength << " " << row.in;
    }
    LImage empty;
    EXPECT_EQ(ApplySketchBrightness(100, context, empty), kTaskFailed);
}

TEST(SketchEffect, PencilTextureIsResampledToAnySize)
{
    LImage texture;
    MakePencilTexture(texture, 37, 23);
    ASSERT_TRUE(texture.IsValid());
    EXPECT_EQ(texture.format.format, 0);
    EXPECT_EQ(texture.format.width, 37);
    EXPECT_EQ(texture.format.height, 23);
    // Grey hatching: every pixel grey and opaque, and strokes darker than the paper somewhere.
    uint32_t darkest = 255, lightest = 0;
    for (int32_t y = 0; y < 23; ++y) {
        for (int32_t x = 0; x < 37; ++x) {
            const uint32_t p = Pixel32At(texture, x, y);
            const uint32_t blue = p & 0xFF;
            ASSERT_EQ(p, 0xFF000000u | blue << 16 | blue << 8 | blue) << x << "," << y;
            darkest = blue < darkest ? blue : darkest;
            lightest = blue > lightest ? blue : lightest;
        }
    }
    EXPECT_GT(lightest, 100u);
    EXPECT_GT(lightest - darkest, 20u);

    // At the picture's own size the stretch samples every pixel where it is.
    LImage decoded, picture;
    ASSERT_TRUE(LImage::LoadFromResource(decoded, MAKEINTRESOURCEW(kPencilTextureResource), kMemoryImagePng));
    picture.Create(0, decoded.format.width, decoded.format.height);
    ASSERT_TRUE(LImage::CopyConvert(picture, decoded));
    LImage same;
    MakePencilTexture(same, picture.format.width, picture.format.height);
    ASSERT_TRUE(LImage::SameSize(same, picture));
    for (int32_t y = 0; y < picture.format.height; y += 37)
        for (int32_t x = 0; x < picture.format.width; x += 41)
            ASSERT_EQ(Pixel32At(same, x, y), Pixel32At(picture, x, y)) << x << "," << y;

    LImage none;
    MakePencilTexture(none, 0, 10);
    EXPECT_FALSE(none.IsValid());
}

// A plain grey picture has no edges: the dodged lines are white, so each pixel is the toned grey with
// the texture laid over it, multiplied by white.
TEST(SketchEffect, PlainPictureGivesTexturedToneWithoutLines)
{
    LImage source;
    source.Create(0, 48, 32);
    source.Fill(OpaqueGrey(128));
    SketchEffectJob job(0);
    LNullTaskContext context;
    LImage sketch;
    ASSERT_EQ(job.Run(context, source, sketch), kTaskDone);
    ASSERT_TRUE(LImage::SameSize(sketch, source));

    LImage texture;
    MakePencilTexture(texture, 48, 32);
    ASSERT_TRUE(texture.IsValid());
    const uint8_t white[4] = {255, 255, 255, 255};
    for (int32_t y = 0; y < 32; y += 7) {
        for (int32_t x = 0; x < 48; x += 5) {
            // Luminance 128 tones to grey 189: the second interval's weight round(0.5 x 255) = 128.
            const uint32_t toned = OpaqueGrey(189);
            uint8_t expected[4];
            std::memcpy(expected, &toned, 4);
            uint32_t top = Pixel32At(texture, x, y);
            // The texture composed in Overlay: the channel function mixed in by the texture's alpha.
            const uint8_t* t = reinterpret_cast<const uint8_t*>(&top);
            uint8_t overlaid[4];
            for (int c = 0; c < 3; ++c) {
                const uint32_t b = expected[c];
                overlaid[c] = uint8_t(b < 128 ? (b * t[c]) >> 7 : 255 - (((255 - b) * (255 - t[c])) >> 7));
            }
            MixKeepAlpha(expected, expected, overlaid, t[3]);
            BlendPixel(255, expected, white, kBlendMultiply, expected);
            uint32_t want;
            std::memcpy(&want, expected, 4);
            EXPECT_EQ(Pixel32At(sketch, x, y), want) << x << "," << y;
        }
    }
}

TEST(SketchEffect, EdgesBecomeDarkLines)
{
    // White with a black square: the line drawing darkens the square's border.
    LImage source;
    source.Create(0, 80, 60);
    source.Fill(OpaqueGrey(255));
    for (int32_t y = 20; y < 40; ++y)
        for (int32_t x = 30; x < 50; ++x)
            std::memcpy(source.GetPixels() + y * source.rowStride0 + x * 4, "\0\0\0\xFF", 4);
    SketchEffectJob job(0);
    LNullTaskContext context;
    LImage sketch;
    ASSERT_EQ(job.Run(context, source, sketch), kTaskDone);
    const uint32_t inside = Pixel32At(sketch, 40, 30) & 0xFF;
    const uint32_t border = Pixel32At(sketch, 30, 30) & 0xFF;
    const uint32_t paper = Pixel32At(sketch, 5, 5) & 0xFF;
    EXPECT_LT(border, paper);
    EXPECT_LT(inside, paper);
    EXPECT_EQ(Pixel32At(sketch, 5, 5) >> 24, 0xFFu);
}

TEST(SketchEffect, StopAndFailure)
{
    LImage source;
    source.Create(0, 16, 16);
    source.Fill(0xFF336699u);
    SketchEffectJob job(50);
    StoppedContext stopped;
    LImage sketch;
    // Stopped after the copy: the destination holds the unprocessed picture.
    ASSERT_EQ(job.Run(stopped, source, sketch), kTaskStopped);
    ASSERT_TRUE(sketch.IsValid());
    EXPECT_EQ(Pixel32At(sketch, 3, 3), 0xFF336699u);

    LNullTaskContext context;
    LImage empty;
    EXPECT_EQ(job.Run(context, empty, sketch), kTaskFailed);
    EXPECT_FALSE(sketch.IsValid());
    EXPECT_EQ(job.Run(context, source, source), kTaskFailed);
}

} // namespace
