#include "targets/pdf/PdfWriter.h"

#include "targets/pdf/PdfDateText.h"
#include "targets/pdf/PdfPaperSizes.h"
#include "targets/pdf/tests/PdfTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PdfWriterStructure, EmptyDocumentIsCompleteWithAPageTreeWithoutKids)
{
    const PdfFile file = WritePdf([](PdfWriter&) {});
    EXPECT_TRUE(file.finished);
    EXPECT_EQ(0u, file.bytes.find("%PDF-1.4\r\n%??\r\n"));
    EXPECT_TRUE(file.xrefValid);
    // Page tree, information and catalog, plus the free entry 0.
    EXPECT_EQ(4, file.size);
    EXPECT_TRUE(file.Has("<</Type/Pages /Count 0 >>"));
    EXPECT_FALSE(file.Has("/Kids"));
    EXPECT_TRUE(file.Has("<</Type/Catalog /Pages 1 0 R>>"));
    EXPECT_TRUE(file.Has("trailer\r\n<</Size 4 /Root 3 0 R /Info 2 0 R>>\r\nstartxref\r\n"));
    EXPECT_EQ(file.bytes.size() - 7, file.bytes.rfind("%%EOF\r\n"));
    EXPECT_EQ(1, file.Count("<</Producer(Quorvel)/CreationDate(D:"));
}

TEST(PdfWriterStructure, EveryCrossReferenceLineIsTwentyBytesAndPointsAtItsObject)
{
    const PdfFile file = WritePage([](PdfWriter& writer) {
        writer.EmitContent("0 0 m 10 10 l S\r\n", 17);
        writer.EmitContent("0 0 m 20 20 l S\r\n", 17);
    });
    ASSERT_TRUE(file.xrefValid);
    // Flip stream, two content streams, page, page tree, information, catalog.
    EXPECT_EQ(8, file.size);
    EXPECT_EQ(7u, file.objects.size());
    const size_t xref = file.bytes.rfind("xref\r\n0 8\r\n0000000000 65535 f\r\n");
    ASSERT_NE(std::string::npos, xref);
    const size_t trailer = file.bytes.find("trailer", xref);
    EXPECT_EQ(std::string("xref\r\n0 8\r\n").size() + 8 * 20, trailer - xref);
}

TEST(PdfWriterStructure, ScalingStreamOnlyAtResolutionsOtherThan72)
{
    const PdfFile at72 = WritePage([](PdfWriter&) {}, 72);
    EXPECT_FALSE(at72.Has(" cm\r\nq\r\nendstream"));
    const std::vector<int> pages72 = at72.Find("/Type/Page ");
    ASSERT_EQ(1u, pages72.size());
    // The page's only stream is its flip, object 1.
    EXPECT_NE(std::string::npos, at72.objects.at(pages72[0]).find("/Contents [ 1 0 R ] "));
    EXPECT_EQ("1.000000 0.000000 0.000000 -1.000000 0.000000 100.000000 cm\r\n", at72.StreamData(1));

    const PdfFile at150 = WritePage([](PdfWriter&) {}, 150);
    EXPECT_TRUE(at150.xrefValid);
    EXPECT_EQ("<</Length 33>>\r\nstream\r\n0.480000 0 0 0.480000 0 0 cm\r\nq\r\nendstream", at150.objects.at(1));
    const std::vector<int> pages150 = at150.Find("/Type/Page ");
    ASSERT_EQ(1u, pages150.size());
    EXPECT_NE(std::string::npos, at150.objects.at(pages150[0]).find("/Contents [ 1 0 R  2 0 R ] "));
}

TEST(PdfWriterStructure, MediaBoxIsThePixelSizeInPoints)
{
    struct Case {
        unsigned dpi;
        int width, height;
        const char* mediaBox;
    } cases[] = {
            {96, 1000, 800, "/MediaBox [0 0 750 600]"},
            {72, 200, 100, "/MediaBox [0 0 200 100]"},
            {300, 1001, 999, "/MediaBox [0 0 240 240]"}, // 240.24 and 239.76, rounded
    };
    for (const Case& c : cases) {
        const PdfFile file = WritePage([](PdfWriter&) {}, c.dpi, c.width, c.height);
        EXPECT_TRUE(file.Has(c.mediaBox)) << c.mediaBox;
    }
}

