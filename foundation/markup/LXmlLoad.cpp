// Loading an XML file into an LXmlNode document.
#include "foundation/markup/LXmlNode.h"

#include <windows.h>

#include "foundation/markup/PlainUtf8.h"
#include "foundation/markup/XmlInPlace.h"
#include "foundation/memory/LBlockArena.h"

#include "foundation/text/LFormat.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/files/LFile.h"
#include "foundation/files/TextFile.h"

namespace {

// Files of this size or more are refused: the text and its tree need many times the file's size.
constexpr uint64_t kMaxXmlFileSize = 214748365;
// Sharing retry when opening a file, as for any text file read whole.
constexpr uint32_t kXmlOpenRetryMs = 5000;

// Files from this size on are read into pages of their own, which the reader gives back behind itself.
constexpr uint64_t kPagedFileSize = uint64_t(4) << 20;

// The file's bytes, zero-terminated: a small file in a block taken from the arenas' kept blocks
// (touched memory when a document was read before), given back when it goes; a large one in pages of
// its own.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes()
    {
        if (m_paged)
            VirtualFree(m_block, 0, MEM_RELEASE);
        else if (m_block)
            LBlockArena::GiveBlock(m_block);
    }

    // False when the file cannot be opened or read whole.
    bool Read(const wchar_t* path)
    {
        LFile file;
        if (!file.OpenReadWithRetry(path, kXmlOpenRetryMs))
            return false;
        uint64_t size = file.GetSize();
        if (size >= kMaxXmlFileSize)
            return false;
        m_paged = size >= kPagedFileSize;
        if (m_paged) {
            m_block = static_cast<uint8_t*>(
                    VirtualAlloc(nullptr, size_t(size) + 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        } else {
            size_t granted = 0;
            m_block = static_cast<uint8_t*>(LBlockArena::TakeBlock(size_t(size) + 1, granted));
        }
        if (!m_block)
            return false;
        uint32_t done = 0;
        while (done < size) {
            uint32_t got = file.Read(m_block + done, uint32_t(size) - done);
            if (got == 0 || got > uint32_t(size) - done)
                return false;
            done += got;
        }
        m_block[done] = 0;
        m_count = done;
        return true;
    }
    const uint8_t* Bytes() const { return m_block; }
    uint32_t Count() const { return m_count; }
    bool Paged() const { return m_paged; }

private:
    uint8_t* m_block = nullptr;
    uint32_t m_count = 0;
    bool m_paged = false;
};

} // namespace

int LXmlNode::LoadFromFile(const wchar_t* path, wchar_t* error, LTaskContext* task)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    Clear();
    keepWhitespace = 1;
    if (error)
        error[0] = 0;

    // One query answers whether the file exists, is no folder, and its size: each file query is a
    // round trip to the system, which is not free beside parsing a small document.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!path || !GetFileAttributesExW(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (error)
            FormatToBuffer(error, L"File does not exist: %s", path ? path : L"");
        return 2;
    }
    uint64_t size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size >= kMaxXmlFileSize || 20 * size >= GetAvailableMemory()) {
        if (error)
            FormatToBuffer(error, L"Not enough memory available to load %s", path);
        return 2;
    }
    if (task->IsStopRequested())
        return 1;
    // Plain UTF-8, the usual case, is parsed in place from the file's bytes; other files (UTF-16 with
    // its mark, the ANSI code page, bytes that are not valid UTF-8) are decoded as any text file.
    FileBytes bytes;
    if (!bytes.Read(path)) {
        if (error)
            FormatToBuffer(error, L"Cannot open xml file: %s", path);
        return 2;
    }
    const uint8_t* start = bytes.Bytes();
    uint32_t count = bytes.Count();
    if (count >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
        start += 3;
        count -= 3;
    }
    if (task->IsStopRequested())
        return 1;
    if (IsPlainUtf8(start, count))
        return ParseCheckedUtf8(*this, start, error, task, bytes.Paged()) ? 0 : 1;
    LByteString other;
    LString text;
    if (other.AppendBytes(bytes.Bytes(), bytes.Count()) != bytes.Count() || !DecodeTextBytes(other, text)) {
        if (error)
            FormatToBuffer(error, L"Cannot open xml file: %s", path);
        return 2;
    }
    if (task->IsStopRequested())
        return 1;
    return Parse(text.Text(), error, task) ? 0 : 1;
}
