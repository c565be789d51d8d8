// Opening documents: versions, the page tree, page geometry and the joining of content streams.
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfStream.h"
#include "pdf/tests/PdfTestFile.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OpenedDocument {
    explicit OpenedDocument(const std::string& bytes)
    {
        path.Write(bytes);
        LNullTaskContext task;
        result = document.Open(task, path.c_str(), 0, L"");
    }
    std::wstring Error() const { return document.ErrorText().Text(); }

    TempFilePath path;
    LPDFDocument document;
    int result = -1;
};

PdfPageGeometry GeometryOf(const LPDFDocument& document, int index)
{
    PdfPageGeometry geometry;
    ReadPageGeometry(geometry, document.Page(index));
    return geometry;
}

} // namespace

TEST(PdfDocument, VersionsFromTheHeaderAndTheCatalog)
{
    struct Case {
        const char* header;
        const char* catalogVersion;
        int result;
        int major, minor;
    };
    const Case cases[] = {
            {"1.4", "/1.6", 0, 1, 6},
            {"1.7", "/1.5", 0, 1, 7},
            {"1.3", "/1.8", 2, 0, 0},
            {"2.0", "", 2, 0, 0},
    };
    for (const Case& c : cases) {
        PdfTestFile pdf(c.header);
        pdf.Object(1, std::string("<< /Type /Catalog /Pages 2 0 R ") +
                              (*c.catalogVersion ? std::string("/Version ") + c.catalogVersion : "") + " >>");
        pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.Object(3, "<< /Type /Page >>");
        pdf.Finish();
        OpenedDocument opened(pdf.text);
        EXPECT_EQ(c.result, opened.result) << c.header;
        if (c.result == 0) {
            EXPECT_EQ(c.major, opened.document.VersionMajor());
            EXPECT_EQ(c.minor, opened.document.VersionMinor());
        } else {
            EXPECT_EQ(L"This version of the PDF file is not supported", opened.Error());
        }
    }
}

TEST(PdfDocument, PageTreeCountsAndUnreadableKids)
{
    // Count 3 over five kids lists three pages.
    OpenedDocument five(PdfTestFile::Pages(5, "3", "").text);
    ASSERT_EQ(0, five.result) << five.Error();
    EXPECT_EQ(3, five.document.PageCount());

    // A kid that is not a dictionary keeps its place as a null page.
    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R 9 0 R 4 0 R] /Count 3 >>");
    pdf.Object(3, "<< /Type /Page >>");
    pdf.Object(4, "<< /Type /Page >>");
    pdf.Object(9, "(not a page)");
    pdf.Finish();
    OpenedDocument holes(pdf.text);
    ASSERT_EQ(0, holes.result) << holes.Error();
    ASSERT_EQ(3, holes.document.PageCount());
    EXPECT_EQ(kPdfNull, holes.document.Page(1)->Kind());
    EXPECT_EQ(kPdfDictionary, holes.document.Page(2)->Kind());

    struct Failure {
        const char* count;
        const char* pageEntries;
        const wchar_t* message;
    };
    const Failure failures[] = {{"0", "", L"No pages to process"}, {"(2)", "", nullptr}, {"1", "/Type /Page", nullptr}};
    for (const Failure& f : failures) {
        OpenedDocument opened(PdfTestFile::Pages(2, f.count, f.pageEntries).text);
        if (f.message) {
            EXPECT_EQ(2, opened.result);
            EXPECT_EQ(f.message, opened.Error());
        } else {
            EXPECT_EQ(0, opened.result) << opened.Error();
        }
    }
    // A page without a Type is an illegal node.
    PdfTestFile untyped;
    untyped.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    untyped.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    untyped.Object(3, "<< /MediaBox [0 0 1 1] >>");
    untyped.Finish();
    OpenedDocument illegal(untyped.text);
    EXPECT_EQ(2, illegal.result);
    EXPECT_EQ(L"An illegal page node is found.", illegal.Error());
}

