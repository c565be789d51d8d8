// The PDF export target: the page and its scale, vector shapes, effect groups, shadows, bevels and brush
// strokes as pictures, the erase clip, and the save that replaces its destination only with a whole document.
#include "targets/pdf/PdfExportTarget.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/strokes/EraseStroke.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "targets/pdf/PdfWriter.h"
#include "targets/pdf/tests/PdfTestSupport.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

namespace {

const bool kGdiplusPdfExport = RegisterGdiplusSession();

// Draws on a target and reads the file it writes.
PdfFile ExportPage(int width, int height, int dpi, const std::function<void(PdfExportTarget&)>& draw)
{
    TempFilePath path;
    PdfExportTarget target(width, height, dpi);
    EXPECT_TRUE(target.IsValid());
    draw(target);
    EXPECT_TRUE(target.WriteFile(path.c_str()));
    return ReadPdf(path.Read());
}

// The x and y of each picture's placement ("1 0 0 -1 x y cm").
std::vector<std::pair<double, double>> ImagePlacements(const std::string& content)
{
    std::vector<std::pair<double, double>> found;
    const std::regex placement("1 0 0 -1 ([-0-9.]+) ([-0-9.]+) cm");
    for (std::sregex_iterator it(content.begin(), content.end(), placement), end; it != end; ++it)
        found.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return found;
}

} // namespace

TEST(PdfExportTarget, PageSizeAndScale)
{
    const PdfFile file = ExportPage(600, 400, 300, [](PdfExportTarget&) {});
    ASSERT_TRUE(file.xrefValid);
    EXPECT_TRUE(file.Has("/MediaBox [0 0 144 96]"));
    EXPECT_TRUE(file.Has("0.240000 0 0 0.240000 0 0 cm"));
}

TEST(PdfExportTarget, ShapesAndTheirRefusals)
{
    LPointF triangle[] = {{10, 10}, {90, 10}, {50, 80}};
    PaintValue red = PaintValue::FromRgba(255, 0, 0, 255);
    PaintValue blue = PaintValue::FromRgba(0, 0, 255, 128);
    const PdfFile file = ExportPage(200, 100, 72, [&](PdfExportTarget& target) {
        FillRecord record;
        record.Init();
        record.strokeWidth = 0.5f;
        record.stroke = blue;
        int status = -1;
        EXPECT_EQ(2, target.StrokePolygon(&status, nullptr, &record, triangle, 3));
        EXPECT_EQ(2, status);
        EXPECT_EQ(2, target.FillPolygon(&status, nullptr, &record, triangle, 3)); // no fill paint
        record.fill = &red;
        record.strokeWidth = 10;
        EXPECT_EQ(0, target.FillPolygon(&status, nullptr, &record, triangle, 3));
        RectRecord rect;
        rect.Init();
        rect.fill = &red;
        rect.strokeWidth = 0;
        rect.cornerRadius = 50;
        rect.bounds = LRectF{100, 0, 140, 200};
        EXPECT_EQ(0, target.FillRect(&status, nullptr, &rect));
        EXPECT_EQ(0, target.DrawLine(&status, nullptr, 3, &red, 0, 0, 0, 0, 90, 190, 90));
        EXPECT_EQ(2, target.DrawLine(&status, nullptr, 3, &red, 0, 0, 5, 0, 90, 190, 90)); // custom without pattern
    });
    ASSERT_TRUE(file.xrefValid);
    const std::string content = file.PageContent();
    // The translucent 10-pixel stroke keeps the fill out of its band: a clip to the figure, then the fill
    // of the region around the band.
    EXPECT_NE(std::string::npos, content.find("W* n")) << content;
    EXPECT_NE(std::string::npos, content.find("10.000000 w"));
    // The radius of 50 on a 40-wide rectangle is held to 20: the corner's curve starts 20 below the top.
    EXPECT_NE(std::string::npos, content.find("100.000000 20.000000")) << content;
}

