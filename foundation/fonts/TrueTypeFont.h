#pragma once
// TrueTypeFont: a TrueType font file parsed into its table objects, with what embedding a subset of it
// needs: which glyphs a document uses and which character each used glyph shows.
//
// Fonts are outside data. Directory entries must lie inside the file, numberOfHMetrics must lie in
// 1..numGlyphs, loca must rise within glyf; a font that breaks any of these is refused whole. Composite
// glyphs are followed only inside their own outline and at most 16 levels deep.
#include "foundation/fonts/FontStreams.h"
#include "foundation/fonts/TrueTypeTables.h"

#include <cstdint>

struct TrueTypeTableEntry {
    uint32_t tag;
    uint32_t checkSum;
    uint32_t offset;
    uint32_t length;
};

struct TrueTypeCollectionHeader {
    uint32_t tag = 0;
    uint32_t version = 0;
    uint32_t fontCount = 0;
    uint32_t* offsets = nullptr;
    uint32_t dsigTag = 0, dsigLength = 0, dsigOffset = 0;

    TrueTypeCollectionHeader() = default;
    TrueTypeCollectionHeader(const TrueTypeCollectionHeader&) = delete;
    TrueTypeCollectionHeader& operator=(const TrueTypeCollectionHeader&) = delete;
    ~TrueTypeCollectionHeader();
};

class TrueTypeFont {
public:
    static constexpr uint32_t kMaxTables = 32;
    static constexpr uint32_t kMaxComponentDepth = 16;

    explicit TrueTypeFont(bool skipGlyphUsage = false);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // The 12-byte offset table at the stream's position.
    bool ParseFontOffsetTable(FontReadStream& stream);
    // min(numTables, 32) entries after the offset table; false for numTables 0 or a short read.
    bool ReadTableDirectory(FontReadStream& stream);
    // The first entry of the tag: its offset, and its length in length; 0 and 0 when there is none.
    uint32_t FindTable(uint32_t tag, uint32_t& length) const;
    // The directory and every table it lists that this font keeps; the stream is the whole file. False on
    // the first table that fails, an entry outside the file, or glyph tables that do not agree.
    bool ReadTables(FontReadStream& stream);
    // One table by tag from a stream positioned at it (a table read on its own, as GDI hands them):
    // hmtx needs hhea and maxp (false without), loca needs head and maxp (skipped, true, without; true
    // whatever its read gave); other tags not kept are passed over (true).
    bool ReadTable(uint32_t tag, FontReadStream& stream, uint32_t length);
    // numberOfHMetrics in 1..numGlyphs, and loca (when there is one) rising within glyf with an entry per
    // glyph and one more. Fonts read table by table are checked with this before use.
    bool CheckGlyphTables() const;

    // Per-glyph used flags and characters for maxp's glyph count; false without maxp or memory.
    bool AllocateGlyphUsage();
    // Marks the glyph and the components of a composite glyph (those with character 0). Returns whether
    // the glyph was marked before; false for an id outside the glyph count.
    bool MarkGlyphUsed(uint32_t glyph, uint16_t character);
    bool IsGlyphUsed(uint32_t glyph) const { return glyph < m_usageCount && m_usedGlyphs[glyph]; }
    uint16_t GlyphUnicode(uint32_t glyph) const { return glyph < m_usageCount ? m_glyphUnicode[glyph] : 0; }
    uint32_t GlyphUsageCount() const { return m_usageCount; }
    uint32_t UsedCount() const { return m_usedCount; }

    // A font file holding every table and glyph id, with outlines only for the used glyphs. False, with
    // whatever was written left in output, when a required table is missing or a write failed.
    bool WriteSubset(FontWriteStream& output);

    // Metrics per 1000 em units (0 without head).
    double Ascent() const;
    double Descent() const;
    double LineGap() const;
    double GlyphAdvance(uint32_t glyph) const;

    uint32_t sfntVersion = 0;
    uint16_t numTables = 0, searchRange = 0, entrySelector = 0, rangeShift = 0;
    TrueTypeTableEntry directory[kMaxTables] = {};
    uint32_t directoryCount = 0;

    TrueTypeNameTable* name = nullptr;
    TrueTypeOS2Table* os2 = nullptr;
    TrueTypeHeadTable* head = nullptr;
    TrueTypePostTable* post = nullptr;
    TrueTypeHheaTable* hhea = nullptr;
    TrueTypeHmtxTable* hmtx = nullptr;
    TrueTypeMaxpTable* maxp = nullptr;
    TrueTypeLocaTable* loca = nullptr;
    TrueTypeCmapTable* cmap = nullptr;
    TrueTypeRawTable* glyf = nullptr;
    TrueTypeRawTable* cvt = nullptr;
    TrueTypeRawTable* fpgm = nullptr;
    TrueTypeRawTable* prep = nullptr;

private:
    void FreeGlyphUsage();
    void MarkComponents(uint32_t glyph, uint32_t depth);
    bool MarkGlyph(uint32_t glyph, uint16_t character, uint32_t depth);

    bool m_skipGlyphUsage = false;
    uint8_t* m_usedGlyphs = nullptr;
    uint16_t* m_glyphUnicode = nullptr;
    uint32_t m_usageCount = 0;
    uint32_t m_usedCount = 0;
};

// The collection header at the stream's position: "ttcf", version 1.0 or 2.0, the font offsets, and for
// 2.0 the DSIG values. False for another tag or version or a short read.
bool ReadCollectionHeader(TrueTypeCollectionHeader& header, FontReadStream& stream);
// A whole font file (a collection's first face) into font; false when it cannot be read.
bool OpenFontFromMemory(TrueTypeFont& font, const uint8_t* bytes, size_t size);
// The family name (name id 1) and bold and italic from head's macStyle of a font file (a collection's first
// face); false when the directory, name or head, or the name cannot be read.
bool GetFontFamilyAndStyle(const uint8_t* bytes, size_t size, wchar_t* family, bool& bold, bool& italic);