TEST(PdfDocument, PageTreeCyclesAndDepthEndAsCorrupted)
{
    struct Case {
        const char* name;
        std::string pages;
    };
    // 2 lists itself; 2 -> 4 -> 2 through two nodes; and a chain of 70 nested Pages nodes.
    std::string chain;
    for (int i = 0; i < 70; ++i)
        chain += std::to_string(10 + i) + " 0 obj\n<< /Type /Pages /Kids [" + std::to_string(11 + i) +
                 " 0 R] /Count 1 >>\nendobj\n";
    const Case cases[] = {
            {"self", "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
            {"two nodes", "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
            {"deep", "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
    };
    for (const Case& c : cases) {
        PdfTestFile pdf;
        pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        pdf.Object(2, c.pages);
        pdf.Object(4, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>");
        pdf.Object(80, "<< /Type /Page >>");
        if (std::string(c.name) == "deep")
            pdf.text += chain; // found by the text search
        pdf.Finish();
        OpenedDocument opened(pdf.text);
        EXPECT_EQ(2, opened.result) << c.name;
        EXPECT_EQ(L"The PDF Document is corrupted", opened.Error()) << c.name;
    }
}

TEST(PdfDocument, PageBoxesInheritAndRotationKeepsRightAngles)
{
    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 /MediaBox [0 0 200 100] >>");
    pdf.Object(3, "<< /Type /Page /Rotate 45 /CropBox [10 10 50 60] >>");
    pdf.Object(4, "<< /Type /Page /Rotate -90 /MediaBox 7 0 R /UserUnit 2 >>");
    pdf.Object(5, "<< /Type /Page /Rotate 270 /MediaBox [0 0 1 2 3] >>");
    pdf.Object(6, "<< /Type /Page /Parent 8 0 R >>");
    pdf.Object(7, "[300 400 0 0]");
    pdf.Finish();
    OpenedDocument opened(pdf.text);
    ASSERT_EQ(0, opened.result) << opened.Error();
    ASSERT_EQ(4, opened.document.PageCount());

    PdfPageGeometry first = GeometryOf(opened.document, 0);
    EXPECT_EQ(0, first.rotation);
    EXPECT_EQ(200, first.GetBox("MediaBox")->right);
    EXPECT_EQ(50, first.VisibleBox().right);
    PdfPageGeometry second = GeometryOf(opened.document, 1);
    EXPECT_EQ(-90, second.rotation);
    EXPECT_EQ(300, second.VisibleBox().left); // as written, not normalised
    EXPECT_EQ(2.0, second.userUnit);
    PdfPageGeometry third = GeometryOf(opened.document, 2);
    EXPECT_EQ(270, third.rotation);
    EXPECT_EQ(612, third.VisibleBox().right); // its own box of five items hides the parent's
    EXPECT_EQ(nullptr, third.GetBox("TrimBox"));

    // No MediaBox anywhere: US Letter.
    OpenedDocument bare(PdfTestFile::Pages(1, "1", "").text);
    ASSERT_EQ(0, bare.result);
    PdfPageGeometry letter = GeometryOf(bare.document, 0);
    EXPECT_EQ(612, letter.VisibleBox().right);
    EXPECT_EQ(792, letter.VisibleBox().top);
    EXPECT_FALSE(ReadPageGeometry(letter, nullptr));
}

TEST(PdfDocument, ContentStreamsJoinWithASpaceOnlyBetweenWords)
{
    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    pdf.Object(3, "<< /Type /Page /Contents [6 0 R 7 0 R 8 0 R 9 0 R] >>");
    pdf.Object(4, "<< /Type /Page /Contents 10 0 R >>");
    pdf.Object(5, "<< /Type /Page /Contents [11 0 R 6 0 R] >>");
    pdf.Object(6, "<< /Length 3 >>\nstream\nq Q\nendstream");
    pdf.Object(7, "<< /Length 4 >>\nstream\nq 1\n\nendstream");
    pdf.Object(8, "<< /Length 1 >>\nstream\nQ\nendstream");
    pdf.Object(9, "<< /Length 99 >>\nstream\n(x)\nendstream"); // a wrong Length ends at "endstream"
    pdf.Object(10, "[6 0 R 8 0 R]");
    pdf.Object(11, "<< /Filter /LZWDecode /Length 1 >>\nstream\nx\nendstream");
    pdf.Finish();
    OpenedDocument opened(pdf.text);
    ASSERT_EQ(0, opened.result) << opened.Error();
    LNullTaskContext task;
    // Page 3's first stream has a filter that cannot be decoded: nothing was collected before it.
    const struct {
        int page;
        int result;
        const char* joined;
    } cases[] = {{0, 0, "q Q q 1\nQ(x)"}, {1, 0, "q Q Q"}, {2, 2, ""}};
    for (const auto& c : cases) {
        PdfPageContent content(static_cast<PdfDictionary*>(opened.document.Page(c.page)));
        std::string joined;
        int result = content.CollectContents(task);
        if (result == 0)
            result = content.JoinedContents(joined);
        EXPECT_EQ(c.result, result) << c.page;
        EXPECT_EQ(c.joined, joined) << c.page;
    }
    EXPECT_STREQ(L"PDF file contains unsupported features", opened.document.File()->LastError().Text());
}
