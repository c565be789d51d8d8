// LFileWriteStream: a COM write stream straight to a file handle. The owner opens the file and hands
// the handle over; the stream closes it when it goes away.
#pragma once

#include "foundation/streams/LComStream.h"

class LFileWriteStream : public LComStream {
public:
    // No file, count 1.
    LFileWriteStream() = default;
    // Closes the handle when one is set.
    ~LFileWriteStream() override;

    // Takes over an open handle (closing the one held before).
    void Attach(HANDLE file);
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return m_file; }

    // All return true only when every byte was written.
    bool WriteBytes(const void* data, uint32_t count);
    bool WriteByte(uint8_t value) { return WriteBytes(&value, 1); }
    // Little-endian, as the host stores them.
    bool WriteUInt16(uint16_t value) { return WriteBytes(&value, 2); }
    bool WriteUInt32(uint32_t value) { return WriteBytes(&value, 4); }
    bool WriteUInt16BE(uint16_t value);
    bool WriteUInt32BE(uint32_t value);
    // Eight bytes as given.
    bool WriteBytes8(const void* bytes) { return WriteBytes(bytes, 8); }
    // Move and query the file pointer directly; Tell gives 0 when the system call fails.
    bool Seek(uint64_t position);
    uint64_t Tell();
    uint64_t Size();

    // S_OK when all bytes were written, else S_FALSE.
    HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG count, ULONG* written) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override;

protected:
    uint64_t StreamSize() override { return Size(); }
    uint64_t StreamPosition() override { return Tell(); }
    void MoveTo(uint64_t position) override { Seek(position); }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

// Reads 4 bytes in host order from a plain file handle; true when all 4 came.
bool ReadUInt32FromHandle(HANDLE file, uint32_t& out);
