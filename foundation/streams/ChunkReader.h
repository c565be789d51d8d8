// Reading a tagged-chunk stream (see ChunkFormat.h) from a file or from bytes in memory.
//
// ChunkReader checks the stream header and holds the root chunk; a ChunkCursor walks the chunks of one
// container, and its current ChunkHeader reads that chunk's value. Files come from outside, so every
// length is checked: a chunk that runs past its container or the end of the file fails the reader,
// value reads never leave their chunk, the input only moves forward, and a text is taken into memory
// only up to kMaxChunkTextBytes. A failed header read clears the reader's good flag, which ends every
// cursor of that reader.
#pragma once

#include "foundation/streams/ChunkFormat.h"

#include <cstdint>

class ChunkReader;
class LFileReadStream;
class LString;

// One chunk as read.
class ChunkHeader {
public:
    uint16_t tag = 0xFFFF;
    uint16_t valueType = 0xFFFF;
    uint64_t payloadPosition = 0; // input position right after the 12 header bytes
    uint64_t payloadLength = 0;
    int32_t index = -1; // place within the container, from 0

    // None of the reads checks the value type; the caller picks the read that matches the tag it
    // knows. A read that would run past the end of the payload reads nothing and returns false.
    bool ReadBool(bool& out);
    // out is written only when all 4 bytes were read.
    bool ReadInt(int32_t& out);
    bool ReadFloat(float& out);
    bool ReadBytes(void* buffer, uint32_t count);
    // The whole payload as UTF-8 text up to its first zero (a last byte that is not zero is dropped).
    // False for an empty payload, one above kMaxChunkTextBytes or a short read.
    bool ReadString(LString& out);
    // The text of the first 1,560 payload bytes into a 260-unit buffer (at most 259 characters, always
    // terminated); the rest of the payload is passed over.
    bool ReadStringToBuffer(wchar_t* out);
    // Moves the input to the end of the payload.
    bool SkipPayload();

    uint64_t PayloadEnd() const { return payloadPosition + payloadLength; }

private:
    friend class ChunkReader;
    friend class ChunkCursor;
    ChunkReader* m_reader = nullptr;
};

class ChunkReader {
public:
    // No input, good flag clear, version and revision 0, root header fresh.
    ChunkReader() = default;

    // Checks the header ("lsdf", version 1, the expected kind; any revision) and reads the root chunk
    // header, which must be tag 0, a container, and lie within the file. The input then stands at the
    // start of the root payload.
    bool Open(LFileReadStream& input, uint32_t expectedKind);
    // The same checks over bytes in memory (a clipboard block, say), which stay the caller's and must
    // outlive the reader; every length is checked against the size given.
    bool Open(const uint8_t* bytes, uint64_t size, uint32_t expectedKind);
    // Reads the trailer right after the root payload: true when it is "lsdf". Clears the good flag in
    // any case (call once, after the top cursor has run to its end).
    bool CheckEnd();

    bool IsGood() const { return m_good; }
    uint16_t Version() const { return m_version; }
    uint16_t Revision() const { return m_revision; }
    const ChunkHeader& Root() const { return m_root; }

private:
    friend class ChunkCursor;
    friend class ChunkHeader;

    // Reads a 12-byte header at the input position; the chunk must end by limit. A short read or a
    // chunk past the limit clears the good flag.
    bool ReadHeader(ChunkHeader& header, uint64_t limit);
    // The header and root checks of both Open forms, once the input is in place.
    bool OpenInput(uint32_t expectedKind);
    bool HasInput() const { return m_input || m_memory; }
    // Reads count bytes of the header's payload at the input position; all or nothing.
    bool ReadPayload(const ChunkHeader& header, void* buffer, uint32_t count);
    // Moves the input forward to position; never backwards.
    bool SkipTo(uint64_t position);
    uint32_t ReadInput(void* buffer, uint32_t count);

    LFileReadStream* m_input = nullptr;
    const uint8_t* m_memory = nullptr; // the bytes of the memory form (m_size of them)
    bool m_good = false;
    uint16_t m_version = 0;
    uint16_t m_revision = 0;
    ChunkHeader m_root;
    uint64_t m_position = 0; // input position, kept here so that no system call is needed to know it
    uint64_t m_size = 0;     // input size
};

// Walks the chunks of one container.
class ChunkCursor {
public:
    // Over the root payload; valid when the reader is good and the root holds a chunk.
    bool OpenTop(ChunkReader& reader);
    // Over the payload of the container chunk that header gives, whose payload has not been read yet.
    bool OpenChild(ChunkReader& reader, const ChunkHeader& header);
    bool IsValid() const;
    // Moves to the end of the current chunk (however much of it was read) and reads the next header;
    // the cursor turns invalid at the end of its container or when the read fails.
    bool Next();
    // (payload position of the current chunk - range start) / range length; 1.0 for an empty range.
    double GetProgress() const;
    // Payload length of the current chunk / range length; 1.0 for an empty range.
    double GetChunkShare() const;

    ChunkHeader& Current() { return m_header; }
    const ChunkHeader& Current() const { return m_header; }

private:
    bool OpenRange(ChunkReader& reader, uint64_t start, uint64_t end);

    ChunkReader* m_reader = nullptr;
    ChunkHeader m_header;
    uint64_t m_rangeStart = 0;
    uint64_t m_rangeEnd = 0;
    bool m_valid = false;
};
