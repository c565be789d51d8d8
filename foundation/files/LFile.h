// Thin layer over a Windows file handle, and the plain handle openers beside it.
// Every open uses FILE_ATTRIBUTE_NORMAL and no security attributes; failures leave the handle
// INVALID_HANDLE_VALUE so that later operations fail harmlessly.
#pragma once

#include <windows.h>

#include <cstdint>

class LStringArray;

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
    // Read and write, not shared; creates when missing, keeps what the file holds and starts at its
    // beginning.
    bool OpenReadWrite(const wchar_t* path);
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

    // The file dialogs. They need the window layer and are defined in ui/filedialogs/LFileBrowse.cpp;
    // only programs that link the ui library may call them. Buffers are 260 characters; the default
    // extension may be given as "png", ".png" or "*.png".
    //
    // Open one existing file. A path in file makes its folder the initial folder and file is emptied;
    // on OK file holds the chosen path, initialFolder its folder, and *filterIndex (when given) the
    // filter the user ended on (a positive *filterIndex is also the one preselected).
    static bool BrowseReadFilePath(const wchar_t* defaultExtension, HWND owner, wchar_t* file, const wchar_t* title,
                                   wchar_t* initialFolder, const wchar_t* filter, int* filterIndex);
    // Save As; a path in file keeps its name as the proposal and its folder becomes the initial folder.
    static bool BrowseSaveFilePath(const wchar_t* defaultExtension, HWND owner, wchar_t* file, wchar_t* initialFolder,
                                   const wchar_t* filter);
    // Insert Image: one or more existing files, each chosen path appended to paths.
    static bool BrowseInsertImagePaths(const wchar_t* filter, HWND owner, LStringArray& paths, wchar_t* initialFolder);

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

// Replaces the file's content with the bytes, all or nothing: they go into a new temporary file in the
// same folder, which is flushed, closed and only then moved over the target. True only when every byte
// reached the disk and the move succeeded; on failure the target is left as it was (or absent) and the
// temporary file is removed.
bool SaveBufferToFile(const wchar_t* path, const void* buffer, uint32_t count);

// Tests: SaveBufferToFile's writes fail once this many bytes of a file are written, as on a full disk;
// UINT32_MAX (the default) lets every write through. Returns the previous limit.
uint32_t SetSaveBufferWriteLimitForTesting(uint32_t bytes);
