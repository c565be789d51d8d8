#include "foundation/files/TextFile.h"

#include "foundation/files/FileRetry.h"
#include "foundation/text/LByteString.h"
#include "foundation/files/LFile.h"
#include "foundation/text/LString.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr uint32_t kReadRetryMs = 5000;
constexpr uint32_t kWriteRetryMs = 500;
constexpr uint64_t kLargestTextFile = 1000000000;

// Reads the whole file into block, which holds at least size bytes; true when all came.
bool ReadWhole(HANDLE file, void* block, uint32_t size)
{
    DWORD done = 0;
    return size == 0 || (ReadFile(file, block, size, &done, nullptr) && done == size);
}

bool WriteAll(HANDLE file, const void* bytes, uint32_t count)
{
    DWORD done = 0;
    return count == 0 || (WriteFile(file, bytes, count, &done, nullptr) && done == count);
}

class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : m_handle(handle) {}
    ~ScopedHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// Size of an open file when it is below the limit.
bool GetTextFileSize(HANDLE file, uint32_t& size)
{
    LARGE_INTEGER large = {};
    if (!GetFileSizeEx(file, &large) || static_cast<uint64_t>(large.QuadPart) > kLargestTextFile)
        return false;
    size = static_cast<uint32_t>(large.QuadPart);
    return true;
}

} // namespace

bool ReadFileToByteString(const wchar_t* path, LByteString& out)
{
    ScopedHandle file(OpenFileForReadingWithRetry(path, kReadRetryMs));
    uint32_t size = 0;
    if (!file.valid() || !GetTextFileSize(file.get(), size))
        return false;
    if (!out.Reserve(size + 1))
        return false;
    if (!ReadWhole(file.get(), out.characters, size)) {
        out.length = 0;
        out.characters[0] = 0;
        return false;
    }
    out.length = size;
    out.characters[size] = 0;
    return true;
}

bool ReadFileToWideString(const wchar_t* path, LString& out)
{
    ScopedHandle file(OpenFileForReadingWithRetry(path, kReadRetryMs));
    uint32_t size = 0;
    if (!file.valid() || !GetTextFileSize(file.get(), size))
        return false;
    uint32_t units = size / 2;
    if (!out.Reserve(units + 1))
        return false;
    if (!ReadWhole(file.get(), out.characters, units * 2)) {
        out.length = 0;
        out.characters[0] = 0;
        return false;
    }
    out.length = units;
    out.characters[units] = 0;
    return true;
}

bool IsUtf8Text(const uint8_t* bytes, uint32_t length)
{
    uint32_t i = 0;
    while (i < length) {
        uint8_t lead = bytes[i++];
        if (lead < 0x80)
            continue;
        int follow;
        if (lead >= 0xC0 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            follow = 3;
        } else if (lead >= 0xF8 && lead <= 0xFB) {
            follow = 4;
        } else if (lead >= 0xFC && lead <= 0xFD) {
            follow = 5;
        } else {
            return false; // a continuation byte, FE or FF in lead position
        }
        if (length - i < static_cast<uint32_t>(follow))
            return false;
        uint8_t all = 0xFF;
        for (int k = 0; k < follow; ++k)
            all &= bytes[i + k];
        if (follow == 1 && (bytes[i] < 0x80 || bytes[i] > 0xBF))
            return false;
        if (all < 0x80 || all > 0xBF)
            return false;
        i += follow;
    }
    return true;
}

bool LoadTextFile(const wchar_t* path, LString& out)
{
    LByteString bytes;
    return ReadFileToByteString(path, bytes) && DecodeTextBytes(bytes, out);
}

bool DecodeTextBytes(const LByteString& bytes, LString& out)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.Text());
    uint32_t length = bytes.length;
    if (length >= 2 && ((data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE))) {
        bool bigEndian = data[0] == 0xFE;
        uint32_t units = (length - 2) / 2; // an odd last byte is not part of the text
        LString text(static_cast<int>(units + 1));
        if (text.characters == nullptr)
            return false;
        for (uint32_t u = 0; u < units; ++u) {
            const uint8_t* pair = data + 2 + u * 2;
            wchar_t unit = bigEndian ? wchar_t((pair[0] << 8) | pair[1]) : wchar_t(pair[0] | (pair[1] << 8));
            if (unit == 0)
                break; // the text ends at its first zero unit
            text.characters[text.length++] = unit;
        }
        text.characters[text.length] = 0;
        text.MoveTo(out);
        return true;
    }
    if (length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        return out.AssignUtf8(bytes.Text() + 3);
    }
    if (IsUtf8Text(data, length))
        return out.AssignUtf8(bytes.Text());
    return out.AssignAnsiBytes(bytes);
}

bool WriteTextFileA(const wchar_t* path, const char* text)
{
    LFile file;
    if (!file.OpenWrite(path))
        return false;
    return WriteAll(file.GetHandle(), text, static_cast<uint32_t>(strlen(text)));
}

bool WriteByteStringFile(const wchar_t* path, const LByteString& bytes)
{
    ScopedHandle file(CreateFileWithRetry(path, kWriteRetryMs));
    return file.valid() && WriteAll(file.get(), bytes.Text(), bytes.length);
}

bool WriteUnicodeTextFile(const wchar_t* path, const LString& text)
{
    ScopedHandle file(CreateFileWithRetry(path, kWriteRetryMs));
    static const uint8_t kMark[2] = {0xFF, 0xFE};
    return file.valid() && WriteAll(file.get(), kMark, 2) &&
           WriteAll(file.get(), text.Text(), text.length * static_cast<uint32_t>(sizeof(wchar_t)));
}
