#pragma once
// The tables of a TrueType font file, one object per table, each able to read its table from a big-endian
// stream and to write it back. A table's Read is handed a stream positioned at the table and the length its
// directory entry gives; it never reads past that length. Write pads the table with zero bytes to a
// multiple of 4 and returns the table's logical length, 0 when a write failed.
//
// Tables that cannot hold their arrays (the checked allocation refused them) keep the count 0 and their
// Read fails.
#include "foundation/fonts/FontStreams.h"

#include <cstddef>
#include <cstdint>

// The four tag characters as a big-endian number: MakeFontTag("head") is 0x68656164.
constexpr uint32_t MakeFontTag(const char (&tag)[5])
{
    return (uint32_t(uint8_t(tag[0])) << 24) | (uint32_t(uint8_t(tag[1])) << 16) | (uint32_t(uint8_t(tag[2])) << 8) |
           uint32_t(uint8_t(tag[3]));
}

// Writes (length rounded up to a multiple of 4) - length zero bytes.
bool WritePadding(size_t length, FontWriteStream& stream);

class TrueTypeTable {
public:
    explicit TrueTypeTable(uint32_t tag) : m_tag(tag) {}
    virtual ~TrueTypeTable() = default;
    TrueTypeTable(const TrueTypeTable&) = delete;
    TrueTypeTable& operator=(const TrueTypeTable&) = delete;

    virtual bool Read(FontReadStream& stream, uint32_t length) = 0;
    virtual uint32_t Write(FontWriteStream& stream) = 0;
    uint32_t Tag() const { return m_tag; }

private:
    uint32_t m_tag;
};

// A table kept as its bytes: cvt, fpgm, prep, glyf (and the glyf a subset rebuilds).
class TrueTypeRawTable : public TrueTypeTable {
public:
    explicit TrueTypeRawTable(uint32_t tag) : TrueTypeTable(tag) {}
    ~TrueTypeRawTable() override;
    // The whole length is read into a buffer whose padding bytes are zero.
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;
    // Appends bytes (the glyf of a subset); false, nothing changed, when the buffer cannot grow.
    bool Append(const uint8_t* bytes, uint32_t count);

    uint32_t Length() const { return m_length; }
    const uint8_t* Bytes() const { return m_bytes; }

private:
    bool Reserve(uint32_t padded);
    uint8_t* m_bytes = nullptr;
    uint32_t m_length = 0;   // logical length
    uint32_t m_capacity = 0; // bytes of the buffer, a multiple of 4
};

class TrueTypeCmapTable : public TrueTypeRawTable {
public:
    TrueTypeCmapTable();
};

struct TrueTypeNameRecord {
    uint16_t platformId;
    uint16_t encodingId;
    uint16_t languageId;
    uint16_t nameId;
    uint16_t length; // the bytes kept, at most 258
    uint16_t offset;
    uint8_t text[260]; // the string's bytes and two zero bytes
};

class TrueTypeNameTable : public TrueTypeTable {
public:
    TrueTypeNameTable();
    ~TrueTypeNameTable() override;
    // Header, records and every record's string (at most its first 258 bytes) must lie in the table; the
    // whole table is kept as bytes too and written back unchanged.
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;

    // The first record, in table order, of the name id on platform 1 (one character per byte), 0 or 3
    // (big-endian UTF-16), other platforms passed over; at most 259 characters, zero-terminated. False,
    // out empty, when no record matches.
    static bool GetName(const TrueTypeNameTable* table, wchar_t* out, uint16_t nameId);

    uint16_t format = 0;
    uint16_t recordCount = 0;
    uint16_t stringOffset = 0;
    TrueTypeNameRecord* records = nullptr;

private:
    TrueTypeRawTable m_raw;
};

class TrueTypeOS2Table : public TrueTypeTable {
public:
    TrueTypeOS2Table();
    // Version 0 is 78 bytes, 1 is 86, 2 to 4 are 96 and 5 is 100, all within the length.
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;

    // True only when the character's Unicode block, looked up in the fixed table of blocks and their
    // ulUnicodeRange bits, has a bit whose mask ANDed with its range word equals 1: that is, for the blocks
    // of bits 0, 32, 64 and 96 (Basic Latin, Superscripts and Subscripts, Combining Half Marks, Buginese)
    // when their bit is set. Every other block answers false whatever its bit says; the text fallback of
    // the PDF writer depends on this answer.
    static bool CoversCharacter(const TrueTypeOS2Table* table, wchar_t character);

