#include "targets/pdf/PdfWriter.h"

#include "foundation/fonts/TrueTypeFont.h"
#include "foundation/text/LFontDesc.h"
#include "foundation/text/StringConvert.h"
#include "targets/pdf/PdfFontTables.h"
#include "targets/pdf/PdfStandardFonts.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <cwchar>

namespace {

constexpr uint16_t kMissingGlyph = 0xFFFF;
// The shear of synthetic italics: tan of about 18.88 degrees.
constexpr double kItalicAngle = 0.32951816258879996;

// Glyph ids of a text, in a block of its own.
class GlyphIds {
public:
    GlyphIds(void* font, const wchar_t* text, size_t length)
    {
        if (length == 0)
            return;
        m_ids = static_cast<uint16_t*>(LMalloc(length * sizeof(uint16_t)));
        if (m_ids && !GetGlyphIndices(static_cast<HFONT>(font), text, length, m_ids)) {
            LFree(m_ids);
            m_ids = nullptr;
        }
    }
    ~GlyphIds() { LFree(m_ids); }
    GlyphIds(const GlyphIds&) = delete;
    GlyphIds& operator=(const GlyphIds&) = delete;
    bool IsValid() const { return m_ids != nullptr; }
    uint16_t operator[](size_t i) const { return m_ids[i]; }

private:
    uint16_t* m_ids = nullptr;
};

// The face name of a description as bytes (ANSI; face names are plain).
void FaceBytes(const wchar_t* face, char* out, size_t size)
{
    size_t n = 0;
    for (; face[n] && n + 1 < size; ++n)
        out[n] = face[n] < 128 ? static_cast<char>(face[n]) : '_';
    out[n] = 0;
}

} // namespace

void PdfWriter::SetFallbackFacesForTesting(const wchar_t* const* faces, size_t count)
{
    SetFallbackFaces(faces, count);
}

void PdfWriter::SetFont(const LFontDesc& desc)
{
    if (!IsGood())
        return;
    FlushContent();
    if (m_fontRecord)
        DeleteObject(static_cast<HFONT>(m_fontRecord));
    m_fontRecord = CreatePdfFont(desc);
    m_trueTypeActive = false;
    char face[260];
    FaceBytes(desc.faceName, face, sizeof(face));
    const bool bold = (desc.style & LFontDesc::StyleBold) != 0;
    const bool italic = (desc.style & LFontDesc::StyleItalic) != 0;
    m_underline = (desc.style & LFontDesc::StyleUnderline) != 0;
    m_standardIndex = (!bold && !italic) ? StandardFontIndex(face) : -1;
    if (m_standardIndex < 0) {
        char mapped[64];
        if (MapToStandardFont(face, bold, italic, mapped, sizeof(mapped)))
            m_standardIndex = StandardFontIndex(mapped);
    }
    m_bold = bold;
    m_italic = italic;
    LoadTrueTypeFont(face, bold, italic);
    if (!m_trueTypeActive && m_standardIndex >= 0)
        std::strcpy(m_fontName, StandardFontName(m_standardIndex));
    m_fontSize = desc.size;
}

void PdfWriter::LoadTrueTypeFont(const char* face, bool bold, bool italic)
{
    m_trueTypeActive = true;
    char styled[260];
    size_t n = 0;
    for (size_t i = 0; face[i] && n + 1 < sizeof(styled); ++i)
        if (face[i] != ' ')
            styled[n++] = face[i];
    styled[n] = 0;
    if (bold || italic) {
        const char* style = bold && italic ? "BoldItalic" : (bold ? "Bold" : "Italic");
        if (n + 1 + std::strlen(style) < sizeof(styled)) {
            styled[n++] = ',';
            std::strcpy(styled + n, style);
        }
    }
    std::strcpy(m_fontName, styled);
    if (FindTrueTypeFont(styled))
        return;
    TrueTypeFont* font = ReadFontTables(static_cast<HFONT>(m_fontRecord));
    const uint32_t slot = m_trueTypeFonts.count;
    if (!font || !m_trueTypeFonts.SetCount(slot + 1)) {
        delete font;
        m_trueTypeActive = false;
        // A face that cannot be embedded is shown by name.
        std::strcpy(m_fontName, styled);
        return;
    }
    std::strcpy(m_trueTypeFonts[slot].styledName, styled);
    m_trueTypeFonts[slot].font = font;
}

