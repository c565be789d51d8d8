// The stream objects handed to the "libpgf3" component: libpgf's stream interface over the request's
// stream. One class serves file and memory streams alike through their COM interface.
#pragma once

#include "codecs/pgf/PgfComponentApi.h"

class LComStream;

// Reading: Read takes up to the count and sets it to the bytes read; Write takes nothing.
class PgfDecodeStream : public PgfStreamAdapter {
public:
    // valid: the request has a source (an open file or a memory range).
    PgfDecodeStream(LComStream* stream, bool valid) : m_stream(stream), m_valid(valid) {}
    void Write(int* count, void* buffer) override;
    void Read(int* count, void* buffer) override;
    void SetPos(short mode, int64_t offset) override;
    uint64_t GetPos() const override;
    bool IsValid() const override { return m_valid && m_stream; }

private:
    LComStream* m_stream;
    bool m_valid;
};

// Writing: Write puts the bytes and sets the count to the bytes written; Read takes nothing. SetPos
// moves the file pointer or the memory stream's write position.
class PgfEncodeStream : public PgfStreamAdapter {
public:
    // valid: the request has a sink (an open file or a buffer).
    PgfEncodeStream(LComStream* stream, bool valid) : m_stream(stream), m_valid(valid) {}
    void Write(int* count, void* buffer) override;
    void Read(int* count, void* buffer) override;
    void SetPos(short mode, int64_t offset) override;
    uint64_t GetPos() const override;
    bool IsValid() const override { return m_valid && m_stream; }

private:
    LComStream* m_stream;
    bool m_valid;
};
