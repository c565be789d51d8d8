#include "foundation/files/LFile.h"

#include "foundation/files/FileRetry.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/StringConvert.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

namespace {

constexpr uint32_t kAppendRetryMs = 500;
// Blocks of a saved buffer: a failing disk is noticed within one block.
constexpr uint32_t kSaveBlockBytes = 1u << 20;
// Another program may hold the target for a moment (a virus scanner, an indexer).
constexpr uint32_t kSaveReplaceWaitMs = 3000;

uint32_t g_saveWriteLimit = UINT32_MAX;

HANDLE CreateNormalFile(const wchar_t* path, DWORD access, DWORD share, DWORD disposition)
{
    return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE MoveToEnd(HANDLE file)
{
    if (file != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER zero = {};
        SetFilePointerEx(file, zero, nullptr, FILE_END);
    }
    return file;
}

} // namespace

HANDLE OpenFileShared(const wchar_t* path)
{
    return CreateNormalFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
}

HANDLE OpenFileForReading(const wchar_t* path)
{
    return CreateNormalFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

HANDLE OpenFileForReadingWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    return OpenFileWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, timeoutMs);
}

HANDLE CreateFileWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    return OpenFileWithRetry(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, timeoutMs);
}

HANDLE OpenFileForAppendWithRetry(const wchar_t* path)
{
    return MoveToEnd(
            OpenFileWithRetry(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, kAppendRetryMs));
}

namespace {

// Writes every byte in blocks and flushes them to the disk.
bool WriteAllAndFlush(HANDLE file, const uint8_t* bytes, uint32_t count)
{
    uint32_t done = 0;
    while (done < count) {
        uint32_t block = count - done < kSaveBlockBytes ? count - done : kSaveBlockBytes;
        if (g_saveWriteLimit != UINT32_MAX) {
            if (done >= g_saveWriteLimit)
                return false;
            if (block > g_saveWriteLimit - done)
                block = g_saveWriteLimit - done;
        }
        DWORD written = 0;
        if (!WriteFile(file, bytes + done, block, &written, nullptr) || written != block)
            return false;
        done += block;
    }
    return FlushFileBuffers(file) != 0;
}

} // namespace

bool SaveBufferToFile(const wchar_t* path, const void* buffer, uint32_t count)
{
    if (!path || !path[0] || (count > 0 && !buffer))
        return false;
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path);
    if (!folder[0])
        wcscpy(folder, L".");
    wchar_t temporary[kPathChars];
    MakeUniqueFilePath(temporary, folder, L".tmp");
    HANDLE file = CreateNormalFile(temporary, GENERIC_WRITE, 0, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = WriteAllAndFlush(file, static_cast<const uint8_t*>(buffer), count);
    // Closed before the move, and before the delete of a failed save.
    bool closed = CloseHandle(file) != 0;
    if (written && closed && MoveFileWithRetry(temporary, path, kSaveReplaceWaitMs))
        return true;
    DeleteFileWithRetry(kSaveReplaceWaitMs, temporary);
    return false;
}

uint32_t SetSaveBufferWriteLimitForTesting(uint32_t bytes)
{
    uint32_t old = g_saveWriteLimit;
    g_saveWriteLimit = bytes;
    return old;
}

LFile::LFile(const wchar_t* path)
{
    OpenWrite(path);
}

LFile::~LFile()
{
    Close();
}

void LFile::Close()
{
    if (m_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
}

bool LFile::Attach(HANDLE handle)
{
    Close();
    m_handle = handle;
    return m_handle != INVALID_HANDLE_VALUE;
}

bool LFile::OpenRead(const wchar_t* path)
{
    Close();
    return Attach(OpenFileForReading(path));
}

bool LFile::OpenReadWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    Close();
    return Attach(OpenFileForReadingWithRetry(path, timeoutMs));
}

bool LFile::OpenWrite(const wchar_t* path)
{
    Close();
    return Attach(CreateNormalFile(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS));
}

bool LFile::OpenReadWrite(const wchar_t* path)
{
    Close();
    return Attach(CreateNormalFile(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS));
}

bool LFile::OpenWriteWithRetry(const wchar_t* path, uint32_t timeoutMs)
{
    Close();
    return Attach(CreateFileWithRetry(path, timeoutMs));
}

bool LFile::OpenAppend(const wchar_t* path)
{
    Close();
    return Attach(MoveToEnd(CreateNormalFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS)));
}

bool LFile::OpenAppendWithRetry(const wchar_t* path)
{
    Close();
    return Attach(OpenFileForAppendWithRetry(path));
}

uint32_t LFile::Read(void* buffer, uint32_t count)
{
    DWORD done = 0;
    if (!ReadFile(m_handle, buffer, count, &done, nullptr))
        return 0;
    return done;
}

uint32_t LFile::Write(const void* buffer, uint32_t count)
{
    DWORD done = 0;
    if (!WriteFile(m_handle, buffer, count, &done, nullptr))
        return 0;
    return done;
}

bool LFile::Seek(uint64_t offset)
{
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(m_handle, position, nullptr, FILE_BEGIN) != 0;
}

bool LFile::SeekRelative(int32_t offset)
{
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(m_handle, distance, nullptr, FILE_CURRENT) != 0;
}

uint64_t LFile::GetPosition()
{
    LARGE_INTEGER zero = {};
    LARGE_INTEGER position = {};
    if (!SetFilePointerEx(m_handle, zero, &position, FILE_CURRENT))
        return 0;
    return static_cast<uint64_t>(position.QuadPart);
}

uint64_t LFile::GetSize()
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(m_handle, &size))
        return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

uint8_t LFile::ReadByte()
{
    uint8_t value = 0;
    if (Read(&value, 1) != 1)
        return 0;
    return value;
}

bool LFile::WriteByte(uint8_t value)
{
    return Write(&value, 1) == 1;
}

bool LFile::WriteTwoBytes(uint32_t value)
{
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    return Write(bytes, 2) == 2;
}

bool LFile::WriteInt32(int32_t value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    uint8_t bytes[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    return Write(bytes, 4) == 4;
}

bool LFile::WriteTextA(const char* text)
{
    uint32_t length = static_cast<uint32_t>(strlen(text));
    return Write(text, length) == length;
}

bool LFile::WriteTextUtf8(const wchar_t* text)
{
    LUtf8Text utf8(text);
    return WriteTextA(utf8.text);
}

uint32_t LFile::PrintfA(const char* format, ...)
{
    LByteString text;
    text.InitWithCapacity(260);
    va_list arguments;
    va_start(arguments, format);
    uint32_t length = text.SetFormattedV(format, arguments);
    va_end(arguments);
    Write(text.Text(), text.length);
    return length;
}

uint32_t LFile::PrintfUtf8(const wchar_t* format, ...)
{
    LByteString text;
    va_list arguments;
    va_start(arguments, format);
    uint32_t length = FormatUtf8V(text, format, arguments);
    va_end(arguments);
    Write(text.Text(), text.length);
    return length;
}
