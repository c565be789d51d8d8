#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/ops/PaletteGeneration.h"
#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

namespace {

using Bgra = std::array<uint8_t, 4>;

// A one-row-per-stripe image: pixel i of the list fills the i-th pixel in row-major order.
void MakeImage(LImage& image, int32_t format, int32_t width, int32_t height, const std::vector<Bgra>& pixels)
{
    image.Create(kPixelFormatBGRA32, width, height);
    ASSERT_TRUE(image.IsValid());
    uint8_t* bytes = image.GetPixels();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(bytes + size_t(y) * image.rowStride0 + 4 * x, pixels[size_t(y) * width + x].data(), 4);
    if (format != kPixelFormatBGRA32) {
        LImage converted;
        converted.Create(format, width, height);
        ASSERT_TRUE(LImage::CopyConvert(converted, image));
        image.TakeFrom(converted);
    }
}

// 20 x 20 pixels of distinct colours (400), the first row fully transparent when asked.
std::vector<Bgra> ManyColours(bool transparentRow)
{
    std::vector<Bgra> pixels;
    for (int i = 0; i < 400; ++i)
        pixels.push_back({uint8_t(i * 37), uint8_t(i * 11), uint8_t(i), uint8_t(transparentRow && i < 20 ? 0 : 255)});
    return pixels;
}

Bgra Entry(const ColourPalette& palette, uint32_t i)
{
    return {palette.entries[3 * i], palette.entries[3 * i + 1], palette.entries[3 * i + 2], 255};
}

int Map(LImage& source, ColourPalette& palette, LImage& indices, int32_t dither)
{
    IndexedConversionRequest request;
    request.source = &source;
    request.palette = &palette;
    request.destination = &indices;
    request.dither = dither;
    return ConvertToIndexed(request, nullptr);
}

} // namespace

TEST(GeneratePalette, TransparentPixelsGetTheirOwnEntryUnlessOpaque)
{
    struct Case {
        int32_t method;
        int32_t format;
        uint8_t opaque;
        bool transparentEntry;
    };
    const Case cases[] =
            {
                    {0, kPixelFormatBGRA32, 0, true},  {1, kPixelFormatBGRA32, 0, true},
                    {0, kPixelFormatBGRA32, 1, false}, {1, kPixelFormatBGRA32, 1, false},
                    {0, kPixelFormatBGR24, 0, false}, // 24-bit alpha reads as 255: neither reserved nor appended
                    {1, kPixelFormatBGR24, 0, false},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " format " << c.format << " opaque "
                                        << int(c.opaque));
        LImage image;
        MakeImage(image, c.format, 20, 20, ManyColours(true));
        ColourPalette palette;
        PaletteRequest request;
        request.source = &image;
        request.maximumColours = 256;
        request.method = c.method;
        request.opaque = c.opaque;
        request.palette = &palette;
        RecordingTaskContext task;
        ASSERT_EQ(GeneratePalette(request, &task), kTaskDone);
        EXPECT_EQ(task.statuses.front(), L"Generating color palette");
        ASSERT_LE(palette.count, 256u);
        if (c.transparentEntry) {
            EXPECT_EQ(palette.transparentIndex, palette.count - 1);
            EXPECT_LE(palette.count - 1, 255u);
        } else {
            EXPECT_EQ(palette.transparentIndex, 0xFFFFFFFFu);
            // No reservation: the octree fills all 256 (the median cut may end with fewer boxes).
            if (c.method == 0) {
                EXPECT_EQ(palette.count, 256u);
            }
        }
        LImage indices;
        ASSERT_EQ(Map(image, palette, indices, 0), kTaskDone);
        ASSERT_EQ(indices.format.format, kPixelFormatIndexed8);
        const uint8_t* row0 = indices.GetPixels();
        const uint8_t* row1 = row0 + indices.rowStride0;
        for (int x = 0; x < 20; ++x) {
            if (c.transparentEntry) {
                EXPECT_EQ(row0[x], palette.transparentIndex); // the transparent pixels map to it
                EXPECT_NE(row1[x], palette.transparentIndex); // and no visible pixel does
            }
            EXPECT_LT(row1[x], palette.count);
        }
    }
}

TEST(GeneratePalette, MedianCutKeepsFewColoursExactlyAndReducesMany)
{
    std::vector<Bgra> colours;
    for (int i = 0; i < 10; ++i)
        colours.push_back({uint8_t(i * 25), uint8_t(200 - i * 7), uint8_t(i * i), 255});
    std::vector<Bgra> pixels;
    for (int i = 0; i < 60; ++i)
        pixels.push_back(colours[i % 10]);
    LImage few;
    MakeImage(few, kPixelFormatBGRA32, 12, 5, pixels);
    ColourPalette palette;
    PaletteRequest request;
    request.source = &few;
    request.method = kPaletteMedianCut;
    request.palette = &palette;
    ASSERT_EQ(GeneratePalette(request, nullptr), kTaskDone);
    ASSERT_EQ(palette.count, 10u);
    std::set<Bgra> expected(colours.begin(), colours.end()), got;
    for (uint32_t i = 0; i < palette.count; ++i)
        got.insert(Entry(palette, i));
    EXPECT_EQ(got, expected);

    // 400 colours of distinct 6-bit cells: the histogram's boxes, at most 256.
    std::vector<Bgra> many;
    for (int i = 0; i < 400; ++i)
        many.push_back({uint8_t((i % 64) * 4), uint8_t((i / 64) * 4), 128, 255});
    LImage image;
    MakeImage(image, kPixelFormatBGRA32, 20, 20, many);
    request.source = &image;
    ASSERT_EQ(GeneratePalette(request, nullptr), kTaskDone);
    EXPECT_LE(palette.count, 256u);
    EXPECT_GE(palette.count, 250u);
    EXPECT_EQ(palette.transparentIndex, 0xFFFFFFFFu);
}

