// COM read streams over a block of memory that the stream does not own.
//
// LMemoryReadStreamBase holds the reading; LMemoryReadStream is the stream that callers create and
// release. The owner sets the span over its memory and keeps the memory alive while the stream lives.
#pragma once

#include "foundation/memory/LByteSpan.h"
#include "foundation/streams/LComStream.h"

// The 12-byte big-endian offset table at the start of a TrueType or OpenType font.
struct SfntHeader {
    uint32_t version; // "ttcf" for a font collection
    uint16_t tableCount;
    uint16_t searchRange;
    uint16_t entrySelector;
    uint16_t rangeShift;
};

class LMemoryReadStreamBase : public LComStream {
public:
    // Reads size bytes at data; false (empty stream) for null data or size 0.
    bool SetMemory(const void* data, uint64_t size) { return m_span.Attach(data, size); }
    LByteSpan& Span() { return m_span; }

    // Bytes copied: min(count, remaining).
    uint64_t ReadRaw(void* buffer, uint64_t count);
    // Clamped to the size.
    void SetPosition(uint64_t offset) { m_span.Seek(offset); }
    uint64_t Position() const { return m_span.Position(); }
    uint64_t Size() const { return m_span.size; }
    // Forward, clamped to the end.
    void Skip(uint64_t count);
    // Big-endian to host; false, with the value left as read, when fewer bytes came.
    bool ReadUInt16BE(uint16_t& out);
    bool ReadUInt32BE(uint32_t& out);
    // The result is that of the last 16-bit read.
    bool ReadSfntHeader(SfntHeader& out);

    // S_OK when all requested bytes came, else S_FALSE.
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override;

protected:
    uint64_t StreamSize() override { return m_span.size; }
    uint64_t StreamPosition() override { return m_span.Position(); }
    void MoveTo(uint64_t position) override { m_span.Seek(position); }

    LByteSpan m_span;
};

class LMemoryReadStream final : public LMemoryReadStreamBase {
public:
    // Empty span, count 1.
    LMemoryReadStream() = default;
    ~LMemoryReadStream() override = default;
};
