// Cross-reference data and object resolution over small files built in the test.
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfStream.h"
#include "pdf/tests/PdfTestFile.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A file opened over the bytes (kept alive by the fixture), with its header and cross-reference read.
class PdfFileTest : public testing::Test {
protected:
    int Read(const std::string& bytes)
    {
        m_bytes = bytes;
        file.reset(new PdfFile());
        file->OpenBytes(reinterpret_cast<const uint8_t*>(m_bytes.data()), m_bytes.size());
        int major = 0;
        int minor = 0;
        file->ReadHeader(major, minor);
        LNullTaskContext task;
        return file->ReadCrossReference(task);
    }

    // The integer value of object number (generation 0), or -1.
    int64_t IntegerObject(int32_t number)
    {
        PdfPtr<PdfInteger> value = file->ResolveInteger(number, 0);
        return value ? value->value : -1;
    }

    std::unique_ptr<PdfFile> file;

private:
    std::string m_bytes;
};

std::string Be(uint64_t value, int width)
{
    std::string out;
    for (int k = width - 1; k >= 0; --k)
        out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
    return out;
}

} // namespace

TEST_F(PdfFileTest, OffsetsCountFromTheHeaderAndTheEndIgnoresZeroPadding)
{
    PdfTestFile pdf("1.4", std::string(300, 'j') + "\n");
    pdf.Object(1, "<< /Type /Catalog >>");
    pdf.Object(2, "42");
    pdf.Finish();
    ASSERT_EQ(0, Read(pdf.text + std::string(2000, '\0')));
    EXPECT_EQ(301, file->HeaderOffset());
    EXPECT_EQ(42, IntegerObject(2));
    PdfPtr<PdfDictionary> root = file->GetRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->NameIs("Type", "Catalog"));
}

TEST_F(PdfFileTest, WithoutStartxrefTheFileIsRebuiltByScanning)
{
    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    pdf.Object(2, "<< /Length 12 >>\nstream\n7 0 obj 99 e\nendstream");
    pdf.Object(3, "17");
    pdf.text += "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    ASSERT_EQ(0, Read(pdf.text));
    EXPECT_EQ(17, IntegerObject(3));
    EXPECT_EQ(nullptr, file->Table().Find(7, 0)); // the stream's data are not scanned
    EXPECT_TRUE(file->GetRoot());

    EXPECT_EQ(2, Read("%PDF-1.4\nnothing here\n"));
    EXPECT_STREQ(L"The PDF Document is corrupted", file->LastError().Text());
}

TEST_F(PdfFileTest, TableSubsectionsAndUpdates)
{
    // "1 3" whose first entry is the free head written one number too high: the others are 1 and 2.
    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    pdf.Object(2, "2");
    char table[200];
    std::snprintf(table, sizeof(table), "xref\n1 3\n0000000000 65535 f \n%010zu 00000 n \n%010zu 00000 n \n",
                  pdf.offsets[1].first, pdf.offsets[2].first);
    const size_t xref = pdf.text.size();
    pdf.text += table;
    pdf.text += "trailer << /Size 3 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    ASSERT_EQ(0, Read(pdf.text));
    EXPECT_EQ(2, IntegerObject(2));
    EXPECT_NE(nullptr, file->Table().Find(1, 0));
    EXPECT_EQ(nullptr, file->Table().Find(3, 0));

    // An update redefines object 5; its "Prev" names the first section.
    PdfTestFile update;
    update.Object(1, "<< /Type /Catalog >>");
    update.Object(5, "1");
    update.Finish();
    const size_t firstXref = update.text.rfind("xref\n");
    const size_t five = update.text.size();
    update.text += "5 0 obj\n2\nendobj\n";
    const size_t second = update.text.size();
    std::snprintf(table, sizeof(table), "xref\n5 1\n%010zu 00000 n \n", five);
    update.text += table;
    update.text += "trailer << /Size 6 /Root 1 0 R /Prev " + std::to_string(firstXref) + " >>\nstartxref\n" +
                   std::to_string(second) + "\n%%EOF\n";
    ASSERT_EQ(0, Read(update.text));
    EXPECT_EQ(2, IntegerObject(5));
    EXPECT_EQ(2u, file->TrailerCount());

    // A "Prev" that points back at the section itself ends the chain.
    std::string loop = update.text;
    loop.replace(loop.find("/Prev " + std::to_string(firstXref)), 6 + std::to_string(firstXref).size(),
                 "/Prev " + std::to_string(second));
    ASSERT_EQ(0, Read(loop));
    EXPECT_EQ(1u, file->TrailerCount());
}

