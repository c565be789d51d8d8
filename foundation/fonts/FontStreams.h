#pragma once
// Byte streams of font files: numbers in font files are big-endian and are kept in host order in memory.
//
// FontReadStream reads a memory block it does not own; every read is checked against the block's end,
// and a read that would pass it reads nothing and fails. FontWriteStream builds a file in memory and can go
// back to patch what it wrote; its first failure sticks.
#include "foundation/memory/LArray.h"

#include <cstddef>
#include <cstdint>

class FontReadStream {
public:
    FontReadStream() = default;
    FontReadStream(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}

    size_t Size() const { return m_size; }
    size_t Position() const { return m_position; }
    size_t Left() const { return m_size - m_position; }
    const uint8_t* Bytes() const { return m_bytes; }
    // False, the position unchanged, for an offset past the end.
    bool Seek(size_t offset);
    bool Skip(size_t count);

    // Each reads at the position and moves past what it read; false, with out and the position
    // unchanged, when the block holds fewer bytes than asked for.
    bool ReadBigEndian16(uint16_t& out);
    bool ReadBigEndian16(int16_t& out);
    bool ReadBigEndian32(uint32_t& out);
    bool ReadBigEndian32(int32_t& out);
    bool ReadBytes(void* out, size_t count);

    // A stream over the next count bytes (its own position 0); false when fewer are left. The position of
    // this stream does not move.
    bool Slice(size_t count, FontReadStream& out) const;

private:
    const uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};

class FontWriteStream {
public:
    bool Failed() const { return m_failed; }
    size_t Position() const { return m_position; }
    size_t Size() const { return m_bytes.count; }
    const uint8_t* Bytes() const { return m_bytes.items; }

    // Writes at the position (over what is there, growing the file at its end) and moves past it;
    // false once any write failed.
    bool Write(const void* bytes, size_t count);
    bool WriteBigEndian16(uint16_t value);
    bool WriteBigEndian32(uint32_t value);
    // Moves to an offset inside the file or at its end; false beyond it.
    bool Seek(size_t offset);

    // Tests: writes fail once the file would hold more than this many bytes.
    void SetWriteLimitForTesting(size_t bytes) { m_limit = bytes; }

private:
    LArray<uint8_t> m_bytes;
    size_t m_position = 0;
    size_t m_limit = SIZE_MAX;
    bool m_failed = false;
};

// The big-endian number at bytes (which must hold 2 or 4 bytes).
inline uint16_t BigEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}
inline uint32_t BigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}
