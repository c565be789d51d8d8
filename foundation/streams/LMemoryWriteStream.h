// LMemoryWriteStream: a COM write stream into a growable byte buffer that the caller owns.
//
// The tagged-chunk writer fills one of these and only then writes the bytes to disk, so a failed
// save leaves the file untouched. Writing after a backward seek overwrites bytes in place.
#pragma once

#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LComStream.h"

class LMemoryWriteStream : public LComStream {
public:
    // No buffer, capacity and position 0, count 1.
    LMemoryWriteStream() = default;
    // The buffer stays with its owner.
    ~LMemoryWriteStream() override = default;

    // Binds the buffer and empties it (its data is freed, size 0); capacity and position 0.
    void Attach(LBuffer& buffer);
    bool IsBound() const { return m_buffer != nullptr; }
    LBuffer* Buffer() const { return m_buffer; }
    uint32_t Capacity() const { return m_capacity; }

    // Bytes written: count, or 0 when no buffer is bound, data is null or the block cannot grow (then
    // nothing changes). Growth is to max(capacity x 1.5, needed).
    uint32_t Write(const void* data, uint32_t count);
    // Position (0 without buffer).
    uint32_t Tell() const { return m_buffer ? m_position : 0; }
    // Moves only when offset is within the data written so far; returns the data size.
    uint32_t Seek(uint32_t offset);

    // All return true only when every byte was written.
    bool WriteByte(uint8_t value) { return Write(&value, 1) == 1; }
    bool WriteUInt16(uint16_t value) { return Write(&value, 2) == 2; }
    bool WriteUInt32(uint32_t value) { return Write(&value, 4) == 4; }
    bool WriteUInt16BE(uint16_t value);
    bool WriteUInt32BE(uint32_t value);
    // High 32 bits first, each half big-endian.
    bool WriteUInt64BE(uint64_t value);

    // S_OK when all bytes were written, else S_FALSE.
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG count, ULONG* written) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override;

protected:
    uint64_t StreamSize() override { return m_buffer ? m_buffer->size : 0; }
    uint64_t StreamPosition() override { return Tell(); }
    void MoveTo(uint64_t position) override;

private:
    LBuffer* m_buffer = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_position = 0;
};
