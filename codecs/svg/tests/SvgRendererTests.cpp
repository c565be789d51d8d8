#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgRenderer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/PixelTestSupport.h"
#include "ui/graphics/LImageGraphics.h"
#include "ui/graphics/LLinearBrush.h"
#include "ui/graphics/PaintBrushes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const bool kGdiplus = RegisterGdiplusSession();

int ReadSvg(const std::string& text, SvgReadState& state)
{
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(text.data(), text.size());
    const int result = LoadSvgFromMemory(*stream, &state, nullptr);
    stream->Release();
    return result;
}

// Bytes B, G, R, A of one pixel of a 32-bit image.
uint32_t PixelAt(LImage& image, int x, int y)
{
    const std::vector<uint8_t> bytes = BytesOf(image);
    const size_t at = (static_cast<size_t>(y) * image.format.width + x) * 4;
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

TEST(SvgRenderer, ViewBoxMapsOntoTheTargetSize)
{
    SvgReadState state;
    ASSERT_EQ(0, ReadSvg("<svg width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                         "<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                         "<path d=\"M50 50 h10 v10 h-10 z\" fill=\"blue\"/></svg>",
                         state));
    LImage image;
    image.Create(0, 200, 200);
    ASSERT_TRUE(image.IsValid());
    image.Fill(0x00FFFFFFu);
    {
        LImageGraphics graphics(image);
        SvgRenderer renderer;
        renderer.Init(&state, &graphics, 200, 200, 96);
        EXPECT_NEAR(2.0f, renderer.scaleX, 1e-5);
        EXPECT_EQ(0, renderer.Render(nullptr));
    }
    EXPECT_EQ(0xFFFF0000u, PixelAt(image, 30, 30));
    EXPECT_EQ(0xFF0000FFu, PixelAt(image, 110, 110));
    EXPECT_EQ(0x00FFFFFFu, PixelAt(image, 15, 15));
    EXPECT_EQ(0x00FFFFFFu, PixelAt(image, 60, 60));
}

TEST(SvgRenderer, PathSegmentsBecomeFigures)
{
    SvgPathItem item;
    const float move[2] = {0, 0};
    const float line[2] = {10, 0};
    const float relativeLine[2] = {0, 10};
    const float arc[7] = {0, 0, 0, 0, 0, 0, 10};
    item.AddSegment(kSvgSegmentMove, move, 2);
    item.AddSegment(kSvgSegmentLine, line, 2);
    item.AddSegment(kSvgSegmentLine + 1, relativeLine, 2);
    item.AddSegment(kSvgSegmentArc, arc, 7); // zero radii: a straight line to the end
    item.AddSegment(kSvgSegmentClose, nullptr, 0);
    LGdipPath path;
    BuildPathFromSegments(item, path);
    LRectF bounds{};
    path.GetBoundsRect(bounds);
    EXPECT_EQ(10.0f, bounds.right);
    EXPECT_EQ(10.0f, bounds.bottom);
    EXPECT_TRUE(path.ContainsPoint(3, 5));
    EXPECT_FALSE(path.ContainsPoint(12, 5));
}

TEST(SvgRenderer, BrushesFromPaints)
{
    LBrushHolder* brush = nullptr;
    LPaint none;
    MakeBrushFromPaint(none, brush, 0);
    EXPECT_EQ(nullptr, brush);
    LPaint solid;
    solid.InitSolid(LColor{0x0000FF, 200});
    MakeBrushFromPaint(solid, brush, 0);
    ASSERT_NE(nullptr, brush);
    LPaint linear;
    linear.kind = LPaint::KindLinear;
    const float geometry[4] = {0, 0, 10, 0};
    std::copy(geometry, geometry + 4, linear.geometry);
    MakeBrushFromPaint(linear, brush, 0); // no stops: no brush
    EXPECT_EQ(nullptr, brush);
    linear.SetStopCount(2);
    linear.stopPositions.items[0] = 0.25f;
    linear.stopPositions.items[1] = 0.75f;
    linear.SetStopColor(0, LColor{0x0000FF, 255});
    linear.SetStopColor(1, LColor{0xFF0000, 255});
    MakeBrushFromPaint(linear, brush, 0);
    ASSERT_NE(nullptr, brush);
    LPaint radial;
    radial.kind = LPaint::KindRadial;
    const float circle[4] = {5, 5, 5, 5};
    std::copy(circle, circle + 4, radial.geometry);
    radial.SetStopCount(2);
    radial.stopPositions.items[1] = 1.0f;
    MakeBrushFromPaint(radial, brush, 0);
    ASSERT_NE(nullptr, brush);
    delete brush;
}
