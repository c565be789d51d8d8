#include "codecs/pgf/PgfStreams.h"

#include "foundation/streams/LComStream.h"

namespace {

void MovePgfStream(IStream* stream, short mode, int64_t offset)
{
    if (!stream || mode < 0 || mode > 2)
        return;
    LARGE_INTEGER move;
    move.QuadPart = offset;
    // libpgf's modes are the stream's origins: start, current position, end.
    stream->Seek(move, DWORD(mode), nullptr);
}

uint64_t PgfStreamPosition(IStream* stream)
{
    if (!stream)
        return 0;
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER at;
    return SUCCEEDED(stream->Seek(zero, STREAM_SEEK_CUR, &at)) ? at.QuadPart : 0;
}

} // namespace

void PgfComStream::SetPos(short mode, int64_t offset)
{
    if (IsValid())
        MovePgfStream(m_stream, mode, offset);
}

uint64_t PgfComStream::GetPos() const
{
    return IsValid() ? PgfStreamPosition(m_stream) : 0;
}

void PgfDecodeStream::Write(int* count, void*)
{
    *count = 0;
}

void PgfDecodeStream::Read(int* count, void* buffer)
{
    ULONG got = 0;
    if (!IsValid() || *count <= 0 || FAILED(m_stream->Read(buffer, ULONG(*count), &got)))
        got = 0;
    *count = int(got);
}

void PgfEncodeStream::Write(int* count, void* buffer)
{
    ULONG put = 0;
    if (!IsValid() || *count <= 0 || FAILED(m_stream->Write(buffer, ULONG(*count), &put)))
        put = 0;
    *count = int(put);
}

void PgfEncodeStream::Read(int* count, void*)
{
    *count = 0;
}
