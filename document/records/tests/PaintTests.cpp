#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "document/records/PatternLibrary.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "graphics/ImageDrawingScaler.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const bool kGdiplusPaint = RegisterGdiplusSession();
// Scaled patterns are resampled through the drawing scaler the program installs at start-up.
const bool kScaler = (InstallImageDrawingScaler(), true);

// A format-0 image whose pixels are given as B, G, R, A words (0xAARRGGBB), row by row.
void MakeImage(LImage& image, int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
{
    image.Create(kPixelFormatBGRA32, width, height);
    ASSERT_TRUE(image.IsValid());
    uint8_t* bytes = image.GetPixels();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = pixels[static_cast<size_t>(y * width + x)];
            uint8_t* p = bytes + static_cast<size_t>(y) * image.rowStride0 + static_cast<size_t>(x) * 4;
            p[0] = static_cast<uint8_t>(value);
            p[1] = static_cast<uint8_t>(value >> 8);
            p[2] = static_cast<uint8_t>(value >> 16);
            p[3] = static_cast<uint8_t>(value >> 24);
        }
}

uint8_t AlphaAt(LImage& image, int32_t x, int32_t y)
{
    return image.GetPixels()[static_cast<size_t>(y) * image.rowStride0 + static_cast<size_t>(x) * 4 + 3];
}

// Leaves the program-wide library empty before and after a test.
struct PatternLibraryTest : ::testing::Test {
    void SetUp() override { GetPatternLibrary().Clear(); }
    void TearDown() override { GetPatternLibrary().Clear(); }
};

} // namespace

TEST(GradientStyle, InitHasTenStopsAndCopiesAreDeep)
{
    GradientStyle gradient;
    gradient.Init({0, 0.5f}, {1, 0.5f}, LColor{0x0000FF, 200}, LColor{0xFFFFFF, 255});
    EXPECT_EQ(2u, gradient.stopCount);
    ASSERT_EQ(10u, gradient.stopColours.count);
    ASSERT_EQ(10u, gradient.stopPositions.count);
    EXPECT_EQ((LColor{0x0000FF, 200}), gradient.stopColours[0]);
    EXPECT_EQ((LColor{0xFFFFFF, 255}), gradient.stopColours[1]);
    EXPECT_EQ((LColor{0, 255}), gradient.stopColours[9]);
    EXPECT_EQ(1.0f, gradient.stopPositions[1]);
    EXPECT_EQ(0.5f, gradient.radialWidthFactor);

    // An index at the stop count changes nothing.
    gradient.SetStopColour(2, LColor{0x123456, 7});
    EXPECT_EQ((LColor{0, 255}), gradient.stopColours[2]);
    gradient.SetStopColour(1, LColor{0x123456, 7});
    EXPECT_EQ((LColor{0x123456, 7}), gradient.stopColours[1]);

    GradientStyle copy(gradient);
    gradient.SetStopColour(0, LColor{0, 0});
    EXPECT_EQ((LColor{0x0000FF, 200}), copy.stopColours[0]);
    EXPECT_NE(copy.stopColours.items, gradient.stopColours.items);
    EXPECT_EQ(10u, copy.stopColours.count);
}

TEST(PaintValue, AssigningAGradientKeepsColourAndOwnsACopy)
{
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{0x0000FF, 255}, LColor{0x00FF00, 255});
    PaintValue source = PaintValue::FromGradient(gradient);
    PaintValue target = PaintValue::FromRgba(10, 20, 30, 40);
    target.Assign(source);
    ASSERT_NE(nullptr, target.gradient);
    EXPECT_NE(source.gradient, target.gradient);
    EXPECT_EQ(0x1E140Au, target.colour);
    EXPECT_EQ(40, target.alpha);
    source.gradient->SetStopColour(0, LColor{0xABCDEF, 1});
    EXPECT_EQ((LColor{0x0000FF, 255}), target.gradient->stopColours[0]);

    // A copy of a record keeps the colour values a gradient paint still writes; Copy follows Assign.
    const PaintValue copied(target);
    EXPECT_EQ(40, copied.alpha);
    ASSERT_NE(nullptr, copied.gradient);
    EXPECT_NE(target.gradient, copied.gradient);
    EXPECT_EQ(255, PaintValue::Copy(target).alpha);

    // A colour source clears the gradient and takes colour and alpha.
    target.Assign(PaintValue::FromRgba(1, 2, 3, 4));
    EXPECT_EQ(nullptr, target.gradient);
    EXPECT_EQ(0x030201u, target.colour);
    EXPECT_EQ(4, target.alpha);
}

