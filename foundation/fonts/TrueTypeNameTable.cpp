#include "foundation/fonts/TrueTypeTables.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

constexpr uint32_t kKeptNameBytes = 258;
constexpr uint32_t kNameCharacters = 259;

} // namespace

TrueTypeNameTable::TrueTypeNameTable() : TrueTypeTable(MakeFontTag("name")), m_raw(MakeFontTag("name"))
{}

TrueTypeNameTable::~TrueTypeNameTable()
{
    LFree(records);
}

bool TrueTypeNameTable::Read(FontReadStream& stream, uint32_t length)
{
    FontReadStream in;
    if (!stream.Slice(length, in))
        return false;
    LFree(records);
    records = nullptr;
    recordCount = 0;
    uint16_t count = 0;
    if (!in.ReadBigEndian16(format) || !in.ReadBigEndian16(count) || !in.ReadBigEndian16(stringOffset))
        return false;
    if (count) {
        records = static_cast<TrueTypeNameRecord*>(AllocateChecked(sizeof(TrueTypeNameRecord) * count));
        if (!records)
            return false;
    }
    for (uint16_t i = 0; i < count; ++i) {
        TrueTypeNameRecord& record = records[i];
        std::memset(&record, 0, sizeof(record));
        if (!in.ReadBigEndian16(record.platformId) || !in.ReadBigEndian16(record.encodingId) ||
            !in.ReadBigEndian16(record.languageId) || !in.ReadBigEndian16(record.nameId) ||
            !in.ReadBigEndian16(record.length) || !in.ReadBigEndian16(record.offset))
            return false;
        const size_t start = size_t(stringOffset) + record.offset;
        const uint32_t kept = record.length < kKeptNameBytes ? record.length : kKeptNameBytes;
        // The string must lie inside the table; only its first bytes are kept.
        if (start > in.Size() || kept > in.Size() - start)
            return false;
        std::memcpy(record.text, in.Bytes() + start, kept);
        record.length = static_cast<uint16_t>(kept);
        recordCount = static_cast<uint16_t>(i + 1);
    }
    return m_raw.Read(stream, length);
}

uint32_t TrueTypeNameTable::Write(FontWriteStream& stream)
{
    return m_raw.Write(stream);
}

bool TrueTypeNameTable::GetName(const TrueTypeNameTable* table, wchar_t* out, uint16_t nameId)
{
    if (!out)
        return false;
    out[0] = 0;
    if (!table)
        return false;
    for (uint16_t i = 0; i < table->recordCount; ++i) {
        const TrueTypeNameRecord& record = table->records[i];
        if (record.nameId != nameId)
            continue;
        uint32_t n = 0;
        if (record.platformId == 1) {
            n = record.length < kNameCharacters ? record.length : kNameCharacters;
            for (uint32_t k = 0; k < n; ++k)
                out[k] = record.text[k];
        } else if (record.platformId == 0 || record.platformId == 3) {
            n = record.length >= 2 * kNameCharacters + 2 ? kNameCharacters : record.length / 2u;
            for (uint32_t k = 0; k < n; ++k)
                out[k] = static_cast<wchar_t>(BigEndian16(record.text + 2 * k));
        } else {
            continue;
        }
        out[n] = 0;
        return true;
    }
    return false;
}
