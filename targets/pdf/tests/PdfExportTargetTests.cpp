// The PDF export target: the page and its scale, vector shapes, effect groups and shadows as pictures, the
// erase clip, and the save that replaces its destination only with a whole document.
#include "targets/pdf/PdfExportTarget.h"

#include "document/strokes/EraseStroke.h"
#include "targets/pdf/PdfWriter.h"
#include "targets/pdf/tests/PdfTestSupport.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <regex>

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
