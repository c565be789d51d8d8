#include "foundation/fonts/TrueTypeTables.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

constexpr uint32_t kVersion1 = 0x00010000;

uint32_t Padded(uint32_t length)
{
    return (length + 3u) & ~3u;
}

} // namespace

bool WritePadding(size_t length, FontWriteStream& stream)
{
    static const uint8_t kZeros[4] = {};
    const size_t pad = (4 - length % 4) % 4;
    return stream.Write(kZeros, pad);
}

// --- Raw tables ---

TrueTypeRawTable::~TrueTypeRawTable()
{
    LFree(m_bytes);
}

bool TrueTypeRawTable::Reserve(uint32_t padded)
{
    if (padded <= m_capacity)
        return true;
    uint32_t grown = m_capacity * 2 > padded ? m_capacity * 2 : padded;
    if (grown < padded)
        grown = padded;
    auto* block = static_cast<uint8_t*>(AllocateChecked(grown ? grown : 4));
    if (!block)
        return false;
    std::memset(block, 0, grown ? grown : 4);
    if (m_length)
        std::memcpy(block, m_bytes, m_length);
    LFree(m_bytes);
    m_bytes = block;
    m_capacity = grown ? grown : 4;
    return true;
}

bool TrueTypeRawTable::Read(FontReadStream& stream, uint32_t length)
{
    if (length > 0xFFFFFFF0u || length > stream.Left())
        return false;
    LFree(m_bytes);
    m_bytes = nullptr;
    m_capacity = 0;
    m_length = 0;
    if (!Reserve(Padded(length)) || !stream.ReadBytes(m_bytes, length))
        return false;
    m_length = length;
    return true;
}

bool TrueTypeRawTable::Append(const uint8_t* bytes, uint32_t count)
{
    if (count > 0xFFFFFFF0u - m_length || !Reserve(Padded(m_length + count)))
        return false;
    std::memcpy(m_bytes + m_length, bytes, count);
    m_length += count;
    return true;
}

uint32_t TrueTypeRawTable::Write(FontWriteStream& stream)
{
    if (m_length && !stream.Write(m_bytes, m_length))
        return 0;
    if (!WritePadding(m_length, stream))
        return 0;
    return m_length;
}

TrueTypeCmapTable::TrueTypeCmapTable() : TrueTypeRawTable(MakeFontTag("cmap"))
{}

// --- head ---

TrueTypeHeadTable::TrueTypeHeadTable() : TrueTypeTable(MakeFontTag("head"))
{}

bool TrueTypeHeadTable::Read(FontReadStream& stream, uint32_t length)
{
    FontReadStream in;
    if (length < 54 || !stream.Slice(length, in))
        return false;
    const bool ok = in.ReadBigEndian32(version) && in.ReadBigEndian32(fontRevision) &&
                    in.ReadBigEndian32(checkSumAdjustment) && in.ReadBigEndian32(magicNumber) &&
                    in.ReadBigEndian16(flags) && in.ReadBigEndian16(unitsPerEm) && in.ReadBigEndian32(created[0]) &&
                    in.ReadBigEndian32(created[1]) && in.ReadBigEndian32(modified[0]) &&
                    in.ReadBigEndian32(modified[1]) && in.ReadBigEndian16(xMin) && in.ReadBigEndian16(yMin) &&
                    in.ReadBigEndian16(xMax) && in.ReadBigEndian16(yMax) && in.ReadBigEndian16(macStyle) &&
                    in.ReadBigEndian16(lowestRecPPEM) && in.ReadBigEndian16(fontDirectionHint) &&
                    in.ReadBigEndian16(indexToLocFormat) && in.ReadBigEndian16(glyphDataFormat);
    stream.Skip(in.Position());
    return ok && in.Position() == 54;
}

uint32_t TrueTypeHeadTable::Write(FontWriteStream& s)
{
    const bool ok =
            s.WriteBigEndian32(version) && s.WriteBigEndian32(fontRevision) && s.WriteBigEndian32(checkSumAdjustment) &&
            s.WriteBigEndian32(magicNumber) && s.WriteBigEndian16(flags) && s.WriteBigEndian16(unitsPerEm) &&
            s.WriteBigEndian32(created[0]) && s.WriteBigEndian32(created[1]) && s.WriteBigEndian32(modified[0]) &&
            s.WriteBigEndian32(modified[1]) && s.WriteBigEndian16(uint16_t(xMin)) &&
            s.WriteBigEndian16(uint16_t(yMin)) && s.WriteBigEndian16(uint16_t(xMax)) &&
            s.WriteBigEndian16(uint16_t(yMax)) && s.WriteBigEndian16(macStyle) && s.WriteBigEndian16(lowestRecPPEM) &&
            s.WriteBigEndian16(uint16_t(fontDirectionHint)) && s.WriteBigEndian16(uint16_t(indexToLocFormat)) &&
            s.WriteBigEndian16(uint16_t(glyphDataFormat)) && WritePadding(54, s);
    return ok ? 54 : 0;
}

