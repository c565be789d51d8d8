// File reading through an 8 KB buffer, for the many small reads of the format readers.
#pragma once

#include "foundation/files/LFile.h"

#include <cstdint>

class LBufferedFile {
public:
    static constexpr uint32_t kBufferSize = 8192;
    // Requests above this size skip the buffer when it is empty.
    static constexpr uint32_t kDirectReadThreshold = 256;

    bool OpenRead(const wchar_t* path);
    bool OpenReadWithRetry(const wchar_t* path, uint32_t timeoutMs);
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }

    // Bytes delivered; fewer than count at the end of the file.
    uint32_t Read(void* destination, uint32_t count);
    // Logical position: the handle's position minus the unread buffered bytes; 0 when unknown.
    uint64_t Tell();
    // Both empty the buffer.
    bool Seek(uint64_t offset);
    bool Skip(uint64_t count);

private:
    void EmptyBuffer() { m_position = m_fill = 0; }

    LFile m_file;
    uint8_t m_buffer[kBufferSize];
    uint32_t m_position = 0;
    uint32_t m_fill = 0;
};
