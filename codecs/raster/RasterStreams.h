// The byte reading, byte writing, row access and progress that the raster codecs of this folder
// share. Reading and writing go through the DIB codec's source and sink adapters, so one codec
// serves file and memory streams alike; both are buffered here, so that codecs can take single
// bytes without a virtual call for each.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LFileWriteStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"
#include "imaging/interop/DibCodec.h"

struct ImageDecodeRequest;
struct ImageEncodeRequest;
struct LImageSaveOptions;

// Buffered reading of a source from its current position.
class RasterReader {
public:
    explicit RasterReader(DibSource& source);
    bool IsValid() const { return m_buffer != nullptr; }

    bool ReadByte(uint8_t& out)
    {
        if (m_next == m_end && !Refill())
            return false;
        out = *m_next++;
        return true;
    }
    // The next byte without taking it; false at the end of the data.
    bool PeekByte(uint8_t& out)
    {
        if (m_next == m_end && !Refill())
            return false;
        out = *m_next;
        return true;
    }
    // Bytes delivered (fewer at the end of the data).
    uint32_t Read(void* buffer, uint32_t count);
    bool ReadExact(void* buffer, uint32_t count) { return Read(buffer, count) == count; }
    bool ReadBE16(uint16_t& out)
    {
        uint8_t b[2];
        if (!ReadExact(b, 2))
            return false;
        out = uint16_t(b[0] << 8 | b[1]);
        return true;
    }
    bool ReadBE32(uint32_t& out)
    {
        uint8_t b[4];
        if (!ReadExact(b, 4))
            return false;
        out = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        return true;
    }
    bool Skip(uint64_t count);
    // Bytes of input not yet taken.
    uint64_t Remaining();

private:
    bool Refill();

    DibSource& m_source;
    std::unique_ptr<uint8_t[]> m_buffer;
    const uint8_t* m_next = nullptr;
    const uint8_t* m_end = nullptr;
};

// Buffered writing to a sink; Flush hands the rest on (also done by the destructor, unchecked).
class RasterWriter {
public:
    explicit RasterWriter(DibSink& sink);
    ~RasterWriter();
    bool IsValid() const { return m_buffer != nullptr; }
    bool Write(const void* data, uint32_t count);
    bool WriteByte(uint8_t value)
    {
        if (m_used == kCapacity && !Flush())
            return false;
        m_buffer[m_used++] = value;
        return true;
    }
    bool WriteText(const char* text);
    bool Flush();

private:
    static constexpr uint32_t kCapacity = 64 * 1024;
    DibSink& m_sink;
    std::unique_ptr<uint8_t[]> m_buffer;
    uint32_t m_used = 0;
    bool m_failed = false;
};

// Progress of a decoder: reported, after a stop check, whenever it has moved by at least 0.01.
class RasterProgress {
public:
    explicit RasterProgress(LTaskContext* task) : m_task(task) {}
    // Reports 0; false when a stop was requested.
    bool Start();
    // False when a stop was requested.
    bool Report(double fraction);

private:
    LTaskContext* m_task;
    double m_last = 0;
};

// The rows of an image to encode as 24-bit B,G,R (format 1) or 32-bit B,G,R,A (format 0) bytes: the
// image's own rows when it has one of these formats, else those of a converted copy.
class RasterRows {
public:
    // wantAlpha: other formats are converted to format 0 (else to format 1).
    bool Init(LImage& image, bool wantAlpha);
    const uint8_t* Row(int32_t y) const { return m_pixels + int64_t(y) * m_stride; }
    int32_t BytesPerPixel() const { return m_bytesPerPixel; }
    int32_t PixelFormat() const { return m_bytesPerPixel == 4 ? 0 : 1; }

private:
    LImage m_copy;
    const uint8_t* m_pixels = nullptr;
    int64_t m_stride = 0;
    int32_t m_bytesPerPixel = 0;
};

// Bytes left in the source that data of `needed` bytes must fit into; used to refuse headers that
// claim more data than the input holds before any pixel memory is allocated.
bool RasterInputHolds(RasterReader& reader, uint64_t needed);

// Calls body(DibSource&) over a file or memory stream of the program; 2 for a stream of another kind.
template <typename Body>
int WithDibSource(LComStream* stream, Body&& body)
{
    if (auto* file = dynamic_cast<LFileReadStream*>(stream)) {
        DibFileSource source(*file);
        return body(static_cast<DibSource&>(source));
    }
    if (auto* memory = dynamic_cast<LMemoryReadStreamBase*>(stream)) {
        DibMemorySource source(*memory);
        return body(static_cast<DibSource&>(source));
    }
    return kTaskFailed;
}

// Calls body(DibSink&) over a file or memory stream of the program; 2 for a stream of another kind.
template <typename Body>
int WithDibSink(LComStream* stream, Body&& body)
{
    if (auto* file = dynamic_cast<LFileWriteStream*>(stream)) {
        DibFileSink sink(*file);
        return body(static_cast<DibSink&>(sink));
    }
    if (auto* memory = dynamic_cast<LMemoryWriteStream*>(stream)) {
        DibMemorySink sink(*memory);
        return body(static_cast<DibSink&>(sink));
    }
    return kTaskFailed;
}

// The codec table's entries run these over the request's file or memory stream.
using RasterDecoder = int (*)(DibSource& source, LImage& target, int32_t& sourceBits, LTaskContext* task);
using RasterEncoder = int (*)(LImage& image, const LImageSaveOptions& options, DibSink& sink, LTaskContext* task);
int RunRasterDecoder(RasterDecoder decoder, LTaskContext* task, ImageDecodeRequest& request);
int RunRasterEncoder(RasterEncoder encoder, LTaskContext* task, ImageEncodeRequest& request);
