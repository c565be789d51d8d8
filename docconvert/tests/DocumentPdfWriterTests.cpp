// Document-to-PDF layout: line width and wrapping inside the margins, font sizes, list labels, a table
// row continued over two pages, pictures scaled into the line, and the writer's failures. The text
// placements are read back from the file's content streams (they are not compressed).
#include "docconvert/DocumentPdfWriter.h"
#include "docconvert/tests/TokenDump.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const bool kPdfLayoutCodecs = RegisterImageCodecsSession();

using docconvert_tests::DocBuilder;

// One shown run: its position in page units (x from the left, y the top of its line box from the top)
// and its text as written.
struct ShownRun {
    double x;
    double y;
    std::string text;
    int page;
};

class DocumentPdfLayout : public ScratchFolderTest {
protected:
    // Lays the document out into a new file; the file's bytes, or empty when Write failed.
    std::string Lay(ConvertedDocument& document)
    {
        const std::wstring path = PathOf(L"out.pdf");
        bool ok = false;
        {
            DocumentPdfWriter writer(path.c_str());
            LNullTaskContext task;
            ok = WriteDocumentPdf(writer, document, &task);
            EXPECT_TRUE(writer.Close());
        }
        return ok ? ReadWholeFile(path) : std::string();
    }

    // The "(text) Tj" runs in file order, with the position of the "Tm" before each, pages counted by
    // their page objects' order of writing (each page's content comes before its page object).
    static std::vector<ShownRun> Runs(const std::string& pdf)
    {
        std::vector<ShownRun> runs;
        int page = 0;
        size_t at = 0;
        for (;;) {
            const size_t tm = pdf.find(" Tm\r\n", at);
            const size_t pageObject = pdf.find("/Type/Page ", at);
            if (pageObject != std::string::npos && (tm == std::string::npos || pageObject < tm)) {
                ++page;
                at = pageObject + 1;
                continue;
            }
            if (tm == std::string::npos)
                break;
            size_t lineStart = pdf.rfind("\r\n", tm);
            lineStart = lineStart == std::string::npos ? 0 : lineStart + 2;
            std::vector<double> numbers;
            const char* p = pdf.c_str() + lineStart;
            for (int i = 0; i < 6; ++i) {
                char* end = nullptr;
                numbers.push_back(std::strtod(p, &end));
                p = end;
            }
            const size_t open = tm + 5;
            at = open;
            if (pdf.compare(open, 1, "(") != 0)
                continue;
            const size_t close = pdf.find(") Tj", open);
            runs.push_back({numbers[4], numbers[5], pdf.substr(open + 1, close - open - 1), page});
        }
        return runs;
    }

    // Width in points at 12 points of a text of the letters w, o, r, d, digits and blanks (Helvetica's
    // widths per 1,000 units of the em).
    static double HelveticaWidth(const std::string& text)
    {
        double units = 0;
        for (char c : text)
            units += c == 'w' ? 722 : c == 'r' ? 333 : c == ' ' ? 278 : 556;
        return units * 12 / 1000;
    }

    static std::wstring Words(int count, const wchar_t* word)
    {
        std::wstring text;
        for (int i = 0; i < count; ++i)
            text += std::wstring(i ? L" " : L"") + word + std::to_wstring(i);
        return text;
    }
};

} // namespace

TEST_F(DocumentPdfLayout, LinesStayInsideDefaultMarginsAndBreakAtBlanks)
{
    ConvertedDocument document;
    const std::wstring text = Words(120, L"word");
    DocBuilder(document).Text(text.c_str()).Add(DocKind::ParagraphEnd);
    const std::string pdf = Lay(document);
    ASSERT_NE(std::string::npos, pdf.find("/MediaBox [0 0 612 791]")) << pdf.substr(0, 2000);
    const std::vector<ShownRun> runs = Runs(pdf);
    ASSERT_GT(runs.size(), 3u);
    std::string joined;
    double previousY = 0;
    for (const ShownRun& run : runs) {
        EXPECT_DOUBLE_EQ(72, run.x) << run.text;
        EXPECT_GT(run.y, previousY) << "each line below the last";
        previousY = run.y;
        // A line is cut after a blank, holds at most 468 points of 12-point Helvetica, and the next word
        // with its blank would not have fitted.
        EXPECT_LE(HelveticaWidth(run.text), 468) << run.text;
        if (&run != &runs.back()) {
            EXPECT_EQ(' ', run.text.back()) << run.text;
            const std::string& after = (&run)[1].text;
            EXPECT_GT(HelveticaWidth(run.text + after.substr(0, after.find(' ') + 1)), 468) << run.text;
        }
        joined += run.text;
    }
    EXPECT_EQ(std::string(text.begin(), text.end()), joined);
}

TEST_F(DocumentPdfLayout, WordWiderThanTheLineIsCutInsideIt)
{
    ConvertedDocument document;
    const std::wstring word(300, L'm');
    DocBuilder(document).Text(word.c_str());
    const std::vector<ShownRun> runs = Runs(Lay(document));
    ASSERT_GE(runs.size(), 2u);
    size_t total = 0;
    for (const ShownRun& run : runs)
        total += run.text.size();
    EXPECT_EQ(300u, total);
    // "m" is 0.833 em: 468 points hold 46 of them at 12 points.
    EXPECT_EQ(46u, runs[0].text.size());
}

