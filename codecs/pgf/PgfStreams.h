// The stream objects handed to the "libpgf3" component: libpgf's stream interface over the request's
// stream. One class serves file and memory streams alike through their COM interface.
#pragma once

#include "codecs/pgf/PgfComponentApi.h"

class LComStream;

// What both directions share: the request's stream, its validity and the position.
class PgfComStream : public PgfStreamAdapter {
public:
    // valid: the request has a source or sink (an open file, a memory range or a buffer).
    PgfComStream(LComStream* stream, bool valid) : m_stream(stream), m_valid(valid) {}
    // Moves the file pointer or the memory stream's position.
    void SetPos(short mode, int64_t offset) override;
    uint64_t GetPos() const override;
    bool IsValid() const override { return m_valid && m_stream; }

protected:
    LComStream* m_stream;
    bool m_valid;
};

// Reading: Read takes up to the count and sets it to the bytes read; Write takes nothing.
class PgfDecodeStream : public PgfComStream {
public:
    using PgfComStream::PgfComStream;
    void Write(int* count, void* buffer) override;
    void Read(int* count, void* buffer) override;
};

// Writing: Write puts the bytes and sets the count to the bytes written; Read takes nothing.
class PgfEncodeStream : public PgfComStream {
public:
    using PgfComStream::PgfComStream;
    void Write(int* count, void* buffer) override;
    void Read(int* count, void* buffer) override;
};
