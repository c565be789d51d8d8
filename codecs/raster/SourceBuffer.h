// Byte-wise reading of a DIB source through a block buffer, for the readers that take their input a
// few bytes at a time (run-length data, big-endian headers): one virtual read per block, not per byte.
#pragma once

#include <cstdint>
#include <cstring>

#include "imaging/interop/DibCodec.h"

class SourceBuffer {
public:
    explicit SourceBuffer(DibSource& source) : m_source(source), m_position(source.Position()) {}

    // Bytes of the input after the read position.
    uint64_t Remaining()
    {
        const uint64_t size = m_source.Size();
        const uint64_t position = Position();
        return size > position ? size - position : 0;
    }
    uint64_t Position() const { return m_position + m_next; }

    bool ReadByte(uint8_t& out)
    {
        if (m_next == m_end && !Fill())
            return false;
        out = m_block[m_next++];
        return true;
    }
    // All count bytes or false.
    bool Read(void* buffer, uint64_t count)
    {
        uint8_t* out = static_cast<uint8_t*>(buffer);
        while (count) {
            if (m_next == m_end && !Fill())
                return false;
            uint64_t take = m_end - m_next;
            if (take > count)
                take = count;
            std::memcpy(out, m_block + m_next, size_t(take));
            m_next += uint32_t(take);
            out += take;
            count -= take;
        }
        return true;
    }
    bool ReadBE16(uint16_t& out)
    {
        uint8_t b[2];
        if (!Read(b, 2))
            return false;
        out = uint16_t(b[0] << 8 | b[1]);
        return true;
    }
    bool ReadBE32(uint32_t& out)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        out = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        return true;
    }
    // Moves forward by count bytes; false when that passes the end of the input.
    bool Skip(uint64_t count)
    {
        if (count > Remaining())
            return false;
        const uint64_t target = Position() + count;
        if (count <= uint64_t(m_end - m_next)) {
            m_next += uint32_t(count);
            return true;
        }
        m_next = m_end = 0;
        m_position = target;
        return m_source.SkipTo(target);
    }

private:
    bool Fill()
    {
        m_position += m_end;
        m_next = m_end = 0;
        m_end = m_source.Read(m_block, sizeof(m_block));
        return m_end != 0;
    }

    DibSource& m_source;
    uint64_t m_position; // source position of m_block[0]
    uint32_t m_next = 0;
    uint32_t m_end = 0;
    uint8_t m_block[65536];
};
