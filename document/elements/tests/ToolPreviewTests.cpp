// The drag preview: drawn live without a render cache, as vectors below zoom 8 and from the snapshot
// from 8, at the tool's opacity, and kept at its last place after the release until the element took
// the change.
#include "document/elements/Tool.h"
#include "document/render/RenderCacheHandle.h"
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

} // namespace
