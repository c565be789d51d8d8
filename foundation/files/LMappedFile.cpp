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
    file_ = OpenFileForReading(path);
    if (file_ == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    // An empty file cannot be mapped; a file of 4 GB or more does not fit the 32-bit size.
    if (!GetFileSizeEx(file_, &size) || size.QuadPart <= 0 || size.QuadPart > 0xFFFFFFFFll) {
        Close();
        return false;
    }
    mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping_ == nullptr) {
        Close();
        return false;
    }
    view_ = static_cast<const uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
    if (view_ == nullptr) {
        Close();
        return false;
    }
    size_ = static_cast<uint32_t>(size.QuadPart);
    position_ = 0;
    return true;
}

void LMappedFile::Close()
{
    if (view_ != nullptr)
        UnmapViewOfFile(view_);
    view_ = nullptr;
    if (mapping_ != nullptr)
        CloseHandle(mapping_);
    mapping_ = nullptr;
    size_ = 0;
    position_ = 0;
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}

uint32_t LMappedFile::ReadBytes(void* buffer, uint32_t count)
{
    if (view_ == nullptr || position_ >= size_)
        return 0;
    uint32_t available = size_ - position_;
    uint32_t n = count < available ? count : available;
    memcpy(buffer, view_ + position_, n);
    position_ += n;
    return n;
}
