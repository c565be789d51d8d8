// Thin layer over a Windows file handle, and the plain handle openers beside it.
// Every open uses FILE_ATTRIBUTE_NORMAL and no security attributes; failures leave the handle
// INVALID_HANDLE_VALUE so that later operations fail harmlessly.
#pragma once

#include <windows.h>

#include <cstdint>

class LFile {
public:
    LFile() = default;
    // Opens as OpenWrite, without a result.
    explicit LFile(const wchar_t* path);
    ~LFile();
    LFile(const LFile&) = delete;
    LFile& operator=(const LFile&) = delete;

    // Read only, others may read too; the file must exist.
    bool OpenRead(const wchar_t* path);
    bool OpenReadWithRetry(const wchar_t* path, uint32_t timeoutMs);
    // Read and write, not shared; creates or truncates.
    bool OpenWrite(const wchar_t* path);
    bool OpenWriteWithRetry(const wchar_t* path, uint32_t timeoutMs);
    // Read and write, others may read; creates when missing and moves to the end.
    bool OpenAppend(const wchar_t* path);
    bool OpenAppendWithRetry(const wchar_t* path);
    void Close();

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE GetHandle() const { return m_handle; }

    // Bytes read or written.
    uint32_t Read(void* buffer, uint32_t count);
    uint32_t Write(const void* buffer, uint32_t count);
    // From the start of the file; from the current position.
    bool Seek(uint64_t offset);
    bool SeekRelative(int32_t offset);
    // 0 on failure.
    uint64_t GetPosition();
    uint64_t GetSize();

    // 0 when nothing could be read.
    uint8_t ReadByte();
    bool WriteByte(uint8_t value);
    // The low two bytes of value, little-endian; true when both were written.
    bool WriteTwoBytes(uint32_t value);
    // Four bytes, little-endian.
    bool WriteInt32(int32_t value);
    // The text without its terminator; true when every byte was written.
    bool WriteTextA(const char* text);
    // The text as UTF-8, without terminator or byte-order mark; true when every byte was written.
    bool WriteTextUtf8(const wchar_t* text);
    // Formats with the program's formatter and writes the result (narrow, or from a wide format as
    // UTF-8); returns the formatted length in bytes.
    uint32_t PrintfA(const char* format, ...);
    uint32_t PrintfUtf8(const wchar_t* format, ...);

protected:
    // Closes what is open and takes the handle; true when it is valid.
    bool Attach(HANDLE handle);

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// Read handle shared for reading and writing; the file must exist.
HANDLE OpenFileShared(const wchar_t* path);
// Read handle shared for reading; the file must exist.
HANDLE OpenFileForReading(const wchar_t* path);
HANDLE OpenFileForReadingWithRetry(const wchar_t* path, uint32_t timeoutMs);
// Read and write handle, not shared, creating or truncating the file.
HANDLE CreateFileWithRetry(const wchar_t* path, uint32_t timeoutMs);
// Handle as LFile::OpenAppendWithRetry, positioned at the end.
HANDLE OpenFileForAppendWithRetry(const wchar_t* path);

// Creates or truncates the file and writes the bytes; true only when all were written.
bool SaveBufferToFile(const wchar_t* path, const void* buffer, uint32_t count);
