// The image kinds drawn on a raster target: the picture placed and stretched, faded as a watermark,
// turned, and the traced paths in place of the picture; and what the drawing asks of a target that
// fills no traced paths.
#include "testsupport/PixelTestSupport.h"
#include "elements/images/ImageKinds.h"
#include "elements/images/ImageTracer.h"
#include "elements/images/tests/ImageTestSupport.h"
#include "targets/raster/RasterTarget.h"
#include "document/bases/RasterTargetMaker.h"

#include "testsupport/CpuScalerScope.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/RecordingDrawTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace image_tests;

namespace {

const bool kGdiplusImageDraw = RegisterGdiplusSession();

// A tracer that answers one blue triangle over the top-left half of the picture it is given.
int TraceTriangle(LTaskContext*, LImage& picture, int32_t, Element*& chain)
{
    const float w = static_cast<float>(picture.format.width), h = static_cast<float>(picture.format.height);
    const LPointF corners[3] = {{0, 0}, {w, 0}, {0, h}};
    chain = MakeTracedPath(corners, 3, 0xFF0000);
    return chain ? 0 : 2;
}

// A markup target (as the SVG target is) that logs what a vectorised picture asks of it.
class TracedMarkupTarget : public RecordingDrawTarget {
public:
    bool asBitmaps = false;
    std::string attached;

    TracedMarkupTarget() { textDocument = true; }
    bool WantsTracedImagesAsBitmaps() override { return asBitmaps; }
    bool DrawTracedPath(LGdipPath*, LColor colour) override
    {
        calls.push_back("DrawTracedPath " + std::to_string(colour.colour));
        return true;
    }
    void FlushTracedPaths() override { calls.push_back("FlushTracedPaths"); }
    void AttachSourceImage(LImage* image, int x, int y, int width, int height, int detail) override
    {
        attached = Number(image && image->IsValid() ? image->format.width : 0) + " " + Number(x) + "," + Number(y) +
                   " " + Number(width) + "x" + Number(height) + " d" + Number(detail);
    }
    int DrawImage(int* status, LTaskContext*, LImage* image, int x, int y, int width, int height) override
    {
        calls.push_back("DrawImage " + Number(image && image->IsValid() ? 1 : 0) + " " + Number(x) + "," + Number(y) +
                        " " + Number(width) + "x" + Number(height));
        return *status = 0;
    }
};

class ImageElementDrawTest : public ::testing::Test {
protected:
    void SetUp() override { m_target.SetElementTile(false); }
    void TearDown() override { InstallImageTracer(m_previousTracer); }

    // Pictures are resampled to their on-screen size as the program's start-up scaler would.
    CpuScalerScope m_scaler;

    // A 4 by 4 red picture shown 8 by 8 at (2, 2).
    static ImageProperties PlaceRedSquare(ImageElement& element)
    {
        ImageProperties record = element.GetProperties();
        record.x = 2;
        record.y = 2;
        record.width = 8;
        record.height = 8;
        element.SetProperties(record, false, nullptr);
        return record;
    }

    RasterTarget m_target{16, 16};
    ImageTracerFunction m_previousTracer = InstallImageTracer(nullptr);
};

} // namespace

TEST_F(ImageElementDrawTest, PictureIsStretchedIntoItsRectangle)
{
    LImage picture;
    MakeSolidPicture(picture, 4, 4, 0xFFFF0000u);
    ImageElement element(picture);
    PlaceRedSquare(element);
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &m_target));
    LImage& pixels = *m_target.GetImage();
    EXPECT_EQ(0xFFFF0000u, Pixel32At(pixels, 5, 5));
    EXPECT_EQ(0xFFFF0000u, Pixel32At(pixels, 9, 9));
    EXPECT_EQ(0u, Pixel32At(pixels, 12, 12) >> 24);
    EXPECT_EQ(0u, Pixel32At(pixels, 1, 1) >> 24);
}

TEST_F(ImageElementDrawTest, WatermarkIsDrawnAtItsOpacity)
{
    LImage picture;
    MakeSolidPicture(picture, 4, 4, 0xFFFF0000u);
    WatermarkElement watermark(picture, 16, 16);
    PlaceRedSquare(watermark);
    int status = -1;
    EXPECT_EQ(0, watermark.DrawVector(&status, nullptr, &m_target));
    const uint32_t pixel = Pixel32At(*m_target.GetImage(), 5, 5);
    EXPECT_NEAR(127, static_cast<int>(pixel >> 24), 2);
    EXPECT_EQ(0u, Pixel32At(*m_target.GetImage(), 12, 12) >> 24);
}