TrueTypeFont* PdfWriter::FindTrueTypeFont(const char* styledName) const
{
    for (uint32_t i = 0; i < m_trueTypeFonts.count; ++i)
        if (std::strcmp(m_trueTypeFonts[i].styledName, styledName) == 0)
            return m_trueTypeFonts[i].font;
    return nullptr;
}

bool PdfWriter::IsMissing(TrueTypeFont* font, wchar_t character, uint16_t glyph) const
{
    return glyph == kMissingGlyph && !TrueTypeOS2Table::CoversCharacter(font ? font->os2 : nullptr, character);
}

void PdfWriter::ShowInFace(const wchar_t* face, const wchar_t* text, size_t start, size_t length, double& x, double y)
{
    // The current face is kept aside whole (its GDI font too) and comes back after the run.
    FontState saved;
    std::memcpy(saved.name, m_fontName, sizeof(saved.name));
    saved.record = m_fontRecord;
    saved.size = m_fontSize;
    saved.standardIndex = m_standardIndex;
    saved.trueTypeActive = m_trueTypeActive;
    saved.bold = m_bold;
    saved.italic = m_italic;
    saved.underline = m_underline;
    m_fontRecord = nullptr;
    LFontDesc desc;
    desc.Set(face, static_cast<float>(m_fontSize), LFontDesc::UnitPixels,
             saved.underline ? uint32_t(LFontDesc::StyleUnderline) : 0u);
    SetFont(desc);
    ShowTextSegments(text, start, length, x, nullptr, y);
    if (m_fontRecord)
        DeleteObject(static_cast<HFONT>(m_fontRecord));
    std::memcpy(m_fontName, saved.name, sizeof(saved.name));
    m_fontRecord = saved.record;
    m_fontSize = saved.size;
    m_standardIndex = saved.standardIndex;
    m_trueTypeActive = saved.trueTypeActive;
    m_bold = saved.bold;
    m_italic = saved.italic;
    m_underline = saved.underline;
}

void PdfWriter::DrawText(double x, double y, const wchar_t* text)
{
    if (!IsGood() || !text || !text[0])
        return;
    FlushContent();
    DrawTextTrueType(text, wcslen(text), x, y);
}

void PdfWriter::DrawTextTrueType(const wchar_t* text, size_t length, double& x, double y)
{
    if (!m_pageOpen || length == 0)
        return;
    if (!m_trueTypeActive) {
        ShowTextRun(m_fontName, text, length, x, nullptr, false, y);
        return;
    }
    TrueTypeFont* font = FindTrueTypeFont(m_fontName);
    const double baseline = y + (font ? font->Descent() : 0) * 0.001 * m_fontSize;
    GlyphIds glyphs(m_fontRecord, text, length);
    if (!font || !glyphs.IsValid()) {
        ShowTextSegments(text, 0, length, x, nullptr, baseline);
        return;
    }
    wchar_t fallback[260] = {};
    bool fallbackLooked = false;
    size_t start = 0;
    while (start < length) {
        const bool missing = IsMissing(font, text[start], glyphs[start]);
        size_t end = start + 1;
        while (end < length && IsMissing(font, text[end], glyphs[end]) == missing)
            ++end;
        if (!missing) {
            ShowTextSegments(text, start, end - start, x, nullptr, baseline);
        } else {
            if (!fallbackLooked) {
                FindFallbackFont(text, length, m_fontSize, fallback);
                fallbackLooked = true;
            }
            ShowInFace(fallback, text, start, end - start, x, baseline);
        }
        start = end;
    }
}

void PdfWriter::ShowTextSegments(const wchar_t* text, size_t start, size_t length, double& x, const LMatrix4D* matrix,
                                 double y)
{
    if (m_standardIndex < 0 || m_standardIndex > 13) {
        ShowTextRun(m_fontName, text + start, length, x, matrix, true, y);
        return;
    }
    const char* standard = StandardFontName(m_standardIndex);
    size_t i = 0;
    while (i < length) {
        const bool ansi = IsWinAnsiCharacter(text[start + i]);
        size_t end = i + 1;
        while (end < length && IsWinAnsiCharacter(text[start + end]) == ansi)
            ++end;
        if (ansi)
            ShowTextRun(standard, text + start + i, end - i, x, matrix, false, y);
        else
            ShowTextRun(m_fontName, text + start + i, end - i, x, matrix, true, y);
        i = end;
    }
}

