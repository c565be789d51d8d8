// PdfCMap: a font's ToUnicode map, read from the CMap program text with a keyword scanner (not the PDF
// lexer): the code space (how many hex digits a code has), bfrange and bfchar entries that give each
// code its Unicode text, and cidrange entries (kept, unused). Nothing in a CMap is fatal: what cannot
// be read is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PdfCMap {
public:
    struct CharEntry {
        uint32_t code;
        std::wstring text; // UTF-16, at most 259 units, never starting with U+0000
    };
    struct RangeEntry {
        uint32_t low;
        uint32_t high;
        uint16_t first;
    };
    struct ArrayRangeEntry {
        uint32_t low;
        uint32_t high;
        std::vector<std::wstring> texts; // one per code from low upward
    };
    struct CidRangeEntry {
        uint32_t low;
        uint32_t high;
        uint32_t firstCid;
    };

    // Fills the map from CMap program text (once, on an empty map).
    void Parse(const uint8_t* bytes, size_t length);

    // A range, array-range or single-character entry covers the code.
    bool HasMapping(uint32_t code) const;
    // As HasMapping, writing the (possibly empty) text of the first match: ranges first, then array
    // ranges (an array shorter than its range gives empty text), then single characters.
    bool MapToUnicode(uint32_t code, std::wstring& text) const;

    // Hex digits per code (2 per byte); 0 when no code space or entry set it.
    uint32_t CodeLength() const { return m_codeLength; }
    // Without a code length or without any entry that maps text, a font treats the map as absent.
    bool Usable() const { return m_codeLength != 0 && (!m_chars.empty() || !m_ranges.empty() || !m_arrays.empty()); }

    const std::vector<CharEntry>& Chars() const { return m_chars; }
    const std::vector<RangeEntry>& Ranges() const { return m_ranges; }
    const std::vector<ArrayRangeEntry>& ArrayRanges() const { return m_arrays; }
    const std::vector<CidRangeEntry>& CidRanges() const { return m_cidRanges; }

private:
    void ReadCodeSpace(const char* text, size_t length);
    void ReadRanges(const char* text, size_t length);
    void ReadChars(const char* text, size_t length);
    void ReadCidRanges(const char* text, size_t length);
    void RaiseCodeLength(uint32_t value);
    // The first single-character entry of the code, or null.
    const CharEntry* FindChar(uint32_t code) const;

    uint32_t m_codeLength = 0;
    std::vector<CharEntry> m_chars;
    // Indexes of m_chars ordered by code (entries of one code in their order in the map), so that a
    // map of thousands of characters is searched, not scanned, for every character shown.
    std::vector<uint32_t> m_charOrder;
    std::vector<RangeEntry> m_ranges;
    std::vector<ArrayRangeEntry> m_arrays;
    std::vector<CidRangeEntry> m_cidRanges;
};