TEST_F(ImageElementDrawTest, FlippedAndTurnedPicturesShowTheirOtherSide)
{
    // Blue on the left half, magenta on the right.
    LImage picture;
    MakeSolidPicture(picture, 16, 8, 0xFF0000FFu);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 8; x < 16; ++x)
            picture.GetPixels()[y * picture.rowStride0 + x * 4 + 2] = 0xFF;
    ImageElement element(picture);
    ImageProperties record = element.GetProperties();
    record.flipHorizontal = 1;
    element.SetProperties(record, false, nullptr);
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &m_target));
    EXPECT_EQ(0xFFFF00FFu, Pixel32At(*m_target.GetImage(), 2, 4));
    EXPECT_EQ(0xFF0000FFu, Pixel32At(*m_target.GetImage(), 13, 4));

    // Turned a half turn about its centre the flip is undone again.
    RasterTarget turned(16, 16);
    turned.SetElementTile(false);
    record.rotation = 180;
    element.SetProperties(record, false, nullptr);
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &turned));
    EXPECT_EQ(0xFF0000FFu, Pixel32At(*turned.GetImage(), 2, 4));
    EXPECT_EQ(0xFFFF00FFu, Pixel32At(*turned.GetImage(), 13, 4));
}

TEST_F(ImageElementDrawTest, VectorisedPictureDrawsItsTracedPaths)
{
    LImage picture;
    MakeSolidPicture(picture, 4, 4, 0xFF00FF00u);
    ImageElement element(picture);
    ImageProperties record = PlaceRedSquare(element);
    record.vectorised = 1;
    element.SetProperties(record, false, nullptr);

    // Without a tracer nothing is drawn and the drawing fails.
    int status = -1;
    EXPECT_EQ(2, element.DrawVector(&status, nullptr, &m_target));
    EXPECT_EQ(0u, element.CountPaths());

    InstallImageTracer(TraceTriangle);
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &m_target));
    EXPECT_EQ(1u, element.CountPaths());
    LImage& pixels = *m_target.GetImage();
    EXPECT_EQ(0xFF0000FFu, Pixel32At(pixels, 4, 4)); // inside the triangle, blue
    EXPECT_EQ(0u, Pixel32At(pixels, 9, 9) >> 24);    // the other half stays clear

    // Twice the size: the paths made for 8 by 8 are scaled from their fit rectangle.
    element.ScaleBy(2, 2, false);
    RasterTarget large(32, 32);
    large.SetElementTile(false);
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &large));
    EXPECT_EQ(0xFF0000FFu, Pixel32At(*large.GetImage(), 10, 10));
    EXPECT_EQ(0u, Pixel32At(*large.GetImage(), 18, 18) >> 24);

    // A copy for undo shares the paths.
    std::unique_ptr<Element> clone(element.Clone());
    EXPECT_EQ(1u, static_cast<ImageElement&>(*clone).CountPaths());
}

TEST_F(ImageElementDrawTest, TracedPathsFillTheirPolygonOrReportTheTargetCannot)
{
    const LPointF triangle[3] = {{0, 0}, {16, 0}, {0, 16}};
    const LPointF point[1] = {{8, 8}};
    std::unique_ptr<VectorizationPathElement> filled(MakeTracedPath(triangle, 3, 0x0000FF));
    std::unique_ptr<VectorizationPathElement> single(MakeTracedPath(point, 1, 0x0000FF));
    int status = -1;
    EXPECT_EQ(0, filled->DrawVector(&status, nullptr, &m_target));
    EXPECT_EQ(0xFFFF0000u, Pixel32At(*m_target.GetImage(), 3, 3));
    EXPECT_EQ(0u, Pixel32At(*m_target.GetImage(), 13, 13) >> 24);

    RasterTarget empty(16, 16);
    empty.SetElementTile(false);
    EXPECT_EQ(0, single->DrawVector(&status, nullptr, &empty));
    EXPECT_EQ(0u, Pixel32At(*empty.GetImage(), 8, 8) >> 24);

    RecordingDrawTarget recording;
    EXPECT_EQ(2, filled->DrawVector(&status, nullptr, &recording));
    LRectF bounds{1, 1, 1, 1};
    EXPECT_TRUE(filled->GetBounds(bounds).Equals(LRectF{0, 0, 0, 0}));
    EXPECT_EQ(nullptr, filled->CreateEditTool());
}

