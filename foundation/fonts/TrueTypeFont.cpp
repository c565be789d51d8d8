#include "foundation/fonts/TrueTypeFont.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

// Composite glyph flags.
constexpr uint16_t kArgsAreWords = 0x0001;
constexpr uint16_t kHaveScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kHaveXYScale = 0x0040;
constexpr uint16_t kHaveTwoByTwo = 0x0080;

// Replaces the object a slot holds (deleting the old one) with a new table; false when it cannot be made.
template <typename T, typename... Args>
T* Replace(T*& slot, Args... args)
{
    T* table = new T(args...);
    if (!table)
        return nullptr;
    delete slot;
    slot = table;
    return table;
}

} // namespace

TrueTypeFont::TrueTypeFont(bool skipGlyphUsage) : m_skipGlyphUsage(skipGlyphUsage)
{}

TrueTypeFont::~TrueTypeFont()
{
    FreeGlyphUsage();
    delete prep;
    delete fpgm;
    delete cvt;
    delete glyf;
    delete cmap;
    delete loca;
    delete maxp;
    delete hmtx;
    delete hhea;
    delete post;
    delete head;
    delete os2;
    delete name;
}

bool TrueTypeFont::ParseFontOffsetTable(FontReadStream& stream)
{
    return stream.ReadBigEndian32(sfntVersion) && stream.ReadBigEndian16(numTables) &&
           stream.ReadBigEndian16(searchRange) && stream.ReadBigEndian16(entrySelector) &&
           stream.ReadBigEndian16(rangeShift);
}

bool TrueTypeFont::ReadTableDirectory(FontReadStream& stream)
{
    directoryCount = 0;
    if (numTables == 0)
        return false;
    const uint32_t n = numTables < kMaxTables ? numTables : kMaxTables;
    for (uint32_t i = 0; i < n; ++i) {
        TrueTypeTableEntry& entry = directory[i];
        if (!stream.ReadBigEndian32(entry.tag) || !stream.ReadBigEndian32(entry.checkSum) ||
            !stream.ReadBigEndian32(entry.offset) || !stream.ReadBigEndian32(entry.length))
            return false;
        directoryCount = i + 1;
    }
    return true;
}

uint32_t TrueTypeFont::FindTable(uint32_t tag, uint32_t& length) const
{
    for (uint32_t i = 0; i < directoryCount; ++i) {
        if (directory[i].tag == tag) {
            length = directory[i].length;
            return directory[i].offset;
        }
    }
    length = 0;
    return 0;
}

bool TrueTypeFont::ReadTable(uint32_t tag, FontReadStream& stream, uint32_t length)
{
    switch (tag) {
    case MakeFontTag("OS/2"): {
        TrueTypeOS2Table* table = Replace(os2);
        return table && table->Read(stream, length);
    }
    case MakeFontTag("cmap"): {
        TrueTypeCmapTable* table = Replace(cmap);
        return table && table->Read(stream, length);
    }
    case MakeFontTag("head"): {
        TrueTypeHeadTable* table = Replace(head);
        return table && table->Read(stream, length);
    }
    case MakeFontTag("hhea"): {
        TrueTypeHheaTable* table = Replace(hhea);
        return table && table->Read(stream, length);
    }
    case MakeFontTag("name"): {
        TrueTypeNameTable* table = Replace(name);
        return table && table->Read(stream, length);
    }
    case MakeFontTag("post"): {
        TrueTypePostTable* table = Replace(post);
        return table && table->Read(stream, length);
    }
    case MakeFontTag("cvt "):
    case MakeFontTag("fpgm"):
    case MakeFontTag("glyf"):
    case MakeFontTag("prep"): {
        TrueTypeRawTable*& slot = tag == MakeFontTag("cvt ")   ? cvt
                                  : tag == MakeFontTag("fpgm") ? fpgm
                                  : tag == MakeFontTag("glyf") ? glyf
                                                               : prep;
        TrueTypeRawTable* table = Replace(slot, tag);
        return table && table->Read(stream, length);
    }
    case MakeFontTag("maxp"): {
        TrueTypeMaxpTable* table = Replace(maxp);
        if (!table || !table->Read(stream, length))
            return false;
        return m_skipGlyphUsage || AllocateGlyphUsage();
    }
    case MakeFontTag("hmtx"): {
        if (!hhea || !maxp)
            return false;
        // Every glyph needs an advance: at least one pair, never more pairs than glyphs.
        if (hhea->numberOfHMetrics == 0 || hhea->numberOfHMetrics > maxp->numGlyphs)
            return false;
        TrueTypeHmtxTable* table = Replace(hmtx, maxp->numGlyphs, hhea->numberOfHMetrics);
        return table && table->Read(stream, length);
    }
    case MakeFontTag("loca"): {
        if (!head || !maxp)
            return true;
        TrueTypeLocaTable* table = Replace(loca, head->indexToLocFormat == 1, maxp->numGlyphs);
        if (!table)
            return false;
        if (!table->Read(stream, length))
            table->count = 0; // unreadable: CheckGlyphTables refuses it
        return true;
    }
    default:
        return true;
    }
}