    uint16_t version = 0;
    int16_t xAvgCharWidth = 0;
    uint16_t usWeightClass = 0;
    uint16_t usWidthClass = 0;
    uint16_t fsType = 0;
    int16_t ySubscriptXSize = 0, ySubscriptYSize = 0, ySubscriptXOffset = 0, ySubscriptYOffset = 0;
    int16_t ySuperscriptXSize = 0, ySuperscriptYSize = 0, ySuperscriptXOffset = 0, ySuperscriptYOffset = 0;
    int16_t yStrikeoutSize = 0, yStrikeoutPosition = 0;
    int16_t sFamilyClass = 0;
    uint8_t panose[10] = {};
    uint32_t ulUnicodeRange[4] = {};
    uint8_t achVendID[4] = {};
    uint16_t fsSelection = 0;
    uint16_t usFirstCharIndex = 0, usLastCharIndex = 0;
    int16_t sTypoAscender = 0, sTypoDescender = 0, sTypoLineGap = 0;
    uint16_t usWinAscent = 0, usWinDescent = 0;
    uint32_t ulCodePageRange1 = 0, ulCodePageRange2 = 0;
    int16_t sxHeight = 0, sCapHeight = 0;
    uint16_t usDefaultChar = 0, usBreakChar = 0, usMaxContext = 0;
    uint16_t usLowerOpticalPointSize = 0, usUpperOpticalPointSize = 0;
};

class TrueTypeHeadTable : public TrueTypeTable {
public:
    TrueTypeHeadTable();
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;

    uint32_t version = 0;
    uint32_t fontRevision = 0;
    uint32_t checkSumAdjustment = 0;
    uint32_t magicNumber = 0;
    uint16_t flags = 0;
    uint16_t unitsPerEm = 0;
    uint32_t created[2] = {};
    uint32_t modified[2] = {};
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t macStyle = 0;
    uint16_t lowestRecPPEM = 0;
    int16_t fontDirectionHint = 0;
    int16_t indexToLocFormat = 0;
    int16_t glyphDataFormat = 0;
};

class TrueTypeHheaTable : public TrueTypeTable {
public:
    TrueTypeHheaTable();
    // Only version 1.0.
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;

    uint32_t version = 0;
    int16_t ascender = 0, descender = 0, lineGap = 0;
    uint16_t advanceWidthMax = 0;
    int16_t minLeftSideBearing = 0, minRightSideBearing = 0, xMaxExtent = 0;
    int16_t caretSlopeRise = 0, caretSlopeRun = 0, caretOffset = 0;
    int16_t reserved[4] = {};
    int16_t metricDataFormat = 0;
    uint16_t numberOfHMetrics = 0;
};

class TrueTypeMaxpTable : public TrueTypeTable {
public:
    TrueTypeMaxpTable();
    // Version 0.5 holds numGlyphs only; version 1.0 13 further fields.
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;

    uint32_t version = 0;
    uint16_t numGlyphs = 0;
    uint16_t fields[13] = {}; // maxPoints .. maxComponentDepth
};

class TrueTypePostTable : public TrueTypeTable {
public:
    TrueTypePostTable();
    // The 32-byte header, then the whole table kept as bytes and written back unchanged.
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;

    uint32_t version = 0;
    int32_t italicAngle = 0; // 16.16
    int16_t underlinePosition = 0;
    int16_t underlineThickness = 0;
    uint32_t isFixedPitch = 0;
    uint32_t minMemType42 = 0, maxMemType42 = 0, minMemType1 = 0, maxMemType1 = 0;

private:
    TrueTypeRawTable m_raw;
};

struct TrueTypeLongMetric {
    uint16_t advanceWidth;
    int16_t leftSideBearing;
};

class TrueTypeHmtxTable : public TrueTypeTable {
public:
    TrueTypeHmtxTable(uint16_t numGlyphs, uint16_t numberOfHMetrics);
    ~TrueTypeHmtxTable() override;
    // Every pair must be read; the further bearings only when the table is long enough for all of them.
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;

    uint16_t metricCount = 0;  // pairs held (numberOfHMetrics, or 0 when refused)
    uint16_t bearingCount = 0; // numGlyphs - numberOfHMetrics
    TrueTypeLongMetric* metrics = nullptr;
    int16_t* bearings = nullptr;
};

class TrueTypeLocaTable : public TrueTypeTable {
public:
    TrueTypeLocaTable(bool longFormat, uint16_t numGlyphs);
    ~TrueTypeLocaTable() override;
    // numGlyphs + 1 offsets, kept as 32-bit byte offsets (short ones doubled).
    bool Read(FontReadStream& stream, uint32_t length) override;
    uint32_t Write(FontWriteStream& stream) override;

    bool longFormat = false;
    uint32_t count = 0; // numGlyphs + 1, or 0 when refused
    uint32_t* offsets = nullptr;
};
