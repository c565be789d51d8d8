// The reading state of an .abr brush file: the file, the position the reader keeps itself, and the
// brushes read so far. Every number in the file is big-endian.
//
// The file is outside data. Every read stays inside the current brush (SetLimit) and the file; a read
// that would pass either, or a file whose logical position no longer matches the tracked one, fails
// and leaves the output untouched.
#pragma once

#include "foundation/files/LBufferedFile.h"
#include "foundation/text/LString.h"

#include <cstdint>
#include <vector>

// Pixel bytes from the guarded allocation, freed with the brush.
class AbrPixels {
public:
    AbrPixels() = default;
    AbrPixels(AbrPixels&& other) noexcept;
    AbrPixels& operator=(AbrPixels&& other) noexcept;
    AbrPixels(const AbrPixels&) = delete;
    AbrPixels& operator=(const AbrPixels&) = delete;
    ~AbrPixels();

    // Zeroed bytes; false when the guarded allocation refuses or fails.
    bool Allocate(uint64_t count);
    uint8_t* Get() const { return m_bytes; }
    uint64_t Count() const { return m_count; }

private:
    uint8_t* m_bytes = nullptr;
    uint64_t m_count = 0;
};

struct AbrBrush {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    int32_t depth = 0; // bits per pixel
    bool compressed = false;
    AbrPixels pixels;
    // Versions 1 and 2 only; kept, not used by the import.
    uint16_t type = 0;
    uint32_t size = 0;
    uint32_t misc = 0;
    uint16_t spacing = 0;
    LString name;
    bool antialiasing = false;
    uint16_t shortBounds[4] = {};

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

class AbrReader {
public:
    // Largest width and height of a brush, in every version.
    static constexpr int32_t kMaxSide = 16384;

    bool Open(const wchar_t* path);
    uint64_t GetFileSize() const { return m_fileSize; }
    uint64_t GetPosition() const { return m_position; }
    // Reads end at this absolute position (a brush's end); never beyond the file's end.
    void SetLimit(uint64_t end) { m_limit = end < m_fileSize ? end : m_fileSize; }
    void ClearLimit() { m_limit = m_fileSize; }
    // Bytes between the position and the limit.
    uint64_t Remaining() const { return m_limit > m_position ? m_limit - m_position : 0; }
    // The logical position of the file equals the tracked one and lies before the file's end.
    bool CheckPosition();
    bool Seek(uint64_t position);

    bool ReadU16(uint16_t& out);
    bool ReadU32(uint32_t& out);
    bool ReadByte(uint8_t& out);
    bool ReadBool(bool& out);
    // A 32-bit character count, then that many 16-bit characters (no more than the remaining bytes).
    bool ReadUnicodeString(LString& out);
    bool ReadBytes(void* out, uint64_t count);
    bool Skip(uint64_t count);

    // Read brushes in file order: versions 1 and 2, and version 6.
    std::vector<AbrBrush> v12Brushes;
    std::vector<AbrBrush> v6Brushes;

private:
    bool Take(void* out, uint32_t count);

    LBufferedFile m_file;
    uint64_t m_fileSize = 0;
    uint64_t m_position = 0;
    uint64_t m_limit = 0;
};
