// The standard 14 fonts: built-in fonts with the published metrics, the substitute installed face and
// the built-in encoding, which fonts without Widths take their widths from.
#pragma once

#include "pdf/fonts/PdfFont.h"
#include "pdf/fonts/PdfStandardMetrics.h"

#include <vector>

class PdfStandardFont : public PdfFont {
public:
    // The index in the list of CreateStandardFonts' order.
    explicit PdfStandardFont(int index);
    // The table width of the name (binary search), 0 when absent.
    double GlyphWidth(const char* name) const override;
    // For codes up to 255 the width of the encoding's glyph name, else 0.
    double CharWidth(uint32_t code) const override;
    // A fresh object of the same font.
    PdfPtr<PdfStandardFont> NewInstance() const;

private:
    int m_index;
    const PdfGlyphWidth* m_table;
    size_t m_count;
};

// The 14 fonts in lookup order: Times-Roman, Times-BoldItalic, Times-Bold, Times-Italic, Helvetica,
// Helvetica-Bold, Helvetica-BoldOblique, Helvetica-Oblique, Courier, Courier-Bold, Courier-Oblique,
// Courier-BoldOblique, ZapfDingbats, Symbol.
void CreateStandardFonts(std::vector<PdfObjectPtr>& out);
// The font of that exact name in the list, or null.
PdfFont* FindStandardFont(const std::vector<PdfObjectPtr>& list, const char* name);
