#include "foundation/streams/LMemoryReadStream.h"

#include <cstring>

uint64_t LMemoryReadStreamBase::ReadRaw(void* buffer, uint64_t count)
{
    const uint64_t n = count < m_span.left ? count : m_span.left;
    // The small fixed sizes of the typed reads compile to single moves.
    switch (n) {
    case 0:
        return 0;
    case 1:
        std::memcpy(buffer, m_span.current, 1);
        break;
    case 2:
        std::memcpy(buffer, m_span.current, 2);
        break;
    case 4:
        std::memcpy(buffer, m_span.current, 4);
        break;
    case 8:
        std::memcpy(buffer, m_span.current, 8);
        break;
    default:
        std::memcpy(buffer, m_span.current, static_cast<size_t>(n));
        break;
    }
    m_span.current += n;
    m_span.left -= n;
    return n;
}

void LMemoryReadStreamBase::Skip(uint64_t count)
{
    const uint64_t n = count < m_span.left ? count : m_span.left;
    m_span.current += n;
    m_span.left -= n;
}

bool LMemoryReadStreamBase::ReadUInt16BE(uint16_t& out)
{
    if (ReadRaw(&out, 2) != 2)
        return false;
    out = static_cast<uint16_t>((out >> 8) | (out << 8));
    return true;
}

bool LMemoryReadStreamBase::ReadUInt32BE(uint32_t& out)
{
    if (ReadRaw(&out, 4) != 4)
        return false;
    out = __builtin_bswap32(out);
    return true;
}

bool LMemoryReadStreamBase::ReadSfntHeader(SfntHeader& out)
{
    ReadUInt32BE(out.version);
    ReadUInt16BE(out.tableCount);
    ReadUInt16BE(out.searchRange);
    ReadUInt16BE(out.entrySelector);
    return ReadUInt16BE(out.rangeShift);
}

HRESULT STDMETHODCALLTYPE LMemoryReadStreamBase::Read(void* buffer, ULONG count, ULONG* read)
{
    const ULONG got = buffer ? static_cast<ULONG>(ReadRaw(buffer, count)) : 0;
    if (read)
        *read = got;
    return got == count ? S_OK : S_FALSE;
}
