#include "foundation/streams/BitWriter.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

constexpr size_t kGrowthStep = 8192;

} // namespace

BitWriter::BitWriter(bool lsbFirst) : m_lsbFirst(lsbFirst)
{}

BitWriter::~BitWriter()
{
    LFree(m_bytes);
}

bool BitWriter::Reserve(size_t extraBytes)
{
    if (m_length + extraBytes <= m_capacity)
        return true;
    // Steps of 8 KB, but at least half the current size, so that long outputs are not copied over and
    // over again.
    size_t step = m_capacity / 2 > kGrowthStep ? m_capacity / 2 : kGrowthStep;
    size_t grown = m_capacity + step;
    uint8_t* block = static_cast<uint8_t*>(LMalloc(grown));
    if (!block)
        return false;
    if (m_length)
        std::memcpy(block, m_bytes, m_length);
    LFree(m_bytes);
    m_bytes = block;
    m_capacity = grown;
    return true;
}

bool BitWriter::WriteBits(int n, uint32_t value)
{
    if (n <= 0 || n > 24)
        return false;
    // Room for every byte this call completes, before any state changes.
    if (!Reserve(size_t(m_pendingBits + n) / 8))
        return false;
    value &= (1u << n) - 1;
    if (m_lsbFirst)
        m_bitBuffer |= value << m_pendingBits;
    else
        m_bitBuffer = (m_bitBuffer << n) | value;
    m_pendingBits += n;
    while (m_pendingBits >= 8) {
        if (m_lsbFirst) {
            m_bytes[m_length++] = uint8_t(m_bitBuffer);
            m_bitBuffer >>= 8;
        } else {
            m_bytes[m_length++] = uint8_t(m_bitBuffer >> (m_pendingBits - 8));
        }
        m_pendingBits -= 8;
    }
    return true;
}

const uint8_t* BitWriter::Finish(size_t& outLength)
{
    if (m_pendingBits > 0) {
        if (!Reserve(1)) {
            outLength = 0;
            return nullptr;
        }
        uint32_t last = m_lsbFirst ? m_bitBuffer : m_bitBuffer << (8 - m_pendingBits);
        m_bytes[m_length++] = uint8_t(last);
        m_bitBuffer = 0;
        m_pendingBits = 0;
    }
    outLength = m_length;
    return m_length ? m_bytes : nullptr;
}