void PdfWriter::ShowTextRun(const char* fontName, const wchar_t* text, size_t length, double& x,
                            const LMatrix4D* matrix, bool embedded, double y)
{
    if (!m_pageOpen || length == 0)
        return;
    // An embedded run needs the face's tables; without them it is shown by name.
    TrueTypeFont* font = embedded ? FindTrueTypeFont(fontName) : nullptr;
    if (embedded && !font)
        embedded = false;
    LArray<PdfFontResource>& registry = embedded ? m_embeddedFonts : m_simpleFonts;
    int32_t number = -1;
    for (uint32_t i = 0; i < registry.count; ++i)
        if (std::strcmp(registry[i].name, fontName) == 0)
            number = registry[i].number;
    if (number < 0) {
        if (embedded) {
            number = ReserveObjectNumber();
        } else {
            LByteString body;
            const int index = StandardFontIndex(fontName);
            if (index < 0)
                body.Format("<</Type /Font /BaseFont /%s /Subtype /TrueType /Encoding /WinAnsiEncoding>>", fontName);
            else if (index >= 12)
                body.Format("<</Type /Font /BaseFont /%s /Subtype /Type1>>", fontName);
            else
                body.Format("<</Type /Font /BaseFont /%s /Subtype /Type1 /Encoding /WinAnsiEncoding>>", fontName);
            number = WriteObject(body);
        }
        const uint32_t slot = registry.count;
        if (number < 0 || !registry.SetCount(slot + 1))
            return;
        std::strcpy(registry[slot].name, fontName);
        registry[slot].number = number;
    }
    char resource[300];
    std::strcpy(resource, embedded ? "/FNT_EMD_" : "/FNT_");
    size_t n = std::strlen(resource);
    for (size_t i = 0; fontName[i] && n + 1 < sizeof(resource); ++i) {
        const char c = fontName[i];
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        resource[n++] = plain ? c : '_';
    }
    resource[n] = 0;
    // Each resource once per page.
    char entry[340];
    std::snprintf(entry, sizeof(entry), " %s %d 0 R ", resource, number);
    if (!std::strstr(m_pageFonts.Text(), entry))
        m_pageFonts.Append(entry);
    m_textUsed = true;

    LByteString buffer;
    const PdfOperator strokeOp = PaintOperator(m_strokePaint, true, nullptr);
    const PdfOperator fillOp = PaintOperator(m_fillPaint, false, nullptr);
    buffer.Format("%s %s \r\n", strokeOp.text, fillOp.text);
    const double width = TextRunWidth(text, length);
    if (m_underline)
        DrawUnderline(buffer, matrix, x, y, width);
    const bool trueType = embedded && m_trueTypeActive && font && font->head;
    const bool syntheticBold = trueType && !(font->head->macStyle & 1) && std::strstr(fontName, ",Bold");
    const bool syntheticItalic = trueType && !(font->head->macStyle & 2) &&
                                 (std::strstr(fontName, ",BoldItalic") || std::strstr(fontName, ",Italic"));
    if (syntheticBold)
        buffer.Append("q\r\n");
    buffer.Format("BT\r\n%s %f Tf %f Tz %f Tw\r\n", resource, m_fontSize, 100.0, 0.0);
    // Glyphs upright on the y-down page; a shear for synthetic italics.
    LMatrix4D t;
    t.SetIdentity();
    if (matrix)
        t = *matrix;
    t.m[4] = 0.0 - t.m[4]; // never -0 in the file
    t.m[5] = 0.0 - t.m[5];
    if (syntheticItalic) {
        const double shear = std::tan(kItalicAngle);
        // Pre-multiplied: the new y row gains shear times the x row.
        t.m[4] += shear * t.m[0];
        t.m[5] += shear * t.m[1];
    }
    buffer.Format("%f %f %f %f %f %f Tm\r\n", t.m[0], t.m[1], t.m[4], t.m[5], x, y);
    if (embedded) {
        if (syntheticBold) {
            const PdfOperator outline = PaintOperator(m_fillPaint, true, nullptr);
            buffer.Format("2 Tr %f w %s\r\n", m_fontSize * 0.02, outline.text);
        } else {
            buffer.Append("0 Tr\r\n");
        }
        buffer.Append("<");
        GlyphIds glyphs(m_fontRecord, text, length);
        for (size_t i = 0; glyphs.IsValid() && i < length; ++i) {
            if (glyphs[i] == kMissingGlyph)
                continue;
            buffer.Format("%04x", glyphs[i]);
            font->MarkGlyphUsed(glyphs[i], static_cast<uint16_t>(text[i]));
        }
        buffer.Append("> Tj\r\nET\r\n");
    } else {
        LByteString ansi;
        ToWinAnsi(text, length, ansi);
        LByteString escaped;
        EscapePdfString(ansi.Text(), ansi.length, escaped);
        buffer.Format("(%s) Tj\r\nET\r\n", escaped.Text());
    }
    if (syntheticBold)
        buffer.Append("Q\r\n");
    x += width;
    EmitContent(buffer.Text(), buffer.length);
}

