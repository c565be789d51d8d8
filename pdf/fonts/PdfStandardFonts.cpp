#include "pdf/fonts/PdfStandardFonts.h"

#include <cstring>

namespace {

struct StandardFontInfo {
    const char* name;
    const wchar_t* face;
    uint32_t style;
    const PdfGlyphWidth* table;
    const size_t* count;
    int encoding; // 0 standard, 1 Symbol, 2 ZapfDingbats
};

const StandardFontInfo kStandardFonts[14] = {
        {"Times-Roman", L"Times New Roman", 0, kTimesRomanWidths, &kTimesRomanWidthsCount, 0},
        {"Times-BoldItalic", L"Times New Roman", 17, kTimesBoldItalicWidths, &kTimesBoldItalicWidthsCount, 0},
        {"Times-Bold", L"Times New Roman", 1, kTimesBoldWidths, &kTimesBoldWidthsCount, 0},
        {"Times-Italic", L"Times New Roman", 16, kTimesItalicWidths, &kTimesItalicWidthsCount, 0},
        {"Helvetica", L"Arial", 0, kHelveticaWidths, &kHelveticaWidthsCount, 0},
        {"Helvetica-Bold", L"Arial", 1, kHelveticaBoldWidths, &kHelveticaBoldWidthsCount, 0},
        {"Helvetica-BoldOblique", L"Arial", 17, kHelveticaBoldWidths, &kHelveticaBoldWidthsCount, 0},
        {"Helvetica-Oblique", L"Arial", 16, kHelveticaWidths, &kHelveticaWidthsCount, 0},
        {"Courier", L"Courier New", 0, kCourierWidths, &kCourierWidthsCount, 0},
        {"Courier-Bold", L"Courier New", 1, kCourierWidths, &kCourierWidthsCount, 0},
        {"Courier-Oblique", L"Courier New", 16, kCourierWidths, &kCourierWidthsCount, 0},
        {"Courier-BoldOblique", L"Courier New", 17, kCourierWidths, &kCourierWidthsCount, 0},
        {"ZapfDingbats", L"ZapfDingbats", 0, kZapfDingbatsWidths, &kZapfDingbatsWidthsCount, 2},
        {"Symbol", L"Symbol", 0, kSymbolWidths, &kSymbolWidthsCount, 1},
};

} // namespace

PdfStandardFont::PdfStandardFont(int index)
        : m_index(index), m_table(kStandardFonts[index].table), m_count(*kStandardFonts[index].count)
{
    const StandardFontInfo& info = kStandardFonts[index];
    subtype = kPdfFontType1;
    baseFont = info.name;
    faceName = info.face;
    styleFlags = info.style;
    auto differences = std::make_unique<PdfDifferencesEncoding>();
    if (info.encoding == 1)
        differences->SetBase(std::make_unique<PdfSymbolEncoding>());
    else if (info.encoding == 2)
        differences->SetBase(std::make_unique<PdfZapfDingbatsEncoding>());
    else
        differences->SetBase(std::make_unique<PdfStandardEncoding>());
    encoding = std::move(differences);
    valid = true;
}

double PdfStandardFont::GlyphWidth(const char* name) const
{
    if (!name)
        return 0;
    size_t low = 0, high = m_count;
    while (low < high) {
        size_t middle = (low + high) / 2;
        int order = std::strcmp(m_table[middle].name, name);
        if (order == 0)
            return m_table[middle].width;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}

double PdfStandardFont::CharWidth(uint32_t code) const
{
    if (code > 255 || !encoding)
        return 0;
    return GlyphWidth(encoding->GlyphName(static_cast<uint16_t>(code)));
}

PdfPtr<PdfStandardFont> PdfStandardFont::NewInstance() const
{
    return PdfPtr<PdfStandardFont>(new PdfStandardFont(m_index));
}

void CreateStandardFonts(std::vector<PdfObjectPtr>& out)
{
    out.clear();
    for (int i = 0; i < 14; ++i)
        out.emplace_back(new PdfStandardFont(i));
}

PdfFont* FindStandardFont(const std::vector<PdfObjectPtr>& list, const char* name)
{
    for (const PdfObjectPtr& object : list) {
        PdfFont* font = static_cast<PdfFont*>(object.Get());
        if (font && font->baseFont == name)
            return font;
    }
    return nullptr;
}