TEST_F(DocumentPdfLayout, FontSizeInHalfPointsAndListLabels)
{
    ConvertedDocument document;
    DocBuilder b(document);
    b.Name(DocKind::FontSizeOn, L"21").Text(L"small").Add(DocKind::ParagraphEnd).Add(DocKind::FontSizeOff);
    b.Add(DocKind::ListBegin).Level(0, kListBullet).Int(DocKind::ListLevel, 0);
    b.Add(DocKind::ListItem).Text(L"dot").Add(DocKind::ListEnd);
    b.Add(DocKind::ListBegin).Level(0, kListDecimal).Int(DocKind::ListLevel, 0);
    b.Add(DocKind::ListItem).Text(L"one").Add(DocKind::ListItem).Text(L"two").Add(DocKind::ListEnd);
    const std::string pdf = Lay(document);
    EXPECT_NE(std::string::npos, pdf.find("/FNT_Helvetica 10.000000 Tf")) << "21 half-points give 10 points";
    std::vector<std::string> texts;
    for (const ShownRun& run : Runs(pdf))
        texts.push_back(run.text);
    const std::vector<std::string> expected = {"small", "\xB7  ", "dot", "1.  ", "one", "2.  ", "two"};
    EXPECT_EQ(expected, texts);
    EXPECT_NE(std::string::npos, pdf.find("/BaseFont /Symbol")) << "a bullet without text is drawn in Symbol";
}

TEST_F(DocumentPdfLayout, RowTallerThanThePageRoomContinuesOnTheNextPage)
{
    ConvertedDocument document;
    DocBuilder b(document);
    // Half a page of plain lines, then a one-cell row of 40 lines.
    for (int i = 0; i < 25; ++i)
        b.Text((L"above" + std::to_wstring(i)).c_str()).Add(DocKind::ParagraphEnd);
    b.Add(DocKind::TableBegin).Add(DocKind::RowBegin).Add(DocKind::CellBegin);
    for (int i = 0; i < 40; ++i)
        b.Text((L"cell" + std::to_wstring(i)).c_str()).Add(DocKind::LineBreak);
    b.Add(DocKind::CellEnd).Add(DocKind::RowEnd).Add(DocKind::TableEnd).Text(L"after");
    const std::string pdf = Lay(document);
    std::vector<std::string> cellLines;
    int lastPage = 0;
    for (const ShownRun& run : Runs(pdf)) {
        if (run.text.compare(0, 4, "cell") == 0) {
            cellLines.push_back(run.text);
            EXPECT_LE(run.y, 791 - 72) << run.text << " stays above the bottom margin";
        }
        lastPage = run.page;
    }
    ASSERT_EQ(40u, cellLines.size()) << "every line of the cell once, none lost or drawn twice";
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ("cell" + std::to_string(i), cellLines[size_t(i)]);
    EXPECT_EQ(1, lastPage) << "the row's rest and the text after it are on the second page";
    // The cell's border is stroked with a half-point line on both pages.
    size_t borders = 0;
    for (size_t at = pdf.find("0.500000 w"); at != std::string::npos; at = pdf.find("0.500000 w", at + 1))
        ++borders;
    EXPECT_EQ(2u, borders);
}

TEST_F(DocumentPdfLayout, PicturesAreScaledIntoTheLineAndUndecodableOnesSkipped)
{
    const std::string bmp = docconvert_tests::TinyBmp();
    const struct {
        const char* name;
        double widthInches;
        bool valid;
        const char* placement; // in the content, "w 0 0 h x y cm"-style width: empty when not drawn
    } cases[] = {
            {"twice the line width", 13.0, true, "468"}, // 936 points into 468
            {"fits", 2.0, true, "144"},
            {"bytes that do not decode", 13.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertedDocument document;
        auto* picture = new PicturePayload;
        picture->Init();
        wcscpy(picture->fileType, L"bmp");
        picture->width = c.widthInches;
        picture->height = 1;
        const std::string bytes = c.valid ? bmp : std::string("not a picture");
        picture->SetBytes(bytes.data(), uint32_t(bytes.size()));
        DocBuilder(document)
                .Text(L"before")
                .Add(DocKind::ParagraphEnd)
                .Append(DocKind::Picture, picture)
                .Text(L"after");
        const std::string pdf = Lay(document);
        ASSERT_FALSE(pdf.empty());
        const bool drawn = pdf.find("/Subtype /Image") != std::string::npos;
        EXPECT_EQ(c.valid, drawn);
        if (c.valid) {
            EXPECT_NE(std::string::npos, pdf.find(std::string(c.placement) + ".000000 0 0 ")) << "drawn width";
        }
        std::string texts;
        for (const ShownRun& run : Runs(pdf))
            texts += run.text + "|";
        EXPECT_EQ("before|after|", texts);
    }
}

TEST_F(DocumentPdfLayout, NoRoomForTextAndFailedWritesAreReported)
{
    ConvertedDocument narrow;
    narrow.marginLeft = 6000;
    narrow.marginRight = 6300; // 300 + 315 points: wider than the page
    DocBuilder(narrow).Text(L"x");
    const std::wstring path = PathOf(L"narrow.pdf");
    {
        DocumentPdfWriter writer(path.c_str());
        EXPECT_FALSE(WriteDocumentPdf(writer, narrow, nullptr));
    }

    ConvertedDocument document;
    const std::wstring text = Words(400, L"w");
    DocBuilder(document).Text(text.c_str());
    DocumentPdfWriter limited(PathOf(L"limited.pdf").c_str());
    limited.SetWriteLimitForTesting(600);
    EXPECT_TRUE(WriteDocumentPdf(limited, document, nullptr));
    EXPECT_FALSE(limited.Close()) << "a short write is a failure";
}
