// ChunkWriter: writes a tagged-chunk stream (see ChunkFormat.h) into a memory stream or a file stream.
//
// The writer keeps a sticky good flag: after the first failed write every operation does nothing and
// returns false, and Finish reports the failure, so the caller discards the output. A chunk is written
// with a zero length first; closing it seeks back and patches the length.
#pragma once

#include "foundation/streams/ChunkFormat.h"

#include <cstdint>

class LFileWriteStream;
class LMemoryWriteStream;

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

    // Closes the root chunk and writes the trailer; the writer then takes no more writes. False when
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
};
