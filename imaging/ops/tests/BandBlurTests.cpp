#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ops/BandBlur.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"

#include "testsupport/PixelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The image's pixels as one packed array of B,G,R,A quadruples.
std::vector<uint8_t> Packed(LImage& image)
{
    std::vector<uint8_t> bytes(size_t(image.format.width) * image.format.height * 4);
    for (int32_t y = 0; y < image.format.height; ++y)
        std::memcpy(&bytes[size_t(y) * image.format.width * 4], image.GetPixels() + y * image.rowStride0,
                    size_t(image.format.width) * 4);
    return bytes;
}

void FillNoise(LImage& image, uint32_t seed)
{
    auto noise = PseudoRandomBytes(size_t(image.rowStride0) * image.format.height, seed);
    std::memcpy(image.GetPixels(), noise.data(), noise.size());
}

// The blur written the plain way: every output pixel the truncated mean of its window inside the line.
void NaivePass(std::vector<uint8_t>& px, int32_t width, int32_t height, bool alongRows, uint32_t radius)
{
    const int32_t length = alongRows ? width : height, lines = alongRows ? height : width;
    int32_t r = int32_t(radius < uint32_t(length - 1) / 2 ? radius : uint32_t(length - 1) / 2);
    std::vector<uint8_t> in = px;
    auto at = [&](int32_t line, int32_t i) {
        return alongRows ? (size_t(line) * width + i) * 4 : (size_t(i) * width + line) * 4;
    };
    for (int32_t line = 0; line < lines; ++line) {
        for (int32_t i = 0; i < length; ++i) {
            uint32_t sum[4] = {}, n = 0;
            for (int32_t j = i - r; j <= i + r; ++j) {
                if (j < 0 || j >= length)
                    continue;
                for (int c = 0; c < 4; ++c)
                    sum[c] += in[at(line, j) + c];
                ++n;
            }
            for (int c = 0; c < 4; ++c)
                px[at(line, i) + c] = uint8_t(sum[c] / n);
        }
    }
}

// Records progress; the first wait after stopAfter progress reports is stopped, and from then on the
// context asks to stop.
class StopAfterProgress : public LNullTaskContext {
public:
    using LTaskContext::Wait;
    explicit StopAfterProgress(size_t after) : m_stopAfter(after) {}
    bool IsStopRequested() override { return m_stopped; }
    LWaitResult Wait(HANDLE handle, DWORD ms) override
    {
        if (m_progress.size() >= m_stopAfter)
            m_stopped = true;
        if (m_stopped)
            return LWaitStopped;
        return LNullTaskContext::Wait(handle, ms);
    }
    bool m_stopped = false;
    void SetProgress(double fraction) override { m_progress.push_back(fraction); }
    size_t m_stopAfter;
    std::vector<double> m_progress;
};

} // namespace

TEST(GetBand, EqualBandsWithTheRestOnTheLast)
{
    struct Case {
        int32_t extent;
        uint32_t workers;
        std::vector<std::pair<int32_t, int32_t>> bands;
    } cases[] = {
            {10, 4, {{0, 2}, {2, 2}, {4, 2}, {6, 4}}},
            {3, 5, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 3}}}, // fewer lines than workers: the last takes all
            {7, 1, {{0, 7}}},
    };
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < c.workers; ++i) {
            int32_t first, count;
            GetBand(c.extent, c.workers, i, first, count);
            EXPECT_EQ(std::make_pair(first, count), c.bands[i]) << c.extent << "/" << c.workers << " band " << i;
        }
    }
}

namespace {

// Blurs the image with RunBandWorkers and expects the plain passes' bytes: rows, then columns, passes times
// each.
void ExpectBlurMatchesPlainPasses(LImage& image, uint32_t radius, uint32_t workers, uint32_t passes)
{
    const int32_t width = image.format.width, height = image.format.height;
    std::vector<uint8_t> expected = Packed(image);
    for (uint32_t p = 0; p < passes; ++p)
        NaivePass(expected, width, height, true, radius);
    for (uint32_t p = 0; p < passes; ++p)
        NaivePass(expected, width, height, false, radius);

    LNullTaskContext context;
    BandBlurParams params;
    params.image = &image;
    params.radius = radius;
    params.workerCount = workers;
    params.passes = passes;
    ASSERT_EQ(RunBandWorkers(context, params), kTaskDone);
    EXPECT_EQ(Packed(image), expected);
}

} // namespace