TEST(PaintValue, TransparencyByKind)
{
    GradientStyle opaque;
    opaque.Init({0, 0}, {1, 0}, LColor{0, 255}, LColor{0, 255});
    opaque.stopColours[5].alpha = 0; // beyond the stop count
    EXPECT_FALSE(PaintValue::FromGradient(opaque).HasTransparency());
    opaque.alpha = 254;
    EXPECT_TRUE(PaintValue::FromGradient(opaque).HasTransparency());
    EXPECT_TRUE(PaintValue::FromRgba(0, 0, 0, 254).HasTransparency());
    EXPECT_FALSE(PaintValue::FromRgba(0, 0, 0, 255).HasTransparency());
}

TEST_F(PatternLibraryTest, PatternPaintsShareLibraryImagesButNotScaledCopies)
{
    LImage image;
    MakeImage(image, 2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF});
    PaintValue pattern = PaintValue::FromPattern(image);
    ASSERT_NE(nullptr, pattern.pattern);
    EXPECT_NE(&image, pattern.pattern);
    EXPECT_FALSE(pattern.HasTransparency());

    // Equal pixels give one library entry.
    LImage same;
    MakeImage(same, 2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF});
    PaintValue again = PaintValue::FromPattern(same);
    EXPECT_EQ(pattern.pattern, again.pattern);
    EXPECT_EQ(1u, GetPatternLibrary().GetCount());
    // The library's own image is found as itself.
    EXPECT_EQ(pattern.pattern, GetPatternLibrary().FindOrAdd(*pattern.pattern));

    PaintValue copy = PaintValue::FromRgba(9, 9, 9, 9);
    copy.Assign(pattern);
    EXPECT_EQ(pattern.pattern, copy.pattern);
    EXPECT_EQ(9, copy.alpha);

    PaintValue scaled = PaintValue::FromScaledPattern(pattern, 2.0f);
    ASSERT_NE(nullptr, scaled.pattern);
    EXPECT_EQ(scaled.scaledPattern, scaled.pattern);
    EXPECT_EQ(4, scaled.pattern->format.width);
    // A paint holding its own scaled copy assigns as a colour paint.
    copy.Assign(scaled);
    EXPECT_EQ(nullptr, copy.pattern);
    EXPECT_EQ(nullptr, copy.gradient);
    EXPECT_EQ(9, copy.alpha);
    // No valid pattern: a colour paint.
    EXPECT_EQ(nullptr, PaintValue::FromScaledPattern(PaintValue(), 2.0f).pattern);
}

TEST_F(PatternLibraryTest, AddWithSelectMovesTheSelectionToTheMatch)
{
    PatternLibrary& library = GetPatternLibrary();
    auto entry = [](const wchar_t* key) {
        auto* made = new PatternEntry();
        wcscpy(made->key, key);
        return made;
    };
    LImage* a = library.Add(entry(L"a"), false);
    library.Add(entry(L"b"), false);
    LImage* c = library.Add(entry(L"c"), true);
    EXPECT_EQ(3u, library.GetCount());
    EXPECT_EQ(0, library.GetSelectedIndex());
    EXPECT_EQ(c, &library.GetFirst()->image);
    // c is first, then a, then b: the match for a is at position 1.
    EXPECT_EQ(a, library.Add(entry(L"a"), true));
    EXPECT_EQ(1, library.GetSelectedIndex());
    EXPECT_EQ(3u, library.GetCount());
}

