#include "targets/pdf/PdfWriter.h"

#include "foundation/fonts/TrueTypeFont.h"
#include "foundation/text/LFormat.h"
#include "targets/pdf/PdfDateText.h"
#include "targets/pdf/PdfPaperSizes.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr uint32_t kCreateRetryMs = 5000;
constexpr uint32_t kContentCapacity = 10000;
// The page object's /Parent is written as seven blanks and patched with the page tree's number.
constexpr char kParentPrefix[] = "<</Type/Page /Parent ";
constexpr char kParentPlaceholder[] = "       ";
constexpr size_t kParentPlaceholderLength = sizeof(kParentPlaceholder) - 1;
// The largest offset a cross-reference line can hold.
constexpr uint64_t kLargestOffset = 9999999999ull;
constexpr char kProducer[] = "Quorvel";

// Decimal digits of a non-negative number, without terminator; returns the count.
size_t Digits(uint64_t value, char* out)
{
    char reversed[24];
    size_t n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (size_t i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

} // namespace

void ClearText(LByteString& text)
{
    text.length = 0;
    if (text.characters)
        text.characters[0] = 0;
}

PdfWriterCore::PdfWriterCore()
{
    m_fillPaint.InitSolid(LColor{0, 255});
    m_content.InitWithCapacity(kContentCapacity);
    m_current.SetIdentity();
}

PdfWriterCore::~PdfWriterCore()
{
    DeleteTrueTypeFontHolders();
    if (m_fontRecord)
        DeleteObject(static_cast<HFONT>(m_fontRecord));
}

void PdfWriterCore::DeleteTrueTypeFontHolders()
{
    for (uint32_t i = 0; i < m_trueTypeFonts.count; ++i) {
        delete m_trueTypeFonts[i].font;
        m_trueTypeFonts[i].font = nullptr;
    }
    m_trueTypeFonts.SetCount(0);
}

PdfWriter::PdfWriter(const wchar_t* path, PdfPageType pageType)
{
    // Page types are looked up once the page-type table exists; until then every type is the fallback
    // page of 595 x 842 pixels at 72 dpi.
    (void)pageType;
    if (m_sink.Open(path, kCreateRetryMs))
        WriteHeader();
}

PdfWriter::PdfWriter(const wchar_t* path, unsigned dpi)
{
    m_dpi = dpi == 0 ? 72 : dpi;
    GetPaperSizePixels(kPaperA4, m_dpi, m_pageWidth, m_pageHeight);
    if (m_sink.Open(path, kCreateRetryMs))
        WriteHeader();
}

PdfWriter::~PdfWriter()
{
    Finish();
}

void PdfWriter::SetPageSize(int width, int height)
{
    m_pageWidth = width;
    m_pageHeight = height;
}

void PdfWriter::WriteHeader()
{
    m_sink.WriteText("%PDF-1.4\r\n%??\r\n");
    if (m_dpi == 72)
        return;
    // Object 1 scales pixels to points; every page's content starts with it.
    const double scale = 72.0 / m_dpi;
    LByteString body;
    LByteString content;
    content.Format("%f 0 0 %f 0 0 cm\r\nq\r\n", scale, scale);
    body.Format("<</Length %u>>\r\nstream\r\n%sendstream", content.length, content.Text());
    WriteObject(body);
}

void PdfWriter::RecordOffset(int32_t number)
{
    if (number < 1 || static_cast<uint32_t>(number) > m_objectOffsets.count)
        return;
    m_objectOffsets[static_cast<uint32_t>(number - 1)] = m_sink.Position();
}

int32_t PdfWriter::ReserveObjectNumber()
{
    const uint32_t count = m_objectOffsets.count;
    if (!m_objectOffsets.SetCount(count + 1))
        return -1;
    m_objectOffsets[count] = kUnwritten;
    return m_nextObject++;
}

int32_t PdfWriter::WriteObject(const char* body, size_t length, int32_t number)
{
    if (number < 0) {
        number = ReserveObjectNumber();
        if (number < 0)
            return -1;
    }
    RecordOffset(number);
    char head[24];
    size_t n = Digits(static_cast<uint64_t>(number), head);
    std::memcpy(head + n, " 0 obj", 6);
    m_sink.Write(head, n + 6);
    m_sink.Write(body, length);
    m_sink.Write("\r\nendobj\r\n", 10);
    return number;
}

int32_t PdfWriter::WriteObject(const LByteString& body, int32_t number)
{
    return WriteObject(body.Text(), body.length, number);
}

int32_t PdfWriter::WriteStreamObject(const char* dictionary, const void* bytes, size_t count)
{
    const int32_t number = BeginStreamObject(dictionary);
    if (number < 0)
        return -1;
    m_sink.Write(bytes, count);
    EndStreamObject();
    return number;
}

int32_t PdfWriter::BeginStreamObject(const char* dictionary)
{
    const int32_t number = ReserveObjectNumber();
    if (number < 0)
        return -1;
    RecordOffset(number);
    char head[24];
    size_t n = Digits(static_cast<uint64_t>(number), head);
    std::memcpy(head + n, " 0 obj", 6);
    m_sink.Write(head, n + 6);
    m_sink.WriteText(dictionary);
    m_sink.Write("\r\nstream\r\n", 10);
    return number;
}

void PdfWriter::EndStreamObject()
{
    m_sink.Write("\r\nendstream\r\nendobj\r\n", 21);
}

void PdfWriter::AddResourceEntry(LByteString& list, const char* entry)
{
    list.AppendChar(' ');
    list.Append(entry);
    list.AppendChar(' ');
}

void PdfWriter::BeginPage()
{
    if (m_pageOpen || m_finished)
        return;
    FlushContent();
    m_pageOpen = true;
    m_grayImageUsed = false;
    m_colourImageUsed = false;
    m_textUsed = false;
    for (LByteString* list : {&m_pageXObjects, &m_pageFonts, &m_pageExtGStates, &m_pagePatterns, &m_pageContents})
        ClearText(*list);
    m_savedMatrices.SetCount(0);
    m_current.SetIdentity();
    // The page's y axis points down from its top-left corner from here on.
    LMatrix4D flip;
    flip.SetIdentity();
    flip.m[5] = -1.0;
    flip.m[13] = m_pageHeight;
    LByteString text;
    AppendMatrix(flip, text);
    EmitContent(text.Text(), text.length);
}

void PdfWriter::EndPage()
{
    if (!m_pageOpen)
        return;
    FlushContent();
    WritePageObject();
    m_pageOpen = false;
}

void PdfWriter::WritePageObject()
{
    const int32_t number = m_nextObject;
    const uint32_t pageIndex = m_pages.count;
    if (!m_pages.SetCount(pageIndex + 1))
        return;
    m_pages[pageIndex] = number;

    const double scale = 72.0 / m_dpi;
    LByteString body;
    body.Append(kParentPrefix);
    const uint64_t placeholderInBody = body.length;
    body.Append(kParentPlaceholder);
    body.Format(" 0 R /MediaBox [0 0 %d %d] ", static_cast<int>(m_pageWidth * scale + 0.5),
                static_cast<int>(m_pageHeight * scale + 0.5));
    body.Append("/Group <</Type /Group /S /Transparency /CS /DeviceRGB>> ");
    body.Append("/Resources <<");
    body.Append("/ProcSet [/PDF ");
    if (m_grayImageUsed)
        body.Append("/ImageB ");
    if (m_colourImageUsed)
        body.Append("/ImageC ");
    if (m_textUsed)
        body.Append("/Text ");
    body.Append("] ");
    const struct {
        const char* key;
        const LByteString* list;
    } lists[] = {{"/XObject <<", &m_pageXObjects},
                 {"/Font <<", &m_pageFonts},
                 {"/ExtGState <<", &m_pageExtGStates},
                 {"/Pattern <<", &m_pagePatterns}};
    for (const auto& list : lists) {
        if (list.list->IsEmpty())
            continue;
        body.Append(list.key);
        body.Append(*list.list);
        body.Append(">> ");
    }
    body.Append(">> ");
    if (!m_pageContents.IsEmpty()) {
        body.Append("/Contents [");
        if (m_dpi != 72)
            body.Append(" 1 0 R ");
        body.Append(m_pageContents);
        body.Append("] ");
    }
    body.Append(" >>");

    char head[24];
    const size_t headLength = Digits(static_cast<uint64_t>(number), head) + 6; // "n 0 obj"
    const uint64_t placeholder = m_sink.Position() + headLength + placeholderInBody;
    const uint32_t slot = m_parentPlaceholders.count;
    if (m_parentPlaceholders.SetCount(slot + 1))
        m_parentPlaceholders[slot] = placeholder;
    WriteObject(body);
}

void PdfWriter::WritePageTree()
{
    LByteString body;
    body.Format("<</Type/Pages /Count %u", m_pages.count);
    if (m_pages.count > 0) {
        body.Append(" /Kids [");
        for (uint32_t i = 0; i < m_pages.count; ++i)
            body.Format("%d 0 R ", m_pages[i]);
        body.Append("]>>");
    } else {
        body.Append(" >>");
    }
    m_pageTreeNumber = WriteObject(body);
}

void PdfWriter::WriteInfo()
{
    char date[32];
    FormatPdfDateNow(date);
    LByteString body;
    body.Format("<</Producer(%s)/CreationDate(%s)/ModDate(%s)>>", kProducer, date, date);
    m_infoNumber = WriteObject(body);
}

int32_t PdfWriter::WriteCatalog()
{
    LByteString body;
    body.Format("<</Type/Catalog /Pages %d 0 R>>", m_pageTreeNumber);
    m_catalogNumber = WriteObject(body);
    return m_catalogNumber;
}

void PdfWriter::WriteXref()
{
    m_startXref = static_cast<int64_t>(m_sink.Position());
    LByteString head;
    head.Format("xref\r\n0 %u\r\n0000000000 65535 f\r\n", m_objectOffsets.count + 1);
    m_sink.Write(head);
    // Every entry line is 20 bytes: ten digits of offset, generation 00000, "n" and CR LF.
    char line[20];
    for (uint32_t i = 0; i < m_objectOffsets.count; ++i) {
        const uint64_t offset = m_objectOffsets[i];
        if (offset == kUnwritten) {
            // A reserved number whose object never came: listed as free.
            m_sink.Write("0000000000 65535 f\r\n", 20);
            continue;
        }
        if (offset > kLargestOffset) {
            m_sink.MarkFailed();
            return;
        }
        uint64_t value = offset;
        for (int d = 9; d >= 0; --d) {
            line[d] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        std::memcpy(line + 10, " 00000 n\r\n", 10);
        m_sink.Write(line, 20);
    }
}

void PdfWriter::WriteTrailer()
{
    LByteString trailer;
    trailer.Format("trailer\r\n<</Size %u /Root %d 0 R /Info %d 0 R>>\r\nstartxref\r\n%I64d\r\n%%%%EOF\r\n",
                   m_objectOffsets.count + 1, m_catalogNumber, m_infoNumber, m_startXref);
    m_sink.Write(trailer);
}

void PdfWriter::PatchPageParents()
{
    char digits[24];
    size_t n = Digits(static_cast<uint64_t>(m_pageTreeNumber < 0 ? 0 : m_pageTreeNumber), digits);
    if (n > kParentPlaceholderLength) {
        m_sink.MarkFailed();
        return;
    }
    // The number, then blanks up to five characters; the placeholder's other blanks stay.
    while (n < 5)
        digits[n++] = ' ';
    for (uint32_t i = 0; i < m_parentPlaceholders.count; ++i)
        m_sink.Patch(m_parentPlaceholders[i], digits, n);
}

bool PdfWriter::Finish()
{
    if (m_finished)
        return m_finishResult;
    m_finished = true;
    if (!m_sink.IsOpen()) {
        m_finishResult = false;
        return false;
    }
    // A page still open is dropped: its content streams stay in the file, unreferenced.
    m_pageOpen = false;
    m_contentActive = false;
    WriteFonts();
    WritePageTree();
    WriteInfo();
    WriteCatalog();
    WriteXref();
    WriteTrailer();
    PatchPageParents();
    m_finishResult = m_sink.Close();
    return m_finishResult;
}