void PdfWriter::DrawUnderline(LByteString& buffer, const LMatrix4D* matrix, double x, double y, double width)
{
    buffer.Append("q\r\n");
    if (matrix)
        AppendMatrix(*matrix, buffer);
    double thickness = 0;
    double position = 0;
    GetUnderlineMetrics(thickness, position);
    const double lineY = y - position;
    const PdfOperator op = PaintOperator(m_fillPaint, true, nullptr);
    buffer.Format("%f w\r\n%f %f m\r\n%f %f l\r\n%s\r\nS\r\nQ\r\n", thickness, x, lineY, x + width, lineY, op.text);
}

// --- Metrics ---

double PdfWriter::TextRunWidth(const wchar_t* text, size_t length)
{
    const double scale = 0.001 * m_fontSize;
    TrueTypeFont* font = m_trueTypeActive ? FindTrueTypeFont(m_fontName) : nullptr;
    if (font) {
        GlyphIds glyphs(m_fontRecord, text, length);
        if (glyphs.IsValid()) {
            double units = 0;
            LString missing;
            for (size_t i = 0; i < length; ++i) {
                if (IsMissing(font, text[i], glyphs[i]))
                    missing.AppendChar(text[i]);
                else
                    units += font->GlyphAdvance(glyphs[i] == kMissingGlyph ? 0 : glyphs[i]);
            }
            double width = units * scale;
            if (!missing.IsEmpty()) {
                wchar_t fallback[260];
                const size_t count = wcslen(missing.Text());
                FindFallbackFont(missing.Text(), count, m_fontSize, fallback);
                width += OutlineTextWidth(fallback, m_fontSize, missing.Text(), count);
            }
            return width;
        }
    }
    LByteString ansi;
    ToWinAnsi(text, length, ansi);
    const char* name = m_trueTypeActive || m_standardIndex < 0 ? m_fontName : StandardFontName(m_standardIndex);
    return StandardTextWidth(name, ansi.Text(), ansi.length) * scale;
}

void PdfWriter::GetFontMetrics(double& ascent, double& descent, double& lineGap)
{
    const double scale = 0.001 * m_fontSize;
    TrueTypeFont* font = m_trueTypeActive ? FindTrueTypeFont(m_fontName) : nullptr;
    if (font) {
        ascent = font->Ascent() * scale;
        descent = font->Descent() * scale;
        lineGap = font->LineGap() * scale;
        return;
    }
    ascent = m_fontSize;
    descent = 0;
    lineGap = 0;
    double a = 0, d = 0, g = 0;
    if (StandardFontVerticalMetrics(StandardFontIndex(m_fontName), a, d, g)) {
        ascent = a * scale;
        descent = d * scale;
        lineGap = g * scale;
    }
}

double PdfWriter::LineHeight()
{
    double ascent = 0, descent = 0, gap = 0;
    GetFontMetrics(ascent, descent, gap);
    return ascent - descent;
}

void PdfWriter::GetUnderlineMetrics(double& thickness, double& position)
{
    TrueTypeFont* font = m_trueTypeActive ? FindTrueTypeFont(m_fontName) : nullptr;
    if (font && font->head && font->post && font->head->unitsPerEm) {
        const double scale = 1000.0 / font->head->unitsPerEm * 0.001 * m_fontSize;
        thickness = font->post->underlineThickness * scale;
        position = font->post->underlinePosition * scale;
        return;
    }
    thickness = m_fontSize * 0.05;
    position = m_fontSize * -0.1;
}

double PdfWriter::LineGap()
{
    TrueTypeFont* font = m_trueTypeActive ? FindTrueTypeFont(m_fontName) : nullptr;
    return font ? font->LineGap() * 0.001 * m_fontSize : 0;
}
