// The drag preview: drawn live without a render cache, as vectors below zoom 8 and from the snapshot
// from 8, at the tool's opacity, and kept at its last place after the release until the element took
// the change.
#include "document/bases/Tool.h"
#include "document/bases/ToolPreviewObjects.h"
#include "document/render/RenderCacheHandle.h"
#include "graphics/LGdipPath.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

namespace {

const bool kGdiplusToolPreview = RegisterGdiplusSession();

class CountingTool : public Tool {
public:
    CountingTool() : Tool(L"counting") { element = reinterpret_cast<Element*>(this); }
    void DrawOutline(LGraphics&, bool) override { ++liveDrawings; }
    int liveDrawings = 0;
};

struct PreviewFixture : ::testing::Test {
    PreviewFixture()
    {
        tool.SetBounds(LRectF{10, 10, 20, 20}, true);
        tool.SetScale(1.0f / 8);
        // A red square of the element's size as its cached rendering.
        tool.snapshot.Create(0, 10, 10);
        tool.snapshot.Fill(0xFFFF0000u);
    }
    uint32_t PaintAt(float zoom)
    {
        DibCanvas canvas(1000, 1000);
        LGraphics graphics;
        canvas.Attach(graphics);
        tool.PaintTransformPreview(graphics, 0, 0, zoom);
        graphics.ReleaseGdip();
        return canvas.Pixel(static_cast<int>(sampleX * zoom), static_cast<int>(sampleY * zoom));
    }
    CountingTool tool;
    RenderCacheHandle cache;
    float sampleX = 15, sampleY = 15;
};

TEST_F(PreviewFixture, WithoutARenderCacheTheElementIsDrawnLiveAtEveryZoom)
{
    for (float zoom : {0.5f, 4.0f, 8.0f, 16.0f})
        PaintAt(zoom);
    EXPECT_EQ(4, tool.liveDrawings);
}

TEST_F(PreviewFixture, VectorsBelowZoomEightTheSnapshotFromEight)
{
    tool.AttachRenderCache(&cache, true, true);
    PaintAt(4);
    EXPECT_EQ(1, tool.vectorPreviewMark);
    EXPECT_EQ(0xFFFFFFu, PaintAt(4)); // no outline cached: the vector form draws nothing
    EXPECT_EQ(0x0000FFu, PaintAt(8)); // red as a COLORREF
    EXPECT_EQ(0, tool.vectorPreviewMark);
    tool.noVectorPreview = 1;
    EXPECT_EQ(0x0000FFu, PaintAt(4));
    // Hidden previews draw nothing.
    tool.previewOn = 0;
    EXPECT_EQ(0xFFFFFFu, PaintAt(8));
    EXPECT_EQ(0, tool.liveDrawings);
}

TEST_F(PreviewFixture, OpacityHalvesTheSnapshot)
{
    tool.AttachRenderCache(&cache, true, true);
    tool.opacity = 128;
    const uint32_t pixel = PaintAt(8);
    EXPECT_NEAR(255, pixel & 0xFF, 1);
    EXPECT_NEAR(127, pixel >> 8 & 0xFF, 2);
    EXPECT_NEAR(127, pixel >> 16 & 0xFF, 2);
}

TEST_F(PreviewFixture, TheSnapshotFollowsTheDragAndStaysAfterTheRelease)
{
    tool.AttachRenderCache(&cache, true, true);
    tool.SetScale(1.0f / 8);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool.OnMouseDown(15, 15, redraw, changed));
    tool.OnMouseMove(45, 15, redraw, changed, nullptr, nullptr, nullptr);
    sampleX = 45;
    EXPECT_EQ(0x0000FFu, PaintAt(8));
    ASSERT_TRUE(tool.OnMouseUp(45, 15, redraw, changed));
    EXPECT_TRUE(tool.ShowsTransformPreview());
    // Until the element takes the change the last transform stays, wherever the box goes meanwhile.
    tool.SetBounds(LRectF{100, 100, 110, 110}, false);
    EXPECT_EQ(0x0000FFu, PaintAt(8));
    sampleX = 105;
    sampleY = 105;
    EXPECT_EQ(0xFFFFFFu, PaintAt(8));
}

// The marching ants: 2 units wide, white under grey dashes of 8 on 8 units that start at the offset.
TEST(MarchingAnts, GreyDashesOverWhiteStartAtTheOffset)
{
    auto paint = [](float offset, int x, int y) {
        DibCanvas canvas(100, 20, 0x000000);
        LGraphics graphics;
        canvas.Attach(graphics);
        LGdipPath path;
        path.AddLine(0.0f, 10.0f, 100.0f, 10.0f);
        DrawMarchingAntsPath(graphics, path, offset);
        graphics.ReleaseGdip();
        return canvas.Pixel(x, y);
    };
    constexpr uint32_t kGrey = 0x808080u;
    constexpr uint32_t kWhite = 0xFFFFFFu;
    // Offsets in pen widths (2 units); a dash and a gap are 8 units each.
    struct Row {
        float offset;
        uint32_t at[4]; // x = 2, 6, 10, 14
    };
    const Row rows[] = {
            {0.0f, {kGrey, kGrey, kWhite, kWhite}},  // dash 0..8, gap 8..16
            {2.0f, {kGrey, kWhite, kWhite, kGrey}},  // the rest of a dash 0..4, gap 4..12, dash 12..20
            {4.0f, {kWhite, kWhite, kGrey, kGrey}},  // gap 0..8, dash 8..16
            {6.0f, {kWhite, kGrey, kGrey, kWhite}},  // the rest of a gap 0..4, dash 4..12, gap 12..20
            {-2.0f, {kWhite, kGrey, kGrey, kWhite}}, // the same as 6
            {8.0f, {kGrey, kGrey, kWhite, kWhite}},  // a whole period on
    };
    for (const Row& row : rows)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row.at[i], paint(row.offset, 2 + 4 * i, 10)) << row.offset << " at " << 2 + 4 * i;
    // Nothing beyond the 2-unit width.
    EXPECT_EQ(0x000000u, paint(0.0f, 12, 13));
}

