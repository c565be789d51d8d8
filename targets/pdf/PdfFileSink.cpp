#include "targets/pdf/PdfFileSink.h"

#include "foundation/memory/LMemory.h"
#include "foundation/text/LByteString.h"

#include <cstring>

namespace {

constexpr size_t kBufferBytes = 1u << 20;
// WriteFile takes 32-bit counts; larger blocks go in pieces.
constexpr size_t kLargestWrite = 1u << 30;

} // namespace

PdfFileSink::~PdfFileSink()
{
    LFree(m_buffer);
}

bool PdfFileSink::Open(const wchar_t* path, uint32_t retryMs)
{
    m_position = 0;
    m_flushed = 0;
    m_buffered = 0;
    m_failed = !m_file.OpenWriteWithRetry(path, retryMs);
    if (!m_failed && !m_buffer)
        m_buffer = static_cast<uint8_t*>(LMalloc(kBufferBytes));
    return !m_failed;
}

bool PdfFileSink::WriteToFile(const void* bytes, size_t count)
{
    const uint8_t* at = static_cast<const uint8_t*>(bytes);
    while (count > 0 && !m_failed) {
        size_t piece = count < kLargestWrite ? count : kLargestWrite;
        bool limited = false;
        if (m_writeLimit != UINT64_MAX && m_flushed + piece > m_writeLimit) {
            piece = m_flushed < m_writeLimit ? static_cast<size_t>(m_writeLimit - m_flushed) : 0;
            limited = true;
        }
        const uint32_t written = piece > 0 ? m_file.Write(at, static_cast<uint32_t>(piece)) : 0;
        m_flushed += written;
        if (written != piece || limited) {
            m_failed = true;
            break;
        }
        at += piece;
        count -= piece;
    }
    return !m_failed;
}

bool PdfFileSink::FlushBuffer()
{
    if (m_buffered == 0)
        return !m_failed;
    const size_t count = m_buffered;
    m_buffered = 0;
    return WriteToFile(m_buffer, count);
}

void PdfFileSink::Write(const void* bytes, size_t count)
{
    if (m_failed || count == 0)
        return;
    m_position += count;
    if (!m_buffer) {
        WriteToFile(bytes, count);
        return;
    }
    if (m_buffered + count > kBufferBytes) {
        if (!FlushBuffer())
            return;
        if (count >= kBufferBytes) {
            WriteToFile(bytes, count);
            return;
        }
    }
    std::memcpy(m_buffer + m_buffered, bytes, count);
    m_buffered += count;
}

void PdfFileSink::WriteText(const char* text)
{
    Write(text, std::strlen(text));
}

void PdfFileSink::Write(const LByteString& text)
{
    Write(text.Text(), text.length);
}

void PdfFileSink::Patch(uint64_t offset, const void* bytes, size_t count)
{
    if (m_failed || count == 0)
        return;
    if (offset > m_position || count > m_position - offset) {
        m_failed = true;
        return;
    }
    if (offset >= m_flushed) {
        // Still in the buffer.
        std::memcpy(m_buffer + (offset - m_flushed), bytes, count);
        return;
    }
    if (!FlushBuffer())
        return;
    if (!m_file.Seek(offset)) {
        m_failed = true;
        return;
    }
    const uint64_t end = m_flushed;
    m_flushed = offset;
    WriteToFile(bytes, count);
    m_flushed = end;
    if (!m_failed && !m_file.Seek(end))
        m_failed = true;
}

bool PdfFileSink::Close()
{
    if (!m_file.IsOpen())
        return false;
    FlushBuffer();
    m_file.Close();
    LFree(m_buffer);
    m_buffer = nullptr;
    return !m_failed;
}
