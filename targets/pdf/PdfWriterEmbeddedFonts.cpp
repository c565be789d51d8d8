#include "targets/pdf/PdfWriter.h"

#include "foundation/fonts/TrueTypeFont.h"
#include "foundation/text/LFormat.h"

#include <cstring>

namespace {

// Six letters of the counter in base 26, "A" for 0, most significant first.
void SubsetTag(int32_t counter, char* out)
{
    uint32_t value = static_cast<uint32_t>(counter);
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('A' + value % 26);
        value /= 26;
    }
    out[6] = 0;
}

double PerThousand(const TrueTypeFont& font, double value)
{
    return font.head && font.head->unitsPerEm ? value * 1000.0 / font.head->unitsPerEm : 0;
}

} // namespace

void PdfWriter::WriteFonts()
{
    for (uint32_t i = 0; i < m_trueTypeFonts.count; ++i) {
        for (uint32_t k = 0; k < m_embeddedFonts.count; ++k) {
            if (std::strcmp(m_embeddedFonts[k].name, m_trueTypeFonts[i].styledName) == 0 && m_trueTypeFonts[i].font)
                WriteEmbeddedFont(*m_trueTypeFonts[i].font, m_trueTypeFonts[i].styledName, m_embeddedFonts[k].number);
        }
    }
}

void PdfWriter::WriteEmbeddedFont(TrueTypeFont& font, const char* styledName, int32_t number)
{
    // 1. The subset font file.
    FontWriteStream subset;
    if (!font.WriteSubset(subset))
        return;
    char dictionary[96];
    FormatToBufferNarrow(dictionary, "<</Length1 %d /Length %d >>", static_cast<int>(subset.Size()),
                         static_cast<int>(subset.Size()));
    const int32_t fileNumber = WriteStreamObject(dictionary, subset.Bytes(), subset.Size());

    // 2. The BaseFont: a subset tag and the PostScript name, or the styled name.
    char baseFont[300];
    SubsetTag(m_subsetCounter++, baseFont);
    baseFont[6] = '+';
    wchar_t postScript[260];
    size_t n = 7;
    if (TrueTypeNameTable::GetName(font.name, postScript, 6) && postScript[0]) {
        for (size_t i = 0; postScript[i] && n + 1 < sizeof(baseFont); ++i) {
            const char c = static_cast<char>(postScript[i] & 0xFF);
            // Name characters only: blanks and delimiters would end the PDF name.
            baseFont[n++] = (c > ' ' && c < 127 && !std::strchr("()<>[]{}/%#", c)) ? c : '_';
        }
    } else {
        for (size_t i = 0; styledName[i] && n + 1 < sizeof(baseFont); ++i)
            baseFont[n++] = styledName[i];
    }
    baseFont[n] = 0;

    // 3. The descriptor.
    const bool fixedPitch = font.post && font.post->isFixedPitch;
    const double italicAngle = font.post ? font.post->italicAngle / 65536.0 : 0;
    const double capHeight = font.os2 ? PerThousand(font, font.os2->sCapHeight) : 0;
    LByteString body;
    body.Format("<</Type /FontDescriptor /FontName /%s /Flags %d", baseFont, 4 + (fixedPitch ? 1 : 0));
    if (font.head)
        body.Format(" /FontBBox [%6.2f %6.2f %6.2f %6.2f]", PerThousand(font, font.head->xMin),
                    PerThousand(font, font.head->yMin), PerThousand(font, font.head->xMax),
                    PerThousand(font, font.head->yMax));
    body.Format(" /ItalicAngle %6.2f /Ascent %6.2f /Descent %6.2f /CapHeight %6.2f /StemV 80 /FontFile2 %d 0 R >>",
                italicAngle, font.Ascent(), font.Descent(), capHeight, fileNumber);
    const int32_t descriptor = WriteObject(body);

    // 4. The CID font with the widths of the used glyphs.
    ClearText(body);
    body.Format("<</Type /Font /BaseFont /%s /Subtype /CIDFontType2 /FontDescriptor %d 0 R /W [", baseFont, descriptor);
    for (uint32_t glyph = 0; glyph < font.GlyphUsageCount(); ++glyph)
        if (font.IsGlyphUsed(glyph))
            body.Format(" %d [%6.2f]", static_cast<int>(glyph), font.GlyphAdvance(glyph));
    body.Append(" ] /CIDSystemInfo <</Ordering (Identity) /Registry (Adobe) /Supplement 0>> >>");
    const int32_t cidFont = WriteObject(body);

    // 5. ToUnicode, 6. the Type0 font at its reserved number.
    const int32_t toUnicode = WriteToUnicodeCMap(font);
    char resource[300];
    std::strcpy(resource, "/FNT_EMD_");
    n = std::strlen(resource);
    for (size_t i = 0; styledName[i] && n + 1 < sizeof(resource); ++i) {
        const char c = styledName[i];
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        resource[n++] = plain ? c : '_';
    }
    resource[n] = 0;
    ClearText(body);
    body.Format("<</Type /Font /BaseFont /%s /Subtype /Type0 /Name %s /Encoding /Identity-H /DescendantFonts[ %d 0 R] "
                "/ToUnicode %d 0 R >>",
                baseFont, resource, cidFont, toUnicode);
    WriteObject(body, number);
}

int32_t PdfWriter::WriteToUnicodeCMap(const TrueTypeFont& font)
{
    // Used glyphs with a character, in runs of consecutive glyph ids.
    LByteString ranges;
    LByteString singles;
    int rangeCount = 0;
    int singleCount = 0;
    const uint32_t count = font.GlyphUsageCount();
    uint32_t glyph = 0;
    while (glyph < count) {
        if (!font.IsGlyphUsed(glyph) || font.GlyphUnicode(glyph) == 0) {
            ++glyph;
            continue;
        }
        uint32_t last = glyph;
        // A range stays within one high byte, as CMap ranges must.
        while (last + 1 < count && (last & 0xFF) != 0xFF && font.IsGlyphUsed(last + 1) &&
               font.GlyphUnicode(last + 1) != 0)
            ++last;
        if (last == glyph) {
            singles.Format("<%04x> <%04x>\n", glyph, font.GlyphUnicode(glyph));
            ++singleCount;
        } else {
            bool rising = true;
            for (uint32_t g = glyph; g < last && rising; ++g)
                rising = font.GlyphUnicode(g + 1) == font.GlyphUnicode(g) + 1;
            ranges.Format("<%04x> <%04x>", glyph, last);
            if (rising) {
                ranges.Format(" <%04x>\n", font.GlyphUnicode(glyph));
            } else {
                ranges.Append(" [");
                for (uint32_t g = glyph; g <= last; ++g)
                    ranges.Format(" <%04x>", font.GlyphUnicode(g));
                ranges.Append(" ]\n");
            }
            ++rangeCount;
        }
        glyph = last + 1;
    }
    LByteString cmap;
    cmap.Append("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n"
                "<< /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
                "1 begincodespacerange <0000> <FFFF> endcodespacerange\n");
    cmap.Format("%d beginbfrange\n", rangeCount);
    cmap.Append(ranges);
    cmap.Append("endbfrange\n");
    cmap.Format("%d beginbfchar\n", singleCount);
    cmap.Append(singles);
    cmap.Append("endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
    char dictionary[64];
    FormatToBufferNarrow(dictionary, "<</Length %Iu>>", static_cast<size_t>(cmap.length));
    return WriteStreamObject(dictionary, cmap.Text(), cmap.length);
}