TEST(GeneratePalette, InvalidSourceAndStopRequests)
{
    LImage empty;
    ColourPalette palette;
    PaletteRequest request;
    request.source = &empty;
    request.palette = &palette;
    RecordingTaskContext task;
    EXPECT_EQ(GeneratePalette(request, &task), kTaskFailed);
    EXPECT_EQ(task.errors, std::vector<std::wstring>{L"Invalid source image"});

    LImage image;
    MakeImage(image, kPixelFormatBGRA32, 20, 20, ManyColours(false));
    request.source = &image;
    for (int32_t method : {0, 1}) {
        request.method = method;
        RecordingTaskContext stopping(0);
        EXPECT_EQ(GeneratePalette(request, &stopping), kTaskStopped) << method;
    }
}

TEST(FindNearestColour, DistancesTiesAndTheTransparentEntry)
{
    ColourPalette palette;
    ASSERT_TRUE(palette.Allocate(3));
    const uint8_t entries[] = {0, 0, 0, 20, 20, 20, 11, 11, 11};
    std::memcpy(palette.entries, entries, sizeof(entries));
    EXPECT_EQ(FindNearestColour(10, 10, 10, palette), 2); // (11,11,11) is nearer
    palette.transparentIndex = 2;                         // never chosen
    EXPECT_EQ(FindNearestColour(10, 10, 10, palette), 0); // equal distances: the earlier
    EXPECT_EQ(FindNearestColour(19, 21, 20, palette), 1);
    palette.count = 1;
    palette.transparentIndex = 0;
    EXPECT_EQ(FindNearestColour(1, 2, 3, palette), -1);

    // The cache answers as the search does, colour by colour.
    ColourPalette many;
    ASSERT_TRUE(many.Allocate(40));
    for (uint32_t i = 0; i < 120; ++i)
        many.entries[i] = uint8_t(i * 97 + 13);
    NearestColourCache cache;
    cache.Init(many);
    EXPECT_TRUE(cache.HasTable());
    for (uint32_t c = 0; c < 3000; ++c) {
        const uint8_t b = uint8_t(c * 7), g = uint8_t(c * 13 + 5), r = uint8_t(c * 3 + 1);
        ASSERT_EQ(cache.Lookup(b, g, r), FindNearestColour(b, g, r, many));
        ASSERT_EQ(cache.Lookup(b, g, r), FindNearestColour(b, g, r, many));
    }
}

TEST(ConvertToIndexed, ErrorDiffusionSpreadsOnlyPositiveErrors)
{
    ColourPalette palette;
    ASSERT_TRUE(palette.Allocate(2));
    const uint8_t entries[] = {100, 100, 100, 140, 140, 140};
    std::memcpy(palette.entries, entries, sizeof(entries));
    // A pixel darker than entry 0 in every channel spreads nothing: its right neighbour at 119
    // stays nearer entry 0. A pixel lighter (118) pushes 7/16 of +18 into its neighbour: 119 + 7 = 126
    // is nearer entry 1.
    struct Case {
        uint8_t first;
        uint8_t expectedSecond;
    };
    for (const Case& c : {Case{90, 0}, Case{118, 1}}) {
        LImage image;
        MakeImage(image, kPixelFormatBGR24, 2, 1, {{c.first, c.first, c.first, 255}, {119, 119, 119, 255}});
        LImage indices;
        ASSERT_EQ(Map(image, palette, indices, 1), kTaskDone);
        EXPECT_EQ(indices.GetPixels()[0], 0);
        EXPECT_EQ(indices.GetPixels()[1], c.expectedSecond) << int(c.first);
        ASSERT_EQ(Map(image, palette, indices, 0), kTaskDone);
        EXPECT_EQ(indices.GetPixels()[1], 0);
    }
}

