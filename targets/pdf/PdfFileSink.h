#pragma once
// PdfFileSink: the PDF writer's output file. Bytes collect in a buffer of 1 MB and go to the file when
// it is full; the sink counts every byte itself, so object offsets never ask the file for its position.
// The first failed write sticks: every later write is dropped and Close reports it.
#include "foundation/files/LFile.h"

#include <cstddef>
#include <cstdint>

class LByteString;

class PdfFileSink {
public:
    PdfFileSink() = default;
    ~PdfFileSink();
    PdfFileSink(const PdfFileSink&) = delete;
    PdfFileSink& operator=(const PdfFileSink&) = delete;

    // Creates or truncates the file, retrying a sharing violation for up to retryMs. False when the file
    // could not be made; the sink is then failed and every write is dropped.
    bool Open(const wchar_t* path, uint32_t retryMs);
    bool IsOpen() const { return m_file.IsOpen(); }
    bool Failed() const { return m_failed; }
    // Makes the sink failed, for output that cannot be written correctly.
    void MarkFailed() { m_failed = true; }
    // Bytes handed to the sink so far (written or still buffered): the offset of the next byte.
    uint64_t Position() const { return m_position; }

    void Write(const void* bytes, size_t count);
    void WriteText(const char* text);
    void Write(const LByteString& text);

    // Overwrites bytes that were written earlier at that offset (the whole range must lie below
    // Position()); the write position stays at the end.
    void Patch(uint64_t offset, const void* bytes, size_t count);

    // Writes what is buffered and closes the file; true only when every byte reached the file.
    bool Close();

    // Tests: writes fail once this many bytes of the file are written, as on a full disk;
    // UINT64_MAX (the default) lets every write through.
    void SetWriteLimitForTesting(uint64_t bytes) { m_writeLimit = bytes; }

private:
    bool FlushBuffer();
    bool WriteToFile(const void* bytes, size_t count);

    LFile m_file;
    uint8_t* m_buffer = nullptr; // null: writes go straight to the file
    size_t m_buffered = 0;
    uint64_t m_position = 0; // bytes handed to the sink
    uint64_t m_flushed = 0;  // bytes handed to the file
    uint64_t m_writeLimit = UINT64_MAX;
    bool m_failed = false;
};