TEST(PdfWriterStructure, PageParentIsPatchedIntoTheSevenBlankPlaceholder)
{
    // Flip stream and four content streams (1 to 5), the page (6), the page tree (7).
    const PdfFile file = WritePage([](PdfWriter& writer) {
        for (int i = 0; i < 4; ++i)
            writer.EmitContent("0 0 m\r\n", 7);
    });
    ASSERT_TRUE(file.xrefValid);
    EXPECT_EQ(0u, file.objects.at(7).find("<</Type/Pages /Count 1 /Kids [6 0 R ]>>"));
    EXPECT_EQ(0u, file.objects.at(6).find("<</Type/Page /Parent 7       0 R /MediaBox"));
    EXPECT_TRUE(file.objects.at(6).find("/Resources <</ProcSet [/PDF ] >> /Contents [ 1 0 R  2 0 R  3 0 R  4 0 R  "
                                        "5 0 R ]  >>") != std::string::npos)
            << file.objects.at(6);
}

TEST(PdfWriterStructure, PagesAreListedInTheOrderTheyEnded)
{
    const PdfFile file = WritePdf([](PdfWriter& writer) {
        for (int i = 0; i < 3; ++i) {
            writer.BeginPage();
            writer.BeginPage(); // a second begin on an open page does nothing
            writer.EmitContent("0 0 m\r\n", 7);
            writer.EndPage();
        }
        writer.EndPage(); // no page open: nothing
    });
    ASSERT_TRUE(file.xrefValid);
    const std::vector<int> pages = file.Find("/Type/Page ");
    ASSERT_EQ(3u, pages.size());
    const std::string kids = "/Count 3 /Kids [" + std::to_string(pages[0]) + " 0 R " + std::to_string(pages[1]) +
                             " 0 R " + std::to_string(pages[2]) + " 0 R ]>>";
    EXPECT_TRUE(file.Has(kids));
    EXPECT_EQ(3, file.Count("/Parent 10      0 R"));
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ("1.000000 0.000000 0.000000 -1.000000 0.000000 100.000000 cm\r\n0 0 m\r\n", file.PageContent(page));
}

TEST(PdfWriterStructure, ConstructorsChoosePageSizeAndResolution)
{
    TempFilePath first;
    TempFilePath second;
    PdfWriter byType(first.c_str(), PdfPageType(9));
    EXPECT_EQ(595, byType.PageWidth());
    EXPECT_EQ(842, byType.PageHeight());
    EXPECT_EQ(72u, byType.Dpi());
    PdfWriter byDpi(second.c_str(), 150u);
    EXPECT_EQ(1240, byDpi.PageWidth());
    EXPECT_EQ(1753, byDpi.PageHeight());
    EXPECT_EQ(150u, byDpi.Dpi());
}

TEST(PdfWriterStructure, PaperSizeTable)
{
    struct Case {
        int id;
        unsigned dpi;
        int width, height; // -1: left unchanged
    } cases[] = {
            {5, 72, 595, 841},    {1, 72, 2383, 3370}, {18, 300, 2551, 3295}, {22, 72, 361, 506},
            {26, 72, 226, 14173}, {0, 72, -1, -1},     {27, 72, -1, -1},      {-3, 72, -1, -1},
    };
    for (const Case& c : cases) {
        int width = -1;
        int height = -1;
        GetPaperSizePixels(c.id, c.dpi, width, height);
        EXPECT_EQ(c.width, width) << c.id;
        EXPECT_EQ(c.height, height) << c.id;
    }
    double w = 1, h = 1;
    GetPaperSizeMm(22, w, h);
    EXPECT_DOUBLE_EQ(127.54, w);
    EXPECT_DOUBLE_EQ(178.54, h);
    GetPaperSizeMm(27, w, h);
    EXPECT_EQ(0.0, w);
    EXPECT_EQ(0.0, h);
    ASSERT_NE(nullptr, FindPaperSize(23));
    EXPECT_STREQ(L"Thermal paper - 56mm", FindPaperSize(23)->name);
    EXPECT_STREQ("thermal56", FindPaperSize(23)->key);
    EXPECT_EQ(nullptr, FindPaperSize(0));
    EXPECT_EQ(nullptr, FindPaperSize(27));
}