TEST_F(ImageElementDrawTest, MarkupTargetsGetThePathsWithTheirSourceOrOneBitmap)
{
    InstallImageTracer(TraceTriangle);
    const RasterTargetMaker previousMaker = GetRasterTargetMaker();
    InstallRasterTargets();
    LImage picture;
    MakeSolidPicture(picture, 4, 4, 0xFF00FF00u);
    ImageElement element(picture);
    ImageProperties record = PlaceRedSquare(element);
    record.vectorised = 1;
    record.vectorDetail = 33;
    element.SetProperties(record, false, nullptr);

    TracedMarkupTarget paths;
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &paths));
    const std::vector<std::string> expected = {"BeginTranslateGroup 2 2", "DrawTracedPath 16711680", "FlushTracedPaths",
                                               "EndTranslateGroup"};
    EXPECT_EQ(expected, paths.calls);
    EXPECT_EQ("4 0,0 8x8 d33", paths.attached);

    // Asked for bitmaps, the target receives one picture of the element's bounds.
    TracedMarkupTarget bitmaps;
    bitmaps.asBitmaps = true;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &bitmaps));
    const std::vector<std::string> one = {"DrawImage 1 2,2 8x8"};
    EXPECT_EQ(one, bitmaps.calls);
    EXPECT_EQ("", bitmaps.attached);
    InstallRasterTargetMaker(previousMaker);
}

TEST_F(ImageElementDrawTest, ElementBitmapTargetsDrawAtTheBoundsCorner)
{
    LImage picture;
    MakeSolidPicture(picture, 4, 4, 0xFFFF0000u);
    ImageElement element(picture);
    ImageProperties record = PlaceRedSquare(element);
    record.rotation = 45;
    element.SetProperties(record, false, nullptr);
    LRectF bounds{};
    element.GetBounds(bounds);
    EXPECT_NEAR(6 - 4 * std::sqrt(2.0f), bounds.left, 1e-4);
    EXPECT_NEAR(8 * std::sqrt(2.0f), bounds.Width(), 1e-4);

    // The element's own bitmap: the turned square touches the middle of each side.
    RasterTarget tile(12, 12);
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &tile));
    EXPECT_EQ(0xFFFF0000u, Pixel32At(*tile.GetImage(), 6, 6));
    EXPECT_EQ(0xFFFF0000u, Pixel32At(*tile.GetImage(), 6, 1));
    EXPECT_EQ(0u, Pixel32At(*tile.GetImage(), 1, 1) >> 24);
    EXPECT_EQ(0u, Pixel32At(*tile.GetImage(), 10, 10) >> 24);
}

TEST_F(ImageElementDrawTest, BlendModeCombinesThePictureWithTheBackdrop)
{
    LImage picture;
    MakeSolidPicture(picture, 4, 4, 0xFFFF0000u);
    ImageElement element(picture);
    PlaceRedSquare(element);
    ASSERT_TRUE(element.SetBlendMode(1, false, nullptr)); // Multiply
    // The project's backdrop is of the canvas size: blue on the left half, white on the right.
    LImage backdrop;
    MakeSolidPicture(backdrop, 16, 16, 0xFF0000FFu);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 6; x < 16; ++x)
            std::memset(backdrop.GetPixels() + y * backdrop.rowStride0 + x * 4, 0xFF, 4);
    element.SetImage(backdrop);
    // Blended elements are drawn into their own bitmap: the bounds' 8 by 8 pixels.
    RasterTarget tile(8, 8);
    int status = -1;
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &tile));
    // Red multiplied with blue is black, with white it stays red.
    EXPECT_NEAR(0, static_cast<int>(Pixel32At(*tile.GetImage(), 1, 4) & 0xFFFFFF), 2);
    EXPECT_EQ(0xFFu, Pixel32At(*tile.GetImage(), 1, 4) >> 24);
    const uint32_t kept = Pixel32At(*tile.GetImage(), 6, 4);
    EXPECT_NEAR(255, static_cast<int>(kept >> 16 & 0xFF), 2);
    EXPECT_NEAR(0, static_cast<int>(kept >> 8 & 0xFF), 2);
    EXPECT_NEAR(0, static_cast<int>(kept & 0xFF), 2);
}
