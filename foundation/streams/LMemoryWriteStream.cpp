#include "foundation/streams/LMemoryWriteStream.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

void LMemoryWriteStream::Attach(LBuffer& buffer)
{
    buffer.Free();
    m_buffer = &buffer;
    m_capacity = 0;
    m_position = 0;
}

uint32_t LMemoryWriteStream::Write(const void* data, uint32_t count)
{
    if (!m_buffer || !data || count == 0)
        return 0;
    const uint64_t needed = static_cast<uint64_t>(m_position) + count;
    if (needed > UINT32_MAX)
        return 0;
    if (needed > m_capacity) {
        uint64_t grown = static_cast<uint64_t>(m_capacity) + m_capacity / 2;
        if (grown < needed || grown > UINT32_MAX)
            grown = needed;
        auto* block = static_cast<uint8_t*>(LMalloc(static_cast<size_t>(grown)));
        if (!block)
            return 0;
        if (m_buffer->data && m_buffer->size)
            std::memcpy(block, m_buffer->data, m_buffer->size);
        LFree(m_buffer->data);
        m_buffer->data = block;
        m_capacity = static_cast<uint32_t>(grown);
    }
    std::memcpy(m_buffer->data + m_position, data, count);
    m_position += count;
    if (m_position > m_buffer->size)
        m_buffer->size = m_position;
    return count;
}

uint32_t LMemoryWriteStream::Seek(uint32_t offset)
{
    if (!m_buffer)
        return 0;
    if (offset <= m_buffer->size)
        m_position = offset;
    return m_buffer->size;
}

void LMemoryWriteStream::MoveTo(uint64_t position)
{
    if (position <= UINT32_MAX)
        Seek(static_cast<uint32_t>(position));
}

bool LMemoryWriteStream::WriteUInt16BE(uint16_t value)
{
    const uint16_t swapped = static_cast<uint16_t>((value >> 8) | (value << 8));
    return Write(&swapped, 2) == 2;
}

bool LMemoryWriteStream::WriteUInt32BE(uint32_t value)
{
    const uint32_t swapped = __builtin_bswap32(value);
    return Write(&swapped, 4) == 4;
}

bool LMemoryWriteStream::WriteUInt64BE(uint64_t value)
{
    return WriteUInt32BE(static_cast<uint32_t>(value >> 32)) && WriteUInt32BE(static_cast<uint32_t>(value));
}

HRESULT STDMETHODCALLTYPE LMemoryWriteStream::Write(const void* data, ULONG count, ULONG* written)
{
    const ULONG done = Write(data, static_cast<uint32_t>(count));
    if (written)
        *written = done;
    return done == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE LMemoryWriteStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*)
{
    return E_NOTIMPL;
}