TEST(RunBandWorkers, MatchesThePlainBlurForRadiiSizesAndWorkers)
{
    struct Case {
        int32_t width, height;
        uint32_t radius, workers, passes;
    } cases[] = {
            {37, 23, 1, 4, 1},   {37, 23, 2, 3, 3},  {37, 23, 5, 8, 2}, {64, 9, 40, 4, 1}, // radius above half a line
            {1, 17, 3, 2, 1},    {19, 1, 3, 2, 1},   {2, 2, 9, 3, 1},   {40, 33, 16, 5, 3},
            {33, 40, 100, 1, 1}, {5, 300, 7, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " radius " << c.radius << " workers "
                                        << c.workers << " passes " << c.passes);
        LImage image;
        image.Create(kPixelFormatBGRA32, c.width, c.height);
        ASSERT_TRUE(image.IsValid());
        FillNoise(image, uint32_t(c.width * 31 + c.height));
        ExpectBlurMatchesPlainPasses(image, c.radius, c.workers, c.passes);
    }
}

TEST(RunBandWorkers, MatchesThePlainBlurAcrossStripsAndLongWindows)
{
    // Bands that start and end inside a strip of columns, strips narrowed by a long radius, pixel
    // counts that leave a tail after the 16-byte steps, and windows on both sides of the longest one
    // the short reciprocals divide exactly (4,104 pixels), on bright pixels where sums are largest.
    struct Case {
        int32_t width, height;
        uint32_t radius, workers;
        bool bright;
    } cases[] = {
            {603, 11, 4, 3, false},   {530, 9, 1, 7, true},     {700, 420, 210, 2, false}, {4104, 1, 2051, 1, true},
            {1, 4104, 2051, 1, true}, {4106, 1, 2052, 2, true}, {3, 4106, 2052, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " radius " << c.radius << " workers "
                                        << c.workers);
        LImage image;
        image.Create(kPixelFormatBGRA32, c.width, c.height);
        ASSERT_TRUE(image.IsValid());
        FillNoise(image, uint32_t(c.width * 17 + c.height));
        if (c.bright) {
            for (int32_t y = 0; y < c.height; ++y) {
                uint8_t* row = image.GetPixels() + y * image.rowStride0;
                for (int32_t i = 0; i < c.width * 4; ++i)
                    row[i] = uint8_t(255 - (row[i] & 7));
            }
        }
        ExpectBlurMatchesPlainPasses(image, c.radius, c.workers, 1);
    }
}

TEST(RunBandWorkers, RadiusZeroAndNoPassesLeaveTheImage)
{
    LImage image;
    image.Create(kPixelFormatRGBA32, 9, 7);
    FillNoise(image, 5);
    std::vector<uint8_t> before = Packed(image);
    LNullTaskContext context;
    BandBlurParams params;
    params.image = &image;
    params.workerCount = 3;
    params.passes = 3;
    EXPECT_EQ(RunBandWorkers(context, params), kTaskDone); // radius 0
    params.radius = 4;
    params.passes = 0;
    EXPECT_EQ(RunBandWorkers(context, params), kTaskDone);
    EXPECT_EQ(Packed(image), before);

    LImage packed;
    packed.Create(kPixelFormatBGR24, 9, 7);
    params.image = &packed;
    params.passes = 1;
    EXPECT_EQ(RunBandWorkers(context, params), kTaskFailed); // not 32-bit pixels
    EXPECT_EQ(BoxBlurBand(packed, context, true, 0, 7, 2), kTaskFailed);
}

TEST(RunBandWorkers, ReportsProgressPerStepAndStopsAfterJoiningThePass)
{
    LImage image;
    image.Create(kPixelFormatBGRA32, 50, 40);
    FillNoise(image, 9);
    BandBlurParams params;
    params.image = &image;
    params.radius = 3;
    params.workerCount = 4;
    params.passes = 3;

    StopAfterProgress whole(1000);
    EXPECT_EQ(RunBandWorkers(whole, params), kTaskDone);
    EXPECT_EQ(whole.m_progress, (std::vector<double>{1 / 6.0, 2 / 6.0, 3 / 6.0, 4 / 6.0, 5 / 6.0, 1.0}));

    // A stop arriving during the second pass: that pass's bands are joined, then the call returns 1.
    FillNoise(image, 9);
    std::vector<uint8_t> once = Packed(image);
    NaivePass(once, 50, 40, true, 3);
    std::vector<uint8_t> twice = once;
    NaivePass(twice, 50, 40, true, 3);
    StopAfterProgress stopping(1);
    EXPECT_EQ(RunBandWorkers(stopping, params), kTaskStopped);
    EXPECT_EQ(stopping.m_progress, (std::vector<double>{1 / 6.0, 2 / 6.0}));
    // The first pass finished whole; each row of the second is either untouched or blurred whole.
    std::vector<uint8_t> got = Packed(image);
    const size_t row = 50 * 4;
    for (size_t y = 0; y < 40; ++y) {
        bool first = std::memcmp(&got[y * row], &once[y * row], row) == 0;
        bool second = std::memcmp(&got[y * row], &twice[y * row], row) == 0;
        EXPECT_TRUE(first || second) << "row " << y;
    }
}
