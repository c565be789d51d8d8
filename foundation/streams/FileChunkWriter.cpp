#include "foundation/streams/FileChunkWriter.h"

#include <windows.h>

bool FileChunkWriter::Begin(const wchar_t* path)
{
    m_good = false;
    HANDLE file = path ? CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr)
                       : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE)
        return false;
    m_file.Attach(file);
    m_good = m_writer.Begin(m_file);
    return m_good;
}

bool FileChunkWriter::WriteQueued(int32_t belowLevel)
{
    // Queued chunks whose level lies below the limit are written in queue order; the others stay.
    PreparedChunkQueue kept;
    while (m_queue.head && IsGood()) {
        PreparedChunk* chunk = m_queue.head;
        if (int32_t(chunk->order) < belowLevel) {
            const bool written =
                    m_writer.BeginChunk(chunk->tag, chunk->valueType) &&
                    (!chunk->bytes.size || m_writer.WritePayload(chunk->bytes.data, uint32_t(chunk->bytes.size))) &&
                    m_writer.EndChunk();
            m_queue.DropFirst();
            if (!written)
                m_good = false;
        } else {
            if (!kept.Add(chunk->tag, chunk->valueType, chunk->order, chunk->bytes.data, uint32_t(chunk->bytes.size)))
                m_good = false;
            m_queue.DropFirst();
        }
    }
    kept.MoveTo(m_queue);
    return IsGood();
}

bool FileChunkWriter::BeginChunk(uint16_t tag, uint16_t valueType, int32_t level)
{
    if (!IsGood())
        return false;
    if (level != -1 && !WriteQueued(level))
        return false;
    return m_good = m_writer.BeginChunk(tag, valueType);
}

bool FileChunkWriter::WriteBytes(const void* data, uint32_t size)
{
    return IsGood() && (m_good = m_writer.WritePayload(data, size));
}

bool FileChunkWriter::WriteFloat(uint16_t tag, float value)
{
    return IsGood() && (m_good = m_writer.WriteFloat(tag, value));
}

bool FileChunkWriter::BeginWeightBlock()
{
    return BeginChunk(kModelTagWeights, kChunkBytes);
}

bool FileChunkWriter::EndChunk()
{
    return IsGood() && (m_good = m_writer.EndChunk());
}

bool FileChunkWriter::EndChunkWithQueued()
{
    return WriteQueued(INT32_MAX) && EndChunk();
}

bool FileChunkWriter::WriteQueuedChunk(uint16_t tag, uint16_t valueType, const void* data, uint32_t size, int32_t level)
{
    if (!IsGood() || level < 0)
        return false;
    return m_good = m_queue.Add(tag, valueType, uint32_t(level), data, size);
}

bool FileChunkWriter::Finish()
{
    const bool finished = IsGood() && WriteQueued(INT32_MAX) && m_writer.Finish();
    m_good = false;
    m_file.Attach(INVALID_HANDLE_VALUE);
    return finished;
}