TEST(PdfWriterStructure, DatesCarryTheOffsetFromUtc)
{
    SYSTEMTIME time = {};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 7;
    time.wHour = 9;
    time.wMinute = 5;
    time.wSecond = 1;
    struct Case {
        int minutesEast;
        const char* text;
    } cases[] = {
            {-300, "D:20260307090501-05'00'"}, {60, "D:20260307090501+01'00'"},   {330, "D:20260307090501+05'30'"},
            {0, "D:20260307090501+00'00'"},    {-570, "D:20260307090501-09'30'"},
    };
    for (const Case& c : cases) {
        char text[32];
        FormatPdfDate(time, c.minutesEast, text);
        EXPECT_STREQ(c.text, text);
    }
}

TEST(PdfWriterStructure, AWriteFailureMidFileMakesFinishFalse)
{
    const auto draw = [](PdfWriter& writer) {
        writer.BeginPage();
        for (int i = 0; i < 50; ++i)
            writer.EmitContent("0 0 m 100 100 l S\r\n", 19);
        writer.EndPage();
    };
    TempFilePath path;
    {
        PdfWriter writer(path.c_str(), 72u);
        draw(writer);
        EXPECT_TRUE(writer.Finish());
        EXPECT_TRUE(writer.IsGood());
    }
    const std::string whole = path.Read();
    const uint64_t size = whole.size();
    const uint64_t xref = whole.rfind("\r\nxref\r\n") + 2;
    // Failures in the header, among the objects, in the cross-reference table, at the last byte; a
    // limit of exactly the file's size lets everything through.
    for (uint64_t limit : {5ull, size / 3, xref + 30, size - 1, size}) {
        TempFilePath again;
        PdfWriter writer(again.c_str(), 72u);
        writer.SetWriteLimitForTesting(limit);
        draw(writer);
        const bool expected = limit == size;
        EXPECT_EQ(expected, writer.Finish()) << limit;
        EXPECT_EQ(expected, writer.Finish()) << limit; // the answer stays
    }
}

TEST(PdfWriterStructure, AFileThatCannotBeCreatedFinishesFalseAndDrawsNothing)
{
    PdfWriter writer(L"Z:\\no\\such\\folder\\at\\all\\x.pdf", 72u);
    EXPECT_FALSE(writer.IsGood());
    writer.BeginPage();
    writer.EmitContent("0 0 m\r\n", 7);
    writer.EndPage();
    EXPECT_FALSE(writer.Finish());
}

TEST(PdfWriterStructure, DestructionFinishesTheDocument)
{
    TempFilePath path;
    {
        PdfWriter writer(path.c_str(), 72u);
        writer.BeginPage();
        writer.EndPage();
    }
    const PdfFile file = ReadPdf(path.Read());
    EXPECT_TRUE(file.xrefValid);
    EXPECT_TRUE(file.Has("/Count 1 /Kids"));
}

TEST(PdfWriterStructure, ReservedNumbersAreWrittenLaterUnderTheirNumber)
{
    const PdfFile file = WritePdf([](PdfWriter& writer) {
        const int32_t reserved = writer.ReserveObjectNumber();
        EXPECT_EQ(1, reserved);
        EXPECT_EQ(2, writer.WriteObject(LByteString("<</Second true>>")));
        EXPECT_EQ(1, writer.WriteObject(LByteString("<</First true>>"), reserved));
        // A number reserved and never written is listed as free.
        EXPECT_EQ(3, writer.ReserveObjectNumber());
    });
    ASSERT_TRUE(file.xrefValid);
    EXPECT_EQ("<</First true>>", file.objects.at(1));
    EXPECT_EQ("<</Second true>>", file.objects.at(2));
    EXPECT_EQ(0u, file.objects.count(3));
    EXPECT_EQ(std::vector<int>({2, 1, 4, 5, 6}), file.order);
}

} // namespace
