// The glyph widths of the standard 14 fonts in 1/1000 em, sorted by name in byte order. Helvetica and
// Helvetica-Oblique share a table, so do the bold pair, and the four Courier fonts share one.
#pragma once

#include <cstddef>
#include <cstdint>

struct PdfGlyphWidth {
    const char* name;
    uint16_t width;
};

extern const PdfGlyphWidth kHelveticaWidths[315];
extern const size_t kHelveticaWidthsCount;
extern const PdfGlyphWidth kHelveticaBoldWidths[315];
extern const size_t kHelveticaBoldWidthsCount;
extern const PdfGlyphWidth kTimesRomanWidths[315];
extern const size_t kTimesRomanWidthsCount;
extern const PdfGlyphWidth kTimesBoldWidths[315];
extern const size_t kTimesBoldWidthsCount;
extern const PdfGlyphWidth kTimesItalicWidths[315];
extern const size_t kTimesItalicWidthsCount;
extern const PdfGlyphWidth kTimesBoldItalicWidths[315];
extern const size_t kTimesBoldItalicWidthsCount;
extern const PdfGlyphWidth kCourierWidths[315];
extern const size_t kCourierWidthsCount;
extern const PdfGlyphWidth kSymbolWidths[190];
extern const size_t kSymbolWidthsCount;
extern const PdfGlyphWidth kZapfDingbatsWidths[202];
extern const size_t kZapfDingbatsWidthsCount;
