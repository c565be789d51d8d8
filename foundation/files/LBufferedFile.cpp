#include "foundation/files/LBufferedFile.h"

#include <cstring>

bool LBufferedFile::OpenRead(const wchar_t* path)
{
    EmptyBuffer();
    return file_.OpenRead(path);
}

bool LBufferedFile::OpenReadWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    EmptyBuffer();
    return file_.OpenReadWithRetry(path, timeoutMs);
}

void LBufferedFile::Close()
{
    EmptyBuffer();
    file_.Close();
}

uint32_t LBufferedFile::Read(void* destination, uint32_t count)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint32_t total = 0;
    uint32_t remaining = count;
    for (;;) {
        if (position_ == fill_) {
            if (remaining > kDirectReadThreshold)
                return total + file_.Read(out, remaining);
            position_ = 0;
            fill_ = file_.Read(buffer_, kBufferSize);
            if (fill_ == 0)
                return total;
        }
        uint32_t available = fill_ - position_;
        uint32_t c = available < remaining ? available : remaining;
        const uint8_t* source = buffer_ + position_;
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
        position_ += c;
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
    if (!SetFilePointerEx(file_.GetHandle(), zero, &position, FILE_CURRENT))
        return 0;
    return static_cast<uint64_t>(position.QuadPart) - (fill_ - position_);
}

bool LBufferedFile::Seek(uint64_t offset)
{
    EmptyBuffer();
    return file_.Seek(offset);
}

bool LBufferedFile::Skip(uint64_t count)
{
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(count) - static_cast<LONGLONG>(fill_ - position_);
    EmptyBuffer();
    return SetFilePointerEx(file_.GetHandle(), distance, nullptr, FILE_CURRENT) != 0;
}
