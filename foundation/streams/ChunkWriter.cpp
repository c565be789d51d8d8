#include "foundation/streams/ChunkWriter.h"

#include "foundation/streams/LFileWriteStream.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/text/StringConvert.h"

#include <cstring>
#include <new>

namespace {

void PutLE16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void PutLE32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutLE64(uint8_t* at, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

bool PreparedChunkQueue::Add(uint16_t tag, uint16_t valueType, uint32_t order, const void* data, uint32_t size)
{
    auto* chunk = new PreparedChunk;
    if (!chunk)
        return false;
    chunk->tag = tag;
    chunk->valueType = valueType;
    chunk->order = order;
    if (data && size && !chunk->bytes.CopyFrom(data, size)) {
        delete chunk;
        return false;
    }
    if (tail)
        tail->next = chunk;
    else
        head = chunk;
    tail = chunk;
    return true;
}

void PreparedChunkQueue::DropFirst()
{
    PreparedChunk* first = head;
    if (!first)
        return;
    head = first->next;
    if (!head)
        tail = nullptr;
    delete first;
}

void PreparedChunkQueue::Clear()
{
    while (head)
        DropFirst();
}

void PreparedChunkQueue::MoveTo(PreparedChunkQueue& target)
{
    if (&target == this)
        return;
    target.Clear();
    target.head = head;
    target.tail = tail;
    head = nullptr;
    tail = nullptr;
}

ChunkWriter::~ChunkWriter()
{
    FreeOpenChunks();
}

void ChunkWriter::FreeOpenChunks()
{
    while (m_open) {
        OpenChunk* next = m_open->next;
        LFree(m_open);
        m_open = next;
    }
}

bool ChunkWriter::Fail()
{
    m_good = false;
    return false;
}

bool ChunkWriter::Put(const void* data, uint32_t size)
{
    if (size == 0)
        return true;
    if (m_memory)
        return m_memory->Write(data, size) == size;
    return m_file && m_file->WriteBytes(data, size);
}

uint64_t ChunkWriter::Position()
{
    return m_memory ? m_memory->Tell() : m_file->Tell();
}

bool ChunkWriter::MoveTo(uint64_t position)
{
    if (m_memory) {
        if (position > UINT32_MAX)
            return false;
        m_memory->Seek(static_cast<uint32_t>(position));
        return m_memory->Tell() == position;
    }
    return m_file->Seek(position);
}

bool ChunkWriter::Begin(LMemoryWriteStream& output)
{
    m_memory = &output;
    m_file = nullptr;
    if (!output.IsBound()) {
        FreeOpenChunks();
        return Fail();
    }
    return Start(kChunkStreamKindMemory, kChunkRevisionMemory);
}

bool ChunkWriter::Begin(LFileWriteStream& output)
{
    m_memory = nullptr;
    m_file = &output;
    if (!output.IsOpen()) {
        FreeOpenChunks();
        return Fail();
    }
    return Start(kChunkStreamKindFile, kChunkRevisionFile);
}

bool ChunkWriter::Begin(LFileWriteStream& output, PreparedChunkQueue& queue)
{
    if (!Begin(output))
        return false;
    queue.MoveTo(m_queued);
    WriteQueued(true);
    return m_good;
}

bool ChunkWriter::WriteQueued(bool inOrder)
{
    for (uint32_t expected = 0; m_good && m_queued.head; ++expected) {
        const PreparedChunk& chunk = *m_queued.head;
        if (inOrder && chunk.order != expected)
            break;
        if (chunk.bytes.data && !WriteValueChunk(chunk.tag, chunk.valueType, chunk.bytes.data, chunk.bytes.size))
            return false;
        m_queued.DropFirst();
    }
    return m_good;
}

bool ChunkWriter::Start(uint32_t kind, uint16_t revision)
{
    FreeOpenChunks();
    m_queued.Clear();
    m_good = true;
    m_revision = revision;
    uint8_t header[kChunkStreamHeaderSize];
    std::memcpy(header, kChunkStreamMagic, 4);
    PutLE16(header + 4, kChunkStreamVersion);
    PutLE32(header + 6, kind);
    PutLE16(header + 10, revision);
    if (!Put(header, sizeof(header)))
        return Fail();
    return BeginChunk(0, kChunkContainer);
}

bool ChunkWriter::BeginChunk(uint16_t tag, uint16_t valueType)
{
    if (!m_good)
        return false;
    uint8_t header[kChunkHeaderSize];
    PutLE16(header, tag);
    PutLE16(header + 2, valueType);
    PutLE64(header + 4, 0);
    if (!Put(header, sizeof(header)))
        return Fail();
    auto* record = static_cast<OpenChunk*>(LMalloc(sizeof(OpenChunk)));
    if (!record)
        return Fail();
    record->next = m_open;
    record->tag = tag;
    record->valueType = valueType;
    record->payloadPosition = Position();
    m_open = record;
    return true;
}

bool ChunkWriter::CloseInnermost()
{
    OpenChunk* record = m_open;
    m_open = record->next;
    const uint64_t end = Position();
    uint8_t length[8];
    PutLE64(length, end - record->payloadPosition);
    const bool patched =
            end >= record->payloadPosition && MoveTo(record->payloadPosition - 8) && Put(length, 8) && MoveTo(end);
    LFree(record);
    return patched ? true : Fail();
}

bool ChunkWriter::EndChunk()
{
    // The root is closed only by Finish.
    if (!m_good || !m_open || !m_open->next)
        return false;
    return CloseInnermost();
}

bool ChunkWriter::WritePayload(const void* data, uint32_t size)
{
    if (!m_good || (!data && size))
        return false;
    return Put(data, size) ? true : Fail();
}

bool ChunkWriter::WriteValueChunk(uint16_t tag, uint16_t valueType, const void* data, uint32_t size)
{
    return BeginChunk(tag, valueType) && WritePayload(data, size) && EndChunk();
}

bool ChunkWriter::WriteBool(uint16_t tag, bool value)
{
    const uint8_t byte = value ? 1 : 0;
    return WriteValueChunk(tag, kChunkBool, &byte, 1);
}

bool ChunkWriter::WriteInt32(uint16_t tag, int32_t value)
{
    uint8_t bytes[4];
    PutLE32(bytes, static_cast<uint32_t>(value));
    return WriteValueChunk(tag, kChunkInt32, bytes, 4);
}

bool ChunkWriter::WriteInt64(uint16_t tag, int64_t value)
{
    uint8_t bytes[8];
    PutLE64(bytes, static_cast<uint64_t>(value));
    return WriteValueChunk(tag, kChunkInt64, bytes, 8);
}

bool ChunkWriter::WriteFloat(uint16_t tag, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    uint8_t bytes[4];
    PutLE32(bytes, bits);
    return WriteValueChunk(tag, kChunkFloat, bytes, 4);
}

bool ChunkWriter::WriteBytes(uint16_t tag, const void* data, uint32_t size)
{
    if (!data && size)
        return false;
    return WriteValueChunk(tag, kChunkBytes, data, size);
}

bool ChunkWriter::WriteString(uint16_t tag, const wchar_t* text)
{
    if (!m_good)
        return false;
    LUtf8Text utf8(text ? text : L"");
    return WriteUtf8(tag, utf8.text);
}

bool ChunkWriter::WriteUtf8(uint16_t tag, const char* text)
{
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    if (length >= UINT32_MAX)
        return Fail();
    return WriteValueChunk(tag, kChunkUtf8, text, static_cast<uint32_t>(length + 1));
}

bool ChunkWriter::Finish()
{
    if (!m_good || !m_open)
        return false;
    if (m_open->next) {
        // A chunk other than the root was never closed: the lengths would come out wrong.
        FreeOpenChunks();
        return Fail();
    }
    const bool closed = WriteQueued(false) && CloseInnermost() && Put(kChunkStreamMagic, 4);
    m_good = false;
    return closed;
}
