// The text kinds drawn through the raster target with the test prefix's fonts: where the ink of each
// run and glyph falls, not what the glyphs look like.
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "targets/raster/RasterTarget.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/elements/tests/TextTestSupport.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

const bool kGdiplusTextRaster = RegisterGdiplusSession();

// The box of the pixels whose colour is near the wanted one (red, green or blue channel strongest);
// empty when there are none.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    bool Inside(const LRectF& box, float slack) const
    {
        return count > 0 && left >= box.left - slack && top >= box.top - slack && right <= box.right + slack &&
               bottom <= box.bottom + slack;
    }
};

enum Channel { kAny, kRed, kBlue };

Ink FindInk(LImage& image, Channel channel)
{
    Ink ink;
    for (int y = 0; y < image.format.height; ++y) {
        const uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.rowStride0;
        for (int x = 0; x < image.format.width; ++x) {
            const uint8_t b = row[x * 4], r = row[x * 4 + 2], a = row[x * 4 + 3];
            if (a < 64)
                continue;
            if ((channel == kRed && r < b + 60) || (channel == kBlue && b < r + 60))
                continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
            ++ink.count;
        }
    }
    return ink;
}

class TextRasterTest : public text_test::TextFlagsTest {};

TEST_F(TextRasterTest, EachRichRunInksItsOwnLayoutRectangle)
{
    RichTextProperties record;
    record.box = {20, 10, 180, 90};
    RichTextElement element(record);
    {
        std::unique_ptr<Tool> tool(element.CreateEditTool());
        auto* edit = static_cast<TextEditTool*>(tool.get());
        edit->ApplyTextFormat(L"Arial", 20, LColor{0x0000FF, 255}, false, false, false, 0, 0);
        edit->ReplaceSelection(L"Red ");
        edit->ApplyTextFormat(L"Arial", 20, LColor{0xFF0000, 255}, true, false, false, 0, 0);
        edit->ReplaceSelection(L"Blue");
        element.ApplyEditTool(tool.get(), false, nullptr);
    }
    const RichTextProperties laid = element.GetProperties();
    ASSERT_EQ(2u, CountTextRuns(laid.runs));
    const TextRun& red = *laid.runs;
    const TextRun& blue = *laid.runs->next;
    EXPECT_LT(red.layoutRect.left, blue.layoutRect.left);

    RasterTarget target(200, 100);
    target.SetElementTile(false);
    int status = -1;
    ASSERT_EQ(0, element.DrawVector(&status, nullptr, &target));
    LRectF bounds{};
    element.GetBounds(bounds);
    const Ink redInk = FindInk(*target.GetImage(), kRed);
    const Ink blueInk = FindInk(*target.GetImage(), kBlue);
    const Ink all = FindInk(*target.GetImage(), kAny);
    EXPECT_TRUE(redInk.Inside(red.layoutRect, 1.0f)) << redInk.left << "," << redInk.top;
    EXPECT_TRUE(blueInk.Inside(blue.layoutRect, 1.0f)) << blueInk.left << "," << blueInk.top;
    EXPECT_LT(redInk.right, blueInk.left + 2); // the runs follow each other
    EXPECT_TRUE(all.Inside(bounds, 0.0f));

    // As an element tile the same ink lies in the bounds moved to the origin.
    RasterTarget tile(200, 100);
    ASSERT_EQ(0, element.DrawVector(&status, nullptr, &tile));
    const Ink moved = FindInk(*tile.GetImage(), kAny);
    EXPECT_NEAR(all.left - bounds.left, moved.left, 1.0f);
    EXPECT_NEAR(all.top - bounds.top, moved.top, 1.0f);
}

TEST_F(TextRasterTest, PlainTextInksItsBox)
{
    TextProperties record;
    record.SetFace(L"Arial");
    record.text.Assign(L"Plain words here");
    record.fontSize = 18;
    record.box = {10, 10, 110, 90};
    record.colour = {0xFF0000, 255};
    TextElement element(record);
    RasterTarget target(200, 100);
    target.SetElementTile(false);
    int status = -1;
    ASSERT_EQ(0, element.DrawVector(&status, nullptr, &target));
    const Ink ink = FindInk(*target.GetImage(), kBlue);
    EXPECT_GT(ink.count, 50);
    EXPECT_TRUE(ink.Inside(record.box, 1.0f)) << ink.right << "," << ink.bottom;
}

TEST_F(TextRasterTest, CurvedTextInksInsideItsGlyphs)
{
    CurvedTextProperties record;
    TextRun* run = text_test::MakeRun(L"Curve", 24, 0xFF0000);
    AppendTextRun(record.runs, run);
    EditablePath path(200, 100);
    path.AddPoint(PathPoint::NewWithHandles({10, 80}, {10, 80}, {60, 20}), false, false);
    path.AddPoint(PathPoint::NewWithHandles({190, 80}, {140, 20}, {190, 80}), false, false);
    record.SetBaseline(path, false, false);
    CurvedTextElement element(record);
    const CurvedTextProperties laid = element.GetProperties();
    ASSERT_EQ(5u, CountBaselinePaths(laid.glyphs));
    RasterTarget target(200, 100);
    target.SetElementTile(false);
    int status = -1;
    ASSERT_EQ(0, element.DrawVector(&status, nullptr, &target));
    const Ink ink = FindInk(*target.GetImage(), kAny);
    EXPECT_GT(ink.count, 50);
    EXPECT_TRUE(ink.Inside(laid.GetGlyphBounds(), 1.0f))
            << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
}

} // namespace
