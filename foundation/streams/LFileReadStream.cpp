#include "foundation/streams/LFileReadStream.h"

LFileReadStream::~LFileReadStream()
{
    Close();
}

bool LFileReadStream::NoteSize(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &attributes)) {
        Close();
        return false;
    }
    m_size = (static_cast<uint64_t>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    return true;
}

bool LFileReadStream::Open(const wchar_t* path)
{
    Close();
    return m_file.OpenRead(path) && NoteSize(path);
}

bool LFileReadStream::OpenWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    Close();
    return m_file.OpenReadWithRetry(path, timeoutMs) && NoteSize(path);
}

void LFileReadStream::Close()
{
    m_file.Close();
    m_size = 0;
}

HRESULT STDMETHODCALLTYPE LFileReadStream::Read(void* buffer, ULONG count, ULONG* read)
{
    const uint32_t got = buffer ? m_file.Read(buffer, count) : 0;
    if (read)
        *read = got;
    return got == count ? S_OK : S_FALSE;
}