TEST(PdfExportTarget, ShadowsLandAtTheirOffsets)
{
    LPointF box[] = {{50, 50}, {250, 50}, {250, 150}, {50, 150}};
    LRectF bounds{50, 50, 250, 150};
    auto placeAt = [&](int offset) {
        const PdfFile file = ExportPage(400, 300, 72, [&](PdfExportTarget& target) {
            ShadowStyle shadow;
            shadow.size = 0;
            shadow.offsetX = offset;
            shadow.offsetY = offset;
            shadow.blur = 4;
            int status = -1;
            EXPECT_EQ(0, target.CastPolygonShadow(&status, nullptr, box, 4, &bounds, 2, true, &shadow));
        });
        const auto placements = ImagePlacements(file.PageContent());
        EXPECT_EQ(1u, placements.size());
        // The silhouette is in the picture's mask: some of it is opaque.
        const std::vector<int> masks = file.Find("/ColorSpace /DeviceGray");
        EXPECT_EQ(1u, masks.size());
        if (!masks.empty()) {
            const std::string mask = file.StreamData(masks[0]);
            EXPECT_NE(std::string::npos, mask.find_first_not_of('\0'));
        }
        return placements.empty() ? std::make_pair(0.0, 0.0) : placements[0];
    };
    const auto still = placeAt(0);
    const auto moved = placeAt(5);
    EXPECT_DOUBLE_EQ(10, moved.first - still.first);  // 5% of 200
    EXPECT_DOUBLE_EQ(5, moved.second - still.second); // 5% of 100
}

TEST(PdfExportTarget, OpacityGroupIsOnePagePictureWithASoftMask)
{
    PaintValue green = PaintValue::FromRgba(0, 200, 0, 255);
    int ended = -1;
    const PdfFile file = ExportPage(120, 80, 72, [&](PdfExportTarget& target) {
        target.EndOpacityGroup(); // without a begin: nothing
        int status = 0;
        EXPECT_EQ(2, target.EndInnerGlow(&ended, nullptr));
        DrawTarget* group = target.BeginOpacityGroup(128);
        ASSERT_NE(nullptr, group);
        EXPECT_NE(&target, group);
        RectRecord rect;
        rect.Init();
        rect.fill = &green;
        rect.bounds = LRectF{10, 10, 60, 60};
        group->FillRect(&status, nullptr, &rect);
        target.EndOpacityGroup();
    });
    ASSERT_TRUE(file.xrefValid);
    EXPECT_EQ(2, ended);
    EXPECT_EQ(1, file.Count("/Subtype /Image /Width 120 /Height 80 /ColorSpace /DeviceRGB"));
    EXPECT_EQ(1, file.Count("/SMask"));
}

TEST(PdfExportTarget, EraseStrokesBecomeAClip)
{
    EraseStroke stroke;
    stroke.area = 1;
    stroke.outline.AddRectangle(0, 0, 50, 100);
    stroke.transform.SetIdentity();
    const PdfFile clipped = ExportPage(100, 100, 72, [&](PdfExportTarget& target) {
        target.BeginEraseClip(&stroke);
        target.EndEraseClip(&stroke);
    });
    EXPECT_NE(std::string::npos, clipped.PageContent().find("W* n")) << clipped.PageContent();
    const PdfFile plain = ExportPage(100, 100, 72, [&](PdfExportTarget& target) {
        target.BeginEraseClip(nullptr);
        target.EndEraseClip(nullptr);
    });
    EXPECT_EQ(std::string::npos, plain.PageContent().find(" n\r\n"));
}

// True when a picture's soft mask shows something: some of its bytes are not 0.
bool SomeMaskShows(const PdfFile& file)
{
    for (int mask : file.Find("/ColorSpace /DeviceGray"))
        if (file.StreamData(mask).find_first_not_of('\0') != std::string::npos)
            return true;
    return false;
}

