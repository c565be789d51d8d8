#include "foundation/streams/BitReader.h"

BitReader::BitReader(const void* data, size_t length, bool lsbFirst)
        : m_start(static_cast<const uint8_t*>(data)), m_position(m_start), m_end(m_start ? m_start + length : m_start),
          m_lsbFirst(lsbFirst)
{}

int BitReader::ReadBits(int n)
{
    if (n <= 0 || n > 24)
        return -1;
    while (m_heldBits < n) {
        if (m_position >= m_end)
            return -1;
        uint32_t byte = *m_position++;
        if (m_lsbFirst)
            m_bitBuffer |= byte << m_heldBits;
        else
            m_bitBuffer = (m_bitBuffer << 8) | byte;
        m_heldBits += 8;
    }
    uint32_t mask = (1u << n) - 1;
    uint32_t value;
    if (m_lsbFirst) {
        value = m_bitBuffer & mask;
        m_bitBuffer >>= n;
    } else {
        value = (m_bitBuffer >> (m_heldBits - n)) & mask;
    }
    m_heldBits -= n;
    return int(value);
}
