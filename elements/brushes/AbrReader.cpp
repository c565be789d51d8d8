#include "elements/brushes/AbrReader.h"

#include "foundation/memory/LMemory.h"

#include <cstring>
#include <utility>

AbrPixels::AbrPixels(AbrPixels&& other) noexcept
        : m_bytes(std::exchange(other.m_bytes, nullptr)), m_count(std::exchange(other.m_count, 0))
{}

AbrPixels& AbrPixels::operator=(AbrPixels&& other) noexcept
{
    if (this != &other) {
        LFree(m_bytes);
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_count = std::exchange(other.m_count, 0);
    }
    return *this;
}

AbrPixels::~AbrPixels()
{
    LFree(m_bytes);
}

bool AbrPixels::Allocate(uint64_t count)
{
    if (count == 0 || count > UINT32_MAX)
        return false;
    auto* bytes = static_cast<uint8_t*>(AllocateChecked(static_cast<size_t>(count)));
    if (!bytes)
        return false;
    std::memset(bytes, 0, static_cast<size_t>(count));
    LFree(m_bytes);
    m_bytes = bytes;
    m_count = count;
    return true;
}

bool AbrReader::Open(const wchar_t* path)
{
    LFile probe;
    if (!probe.OpenRead(path))
        return false;
    const uint64_t size = probe.GetSize();
    probe.Close();
    if (!m_file.OpenRead(path))
        return false;
    m_fileSize = size;
    m_position = 0;
    m_limit = m_fileSize;
    return true;
}

bool AbrReader::CheckPosition()
{
    return m_file.IsOpen() && m_position < m_fileSize && m_file.Tell() == m_position;
}

bool AbrReader::Seek(uint64_t position)
{
    if (position > m_fileSize || !m_file.Seek(position))
        return false;
    m_position = position;
    return m_file.Tell() == position;
}

bool AbrReader::Take(void* out, uint32_t count)
{
    if (count > Remaining() || !CheckPosition())
        return false;
    if (m_file.Read(out, count) != count)
        return false;
    m_position += count;
    return true;
}

bool AbrReader::ReadU16(uint16_t& out)
{
    uint8_t b[2];
    if (!Take(b, 2))
        return false;
    out = static_cast<uint16_t>(b[0] << 8 | b[1]);
    return true;
}

bool AbrReader::ReadU32(uint32_t& out)
{
    uint8_t b[4];
    if (!Take(b, 4))
        return false;
    out = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 |
          b[3];
    return true;
}

bool AbrReader::ReadByte(uint8_t& out)
{
    return Take(&out, 1);
}

bool AbrReader::ReadBool(bool& out)
{
    uint8_t b = 0;
    if (!Take(&b, 1))
        return false;
    out = b != 0;
    return true;
}

bool AbrReader::ReadUnicodeString(LString& out)
{
    uint32_t count = 0;
    if (!ReadU32(count) || static_cast<uint64_t>(count) * 2 > Remaining())
        return false;
    LString text;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t unit = 0;
        if (!ReadU16(unit))
            return false;
        if (unit != 0)
            text.AppendChar(static_cast<wchar_t>(unit));
    }
    out = text;
    return true;
}

bool AbrReader::ReadBytes(void* out, uint64_t count)
{
    if (count > Remaining())
        return false;
    auto* to = static_cast<uint8_t*>(out);
    while (count > 0) {
        const uint32_t step = count > 0x10000000u ? 0x10000000u : static_cast<uint32_t>(count);
        if (!Take(to, step))
            return false;
        to += step;
        count -= step;
    }
    return true;
}

bool AbrReader::Skip(uint64_t count)
{
    if (count == 0)
        return true;
    if (count > Remaining() || !CheckPosition())
        return false;
    if (!m_file.Skip(count))
        return false;
    m_position += count;
    return m_file.Tell() == m_position;
}