TEST_F(PatternLibraryTest, TintHalvesAlphaAndIsCached)
{
    LImage image;
    MakeImage(image, 4, 1, {0xFF102030, 0x01102030, 0x00102030, 0xC8102030});
    PaintValue paint = PaintValue::FromPattern(image);
    LImage* pattern = paint.pattern;
    EXPECT_EQ(pattern, paint.GetTintedPattern(255));

    LImage* tinted = paint.GetTintedPattern(128);
    ASSERT_NE(nullptr, tinted);
    ASSERT_NE(pattern, tinted);
    EXPECT_EQ(128, AlphaAt(*tinted, 0, 0)); // 255 * 128 / 255
    EXPECT_EQ(1, AlphaAt(*tinted, 1, 0));   // 0.502 rounds to 1
    EXPECT_EQ(0, AlphaAt(*tinted, 2, 0));
    EXPECT_EQ(0xFF, tinted->GetPixels()[8]); // transparent pixels become white
    EXPECT_EQ(100, AlphaAt(*tinted, 3, 0));  // 200 * 128 / 255 = 100.39
    EXPECT_EQ(0x30, tinted->GetPixels()[0]);
    EXPECT_EQ(tinted, paint.GetTintedPattern(128));
    EXPECT_EQ(pattern, paint.GetTintedPattern(255));

    LImage* faint = paint.GetTintedPattern(1);
    EXPECT_EQ(1, AlphaAt(*faint, 0, 0));
    EXPECT_EQ(0, AlphaAt(*faint, 1, 0));
    EXPECT_EQ(nullptr, PaintValue().GetTintedPattern(128));
}

TEST(EffectStyles, DefaultsHoldersAndBlur)
{
    ShadowStyle shadow;
    EXPECT_EQ(0, shadow.size);
    EXPECT_EQ(5, shadow.offsetX);
    EXPECT_EQ(5, shadow.offsetY);
    EXPECT_EQ(191, shadow.alpha);
    EXPECT_EQ(15u, shadow.blur);
    GlowStyle glow;
    EXPECT_EQ(0x00EEFFu, glow.colour);
    EXPECT_EQ(10.0f, glow.size);

    struct BlurCase {
        uint32_t blur;
        float width, height;
        int32_t pixels;
    };
    const BlurCase cases[] = {{15, 100, 200, 4}, {0, 100, 200, 1}, {1, 100, 100, 1}, {100, 400, 300, 75}};
    for (const BlurCase& c : cases) {
        shadow.blur = c.blur;
        EXPECT_EQ(c.pixels, shadow.GetBlurPixels(0, 0, c.width, c.height)) << c.blur;
    }

    ShadowHolder holder;
    holder.Set(&shadow);
    ShadowHolder copy(holder);
    ASSERT_NE(nullptr, copy.shadow);
    EXPECT_NE(holder.shadow, copy.shadow);
    holder.Set(nullptr);
    EXPECT_EQ(nullptr, holder.shadow);
    copy = holder;
    EXPECT_EQ(nullptr, copy.shadow);

    GlowHolder glows;
    glows.SetSecond(&glow);
    GlowHolder glowCopy(glows);
    EXPECT_EQ(nullptr, glowCopy.first);
    ASSERT_NE(nullptr, glowCopy.second);
    EXPECT_NE(glows.second, glowCopy.second);
}

TEST(FillRecord, OwnFillIsUsedOnlyWhenItPaintsSomething)
{
    OwnFillRecord record;
    record.InitWithOwnFill();
    EXPECT_EQ(1.0f, record.strokeWidth);
    EXPECT_EQ(1, record.ownFillFlag);
    record.ownFill = PaintValue::FromRgba(1, 2, 3, 0);
    record.UseOwnFill();
    EXPECT_EQ(nullptr, record.fill);
    record.ownFill.alpha = 1;
    record.UseOwnFill();
    EXPECT_EQ(&record.ownFill, record.fill);
}