TEST_F(PreviewFixture, AMoveBelowZoomEightDrawsTheSnapshotZoomedOnce)
{
    // A cache that holds only a bitmap is previewed from the snapshot at every zoom.
    cache.location = kRenderCacheInSwapFile;
    tool.AttachRenderCache(&cache, true, true);
    bool redraw = false, changed = false;
    ASSERT_TRUE(tool.OnMouseDown(15, 15, redraw, changed));
    tool.OnMouseMove(45, 15, redraw, changed, nullptr, nullptr, nullptr);
    sampleX = 45;
    EXPECT_EQ(0x0000FFu, PaintAt(4));
    auto* zoomed = dynamic_cast<PreviewOverlay*>(tool.overlay);
    ASSERT_NE(nullptr, zoomed);
    EXPECT_EQ(40, zoomed->bitmap.format.width); // the 10 x 10 snapshot at zoom 4
    EXPECT_EQ(40, zoomed->bitmap.format.height);
    // The next frames of the move reuse it: the box's corner lands on whole pixels, edges included.
    tool.OnMouseMove(46, 15, redraw, changed, nullptr, nullptr, nullptr);
    sampleX = 41.1f; // the left edge moved from 40 to 41 canvas units
    EXPECT_EQ(0x0000FFu, PaintAt(4));
    sampleX = 40.9f;
    EXPECT_EQ(0xFFFFFFu, PaintAt(4));
    EXPECT_EQ(zoomed, tool.overlay);
    // Another zoom or opacity makes it again.
    tool.opacity = 128;
    sampleX = 46;
    EXPECT_NEAR(127, static_cast<int>(PaintAt(2) >> 8 & 0xFF), 2);
    zoomed = dynamic_cast<PreviewOverlay*>(tool.overlay);
    ASSERT_NE(nullptr, zoomed);
    EXPECT_EQ(20, zoomed->bitmap.format.width);
}

TEST_F(PreviewFixture, AResizeDrawsTheSnapshotThroughTheTransform)
{
    cache.location = kRenderCacheInSwapFile;
    tool.AttachRenderCache(&cache, true, true);
    bool redraw = false, changed = false;
    // A drag of the bottom-right corner doubles the box: the snapshot is drawn through the transform.
    ASSERT_TRUE(tool.OnMouseDown(21.7f, 21.7f, redraw, changed)); // the handle sits just out of the box
    ASSERT_EQ(HandleBottomRight, tool.handle);
    tool.OnMouseMove(31.7f, 31.7f, redraw, changed, nullptr, nullptr, nullptr);
    sampleX = 28;
    sampleY = 28;
    EXPECT_EQ(0x0000FFu, PaintAt(4));
    EXPECT_EQ(nullptr, tool.overlay);
}

TEST_F(PreviewFixture, AForcedPaintWithoutKeepNeverUsesTheZoomedSnapshot)
{
    cache.location = kRenderCacheInSwapFile;
    tool.AttachRenderCache(&cache, true, true);
    tool.previewOn = 0;
    DibCanvas canvas(200, 200);
    LGraphics graphics;
    canvas.Attach(graphics);
    tool.PaintPreviewForced(graphics, 0, 0, 4, false);
    graphics.ReleaseGdip();
    EXPECT_EQ(0x0000FFu, canvas.Pixel(60, 60));
    EXPECT_EQ(nullptr, tool.overlay);
    EXPECT_EQ(0, tool.previewOn);
    EXPECT_EQ(1, tool.fastPreviewAllowed);
}

// A tool's frame at zoom 8 on a page scrolled far (world coordinates in the thousands): under Wine GDI+
// flattened and widened its small curves there without end and the stack overflowed. A path the clip
// cannot show is not handed to it, and one it shows is stroked on the device.
TEST_F(PreviewFixture, AFrameAtZoomEightOnAPageScrolledFarIsPaintedWithoutOverflowing)
{
    tool.SetBounds(LRectF{438, 1788, 926, 1913}, true);
    tool.SetScale(1.0f / 8);
    tool.strokeWidth = 5;
    DibCanvas canvas(1920, 1080);
    LGraphics graphics;
    canvas.Attach(graphics);
    // Wholly out of view.
    graphics.TranslateTransform(-752, -332);
    graphics.ScaleTransform(8, 8);
    tool.PaintTransformFrame(graphics, 0, 90.0f);
    // The box's centre (682, 1850.5) on the device's (960, 540): the centre mark shows.
    graphics.ResetTransform();
    graphics.TranslateTransform(-4496, -14264);
    graphics.ScaleTransform(8, 8);
    tool.PaintTransformFrame(graphics, 0, 3.14159265f);
    // The move's snap frame, with round handles at the corners and edge midpoints.
    tool.dragging = 1;
    tool.snapToElements = 1;
    tool.handle = HandleMove;
    tool.PaintTransformFrame(graphics, 0, 3.14159265f);
    graphics.ReleaseGdip();
    // The centre mark's ring, 6 pixels out from the centre.
    int marked = 0;
    for (int x = 964; x <= 968; ++x)
        marked += canvas.Pixel(x, 540) != 0xFFFFFFu;
    EXPECT_GT(marked, 0);
    EXPECT_EQ(0xFFFFFFu, canvas.Pixel(100, 300));
}

} // namespace
