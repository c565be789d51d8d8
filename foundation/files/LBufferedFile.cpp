#include "foundation/files/LBufferedFile.h"

#include <cstring>

bool LBufferedFile::OpenRead(const wchar_t* path)
{
    EmptyBuffer();
    return m_file.OpenRead(path);
}

bool LBufferedFile::OpenReadWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    EmptyBuffer();
    return m_file.OpenReadWithRetry(path, timeoutMs);
}

void LBufferedFile::Close()
{
    EmptyBuffer();
    m_file.Close();
}

uint32_t LBufferedFile::Read(void* destination, uint32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint32_t total = 0;
    uint32_t remaining = count;
    for (;;) {
        if (m_position == m_fill) {
            if (remaining > kDirectReadThreshold)
                return total + m_file.Read(out, remaining);
            m_position = 0;
            m_fill = m_file.Read(m_buffer, kBufferSize);
            if (m_fill == 0)
                return total;
        }
        uint32_t available = m_fill - m_position;
        uint32_t c = available < remaining ? available : remaining;
        const uint8_t* source = m_buffer + m_position;
        switch (c) { // the readers' usual field sizes as single moves
        case 1:
            *out = *source;
            break;
        case 2:
            memcpy(out, source, 2);
            break;
        case 4:
            memcpy(out, source, 4);
            break;
        case 8:
            memcpy(out, source, 8);
            break;
        default:
            memcpy(out, source, c);
            break;
        }
        m_position += c;
        total += c;
        if (c == remaining)
            return total;
        out += c;
        remaining -= c;
    }
}

uint64_t LBufferedFile::Tell()
{
    LARGE_INTEGER zero = {};
    LARGE_INTEGER position = {};
    if (!SetFilePointerEx(m_file.GetHandle(), zero, &position, FILE_CURRENT))
        return 0;
    return static_cast<uint64_t>(position.QuadPart) - (m_fill - m_position);
}

bool LBufferedFile::Seek(uint64_t offset)
{
    EmptyBuffer();
    return m_file.Seek(offset);
}

bool LBufferedFile::Skip(uint64_t count)
{
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(count) - static_cast<LONGLONG>(m_fill - m_position);
    EmptyBuffer();
    return SetFilePointerEx(m_file.GetHandle(), distance, nullptr, FILE_CURRENT) != 0;
}
