#include "codecs/raster/RasterStreams.h"

#include <cstring>
#include <new>

#include "codecs/ImageCodecs.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/LImageSaveOptions.h"

namespace {

constexpr uint32_t kReadBlock = 64 * 1024;

} // namespace

RasterReader::RasterReader(DibSource& source) : m_source(source), m_buffer(new (std::nothrow) uint8_t[kReadBlock])
{
    m_next = m_end = m_buffer.get();
}

bool RasterReader::Refill()
{
    if (!m_buffer)
        return false;
    const uint32_t got = m_source.Read(m_buffer.get(), kReadBlock);
    m_next = m_buffer.get();
    m_end = m_next + got;
    return got > 0;
}

uint32_t RasterReader::Read(void* buffer, uint32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        uint32_t held = uint32_t(m_end - m_next);
        if (held == 0) {
            // Large reads go straight to the source.
            if (count - done >= kReadBlock) {
                const uint32_t got = m_source.Read(out + done, count - done);
                return done + got;
            }
            if (!Refill())
                break;
            held = uint32_t(m_end - m_next);
        }
        const uint32_t span = held < count - done ? held : count - done;
        std::memcpy(out + done, m_next, span);
        m_next += span;
        done += span;
    }
    return done;
}

bool RasterReader::Skip(uint64_t count)
{
    const uint64_t held = uint64_t(m_end - m_next);
    if (count <= held) {
        m_next += count;
        return true;
    }
    count -= held;
    m_next = m_end;
    return m_source.SkipTo(m_source.Position() + count);
}

uint64_t RasterReader::Remaining()
{
    const uint64_t size = m_source.Size();
    const uint64_t position = m_source.Position();
    return (size > position ? size - position : 0) + uint64_t(m_end - m_next);
}

RasterWriter::RasterWriter(DibSink& sink) : m_sink(sink), m_buffer(new (std::nothrow) uint8_t[kCapacity])
{}

RasterWriter::~RasterWriter()
{
    Flush();
}

bool RasterWriter::Flush()
{
    if (m_failed || !m_buffer)
        return false;
    if (m_used > 0 && !m_sink.Write(m_buffer.get(), m_used))
        m_failed = true;
    m_used = 0;
    return !m_failed;
}

bool RasterWriter::Write(const void* data, uint32_t count)
{
    if (m_failed || !m_buffer)
        return false;
    if (m_used + uint64_t(count) > kCapacity) {
        if (!Flush())
            return false;
        if (count >= kCapacity) {
            if (!m_sink.Write(data, count))
                m_failed = true;
            return !m_failed;
        }
    }
    std::memcpy(m_buffer.get() + m_used, data, count);
    m_used += count;
    return true;
}

bool RasterWriter::WriteText(const char* text)
{
    return Write(text, uint32_t(std::strlen(text)));
}

bool RasterProgress::Start()
{
    m_task->SetProgress(0);
    return !m_task->IsStopRequested();
}

bool RasterProgress::Report(double fraction)
{
    if (fraction - m_last < 0.01)
        return true;
    m_last = fraction;
    if (m_task->IsStopRequested())
        return false;
    m_task->SetProgress(fraction);
    return true;
}

bool RasterRows::Init(LImage& image, bool wantAlpha)
{
    if (!image.IsValid())
        return false;
    LImage* rows = &image;
    const int32_t format = image.format.format;
    if (format != 0 && format != 1) {
        m_copy.Create(wantAlpha ? 0 : 1, image.format.width, image.format.height);
        if (!m_copy.IsValid() || !LImage::CopyConvert(m_copy, image))
            return false;
        rows = &m_copy;
    }
    m_pixels = rows->GetPixels();
    m_stride = rows->rowStride0;
    m_bytesPerPixel = rows->format.format == 0 ? 4 : 3;
    return m_pixels != nullptr;
}

bool RasterInputHolds(RasterReader& reader, uint64_t needed)
{
    return needed <= reader.Remaining();
}

int RunRasterDecoder(RasterDecoder decoder, LTaskContext* task, ImageDecodeRequest& request)
{
    if (!request.target)
        return kTaskFailed;
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    return WithDibSource(request.stream,
                         [&](DibSource& source) { return decoder(source, *request.target, request.sourceBits, task); });
}

int RunRasterEncoder(RasterEncoder encoder, LTaskContext* task, ImageEncodeRequest& request)
{
    if (!request.image || !request.options)
        return kTaskFailed;
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    return WithDibSink(request.stream,
                       [&](DibSink& sink) { return encoder(*request.image, *request.options, sink, task); });
}
