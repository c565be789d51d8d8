#include "foundation/streams/LFileWriteStream.h"

LFileWriteStream::~LFileWriteStream()
{
    Attach(INVALID_HANDLE_VALUE);
}

void LFileWriteStream::Attach(HANDLE file)
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = file ? file : INVALID_HANDLE_VALUE;
}

bool LFileWriteStream::WriteBytes(const void* data, uint32_t count)
{
    if (m_file == INVALID_HANDLE_VALUE || (!data && count))
        return false;
    DWORD written = 0;
    return WriteFile(m_file, data, count, &written, nullptr) && written == count;
}

bool LFileWriteStream::WriteUInt16BE(uint16_t value)
{
    const uint16_t swapped = static_cast<uint16_t>((value >> 8) | (value << 8));
    return WriteBytes(&swapped, 2);
}

bool LFileWriteStream::WriteUInt32BE(uint32_t value)
{
    const uint32_t swapped = __builtin_bswap32(value);
    return WriteBytes(&swapped, 4);
}

bool LFileWriteStream::Seek(uint64_t position)
{
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(position);
    return m_file != INVALID_HANDLE_VALUE && SetFilePointerEx(m_file, distance, nullptr, FILE_BEGIN);
}

uint64_t LFileWriteStream::Tell()
{
    LARGE_INTEGER zero = {};
    LARGE_INTEGER position = {};
    if (m_file == INVALID_HANDLE_VALUE || !SetFilePointerEx(m_file, zero, &position, FILE_CURRENT))
        return 0;
    return static_cast<uint64_t>(position.QuadPart);
}

uint64_t LFileWriteStream::Size()
{
    LARGE_INTEGER size = {};
    if (m_file == INVALID_HANDLE_VALUE || !GetFileSizeEx(m_file, &size))
        return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

HRESULT STDMETHODCALLTYPE LFileWriteStream::Write(const void* data, ULONG count, ULONG* written)
{
    DWORD done = 0;
    if (m_file != INVALID_HANDLE_VALUE && (data || !count) && !WriteFile(m_file, data, count, &done, nullptr))
        done = 0;
    if (written)
        *written = done;
    return done == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE LFileWriteStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*)
{
    return E_NOTIMPL;
}

bool ReadUInt32FromHandle(HANDLE file, uint32_t& out)
{
    DWORD read = 0;
    return ReadFile(file, &out, 4, &read, nullptr) && read == 4;
}