TEST(ConvertToIndexed, RefusesWithItsMessages)
{
    LImage image, empty, indices;
    MakeImage(image, kPixelFormatBGRA32, 2, 2, std::vector<Bgra>(4, Bgra{1, 2, 3, 255}));
    ColourPalette none, one;
    ASSERT_TRUE(one.Allocate(1));
    struct Case {
        LImage* source;
        ColourPalette* palette;
        LImage* destination;
        const wchar_t* message;
    };
    const Case cases[] = {
            {&empty, &one, &indices, L"Invalid source image"},
            {&image, &none, &indices, L"Invalid color palette"},
            {&image, &one, nullptr, L"Invalid destination image"},
    };
    for (const Case& c : cases) {
        for (int32_t dither : {0, 1}) {
            IndexedConversionRequest request{c.source, c.palette, c.destination, dither};
            RecordingTaskContext task;
            EXPECT_EQ(ConvertToIndexed(request, &task), kTaskFailed);
            EXPECT_EQ(task.statuses.front(), L"Converting to indexed color");
            EXPECT_EQ(task.errors, std::vector<std::wstring>{c.message});
        }
    }
}

namespace {

// The palette's entries as blue, green, red triples (alpha 255), in palette order.
std::vector<Bgra> Entries(const ColourPalette& palette)
{
    std::vector<Bgra> entries;
    for (uint32_t i = 0; i < palette.count; ++i)
        entries.push_back(Entry(palette, i));
    return entries;
}

} // namespace

TEST(GeneratePalette, MedianCutEntriesAreTheMeansOfTheirBoxes)
{
    // Each row: the pixels (blue, green, red, alpha), the maximum, and the palette expected in box-list
    // order (the larger extent first; of two equal extents the box inserted later, the upper part).
    struct Case {
        const char* name;
        std::vector<Bgra> pixels;
        uint32_t maximum;
        std::vector<Bgra> expected;
    };
    const Case cases[] = {
            // Two 6-bit cells for a maximum of 2: the exact pixels are cut (red 0..3 | 200..203, four and
            // four) and each entry is the plain mean plus 0.5, truncated: 1.5 -> 2, 201.5 -> 202.
            {"pixel list",
             {{7, 5, 0, 255},
              {7, 5, 200, 255},
              {7, 5, 1, 255},
              {7, 5, 201, 255},
              {7, 5, 2, 255},
              {7, 5, 202, 255},
              {7, 5, 3, 255},
              {7, 5, 203, 255}},
             2,
             {{7, 5, 202, 255}, {7, 5, 2, 255}}},
            // Three cells (red 0, 9 and 255 are cells 0, 2 and 63; green 100 is cell 25; blue 3 cell 0) for
            // a maximum of 1: the one box's entry is the count-weighted mean of the cells times 4,
            // truncated: red (0 + 8 + 252) / 3 = 86, green 100, blue 0.
            {"histogram, one box", {{3, 100, 0, 255}, {3, 100, 9, 255}, {3, 100, 255, 255}}, 1, {{0, 100, 86, 255}}},
            // The same cells for a maximum of 2: the weighted cut stops at half of the weight 3 (1), so the
            // first cell is alone; the other box is red (8 + 252) / 2 = 130 and has the larger extent.
            {"histogram, two boxes",
             {{3, 100, 0, 255}, {3, 100, 9, 255}, {3, 100, 255, 255}},
             2,
             {{0, 100, 130, 255}, {0, 100, 0, 255}}},
            // Weights count: cell 0 once, cell 2 twice and cell 63 once give red (0 + 8 x 2 + 252) / 4 = 67.
            {"histogram, weights",
             {{3, 100, 9, 255}, {3, 100, 9, 255}, {3, 100, 255, 255}, {3, 100, 0, 255}},
             1,
             {{0, 100, 67, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LImage image;
        MakeImage(image, kPixelFormatBGRA32, int32_t(c.pixels.size()), 1, c.pixels);
        ColourPalette palette;
        PaletteRequest request;
        request.source = &image;
        request.maximumColours = c.maximum;
        request.method = kPaletteMedianCut;
        request.opaque = 1;
        request.palette = &palette;
        ASSERT_EQ(GeneratePalette(request, nullptr), kTaskDone);
        EXPECT_EQ(Entries(palette), c.expected);
        EXPECT_EQ(palette.transparentIndex, 0xFFFFFFFFu);
    }
}

TEST(GeneratePalette, TheTransparentEntryIsTheTruncatedMeanOfTheTransparentPixels)
{
    // Three fully transparent pixels: blue (10 + 11 + 12) / 3 = 11, green (20 + 21 + 20) / 3 = 20.33 -> 20,
    // red (30 + 33 + 30) / 3 = 31; the visible pixel and the alpha-1 pixel take no part in the mean.
    const std::vector<Bgra> pixels = {
            {10, 20, 30, 0}, {11, 21, 33, 0}, {12, 20, 30, 0}, {200, 200, 200, 255}, {90, 90, 90, 1}};
    for (int32_t method : {0, kPaletteMedianCut}) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        LImage image;
        MakeImage(image, kPixelFormatBGRA32, 5, 1, pixels);
        ColourPalette palette;
        PaletteRequest request;
        request.source = &image;
        request.method = method;
        request.palette = &palette;
        ASSERT_EQ(GeneratePalette(request, nullptr), kTaskDone);
        ASSERT_GE(palette.count, 2u);
        EXPECT_EQ(palette.transparentIndex, palette.count - 1);
        EXPECT_EQ(Entry(palette, palette.count - 1), (Bgra{11, 20, 31, 255}));
    }
}