bool TrueTypeFont::ReadTables(FontReadStream& stream)
{
    if (!ReadTableDirectory(stream))
        return false;
    for (uint32_t i = 0; i < directoryCount; ++i) {
        const TrueTypeTableEntry& entry = directory[i];
        if (entry.offset > stream.Size() || entry.length > stream.Size() - entry.offset)
            return false;
    }
    const uint32_t secondPass[] = {MakeFontTag("hmtx"), MakeFontTag("loca")};
    for (uint32_t i = 0; i < directoryCount; ++i) {
        const TrueTypeTableEntry& entry = directory[i];
        if (entry.tag == secondPass[0] || entry.tag == secondPass[1])
            continue;
        if (!stream.Seek(entry.offset) || !ReadTable(entry.tag, stream, entry.length))
            return false;
    }
    for (uint32_t i = 0; i < directoryCount; ++i) {
        const TrueTypeTableEntry& entry = directory[i];
        const bool hmtxReady = entry.tag == secondPass[0] && hhea && maxp;
        const bool locaReady = entry.tag == secondPass[1] && head && maxp;
        if (!hmtxReady && !locaReady)
            continue;
        if (!stream.Seek(entry.offset) || !ReadTable(entry.tag, stream, entry.length))
            return false;
    }
    return CheckGlyphTables();
}

bool TrueTypeFont::CheckGlyphTables() const
{
    if (hmtx) {
        if (!hhea || !maxp || hhea->numberOfHMetrics == 0 || hhea->numberOfHMetrics > maxp->numGlyphs ||
            hmtx->metricCount != hhea->numberOfHMetrics ||
            uint32_t(hmtx->metricCount) + hmtx->bearingCount != maxp->numGlyphs)
            return false;
    }
    if (loca) {
        if (!maxp || loca->count != uint32_t(maxp->numGlyphs) + 1)
            return false;
        const uint32_t glyfLength = glyf ? glyf->Length() : 0;
        for (uint32_t i = 0; i < loca->count; ++i) {
            if (loca->offsets[i] > glyfLength || (i > 0 && loca->offsets[i] < loca->offsets[i - 1]))
                return false;
        }
    }
    return true;
}

void TrueTypeFont::FreeGlyphUsage()
{
    LFree(m_usedGlyphs);
    LFree(m_glyphUnicode);
    m_usedGlyphs = nullptr;
    m_glyphUnicode = nullptr;
    m_usageCount = 0;
    m_usedCount = 0;
}

bool TrueTypeFont::AllocateGlyphUsage()
{
    FreeGlyphUsage();
    if (!maxp)
        return false;
    const uint32_t n = maxp->numGlyphs;
    m_usedGlyphs = static_cast<uint8_t*>(AllocateChecked(n ? n : 1));
    m_glyphUnicode = static_cast<uint16_t*>(AllocateChecked(sizeof(uint16_t) * (n ? n : 1)));
    if (!m_usedGlyphs || !m_glyphUnicode) {
        FreeGlyphUsage();
        return false;
    }
    std::memset(m_usedGlyphs, 0, n);
    std::memset(m_glyphUnicode, 0, sizeof(uint16_t) * n);
    m_usageCount = n;
    return true;
}

