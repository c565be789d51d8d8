// The encodings of simple PDF fonts: per one-byte code, a glyph name and a Unicode value. Seven
// built-in encodings with fixed tables, and PdfDifferencesEncoding, which a font's Encoding entry fills:
// single codes renamed over an optional base encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class PdfObject;

class PdfEncoding {
public:
    virtual ~PdfEncoding() = default;
    // The Unicode value of the code (0..255), 0 when there is none.
    virtual uint16_t CodeToUnicode(uint16_t code) const = 0;
    // The glyph name of the code, or null.
    virtual const char* GlyphName(uint16_t code) const = 0;
    // The code the font's glyph and width tables are indexed by.
    virtual uint16_t MapCode(uint16_t code) const { return code; }
};

// A built-in encoding over its two tables (a null Unicode table gives the code itself).
class PdfTableEncoding : public PdfEncoding {
public:
    PdfTableEncoding(const char* const* names, const uint16_t* unicode) : m_names(names), m_unicode(unicode) {}
    uint16_t CodeToUnicode(uint16_t code) const override;
    const char* GlyphName(uint16_t code) const override;

private:
    const char* const* m_names;
    const uint16_t* m_unicode;
};

// Codes above 32 without a value give U+2022 and "bullet".
class PdfWinAnsiEncoding : public PdfTableEncoding {
public:
    PdfWinAnsiEncoding();
    uint16_t CodeToUnicode(uint16_t code) const override;
    const char* GlyphName(uint16_t code) const override;
};

class PdfMacRomanEncoding : public PdfTableEncoding {
public:
    PdfMacRomanEncoding();
};

class PdfMacExpertEncoding : public PdfTableEncoding {
public:
    PdfMacExpertEncoding();
};

class PdfStandardEncoding : public PdfTableEncoding {
public:
    PdfStandardEncoding();
};

class PdfDocEncoding : public PdfTableEncoding {
public:
    PdfDocEncoding();
};

class PdfSymbolEncoding : public PdfTableEncoding {
public:
    PdfSymbolEncoding();
};

class PdfZapfDingbatsEncoding : public PdfTableEncoding {
public:
    PdfZapfDingbatsEncoding();
};

// A font's Encoding entry: differences (code to name; a code given again takes the later name) over an
// optional base, and the identity flag of "Identity-H" / "Identity-V".
class PdfDifferencesEncoding : public PdfEncoding {
public:
    uint16_t CodeToUnicode(uint16_t code) const override;
    const char* GlyphName(uint16_t code) const override;
    uint16_t MapCode(uint16_t code) const override;

    // Fills the encoding from a font's Encoding entry (a reference is resolved): a dictionary's
    // Differences and BaseEncoding, or an encoding name. False for a malformed Differences array or an
    // unknown name; what could be read is kept. Another kind of object changes nothing and succeeds.
    bool SetFromEncodingObject(PdfObject* object);
    // Makes the base encoding (replacing the old one); false for a name that is no built-in encoding.
    bool SetBaseByName(const char* name);
    void SetBase(std::unique_ptr<PdfEncoding> base) { m_base = std::move(base); }
    void AddDifference(uint8_t code, const std::string& name);

    const PdfEncoding* Base() const { return m_base.get(); }
    bool HasDifferences() const { return !m_differences.empty(); }
    bool identity = false;

private:
    std::unique_ptr<PdfEncoding> m_base;
    std::vector<std::pair<uint8_t, std::string>> m_differences;
};
