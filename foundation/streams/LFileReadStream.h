// LFileReadStream: a COM read stream over a file, read through an 8 KB buffer.
#pragma once

#include "foundation/files/LBufferedFile.h"
#include "foundation/streams/LComStream.h"

class LFileReadStream : public LComStream {
public:
    // No file, count 1.
    LFileReadStream() = default;
    // Closes the file when one is open.
    ~LFileReadStream() override;

    // Open the file for reading through the buffered file inside the stream and note its size.
    bool Open(const wchar_t* path);
    bool OpenWithRetry(const wchar_t* path, uint32_t timeoutMs);
    void Close();
    bool IsOpen() const { return m_file.IsOpen(); }
    uint64_t Size() const { return m_size; }

    // Bytes read; fewer than count at the end of the file.
    uint32_t ReadBytes(void* buffer, uint32_t count) { return m_file.Read(buffer, count); }
    bool ReadByte(uint8_t& out) { return m_file.Read(&out, 1) == 1; }
    // The logical read position; moves empty the read buffer.
    uint64_t Tell() { return m_file.Tell(); }
    bool SeekTo(uint64_t position) { return m_file.Seek(position); }
    bool SkipForward(uint64_t count) { return m_file.Skip(count); }

    // S_OK when all requested bytes came, else S_FALSE.
    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override;

protected:
    uint64_t StreamSize() override { return m_size; }
    uint64_t StreamPosition() override { return m_file.Tell(); }
    void MoveTo(uint64_t position) override { m_file.Seek(position); }

private:
    bool NoteSize(const wchar_t* path);

    LBufferedFile m_file;
    uint64_t m_size = 0;
};
