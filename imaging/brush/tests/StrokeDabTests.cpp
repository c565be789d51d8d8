// Dab placement and stroke smoothing, without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "foundation/threads/LRandom.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "imaging/brush/DabGenerator.h"
#include "imaging/brush/StrokeSmoother.h"
#include "imaging/gpu/TextureUploadSize.h"

namespace {

struct GeneratorFixture {
    float size = 10.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    uint8_t segment = 0;
    DabGenerator g;

    GeneratorFixture()
    {
        g.brushSize = &size;
        g.offsetX = &offsetX;
        g.offsetY = &offsetY;
        g.segmentFlag = &segment;
    }

    std::vector<Dab> Dabs() const
    {
        std::vector<Dab> out;
        for (const Dab* d = g.head; d; d = d->next)
            out.push_back(*d);
        return out;
    }
};

float Distance(const Dab& a, const Dab& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

TEST(TextureUploadSize, SizesOnLimitedAdapters)
{
    struct Case {
        int32_t w, h, maxW, maxH;
        bool pow2;
        int32_t expectW, expectH;
        bool square, fit;
    };
    const Case cases[] = {
            {3000, 1000, 2048, 2048, false, 2048, 683, false, true},
            {1000, 3000, 2048, 2048, false, 683, 2048, false, true},
            {300, 200, 2048, 2048, true, 512, 512, true, false},
            {256, 256, 2048, 2048, true, 256, 256, false, false},  // already a power-of-two square
            {3000, 10, 2048, 1024, true, 1024, 1024, true, false}, // limited by the smaller maximum
            {300, 200, 4096, 4096, false, 300, 200, false, false},
            {5000, 5000, 2048, 2048, false, 2048, 2048, false, true},
    };
    for (const Case& c : cases) {
        TextureLimits limits;
        limits.maxWidth = c.maxW;
        limits.maxHeight = c.maxH;
        limits.powerOfTwoOnly = c.pow2;
        const TextureUploadPlan plan = PlanTextureUpload(c.w, c.h, limits);
        EXPECT_EQ(plan.width, c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(plan.height, c.expectH) << c.w << "x" << c.h;
        EXPECT_EQ(plan.squarePass, c.square) << c.w << "x" << c.h;
        EXPECT_EQ(plan.fitPass, c.fit) << c.w << "x" << c.h;
    }
}

TEST(DabGenerator, LineDabsAreSpacedAndCarryTheRemainder)
{
    GeneratorFixture f;
    f.g.spacingFactor = 0.25f; // dab distance 2.5
    f.offsetX = 100.0f;
    f.g.Start(0.0f, 0.0f, 1.0f);
    f.g.AddLine(10.0f, 0.0f, 0.0f, 1.0f);
    std::vector<Dab> dabs = f.Dabs();
    ASSERT_EQ(dabs.size(), 5u); // start + 2.5, 5, 7.5, 10
    EXPECT_FLOAT_EQ(dabs[0].x, 100.0f);
    EXPECT_FLOAT_EQ(dabs[1].x, 102.5f);
    EXPECT_FLOAT_EQ(dabs[4].x, 110.0f);
    EXPECT_NEAR(dabs[2].weight, 0.5f, 1e-6f); // weights run from a to b along the line
    EXPECT_FLOAT_EQ(f.g.carriedDistance, 0.0f);
    EXPECT_EQ(f.segment, 1);

    // A short piece places nothing and carries its length into the next one.
    f.g.AddLine(11.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(f.g.Count(), 5);
    EXPECT_FLOAT_EQ(f.g.carriedDistance, 1.0f);
    f.g.AddLine(13.0f, 0.0f, 1.0f, 1.0f);
    dabs = f.Dabs();
    ASSERT_EQ(dabs.size(), 6u);
    EXPECT_FLOAT_EQ(dabs.back().x, 112.5f);
}

TEST(DabGenerator, DegenerateInputPlacesNothingAndEnds)
{
    // Zero dab distance, zero brush size and a zero-length line must neither loop nor place NaN dabs.
    GeneratorFixture f;
    f.g.spacingFactor = 0.0f;
    f.g.Start(5.0f, 5.0f, 1.0f);
    f.g.AddLine(50.0f, 5.0f, 1.0f, 1.0f);
    f.g.AddBezier({5, 5}, {20, 0}, {30, 10}, {50, 5}, 1.0f, 1.0f);
    EXPECT_EQ(f.g.Count(), 1);

    GeneratorFixture same;
    same.g.spacingFactor = 0.1f;
    same.g.Start(5.0f, 5.0f, 1.0f);
    same.g.AddLine(5.0f, 5.0f, 1.0f, 1.0f);
    EXPECT_EQ(same.g.Count(), 1);
    EXPECT_EQ(same.segment, 0);
}

TEST(DabGenerator, SpacingByPressureShortensTheDabDistance)
{
    GeneratorFixture f;
    CustomBrushStyle style;
    style.spacingByPressure = true;
    f.g.style = &style;
    f.g.spacingFactor = 0.5f; // 5 pixels, times max(0.01, 1 - 0.5)
    f.g.Start(0.0f, 0.0f, 1.0f);
    f.g.AddLine(10.0f, 0.0f, 0.5f, 0.5f);
    EXPECT_EQ(f.g.Count(), 1 + 4);
}

TEST(DabGenerator, BezierDabsKeepTheDabDistance)
{
    GeneratorFixture f;
    f.g.spacingFactor = 0.5f; // 5 pixels
    f.g.Start(0.0f, 0.0f, 1.0f);
    f.g.AddBezier({0, 0}, {30, 60}, {70, -60}, {100, 0}, 0.0f, 1.0f);
    const std::vector<Dab> dabs = f.Dabs();
    ASSERT_GT(dabs.size(), 20u);
    for (size_t i = 1; i < dabs.size(); ++i) {
        EXPECT_NEAR(Distance(dabs[i], dabs[i - 1]), 5.0f, 5.0f * 0.06f) << i;
        if (i > 1) { // the start dab has its own weight
            EXPECT_GE(dabs[i].weight, dabs[i - 1].weight);
        }
    }
    EXPECT_LT(std::hypot(dabs.back().x - 100.0f, dabs.back().y), 5.0f);
    EXPECT_NEAR(f.g.carriedDistance, std::hypot(dabs.back().x - 100.0f, dabs.back().y), 1e-4f);

    // A piece with both controls on its ends is a straight line.
    GeneratorFixture line;
    line.g.spacingFactor = 0.5f;
    line.g.Start(0.0f, 0.0f, 1.0f);
    line.g.AddBezier({0, 0}, {0, 0}, {20, 0}, {20, 0}, 1.0f, 1.0f);
    EXPECT_EQ(line.g.Count(), 5);
}

TEST(DabGenerator, ScatterRadiusZeroKeepsDabsOnThePoint)
{
    SeedRandomForThread();
    GeneratorFixture f;
    f.size = 0.5f; // below one pixel: the random range must not be zero either
    f.g.scatterRadius = 0.0f;
    f.g.AddScatter(7.0f, 8.0f, 3);
    for (const Dab& d : f.Dabs()) {
        EXPECT_FLOAT_EQ(d.x, 7.0f);
        EXPECT_FLOAT_EQ(d.y, 8.0f);
    }

    GeneratorFixture wide;
    wide.size = 100.0f;
    wide.g.scatterRadius = 20.0f;
    wide.g.AddScatter(0.0f, 0.0f, 50);
    ASSERT_EQ(wide.g.Count(), 50);
    for (const Dab& d : wide.Dabs()) {
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
        EXPECT_LE(std::fabs(d.x), 99.0f / 20.0f);
        EXPECT_LE(std::fabs(d.y), 99.0f / 20.0f);
    }
}

namespace {

struct RecordingSink : StrokeSmoother::PieceSink {
    struct Piece {
        LPointF p0, p1, p2, p3;
        float weight;
    };
    std::vector<Piece> pieces;
    void AddPiece(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3, float weight) override
    {
        pieces.push_back({p0, p1, p2, p3, weight});
    }
};

} // namespace

TEST(StrokeSmoother, PointsInsideTheThresholdOnlyReplaceTheCandidate)
{
    StrokeSmoother s;
    s.factor = 0.25f; // threshold 3 x 1 x 0.25 = 0.75
    RecordingSink sink;
    s.Begin(0.0f, 0.0f, 1.0f);
    s.AddPoint(0.7f, 0.0f, 1.0f, sink);  // candidate
    s.AddPoint(0.74f, 0.0f, 1.0f, sink); // candidate 0.7 is inside 0.75: replaced
    EXPECT_FLOAT_EQ(s.GetCandidate().x, 0.74f);
    EXPECT_FLOAT_EQ(s.GetLastAccepted().x, 0.0f);
    s.AddPoint(0.8f, 0.0f, 1.0f, sink);
    EXPECT_FLOAT_EQ(s.GetLastAccepted().x, 0.0f);
    s.AddPoint(0.8f, 5.0f, 1.0f, sink); // candidate 0.8 is past 0.75 and the path turns: accepted
    EXPECT_FLOAT_EQ(s.GetLastAccepted().x, 0.8f);
    EXPECT_TRUE(sink.pieces.empty()); // the curve lags two accepted points behind
}

TEST(StrokeSmoother, PiecesFormACurveThroughTheAcceptedPoints)
{
    StrokeSmoother s;
    s.factor = 0.25f;
    RecordingSink sink;
    s.Begin(0.0f, 0.0f, 1.0f);
    // Far-apart points are accepted on distance alone (50 x 0.25 = 12.5).
    const float xs[] = {20.0f, 40.0f, 60.0f, 80.0f, 100.0f};
    for (float x : xs)
        s.AddPoint(x, 0.0f, 0.5f, sink);
    s.End(0.5f, sink);
    ASSERT_GE(sink.pieces.size(), 3u);
    EXPECT_FLOAT_EQ(sink.pieces[0].p0.x, 0.0f);
    EXPECT_FLOAT_EQ(sink.pieces[0].weight, 1.0f); // the first piece of a stroke
    for (size_t i = 1; i < sink.pieces.size(); ++i) {
        EXPECT_FLOAT_EQ(sink.pieces[i].p0.x, sink.pieces[i - 1].p3.x); // joined end to start
        EXPECT_FLOAT_EQ(sink.pieces[i].weight, 0.5f);
    }
    EXPECT_FLOAT_EQ(sink.pieces.back().p3.x, 100.0f); // the curve ends at the last candidate
}
