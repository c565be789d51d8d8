#include "foundation/fonts/TrueTypeFont.h"

namespace {

constexpr uint32_t kChecksumMagic = 0xB1B0AFBA;
constexpr size_t kOffsetTableSize = 12;

// The sum of the big-endian words of the bytes, the last word padded with zeros.
uint32_t TableChecksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 4 <= length; i += 4)
        sum += BigEndian32(bytes + i);
    if (i < length) {
        uint8_t last[4] = {};
        for (size_t k = 0; i + k < length; ++k)
            last[k] = bytes[i + k];
        sum += BigEndian32(last);
    }
    return sum;
}

struct SubsetTables {
    TrueTypeTable* tables[13];
    uint32_t count;
};

bool WriteOffsetTable(FontWriteStream& out, uint16_t tableCount, uint32_t words[3])
{
    uint16_t power = 1;
    uint16_t selector = 0;
    while (power * 2 <= tableCount) {
        power = static_cast<uint16_t>(power * 2);
        ++selector;
    }
    const uint16_t searchRange = static_cast<uint16_t>(power * 16);
    const uint16_t rangeShift = static_cast<uint16_t>(tableCount * 16 - searchRange);
    words[0] = 0x00010000;
    words[1] = (uint32_t(tableCount) << 16) | searchRange;
    words[2] = (uint32_t(selector) << 16) | rangeShift;
    return out.WriteBigEndian32(words[0]) && out.WriteBigEndian16(tableCount) && out.WriteBigEndian16(searchRange) &&
           out.WriteBigEndian16(selector) && out.WriteBigEndian16(rangeShift);
}

bool WriteTableDirectory(FontWriteStream& out, const TrueTypeTableEntry* entries, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const TrueTypeTableEntry& entry = entries[i];
        if (!out.WriteBigEndian32(entry.tag) || !out.WriteBigEndian32(entry.checkSum) ||
            !out.WriteBigEndian32(entry.offset) || !out.WriteBigEndian32(entry.length))
            return false;
    }
    return true;
}

// Writes every table padded and fills its directory entry.
bool WriteFontTables(FontWriteStream& out, const SubsetTables& list, TrueTypeTableEntry* entries)
{
    for (uint32_t i = 0; i < list.count; ++i) {
        TrueTypeTable* table = list.tables[i];
        const size_t start = out.Position();
        const uint32_t length = table->Write(out);
        if (out.Failed() || (length == 0 && out.Position() != start))
            return false;
        entries[i].tag = table->Tag();
        entries[i].offset = static_cast<uint32_t>(start);
        entries[i].length = length;
        entries[i].checkSum = TableChecksum(out.Bytes() + start, out.Position() - start);
    }
    return true;
}

} // namespace

bool TrueTypeFont::WriteSubset(FontWriteStream& output)
{
    if (!os2 || !cmap || !head || !hhea || !hmtx || !loca || !maxp || !name || !post || !CheckGlyphTables())
        return false;

    // The new glyf holds the used outlines only; every glyph id stays, unused ones empty.
    TrueTypeRawTable newGlyf(MakeFontTag("glyf"));
    TrueTypeLocaTable newLoca(loca->longFormat, maxp->numGlyphs);
    if (newLoca.count != loca->count)
        return false;
    const uint8_t* oldGlyf = glyf ? glyf->Bytes() : nullptr;
    for (uint32_t i = 0; i + 1 < loca->count; ++i) {
        newLoca.offsets[i] = newGlyf.Length();
        if (!IsGlyphUsed(i) || !oldGlyf)
            continue;
        const uint32_t start = loca->offsets[i];
        const uint32_t end = loca->offsets[i + 1];
        if (end > start && !newGlyf.Append(oldGlyf + start, end - start))
            return false;
    }
    newLoca.offsets[loca->count - 1] = newGlyf.Length();

    SubsetTables list = {{os2, cmap, &newGlyf, head, hhea, hmtx, &newLoca, maxp, name, post}, 10};
    for (TrueTypeTable* optional :
         {static_cast<TrueTypeTable*>(cvt), static_cast<TrueTypeTable*>(fpgm), static_cast<TrueTypeTable*>(prep)})
        if (optional)
            list.tables[list.count++] = optional;

    const size_t base = output.Position();
    uint32_t offsetWords[3];
    TrueTypeTableEntry entries[13] = {};
    head->checkSumAdjustment = 0;
    if (!WriteOffsetTable(output, static_cast<uint16_t>(list.count), offsetWords) ||
        !WriteTableDirectory(output, entries, list.count) || !WriteFontTables(output, list, entries))
        return false;
    const size_t end = output.Position();
    for (uint32_t i = 0; i < list.count; ++i)
        entries[i].offset -= static_cast<uint32_t>(base);
    if (!output.Seek(base + kOffsetTableSize) || !WriteTableDirectory(output, entries, list.count))
        return false;

    // The file's words: the offset table, the directory entries, and each table (whose words sum to its
    // checksum, head counted with checkSumAdjustment 0).
    uint32_t sum = offsetWords[0] + offsetWords[1] + offsetWords[2];
    uint32_t headOffset = 0;
    for (uint32_t i = 0; i < list.count; ++i) {
        sum += entries[i].tag + entries[i].checkSum + entries[i].offset + entries[i].length;
        sum += entries[i].checkSum;
        if (list.tables[i] == head)
            headOffset = entries[i].offset;
    }
    head->checkSumAdjustment = kChecksumMagic - sum;
    const bool ok = output.Seek(base + headOffset) && head->Write(output) != 0 && output.Seek(end);
    return ok;
}
