// ChunkWriter: writes a tagged-chunk stream (see ChunkFormat.h) into a memory stream or a file stream.
//
// The writer keeps a sticky good flag: after the first failed write every operation does nothing and
// returns false, and Finish reports the failure, so the caller discards the output. A chunk is written
// with a zero length first; closing it seeks back and patches the length.
#pragma once

#include "foundation/memory/LBuffer.h"
#include "foundation/streams/ChunkFormat.h"

#include <cstdint>

class LFileWriteStream;
class LMemoryWriteStream;

// A chunk made ahead of the stream: its tag, value type, place in the write order and payload.
struct PreparedChunk {
    PreparedChunk* next = nullptr;
    uint16_t tag = 0;
    uint16_t valueType = 0;
    uint32_t order = 0;
    LBuffer bytes; // no block: the chunk is dropped, never written
};

// A list of prepared chunks that owns them.
class PreparedChunkQueue {
public:
    PreparedChunk* head = nullptr;
    PreparedChunk* tail = nullptr;

    PreparedChunkQueue() = default;
    PreparedChunkQueue(const PreparedChunkQueue&) = delete;
    PreparedChunkQueue& operator=(const PreparedChunkQueue&) = delete;
    ~PreparedChunkQueue() { Clear(); }

    // Appends a chunk holding a copy of size bytes (none when data is null or size 0); false, with the
    // queue unchanged, when memory runs out.
    bool Add(uint16_t tag, uint16_t valueType, uint32_t order, const void* data, uint32_t size);
    // Unlinks and deletes the first chunk; an empty queue does nothing.
    void DropFirst();
    void Clear();
    // Hands every chunk to target (whose own chunks are deleted) and empties this queue.
    void MoveTo(PreparedChunkQueue& target);
};

class ChunkWriter {
public:
    ChunkWriter() = default;
    // Frees the records of chunks still open; the output stays with its owner.
    ~ChunkWriter();
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    // Write the stream header and open the root chunk. The memory form (kind 21, revision 0) needs a
    // stream bound to its buffer, the file form (kind 45, revision 1) a stream holding an open file.
    bool Begin(LMemoryWriteStream& output);
    bool Begin(LFileWriteStream& output);
    // The file form with chunks prepared ahead: the root is begun as above, nothing queued written.
    // When the writer is still good the queue's chunks pass to the writer (queue left empty; otherwise
    // they stay with the caller) and those at its head are written at once into the root, in list
    // order, while their order numbers run 0, 1, 2, ... without a gap; a chunk without bytes is
    // dropped unwritten but keeps its place in the count. The rest stay queued on the root until
    // Finish writes them, in list order, before the root closes. Returns the writer's good state.
    bool Begin(LFileWriteStream& output, PreparedChunkQueue& queue);

    bool BeginChunk(uint16_t tag, uint16_t valueType);
    bool BeginContainer(uint16_t tag) { return BeginChunk(tag, kChunkContainer); }
    // Closes the innermost open chunk. Only Finish closes the root: with only the root open (or
    // nothing) this refuses, writes nothing and leaves the writer as it was.
    bool EndChunk();

    // Each writes one complete chunk.
    bool WriteBool(uint16_t tag, bool value);
    bool WriteInt32(uint16_t tag, int32_t value);
    bool WriteInt64(uint16_t tag, int64_t value);
    bool WriteFloat(uint16_t tag, float value);
    bool WriteBytes(uint16_t tag, const void* data, uint32_t size);
    // UTF-16 text, stored as UTF-8 with its terminating zero (null counts as empty).
    bool WriteString(uint16_t tag, const wchar_t* text);
    bool WriteUtf8(uint16_t tag, const char* text);

    // Writes the chunks still queued on the root, closes the root chunk and writes the trailer; the writer then takes no more writes. False when
    // the writer had failed or finished, a chunk other than the root is still open, or a write fails.
    // Open inner chunks are never closed on the caller's behalf (their lengths would be guesses): the
    // writer fails instead, writing nothing more, and the caller discards the output.
    bool Finish();

    bool IsGood() const { return m_good; }
    uint16_t Revision() const { return m_revision; }

    // Writes payload bytes into the chunk opened last (for callers that stream a large payload).
    bool WritePayload(const void* data, uint32_t size);

private:
    struct OpenChunk {
        OpenChunk* next;
        uint16_t tag;
        uint16_t valueType;
        uint64_t payloadPosition;
    };

    bool Start(uint32_t kind, uint16_t revision);
    bool WriteValueChunk(uint16_t tag, uint16_t valueType, const void* data, uint32_t size);
    // Writes and drops queued chunks from the head while inOrder is false or their order numbers
    // run on from 0 without a gap.
    bool WriteQueued(bool inOrder);
    bool CloseInnermost();
    bool Fail();
    void FreeOpenChunks();
    // The output, whichever form it is.
    bool Put(const void* data, uint32_t size);
    uint64_t Position();
    bool MoveTo(uint64_t position);

    LMemoryWriteStream* m_memory = nullptr;
    LFileWriteStream* m_file = nullptr;
    bool m_good = false;
    uint16_t m_revision = 0;
    OpenChunk* m_open = nullptr;
    PreparedChunkQueue m_queued; // chunks waiting on the root
};
