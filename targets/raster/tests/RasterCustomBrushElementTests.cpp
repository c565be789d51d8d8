// The "custombrush" element drawn through the raster target: the same stamps on every draw, ink only
// within the element's bounds, on both of the element's placements (Wine's and the other).
#include "targets/raster/RasterTarget.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "elements/brushes/CustomBrushElement.h"
#include "foundation/system/SystemInfo.h"
#include "imaging/LImage.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const bool kGdiplusRasterCustomBrushElement = RegisterGdiplusSession();

bool g_onWine = true;
bool OnWineAnswer()
{
    return g_onWine;
}

// scattered: stamps also move by up to twice their radius either way.
CustomBrushElement MakeStroke(int32_t seed, bool scattered = false)
{
    CustomBrushProperties record;
    EditablePath path(240, 160);
    for (LPointF p : {LPointF{40, 60}, LPointF{100, 90}, LPointF{170, 70}})
        path.AddPoint(PathPoint::NewAt(p), false, false);
    record.smoothing = 0;
    record.SetInputPath(path);
    record.RebuildSmoothedPath(false);
    record.SetSize(16.0f);
    record.style.seed = seed;
    record.style.scatter = 1.0f; // jitter that only a seeded generator repeats
    record.style.angleJitter = 90.0f;
    record.style.sizeJitter = 0.5f;
    record.style.count = 2;
    record.style.scatterX = scattered;
    record.style.scatterY = scattered;
    record.style.SetStampPaint(StylePaint(RGB(200, 0, 0), 255));
    return CustomBrushElement(record);
}

// tile: the target is an element tile, drawn relative to the element's corner; else the canvas.
std::string Render(CustomBrushElement& element, LRectF& inked, bool tile = false)
{
    RasterTarget target(240, 160);
    target.SetElementTile(tile);
    int status = -1;
    target.DrawBackground(&status, 0);
    EXPECT_EQ(0, element.DrawVector(&status, nullptr, &target));
    LImage& image = *target.GetImage();
    inked = {1e9f, 1e9f, -1e9f, -1e9f};
    std::string pixels;
    for (int y = 0; y < image.format.height; ++y) {
        const uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.rowStride0;
        pixels.append(reinterpret_cast<const char*>(row), static_cast<size_t>(image.format.width) * 4);
        for (int x = 0; x < image.format.width; ++x) {
            if (row[4 * x + 3] == 0)
                continue;
            inked.left = std::min(inked.left, static_cast<float>(x));
            inked.top = std::min(inked.top, static_cast<float>(y));
            inked.right = std::max(inked.right, x + 1.0f);
            inked.bottom = std::max(inked.bottom, y + 1.0f);
        }
    }
    return pixels;
}

} // namespace

TEST(RasterCustomBrushElement, SameStampsOnEveryDraw)
{
    SetWineAnswerForTesting(OnWineAnswer);
    for (bool wine : {true, false}) {
        g_onWine = wine;
        CustomBrushElement stroke = MakeStroke(1);
        LRectF first{}, second{};
        const std::string a = Render(stroke, first);
        const std::string b = Render(stroke, second);
        EXPECT_TRUE(a == b) << wine;
        ASSERT_LT(first.left, first.right) << wine; // something was drawn

        CustomBrushElement other = MakeStroke(2);
        LRectF ignored{};
        EXPECT_FALSE(Render(other, ignored) == a) << wine; // another seed, other stamps
    }
    SetWineAnswerForTesting(nullptr);
}

// Ink stays within the element's bounds on the canvas (on both placements) and within the tile of
// its bounds in element-tile mode, even with scatter and size jitter that carry stamps beyond them.
TEST(RasterCustomBrushElement, InkStaysWithinItsBounds)
{
    SetWineAnswerForTesting(OnWineAnswer);
    for (bool tile : {false, true}) {
        for (bool wine : {true, false}) {
            g_onWine = wine;
            CustomBrushElement stroke = MakeStroke(1, true);
            LRectF bounds{};
            stroke.GetBounds(bounds);
            if (tile)
                bounds = {0, 0, bounds.Width(), bounds.Height()};
            LRectF inked{};
            Render(stroke, inked, tile);
            ASSERT_LT(inked.left, inked.right) << tile << wine;
            EXPECT_GE(inked.left, std::floor(bounds.left)) << tile << wine;
            EXPECT_GE(inked.top, std::floor(bounds.top)) << tile << wine;
            EXPECT_LE(inked.right, std::ceil(bounds.right)) << tile << wine;
            EXPECT_LE(inked.bottom, std::ceil(bounds.bottom)) << tile << wine;
        }
    }
    SetWineAnswerForTesting(nullptr);
}
