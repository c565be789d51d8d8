#include "targets/raster/CanvasComposeDispatcher.h"
#include "targets/raster/RasterBandDispatcher.h"

#include "targets/raster/tests/RasterTestSupport.h"

#include "imaging/ops/BlendModes.h"
#include "testsupport/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Bands(int32_t rows, uint32_t workers)
{
    LArray<RasterRowBand> bands;
    if (!SplitRowsIntoBands(rows, workers, bands))
        return "failed";
    std::string text;
    for (uint32_t i = 0; i < bands.count; ++i)
        text += (i ? " " : "") + std::to_string(bands[i].first) + "-" + std::to_string(bands[i].last) +
                (bands[i].valid ? "" : "x");
    return text;
}

LImage& MakeImage(LImage& image, int width, int height, uint32_t pixel)
{
    image.Create(0, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixelAt(image, x, y, pixel);
    return image;
}

template <class Dispatcher>
void RunToEnd(Dispatcher& dispatcher)
{
    dispatcher.RunHere();
}

} // namespace

TEST(RasterBands, SplitGivesTheFirstBandTheRemainder)
{
    struct Case {
        int32_t rows;
        uint32_t bands;
        const char* split; // "x" marks a band beyond the image
    } cases[] = {
            {10, 3, "0-3 4-6 7-9"},     // height 3, remainder 1
            {8, 3, "0-3 4-5 6-7 8-9x"}, // height 2, remainder 2, a fourth band past the end
            {1, 7, "0-0"},              // one row
            {5, 1, "0-4"},
            {5, 0, "0-4"}, // no bands asked: one
            {7, 1, "0-6"},
            {3, 7, "0-0 1-1 2-2"},
            {0, 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.split, Bands(c.rows, c.bands)) << c.rows << " in " << c.bands;
}

TEST(RasterBands, ModeZeroPaintsTheColourWhereTheSourceHasPixels)
{
    LImage source, destination;
    MakeImage(source, 31, 23, 0);
    MakeImage(destination, 31, 23, 0x80402010u);
    const uint32_t colour = 0xFF00FF00u;

    // A fully transparent black source leaves the destination unchanged.
    RasterBandDispatcher none(source, destination, &colour, 0);
    RunToEnd(none);
    EXPECT_TRUE(none.IsValid());
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 31; ++x)
            ASSERT_EQ(0x80402010u, PixelAt(destination, x, y));

    SetPixelAt(source, 3, 0, 0x00000001u); // any non-zero byte counts
    SetPixelAt(source, 30, 22, 0xFF000000u);
    SetPixelAt(source, 15, 11, 0x01000000u);
    RasterBandDispatcher some(source, destination, &colour, 0);
    RunToEnd(some);
    EXPECT_EQ(colour, PixelAt(destination, 3, 0));
    EXPECT_EQ(colour, PixelAt(destination, 30, 22));
    EXPECT_EQ(colour, PixelAt(destination, 15, 11));
    EXPECT_EQ(0x80402010u, PixelAt(destination, 4, 0));
    EXPECT_EQ(0x80402010u, PixelAt(destination, 30, 21));

    // A worker asked to stop ends before its next row.
    LImage fresh;
    MakeImage(fresh, 31, 23, 0x80402010u);
    RasterBandWorker stopped(source, 0, 22, fresh, &colour, 0);
    stopped.RequestStop();
    RunToEnd(stopped);
    EXPECT_EQ(0x80402010u, PixelAt(fresh, 3, 0));
}

TEST(RasterBands, ModeOneMixesTheSourceIntoDrawnPixels)
{
    LImage source, destination;
    MakeImage(source, 40, 17, 0x40C08020u); // alpha 64
    MakeImage(destination, 40, 17, 0x80204060u);
    SetPixelAt(destination, 5, 5, 0);      // not drawn: untouched
    SetPixelAt(source, 6, 6, 0x00FFFFFFu); // alpha 0: untouched
    RasterBandDispatcher mix(source, destination, nullptr, 1);
    RunToEnd(mix);
    // (d x (255 - a) + s x a) / 255 per channel, alpha kept.
    const auto mixed = [](uint32_t d, uint32_t s) { return (d * 191 + s * 64) / 255; };
    const uint32_t expected = 0x80000000u | mixed(0x20, 0xC0) << 16 | mixed(0x40, 0x80) << 8 | mixed(0x60, 0x20);
    EXPECT_EQ(expected, PixelAt(destination, 0, 0));
    EXPECT_EQ(expected, PixelAt(destination, 39, 16));
    EXPECT_EQ(0u, PixelAt(destination, 5, 5));
    EXPECT_EQ(0x80204060u, PixelAt(destination, 6, 6));
}