// --- hhea ---

TrueTypeHheaTable::TrueTypeHheaTable() : TrueTypeTable(MakeFontTag("hhea"))
{}

bool TrueTypeHheaTable::Read(FontReadStream& stream, uint32_t length)
{
    FontReadStream in;
    if (!stream.Slice(length, in))
        return false;
    bool ok = in.ReadBigEndian32(version) && in.ReadBigEndian16(ascender) && in.ReadBigEndian16(descender) &&
              in.ReadBigEndian16(lineGap) && in.ReadBigEndian16(advanceWidthMax) &&
              in.ReadBigEndian16(minLeftSideBearing) && in.ReadBigEndian16(minRightSideBearing) &&
              in.ReadBigEndian16(xMaxExtent) && in.ReadBigEndian16(caretSlopeRise) &&
              in.ReadBigEndian16(caretSlopeRun) && in.ReadBigEndian16(caretOffset);
    for (int16_t& value : reserved)
        ok = ok && in.ReadBigEndian16(value);
    ok = ok && in.ReadBigEndian16(metricDataFormat) && in.ReadBigEndian16(numberOfHMetrics);
    stream.Skip(in.Position());
    return ok && version == kVersion1 && in.Position() == 36;
}

uint32_t TrueTypeHheaTable::Write(FontWriteStream& s)
{
    const int16_t values[] = {ascender,           descender,           lineGap,          int16_t(advanceWidthMax),
                              minLeftSideBearing, minRightSideBearing, xMaxExtent,       caretSlopeRise,
                              caretSlopeRun,      caretOffset,         reserved[0],      reserved[1],
                              reserved[2],        reserved[3],         metricDataFormat, int16_t(numberOfHMetrics)};
    bool ok = s.WriteBigEndian32(version);
    for (int16_t value : values)
        ok = ok && s.WriteBigEndian16(uint16_t(value));
    ok = ok && WritePadding(36, s);
    return ok ? 36 : 0;
}

// --- maxp ---

TrueTypeMaxpTable::TrueTypeMaxpTable() : TrueTypeTable(MakeFontTag("maxp"))
{}

bool TrueTypeMaxpTable::Read(FontReadStream& stream, uint32_t length)
{
    FontReadStream in;
    if (!stream.Slice(length, in))
        return false;
    bool ok = in.ReadBigEndian32(version) && in.ReadBigEndian16(numGlyphs);
    if (ok && version == kVersion1)
        for (uint16_t& field : fields)
            ok = ok && in.ReadBigEndian16(field);
    stream.Skip(in.Position());
    return ok;
}

uint32_t TrueTypeMaxpTable::Write(FontWriteStream& s)
{
    bool ok = s.WriteBigEndian32(version) && s.WriteBigEndian16(numGlyphs);
    uint32_t length = 6;
    if (version == kVersion1) {
        for (uint16_t field : fields)
            ok = ok && s.WriteBigEndian16(field);
        length = 32;
    }
    ok = ok && WritePadding(length, s);
    return ok ? length : 0;
}

// --- post ---

TrueTypePostTable::TrueTypePostTable() : TrueTypeTable(MakeFontTag("post")), m_raw(MakeFontTag("post"))
{}

bool TrueTypePostTable::Read(FontReadStream& stream, uint32_t length)
{
    FontReadStream in;
    if (!stream.Slice(length, in))
        return false;
    const bool ok = in.ReadBigEndian32(version) && in.ReadBigEndian32(italicAngle) &&
                    in.ReadBigEndian16(underlinePosition) && in.ReadBigEndian16(underlineThickness) &&
                    in.ReadBigEndian32(isFixedPitch) && in.ReadBigEndian32(minMemType42) &&
                    in.ReadBigEndian32(maxMemType42) && in.ReadBigEndian32(minMemType1) &&
                    in.ReadBigEndian32(maxMemType1);
    return ok && m_raw.Read(stream, length);
}

uint32_t TrueTypePostTable::Write(FontWriteStream& stream)
{
    return m_raw.Write(stream);
}