TEST(PdfExportTarget, ShapeBevelsArePicturesAroundTheShape)
{
    LPointF box[] = {{50, 50}, {250, 50}, {250, 150}, {50, 150}};
    LRectF bounds{50, 50, 250, 150};
    float three = 3, five = 5, six = 6;
    struct Case {
        const char* name;
        std::function<int(PdfExportTarget&, int*)> bevel;
        int width, height, x, y; // the picture and its top-left corner
    };
    const Case cases[] = {
            // A stroke of 4 and a bevel of 3: the margin is twice the stroke, 8.
            {"polygon",
             [&](PdfExportTarget& t, int* s) {
                 return t.BevelPolygon(s, nullptr, 4, nullptr, box, 4, &bounds, &three);
             },
             216, 116, 42, 42},
            {"filled polygon",
             [&](PdfExportTarget& t, int* s) {
                 return t.BevelFilledPolygon(s, nullptr, 1, nullptr, nullptr, box, 4, &bounds, &five);
             },
             210, 110, 45, 45},
            {"filled ellipse",
             [&](PdfExportTarget& t, int* s) {
                 return t.BevelFilledEllipse(s, nullptr, 0, nullptr, nullptr, &bounds, &six);
             },
             212, 112, 44, 44},
            {"rounded rectangle",
             [&](PdfExportTarget& t, int* s) {
                 RectRecord rect;
                 rect.Init();
                 rect.bounds = bounds;
                 rect.strokeWidth = 2;
                 rect.cornerRadius = 20;
                 rect.bevel = &three;
                 return t.BevelRect(s, nullptr, &rect);
             },
             208, 108, 46, 46},
            // The text box grown by the bevel size on every side.
            {"text",
             [&](PdfExportTarget& t, int* s) {
                 return t.BevelText(s, nullptr, L"Bevel", 40, true, false, false, L"Liberation Sans", 0,
                                    LRectF{20, 20, 220, 70}, &five);
             },
             210, 60, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        const PdfFile file = ExportPage(300, 200, 72, [&](PdfExportTarget& target) {
            int status = -1;
            result = c.bevel(target, &status);
            EXPECT_EQ(result, status);
        });
        EXPECT_EQ(0, result);
        ASSERT_TRUE(file.xrefValid);
        EXPECT_EQ(1, file.Count("/Subtype /Image /Width " + std::to_string(c.width) + " /Height " +
                                std::to_string(c.height) + " "));
        const auto placements = ImagePlacements(file.PageContent());
        ASSERT_EQ(1u, placements.size());
        EXPECT_DOUBLE_EQ(c.x, placements[0].first);
        EXPECT_DOUBLE_EQ(c.y + c.height, placements[0].second); // the picture is placed by its bottom edge
        EXPECT_TRUE(SomeMaskShows(file));
    }

    // Without a bevel size, or a text without an image, nothing is drawn.
    const PdfFile none = ExportPage(300, 200, 72, [&](PdfExportTarget& target) {
        int status = -1;
        EXPECT_EQ(2, target.BevelPolygon(&status, nullptr, 4, nullptr, box, 4, &bounds, nullptr));
        EXPECT_EQ(2, target.BevelText(&status, nullptr, L"x", 20, false, false, false, nullptr, 0,
                                      LRectF{10, 10, 10, 30}, &three));
    });
    EXPECT_EQ(0, none.Count("/Subtype /Image"));
}

TEST(PdfExportTarget, RasterEffectsArePagePictures)
{
    EditablePath line(200, 160);
    line.AddPoint(PathPoint::NewAt({30, 80}), false, false);
    line.AddPoint(PathPoint::NewAt({150, 80}), false, false);
    LRectF lineBox{30, 75, 150, 85};
    LRectF pathBox{40, 40, 120, 100};
    ShadowStyle shadow;
    float bevel = 4;
    PaintValue navy = PaintValue::FromRgba(20, 20, 120, 255);
    LImage stamp;
    stamp.Create(0, 8, 8);
    stamp.Fill(0xFFFF0000u);
    CustomBrushStyle brush;
    brush.size = 5;
    brush.stampImage = &stamp;
    struct Case {
        const char* name;
        std::function<int(PdfExportTarget&, int*)> draw;
    };
    const Case cases[] = {
            {"path shadow",
             [&](PdfExportTarget& t, int* s) {
                 LGdipPath path;
                 path.AddRectangle(40, 40, 80, 60);
                 return t.CastPathShadow(s, nullptr, &path, 0, true, &shadow, &pathBox, &pathBox);
             }},
            {"freehand shadow",
             [&](PdfExportTarget& t, int* s) {
                 return t.CastFreehandShadow(s, nullptr, 8, nullptr, line.First(), 10, false, LPenStyle(), &shadow,
                                             &lineBox, nullptr);
             }},
            {"freehand stroke bevel",
             [&](PdfExportTarget& t, int* s) {
                 return t.BevelFreehandStroke(s, nullptr, 8, nullptr, line.First(), 10, navy, &bevel, &lineBox,
                                              nullptr);
             }},
            {"custom brush stroke",
             [&](PdfExportTarget& t, int* s) {
                 return t.DrawCustomBrushStroke(s, nullptr, nullptr, &brush, line.First(), &lineBox, nullptr);
             }},
            // A path's bevel is the page picture drawn after its vector fill and outline.
            {"path bevel",
             [&](PdfExportTarget& t, int* s) {
                 LGdipPath path;
                 path.AddRectangle(40, 40, 80, 60);
                 path.AddEllipse(140, 40, 40, 40);
                 return t.FillPath(s, nullptr, &path, LColor{0, 255}, 2, &navy, &bevel);
             }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int result = -1;
        const PdfFile file = ExportPage(200, 160, 72, [&](PdfExportTarget& target) {
            int status = -1;
            result = c.draw(target, &status);
            EXPECT_EQ(result, status);
        });
        EXPECT_EQ(0, result);
        ASSERT_TRUE(file.xrefValid);
        EXPECT_EQ(1, file.Count("/Subtype /Image /Width 200 /Height 160 "));
        EXPECT_TRUE(SomeMaskShows(file));
    }
}

class PdfExportSave : public ScratchFolderTest {};

TEST_F(PdfExportSave, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const std::wstring destination = WriteScratchFile(L"old.pdf", "the old document");
    PaintValue red = PaintValue::FromRgba(255, 0, 0, 255);
    {
        PdfExportTarget target(200, 100, 72, m_folder);
        ASSERT_TRUE(target.IsValid());
        int status = 0;
        target.DrawBackground(&status, 0xFFFFFFFF);
        RectRecord rect;
        rect.Init();
        rect.fill = &red;
        rect.bounds = LRectF{0, 0, 50, 50};
        target.FillRect(&status, nullptr, &rect);
        EXPECT_GE(target.EstimateSizeKB(), 1u);
        target.Writer()->SetWriteLimitForTesting(600); // fails in the middle of finishing
        EXPECT_FALSE(target.WriteFile(destination.c_str()));
    }
    EXPECT_EQ("the old document", ReadWholeFile(destination));
    EXPECT_EQ(std::vector<std::wstring>{L"old.pdf"}, ListNames());

    // A whole document replaces it; a target dropped without WriteFile leaves nothing behind.
    {
        PdfExportTarget target(200, 100, 72, m_folder);
        EXPECT_TRUE(target.WriteFile(destination.c_str()));
    }
    EXPECT_EQ(0u, ReadWholeFile(destination).rfind("%PDF-1.4", 0));
    {
        PdfExportTarget dropped(200, 100, 72, m_folder);
    }
    EXPECT_EQ(std::vector<std::wstring>{L"old.pdf"}, ListNames());
}