TEST_F(PdfFileTest, AnEntryThatMissesItsObjectFallsBackToTheText)
{
    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    pdf.Object(2, "22");
    pdf.Object(11, "1111");
    pdf.offsets[2].first += 3; // the table points into the middle of the object
    pdf.offsets.erase(11);     // and lacks object 11
    pdf.Object(12, "12");
    pdf.offsets.erase(12);
    pdf.Finish();
    ASSERT_EQ(0, Read(pdf.text));
    EXPECT_EQ(22, IntegerObject(2));
    EXPECT_EQ(1111, IntegerObject(11));
    EXPECT_EQ(-1, IntegerObject(1)); // a dictionary is not an integer
    EXPECT_EQ(-1, IntegerObject(13));
    EXPECT_STREQ(L"This file is corrupted", file->LastError().Text());
}

TEST_F(PdfFileTest, CrossReferenceStreamsAndObjectStreams)
{
    // Object stream 4 holds objects 5 and 6; the cross-reference stream (W [1 2 1]) has a type 3
    // entry that is skipped without disturbing those after it.
    PdfTestFile pdf("1.5");
    pdf.Object(1, "<< /Type /Catalog >>");
    const std::string objects = "5 0 6 3 55 (six)";
    pdf.Object(4, "<< /Type /ObjStm /N 2 /First 8 /Length " + std::to_string(objects.size()) + " >>\nstream\n" +
                          objects + "\nendstream");
    std::string entries;
    entries += Be(0, 1) + Be(0, 2) + Be(255, 1);                  // 0: free
    entries += Be(1, 1) + Be(pdf.offsets[1].first, 2) + Be(0, 1); // 1
    entries += Be(3, 1) + Be(1234, 2) + Be(7, 1);                 // 2: unknown type
    entries += Be(0, 1) + Be(0, 2) + Be(0, 1);                    // 3: free
    entries += Be(1, 1) + Be(pdf.offsets[4].first, 2) + Be(0, 1); // 4
    entries += Be(2, 1) + Be(4, 2) + Be(0, 1);                    // 5 in stream 4, index 0
    entries += Be(2, 1) + Be(4, 2) + Be(1, 1);                    // 6 in stream 4, index 1
    const size_t xref = pdf.text.size();
    pdf.text += "7 0 obj\n<< /Type /XRef /Size 7 /W [1 2 1] /Root 1 0 R /Length " + std::to_string(entries.size()) +
                " >>\nstream\n" + entries + "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    ASSERT_EQ(0, Read(pdf.text));
    const PdfXrefEntry* five = file->Table().Find(5, 0);
    ASSERT_NE(nullptr, five);
    EXPECT_TRUE(five->compressed);
    EXPECT_EQ(4, five->streamNumber);
    EXPECT_EQ(nullptr, file->Table().Find(2, 0));
    EXPECT_EQ(55, IntegerObject(5));
    PdfObjectPtr six = file->ResolveAny(6, 0);
    ASSERT_TRUE(six);
    ASSERT_EQ(kPdfString, six->Kind());
    EXPECT_TRUE(static_cast<PdfString*>(six.Get())->Equals("six"));
    EXPECT_TRUE(file->GetRoot());

    // A broken first section leaves the file to the scan; a broken earlier one ("Prev" naming the
    // object stream, which has no Size) fails the reading.
    std::string broken = pdf.text;
    broken.replace(broken.find("/W [1 2 1]"), 10, "/W [1 2 /x]");
    EXPECT_EQ(0, Read(broken));
    EXPECT_TRUE(file->GetRoot());
    std::string chained = pdf.text;
    chained.replace(chained.find("/W [1 2 1]"), 10, "/W [1 2 1] /Prev " + std::to_string(pdf.offsets[4].first));
    EXPECT_EQ(2, Read(chained));
    EXPECT_STREQ(L"The PDF Document is corrupted", file->LastError().Text());
}

TEST(PdfDocumentOpen, CancelWhileReadingALargeTableGivesOne)
{
    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page >>");
    pdf.Object(10000, "0");
    pdf.Finish();
    TempFilePath path;
    path.Write(pdf.text);

    // The stop checks before the table: progress 0, 0.1, 0.15; then one every hundred entries.
    RecordingTaskContext stopInTable(5);
    LPDFDocument document;
    EXPECT_EQ(1, document.Open(stopInTable, path.c_str(), 0, L""));
    EXPECT_TRUE(document.ErrorText().IsEmpty());

    RecordingTaskContext never;
    LPDFDocument whole;
    ASSERT_EQ(0, whole.Open(never, path.c_str(), 0, L"")) << whole.ErrorText().Text();
    EXPECT_EQ(1, whole.PageCount());
}
