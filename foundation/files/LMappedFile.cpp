#include "foundation/files/LMappedFile.h"

#include "foundation/files/LFile.h"

#include <cstring>

LMappedFile::~LMappedFile()
{
    Close();
}

bool LMappedFile::Open(const wchar_t* path)
{
    Close();
    m_file = OpenFileForReading(path);
    if (m_file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    // An empty file cannot be mapped; a file of 4 GB or more does not fit the 32-bit size.
    if (!GetFileSizeEx(m_file, &size) || size.QuadPart <= 0 || size.QuadPart > 0xFFFFFFFFll) {
        Close();
        return false;
    }
    m_mapping = CreateFileMappingW(m_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (m_mapping == nullptr) {
        Close();
        return false;
    }
    m_view = static_cast<const uint8_t*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0));
    if (m_view == nullptr) {
        Close();
        return false;
    }
    m_size = static_cast<uint32_t>(size.QuadPart);
    m_position = 0;
    return true;
}

void LMappedFile::Close()
{
    if (m_view != nullptr)
        UnmapViewOfFile(m_view);
    m_view = nullptr;
    if (m_mapping != nullptr)
        CloseHandle(m_mapping);
    m_mapping = nullptr;
    m_size = 0;
    m_position = 0;
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

uint32_t LMappedFile::ReadBytes(void* buffer, uint32_t count)
{
    if (m_view == nullptr || m_position >= m_size)
        return 0;
    uint32_t available = m_size - m_position;
    uint32_t n = count < available ? count : available;
    memcpy(buffer, m_view + m_position, n);
    m_position += n;
    return n;
}
