#include "foundation/fonts/FontStreams.h"

#include <cstring>

bool FontReadStream::Seek(size_t offset)
{
    if (offset > m_size)
        return false;
    m_position = offset;
    return true;
}

bool FontReadStream::Skip(size_t count)
{
    if (count > Left())
        return false;
    m_position += count;
    return true;
}

bool FontReadStream::ReadBigEndian16(uint16_t& out)
{
    if (Left() < 2)
        return false;
    out = BigEndian16(m_bytes + m_position);
    m_position += 2;
    return true;
}

bool FontReadStream::ReadBigEndian16(int16_t& out)
{
    uint16_t value = 0;
    if (!ReadBigEndian16(value))
        return false;
    out = static_cast<int16_t>(value);
    return true;
}

bool FontReadStream::ReadBigEndian32(uint32_t& out)
{
    if (Left() < 4)
        return false;
    out = BigEndian32(m_bytes + m_position);
    m_position += 4;
    return true;
}

bool FontReadStream::ReadBigEndian32(int32_t& out)
{
    uint32_t value = 0;
    if (!ReadBigEndian32(value))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool FontReadStream::ReadBytes(void* out, size_t count)
{
    if (count > Left())
        return false;
    if (count)
        std::memcpy(out, m_bytes + m_position, count);
    m_position += count;
    return true;
}

bool FontReadStream::Slice(size_t count, FontReadStream& out) const
{
    if (count > Left())
        return false;
    out = FontReadStream(m_bytes + m_position, count);
    return true;
}

bool FontWriteStream::Write(const void* bytes, size_t count)
{
    if (m_failed)
        return false;
    if (count > m_limit || m_position > m_limit - count || m_position > UINT32_MAX - count) {
        m_failed = true;
        return false;
    }
    const size_t end = m_position + count;
    if (end > m_bytes.count && !m_bytes.SetCount(static_cast<uint32_t>(end))) {
        m_failed = true;
        return false;
    }
    if (count)
        std::memcpy(m_bytes.items + m_position, bytes, count);
    m_position = end;
    return true;
}

bool FontWriteStream::WriteBigEndian16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return Write(bytes, 2);
}

bool FontWriteStream::WriteBigEndian32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return Write(bytes, 4);
}

bool FontWriteStream::Seek(size_t offset)
{
    if (m_failed || offset > m_bytes.count)
        return false;
    m_position = offset;
    return true;
}
