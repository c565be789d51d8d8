// PdfFont: a PDF font as the reader uses it, made from a font dictionary: its kind, widths, encoding,
// ToUnicode map, descriptor with the embedded font program, the descendant of a Type0 font and the
// glyph procedures of a Type3 font. The interpreter asks it how many bytes the next character code of
// a shown string takes, which text it stands for and how wide it is; the glyph renderer asks it for the
// font program, glyph indexes and a face name for fonts drawn with an installed face.
#pragma once

#include "foundation/geometry/LMatrix4.h"
#include "pdf/PdfObjects.h"
#include "pdf/fonts/PdfCMap.h"
#include "pdf/fonts/PdfEncoding.h"
#include "pdf/render/PdfGraphicsState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PdfResourceCache;
class PdfStream;

// The object kind of fonts (beside the kinds of PdfKind).
constexpr int kPdfFont = 11;

enum PdfFontSubtype : int32_t {
    kPdfFontMMType1 = 0, // also any unknown subtype
    kPdfFontType0 = 1,
    kPdfFontType1 = 2,
    kPdfFontType3 = 3,
    kPdfFontTrueType = 5,
    kPdfFontCIDType0 = 6,
    kPdfFontCIDType2 = 7,
};

// Style flags of fonts drawn with installed faces.
constexpr uint32_t kPdfFontBold = 1;
constexpr uint32_t kPdfFontItalic = 16;

// The largest font program handed on (a bigger one is not drawn).
constexpr size_t kPdfMaxFontProgram = 64u * 1024 * 1024;

struct PdfFontDescriptor {
    std::string fontName;
    std::string fontFamily; // raw bytes, UTF-8 in practice
    double fontWeight = 0;
    int32_t flags = 0;
    double italicAngle = 0, ascent = 0, descent = 0, leading = 0, capHeight = 0;
    double avgWidth = 0, maxWidth = 0, missingWidth = 0, stemV = 0;
    // The first of FontFile (1), FontFile2 (2) and FontFile3 (3) that is an indirect reference.
    PdfPtr<PdfReference> fontFile;
    int32_t fontFileKind = 0;
    // FontFile3's Subtype ("Type1C", "CIDFontType0C", "OpenType"), empty otherwise.
    std::string fontFileSubtype;
    // The decoded program, read on first request.
    std::string program;
    bool programRead = false;
};

struct PdfType3Font {
    double bbox[4] = {0, 0, 0, 0};
    // Identity unless all six numbers are given (row-vector convention).
    LMatrix4D matrix = PdfMatrix(1, 0, 0, 1, 0, 0);
    bool hasMatrix = false;
    PdfPtr<PdfDictionary> charProcs;
    PdfPtr<PdfDictionary> resources; // the font's own Resources, or null
};

class PdfFont : public PdfObject {
public:
    PdfFont();
    ~PdfFont() override;
    int Kind() const override { return kPdfFont; }

    // Width of the glyph name in 1/1000 em: the base class gives MissingWidth, or the standard metrics
    // font's width when the font has no Widths.
    virtual double GlyphWidth(const char* name) const;
    // Width of the character code in glyph space units of 1/1000.
    virtual double CharWidth(uint32_t code) const;
    // The embedded program (of the descendant for Type0), null without one.
    virtual const uint8_t* GetFontProgram(size_t& size);

    // Cuts the next character from bytes: consumed bytes (at least 1 when count > 0), its code, its
    // UTF-16 text (empty when unknown) and its width in 1/1000 units. count 0 gives nothing.
    void DecodeChar(const uint8_t* bytes, size_t count, size_t& consumed, uint32_t& code, std::wstring& text,
                    double& width) const;
    // The glyph index of a CID (Type0 fonts through their descendant): CIDFontType2 through its
    // CIDToGIDMap, CIDFontType0 the code itself; other fonts 0.
    uint16_t CodeToGlyphIndex(uint32_t code) const;
    // The Type3 glyph procedure stream of a code, or null.
    PdfPtr<PdfStream> GetGlyphProc(uint32_t code);
    // The face name for drawing with an installed face (also adds bold and italic to styleFlags).
    // embeddedName/embeddedStyle: the family and style of the embedded program when known (style bit 1
    // bold, bit 0 italic), else null.
    const std::wstring& ResolveFaceName(bool allowEmbedded, const wchar_t* embeddedName = nullptr,
                                        uint32_t embeddedStyle = 0);

    // The font whose descriptor carries the program: the last descendant, else this font.
    const PdfFont* ProgramFont() const;
    // The font (or its last descendant) has an embedded font file.
    bool HasFontFile() const;
    const PdfFont* Descendant() const { return descendant.Get(); }
    // The encoding used for codes: the font's, else the standard metrics font's; null when neither.
    const PdfEncoding* EffectiveEncoding() const;

    int32_t subtype = kPdfFontMMType1;
    std::string baseFont;
    std::unique_ptr<PdfCMap> toUnicode;
    PdfPtr<PdfDictionary> dictionary;
    std::unique_ptr<PdfFontDescriptor> descriptor;
    PdfPtr<PdfFont> descendant;
    std::wstring faceName;
    uint32_t styleFlags = 0;
    std::vector<double> widths;
    int32_t firstChar = 32;
    int32_t lastChar = 255;
    std::unique_ptr<PdfEncoding> encoding;
    PdfPtr<PdfFont> standardMetrics;
    int32_t defaultWidth = 1000;
    // The W widths by CID (NaN: not given; the last W entry of a CID wins). CIDs beyond 65535, which no
    // two-byte code reaches, are not kept.
    std::vector<float> cidWidths;
    std::string cidToGidMap; // empty: identity
    bool hasCidToGidMap = false;
    std::unique_ptr<PdfType3Font> type3;
    PdfPtr<PdfStream> glyphProcs[256];

private:
    bool m_faceResolved = false;
};

// The standard name of a font name alias ("Arial,Bold" is "Helvetica-Bold"), the subset prefix (up to a
// "+") dropped; other names come back as they are (without the prefix).
std::string NormalizeBaseFontName(const std::string& name);

// Makes the font of a font dictionary (or a reference to one); null when it is no usable font. The
// standard 14 fonts come from the cache (null: none found). depth counts descendant nesting.
PdfPtr<PdfFont> LoadPdfFont(PdfObject* object, PdfResourceCache* cache, int depth = 0);

// The font of a Font resource entry, made once per document for fonts read from an indirect object.
PdfObjectPtr LoadFontResource(PdfResourceCache& cache, PdfObject* entry);
