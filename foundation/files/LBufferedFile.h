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
    bool IsOpen() const { return file_.IsOpen(); }

    // Bytes delivered; fewer than count at the end of the file.
    uint32_t Read(void* destination, uint32_t count);
    // Logical position: the handle's position minus the unread buffered bytes; 0 when unknown.
    uint64_t Tell();
    // Both empty the buffer.
    bool Seek(uint64_t offset);
    bool Skip(uint64_t count);

private:
    void EmptyBuffer() { position_ = fill_ = 0; }

    LFile file_;
    uint8_t buffer_[kBufferSize];
    uint32_t position_ = 0;
    uint32_t fill_ = 0;
};
