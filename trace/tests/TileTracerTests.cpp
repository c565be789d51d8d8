// The tile tracer: how pictures are cut into tiles, the contour of an area, and the clean-up of shape
// mode.
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "testsupport/StoppedTaskContext.h"
#include "trace/TileTracer.h"
#include "trace/TracedRegion.h"
#include "trace/tests/TraceTestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using trace_tests::FillRect;
using trace_tests::MakePicture;

namespace {

// The bounds of every region in list order, as "left,top,right,bottom".
std::vector<std::string> BoundsOf(const TracedRegionList& list)
{
    std::vector<std::string> out;
    for (const TracedRegion* region = list.head; region; region = region->next) {
        const LRectF b = region->GetBounds();
        out.push_back(std::to_string(int(b.left)) + "," + std::to_string(int(b.top)) + "," +
                      std::to_string(int(b.right)) + "," + std::to_string(int(b.bottom)));
    }
    return out;
}

} // namespace

TEST(TileTracer, PicturesAreCutIntoTilesOfAbout200Pixels)
{
    const struct {
        int width, height;
        std::vector<std::string> tiles;
    } cases[] = {
            {450,
             1000,
             {"0,0,225,200", "225,0,450,200", "0,200,225,400", "225,200,450,400", "0,400,225,600", "225,400,450,600",
              "0,600,225,800", "225,600,450,800", "0,800,225,1000", "225,800,450,1000"}},
            {199, 199, {"0,0,199,199"}},
            {400, 400, {"0,0,200,200", "200,0,400,200", "0,200,200,400", "200,200,400,400"}},
            {1203, 150, {"0,0,240,150", "240,0,480,150", "480,0,720,150", "720,0,960,150", "960,0,1203,150"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        LImage picture;
        ASSERT_TRUE(MakePicture(picture, row.width, row.height, 0xFF336699u));
        TraceRequest request;
        request.image = &picture;
        TracedRegionList regions;
        LNullTaskContext task;
        int result = -1;
        ASSERT_EQ(TraceImageInTiles(picture, &result, task, request, regions), 0);
        EXPECT_EQ(result, 0);
        // One colour gives one region per tile, in image coordinates, tile by tile.
        EXPECT_EQ(BoundsOf(regions), row.tiles);
        for (const TracedRegion* region = regions.head; region; region = region->next)
            EXPECT_EQ(region->GetAverageColour(), 0xFF336699u);
    }
}

TEST(TileTracer, OneColourRunsDownAlongUpAndBack)
{
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 3, 2, 0xFF0000FFu));
    TraceRequest request;
    TracedRegionList regions;
    LNullTaskContext task;
    ASSERT_EQ(TraceImageInTiles(picture, nullptr, task, request, regions), 0);
    ASSERT_EQ(regions.Count(), 1u);
    std::string walk;
    for (const LListNode* node = regions.head->points.head; node; node = node->next) {
        const LPointF& p = static_cast<const PathPoint*>(node)->position;
        walk += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
    }
    EXPECT_EQ(walk, "(0,0)(0,1)(0,2)(1,2)(2,2)(3,2)(3,1)(3,0)(2,0)(1,0)");
    EXPECT_EQ(regions.head->startX, 0);
    EXPECT_EQ(regions.head->startY, 0);
    EXPECT_EQ(regions.head->sampleCount, 6u);
}

TEST(TileTracer, AreasOfAPictureAreTracedWithTheirColours)
{
    // A blue square on red with a green pixel inside. An area met again below another (red under the
    // blue square, blue under the green pixel) starts a contour of its own around the one above it;
    // vectorization mode keeps them all, the latest found first.
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 20, 20, 0xFFFF0000u));
    FillRect(picture, 5, 5, 10, 10, 0xFF0000FFu);
    FillRect(picture, 9, 9, 1, 1, 0xFF00FF00u);
    TraceRequest request;
    TracedRegionList regions;
    LNullTaskContext task;
    ASSERT_EQ(TraceImageInTiles(picture, nullptr, task, request, regions), 0);
    EXPECT_EQ(BoundsOf(regions),
              (std::vector<std::string>{"9,9,10,10", "9,9,10,10", "5,5,15,15", "5,5,15,15", "0,0,20,20"}));
    std::vector<uint32_t> colours;
    uint32_t pixels = 0;
    for (const TracedRegion* region = regions.head; region; region = region->next) {
        colours.push_back(region->GetAverageColour());
        pixels += region->sampleCount;
    }
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u}));
    // Every pixel counts once, in the region that took it.
    EXPECT_EQ(pixels, 400u);
}

TEST(TileTracer, ShapeModeDropsLeadingWhiteThinLinesAndRepeats)
{
    // White background, a one-pixel black line, a red block and a white block found after it.
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 40, 30, 0xFFFFFFFFu));
    FillRect(picture, 2, 2, 1, 20, 0xFF000000u);
    FillRect(picture, 10, 5, 10, 10, 0xFFFF0000u);
    FillRect(picture, 25, 5, 8, 8, 0xFF00FF00u);
    FillRect(picture, 27, 7, 4, 4, 0xFFFFFFFFu);
    TraceRequest request;
    request.shapeMode = 1;
    TracedRegionList regions;
    LNullTaskContext task;
    ASSERT_EQ(TraceImageWhole(picture, nullptr, task, request, regions), 0);
    // Found in scan order: background (dropped), line (dropped), red, green, the white inside green.
    EXPECT_EQ(BoundsOf(regions), (std::vector<std::string>{"10,5,20,15", "25,5,33,13", "27,7,31,11"}));
    EXPECT_EQ(regions.tail->GetAverageColour(), 0xFFFFFFFFu);

    // A stop request ends the tracing with 1.
    StoppedContext stopped;
    TracedRegionList none;
    int result = -1;
    EXPECT_EQ(TraceImageWhole(picture, &result, stopped, request, none), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(TraceImageInTiles(picture, &result, stopped, request, none), 1);
}

TEST(TileTracer, BadPicturesFail)
{
    LImage empty;
    TraceRequest request;
    TracedRegionList regions;
    LNullTaskContext task;
    int result = -1;
    EXPECT_EQ(TraceImageInTiles(empty, &result, task, request, regions), 2);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(TraceImageWhole(empty, &result, task, request, regions), 2);
    // Only 32-bit B, G, R, A pictures are traced.
    LImage rgb;
    rgb.Create(1, 4, 4);
    ASSERT_TRUE(rgb.IsValid());
    EXPECT_EQ(TraceImageInTiles(rgb, &result, task, request, regions), 2);
    EXPECT_EQ(regions.head, nullptr);
    // A single pixel and a long thin picture trace to one region each.
    for (const int height : {1, 5000}) {
        LImage thin;
        ASSERT_TRUE(MakePicture(thin, 1, height, 0x80402010u));
        TracedRegionList found;
        EXPECT_EQ(TraceImageInTiles(thin, nullptr, task, request, found), 0);
        EXPECT_EQ(found.Count(), height == 1 ? 1u : 5u);
    }
}