TEST(RasterBands, ModeTwoLaysTheSourceOverAndInvalidImagesDoNothing)
{
    LImage source, destination, empty;
    MakeImage(source, 20, 9, 0xFF112233u);
    MakeImage(destination, 20, 9, 0xFF000000u);
    RasterBandDispatcher over(source, destination, nullptr, 2);
    RunToEnd(over);
    EXPECT_EQ(0xFF112233u, PixelAt(destination, 0, 0));
    EXPECT_EQ(0xFF112233u, PixelAt(destination, 19, 8));

    RasterBandDispatcher invalid(empty, destination, nullptr, 2);
    EXPECT_FALSE(invalid.IsValid());
    RunToEnd(invalid);

    // A worker whose band lies past the source does nothing.
    RasterBandWorker past(source, 8, 9, destination, nullptr, 2);
    EXPECT_FALSE(past.IsValid());
    RasterBandWorker backwards(source, 5, 4, destination, nullptr, 2);
    EXPECT_FALSE(backwards.IsValid());
}

TEST(RasterBands, DispatcherRunsEveryRowOnceWhateverTheHeight)
{
    // Mode 1 mixes again where it runs twice, and mode 2 lays the source over twice: either shows a row
    // run twice or left out. The heights do not divide into the bands of the parallel loop, except 64.
    for (int32_t mode : {1, 2})
        for (int32_t height : {1, 2, 7, 31, 64, 97, 301}) {
            LImage source, destination, expected;
            for (LImage* image : {&source, &destination, &expected})
                image->Create(0, 13, height);
            FillRandom(source, uint32_t(height) * 3 + 1);
            FillRandom(destination, uint32_t(height) * 5 + 2);
            LImage::CopyRect(destination, expected, 0, 0, 0, 0, 13, height);
            RasterBandWorker whole(source, 0, height - 1, expected, nullptr, mode);
            RunToEnd(whole);

            RasterBandDispatcher pass(source, destination, nullptr, mode);
            RunToEnd(pass);
            EXPECT_EQ(BytesOf(expected), BytesOf(destination)) << "mode " << mode << ", " << height << " rows";
        }
}

TEST(RasterBands, APassStoppedOnItsThreadLeavesTheNextPassWhole)
{
    // The stop event a stopped pass set goes back to the passes' common stock reset; were it still set,
    // the next pass, which takes that event, would find its waits stopped (its caller's wait for the
    // loop's bands among them) and, started on a thread, stop at its first row.
    LImage source, destination;
    MakeImage(source, 16, 200, 0xFF336699u);
    const uint32_t colour = 0xFF00FF00u;
    for (int round = 0; round < 3; ++round) {
        {
            RasterBandWorker started(source, 0, 199, destination, &colour, 0);
            ASSERT_TRUE(started.Start(0));
            started.RequestStop();
        }
        MakeImage(destination, 16, 200, 0xFF000000u);
        RasterBandDispatcher next(source, destination, &colour, 0);
        EXPECT_EQ(next.Sleep(0), LWaitDone) << "round " << round;
        RunToEnd(next);
        int unpainted = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 16; ++x)
                unpainted += PixelAt(destination, x, y) != colour;
        EXPECT_EQ(unpainted, 0) << "round " << round;
    }
}

