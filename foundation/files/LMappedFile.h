// Read-only memory mapping of a whole file (below 4 GB) with a read position.
#pragma once

#include <windows.h>

#include <cstdint>

// What the mapped file and the readers built on it open through.
class LFileSource {
public:
    virtual ~LFileSource() = default;
    virtual bool Open(const wchar_t* path) = 0;
};

class LMappedFile : public LFileSource {
public:
    LMappedFile() = default;
    ~LMappedFile() override;
    LMappedFile(const LMappedFile&) = delete;
    LMappedFile& operator=(const LMappedFile&) = delete;

    // Maps the whole file; on failure everything made so far is closed and the result is false.
    bool Open(const wchar_t* path) override;
    void Close();

    // Copies at most count bytes from the read position and advances it; 0 at the end or when
    // nothing is mapped.
    uint32_t ReadBytes(void* buffer, uint32_t count);

    const uint8_t* GetData() const { return view_; }
    uint32_t GetSize() const { return size_; }
    uint32_t GetPosition() const { return position_; }
    void SetPosition(uint32_t position) { position_ = position; }

private:
    HANDLE mapping_ = nullptr;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    const uint8_t* view_ = nullptr;
    uint32_t position_ = 0;
    uint32_t size_ = 0;
};
