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

    const uint8_t* GetData() const { return m_view; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetPosition() const { return m_position; }
    void SetPosition(uint32_t position) { m_position = position; }

private:
    HANDLE m_mapping = nullptr;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    const uint8_t* m_view = nullptr;
    uint32_t m_position = 0;
    uint32_t m_size = 0;
};