TEST(CanvasCompose, PixelRulesWithAndWithoutAMask)
{
    const uint8_t paint[4] = {10, 200, 30, 200};
    struct Case {
        const char* name;
        uint8_t source[4];
        uint8_t result[4];
        int32_t mask; // -1: no mask
        uint8_t opacity;
        uint8_t expectedSource[4];
        uint8_t blendTop[4]; // what the result is Color-blended with
    } cases[] = {
            {"result transparent", {1, 2, 3, 50}, {9, 9, 9, 0}, -1, 255, {1, 2, 3, 50}, {}},
            {"mask covers: paint less the mask",
             {1, 2, 3, 50},
             {90, 80, 70, 255},
             100,
             255,
             {10, 200, 30, 100},
             {10, 200, 30, 100}},
            {"mask covers at opacity",
             {1, 2, 3, 50},
             {90, 80, 70, 255},
             200,
             128,
             {10, 200, 30, 100},
             {10, 200, 30, 100}},
            {"mask clear, source empty: takes the paint",
             {1, 2, 3, 0},
             {90, 80, 70, 255},
             0,
             255,
             {10, 200, 30, 200},
             {10, 200, 30, 200}},
            {"mask clear, source drawn", {1, 2, 3, 60}, {90, 80, 70, 255}, 0, 255, {1, 2, 3, 60}, {1, 2, 3, 60}},
            {"no mask, colours differ",
             {1, 2, 3, 60},
             {90, 80, 70, 255},
             -1,
             255,
             {10, 200, 30, 200},
             {10, 200, 30, 200}},
            {"no mask, alphas differ, paint above",
             {10, 200, 30, 60},
             {90, 80, 70, 255},
             -1,
             255,
             {10, 200, 30, 200},
             {10, 200, 30, 200}},
            {"no mask, alphas differ, paint below",
             {10, 200, 30, 250},
             {90, 80, 70, 255},
             -1,
             100,
             {10, 200, 30, 100},
             {10, 200, 30, 100}},
            {"no mask, source empty", {1, 2, 3, 0}, {90, 80, 70, 255}, -1, 255, {10, 200, 30, 200}, {10, 200, 30, 200}},
    };
    for (Case& c : cases) {
        uint8_t s[4], r[4];
        std::memcpy(s, c.source, 4);
        std::memcpy(r, c.result, 4);
        ComposeCanvasPixel(paint, s, r, c.mask, c.opacity);
        EXPECT_EQ(0, std::memcmp(s, c.expectedSource, 4)) << c.name;
        uint8_t expected[4];
        std::memcpy(expected, c.result, 4);
        if (c.result[3] != 0)
            BlendPixel(255, expected, c.blendTop, kBlendColor, expected);
        EXPECT_EQ(0, std::memcmp(r, expected, 4)) << c.name;
    }

    // With no paint and no source nothing happens.
    const uint8_t nothing[4] = {1, 1, 1, 0};
    uint8_t s[4] = {5, 5, 5, 0}, r[4] = {7, 7, 7, 255};
    ComposeCanvasPixel(nothing, s, r, -1, 255);
    EXPECT_EQ(7, r[0]);
    EXPECT_EQ(5, s[0]);
}

TEST(CanvasCompose, DispatcherRunsEveryPixelOnce)
{
    for (bool withMask : {false, true}) {
        LImage mask, paint, source, result;
        for (LImage* image : {&mask, &paint, &source, &result}) {
            image->Create(0, 37, 29);
            FillRandom(*image, uint32_t(reinterpret_cast<uintptr_t>(image) & 0xFFFF) + (withMask ? 1 : 0));
        }
        std::vector<uint8_t> s = BytesOf(source), r = BytesOf(result);
        const std::vector<uint8_t> p = BytesOf(paint), m = BytesOf(mask);
        for (int y = 0; y < 29; ++y)
            for (int x = 0; x < 37; ++x) {
                const size_t at = size_t(y) * source.rowStride0 + size_t(x) * 4;
                ComposeCanvasPixel(&p[at], &s[at], &r[at], withMask ? m[at + 3] : -1, 180);
            }
        CanvasComposeDispatcher dispatcher(withMask ? &mask : nullptr, paint, source, result, 180);
        EXPECT_TRUE(dispatcher.IsValid());
        RunToEnd(dispatcher);
        EXPECT_EQ(s, BytesOf(source)) << withMask;
        EXPECT_EQ(r, BytesOf(result)) << withMask;
    }

    LImage small, paint, source, result;
    small.Create(0, 3, 3);
    paint.Create(0, 4, 4);
    source.Create(0, 4, 4);
    result.Create(0, 4, 4);
    CanvasComposeDispatcher mismatched(&small, paint, source, result, 255);
    EXPECT_FALSE(mismatched.IsValid());
}