bool TrueTypeFont::MarkGlyphUsed(uint32_t glyph, uint16_t character)
{
    return MarkGlyph(glyph, character, 0);
}

bool TrueTypeFont::MarkGlyph(uint32_t glyph, uint16_t character, uint32_t depth)
{
    if (!m_usedGlyphs || glyph >= m_usageCount)
        return false;
    if (m_usedGlyphs[glyph]) {
        if (m_glyphUnicode[glyph] == 0)
            m_glyphUnicode[glyph] = character;
        return true;
    }
    m_usedGlyphs[glyph] = 1;
    m_glyphUnicode[glyph] = character;
    ++m_usedCount;
    MarkComponents(glyph, depth);
    return false;
}

void TrueTypeFont::MarkComponents(uint32_t glyph, uint32_t depth)
{
    if (!loca || !glyf || glyph + 1 >= loca->count || depth >= kMaxComponentDepth)
        return;
    const uint32_t start = loca->offsets[glyph];
    const uint32_t end = loca->offsets[glyph + 1];
    const uint32_t glyfLength = glyf->Length();
    if (start >= glyfLength || end <= start)
        return;
    const uint32_t length = end - start < glyfLength - start ? end - start : glyfLength - start;
    // The components are read inside this glyph's own bytes only.
    FontReadStream outline(glyf->Bytes() + start, length);
    int16_t contours = 0;
    if (!outline.ReadBigEndian16(contours) || contours != -1 || !outline.Seek(10))
        return;
    uint16_t flags = 0;
    do {
        uint16_t component = 0;
        if (!outline.ReadBigEndian16(flags) || !outline.ReadBigEndian16(component))
            return;
        MarkGlyph(component, 0, depth + 1);
        size_t skip = (flags & kArgsAreWords) ? 4 : 2;
        if (flags & kHaveScale)
            skip += 2;
        else if (flags & kHaveXYScale)
            skip += 4;
        else if (flags & kHaveTwoByTwo)
            skip += 8;
        if (!outline.Skip(skip))
            return;
    } while (flags & kMoreComponents);
}

// --- Metrics ---

namespace {

double PerThousand(const TrueTypeHeadTable* head, double value)
{
    if (!head || head->unitsPerEm == 0)
        return 0;
    return value * 1000.0 / head->unitsPerEm;
}

} // namespace

double TrueTypeFont::Ascent() const
{
    double value = 0;
    if (os2)
        value = (os2->usWinAscent > 0 && os2->usWinDescent > 0) ? os2->usWinAscent : os2->sTypoAscender;
    else if (hhea)
        value = hhea->ascender;
    return PerThousand(head, value);
}

double TrueTypeFont::Descent() const
{
    double value = 0;
    if (os2)
        value = (os2->usWinAscent > 0 && os2->usWinDescent > 0) ? -double(os2->usWinDescent) : os2->sTypoDescender;
    else if (hhea)
        value = hhea->descender;
    return PerThousand(head, value);
}

double TrueTypeFont::LineGap() const
{
    double value = 0;
    if (os2) {
        if (os2->usWinAscent > 0 && os2->usWinDescent > 0) {
            const double gap = hhea ? hhea->lineGap : os2->sTypoLineGap;
            const double ascender = hhea ? hhea->ascender : os2->sTypoAscender;
            const double descender = hhea ? hhea->descender : os2->sTypoDescender;
            const double extra = (gap + ascender - descender) - (double(os2->usWinAscent) + os2->usWinDescent);
            value = extra > 0 ? extra : 0;
        } else if (os2->sTypoAscender != 0 && os2->sTypoDescender != 0) {
            value = os2->sTypoLineGap;
        }
    } else if (hhea) {
        value = hhea->lineGap;
    }
    return PerThousand(head, value);
}

double TrueTypeFont::GlyphAdvance(uint32_t glyph) const
{
    if (!hmtx || hmtx->metricCount == 0)
        return 0;
    const uint32_t index = glyph < hmtx->metricCount ? glyph : hmtx->metricCount - 1u;
    return PerThousand(head, hmtx->metrics[index].advanceWidth);
}
