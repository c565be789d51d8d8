// Loading an XML file into an LXmlNode document.
#include "foundation/markup/LXmlNode.h"

#include <windows.h>

#include <cstring>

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

// A file is read and parsed this many bytes at a time.
constexpr uint32_t kXmlReadPiece = 64 * 1024;
// Bytes kept before a new window (at least the reader's look-back) and the longest sequence carried.
constexpr uint32_t kXmlWindowKeep = 16;
constexpr uint32_t kXmlCarry = 4;

// The file's bytes a window at a time, in one block taken from the arenas' kept blocks (memory touched
// before when a document was read): a file of any size costs one window besides its tree.
class FileFeed final : public XmlByteFeed {
public:
    explicit FileFeed(uint32_t piece) : m_piece(piece < 16 ? 16 : piece) {}
    FileFeed(const FileFeed&) = delete;
    FileFeed& operator=(const FileFeed&) = delete;
    ~FileFeed()
    {
        if (m_window)
            LBlockArena::GiveBlock(m_window);
    }

    // Opens the file and reads its first window; false when it cannot be opened or read.
    bool Open(const wchar_t* path)
    {
        if (!m_file.OpenReadWithRetry(path, kXmlOpenRetryMs))
            return false;
        uint64_t size = m_file.GetSize();
        if (size >= kMaxXmlFileSize)
            return false;
        m_remaining = uint32_t(size);
        size_t granted = 0;
        m_window = static_cast<uint8_t*>(
                LBlockArena::TakeBlock(size_t(kXmlWindowKeep) + kXmlCarry + m_piece + 1, granted));
        return m_window && Fill(0);
    }
    // The first window's text, its byte-order mark left out, and whether it is valid UTF-8.
    const uint8_t* First() const { return m_window + m_skip; }
    bool FirstIsPlain() const { return m_plain; }
    // False when a read failed or a later window was not valid UTF-8: what was parsed is then not the
    // file's text.
    bool Whole() const { return m_plain && !m_failed; }

    const uint8_t* Refill(const uint8_t* at, size_t keep) override
    {
        if (m_remaining == 0 && m_carried == 0)
            return nullptr;
        std::memmove(m_window, at - keep, keep);
        if (!Fill(uint32_t(keep)) || !m_plain) {
            m_failed = true;
            return nullptr;
        }
        return m_window;
    }

private:
    // Reads the next piece after have bytes kept at the window's start, and the sequence carried from
    // the last piece: the window ends with the last whole sequence, the rest carried to the next one.
    bool Fill(uint32_t have)
    {
        if (m_carried)
            std::memmove(m_window + have, m_carry, m_carried);
        uint32_t count = have + m_carried;
        m_carried = 0;
        const uint32_t start = have;
        uint32_t usable = count;
        do {
            const uint32_t room = kXmlWindowKeep + kXmlCarry + m_piece - count;
            uint32_t want = m_remaining < m_piece ? m_remaining : m_piece;
            if (want > room)
                want = room;
            if (want == 0 && m_remaining)
                return false; // no room left: cannot happen with whole reads
            if (want) {
                uint32_t got = m_file.Read(m_window + count, want);
                if (got == 0 || got > want)
                    return false;
                count += got;
                m_remaining -= got;
            }
            usable = count;
            if (m_remaining) {
                // Keeps a last sequence that goes on in the next piece.
                uint32_t lead = count - 1;
                while (lead > start && count - lead < 4 && (m_window[lead] & 0xC0) == 0x80)
                    --lead;
                uint32_t b = m_window[lead];
                uint32_t needed = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
                if (count - lead < needed)
                    usable = lead;
            }
        } while (usable == start && m_remaining);
        m_carried = count - usable;
        std::memcpy(m_carry, m_window + usable, m_carried);
        if (!m_started) {
            m_started = true;
            if (usable >= 3 && m_window[0] == 0xEF && m_window[1] == 0xBB && m_window[2] == 0xBF)
                m_skip = 3;
        }
        const uint32_t from = start > m_skip ? start : m_skip;
        m_plain = IsPlainUtf8(m_window + from, usable - from);
        m_window[usable] = 0;
        // The window a refill hands on holds new bytes after those kept.
        return usable > start || start == 0;
    }

    LFile m_file;
    const uint32_t m_piece;
    uint8_t* m_window = nullptr;
    uint32_t m_remaining = 0;
    uint8_t m_carry[kXmlCarry] = {};
    uint32_t m_carried = 0;
    uint32_t m_skip = 0; // the byte-order mark's length in the first window
    bool m_started = false;
    bool m_plain = false;
    bool m_failed = false;
};

} // namespace

int LXmlNode::LoadFromFile(const wchar_t* path, wchar_t* error, LTaskContext* task)
{
    return LoadXmlFile(*this, path, error, task, kXmlReadPiece);
}

int LoadXmlFile(LXmlNode& node, const wchar_t* path, wchar_t* error, LTaskContext* task, uint32_t piece)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    node.Clear();
    node.keepWhitespace = 1;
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
    // Plain UTF-8, the usual case, is parsed in place from windows of the file's bytes; other files
    // (UTF-16 with its mark, the ANSI code page, bytes that are not valid UTF-8 anywhere) are read whole
    // and decoded as any text file.
    {
        FileFeed feed(piece);
        if (!feed.Open(path)) {
            if (error)
                FormatToBuffer(error, L"Cannot open xml file: %s", path);
            return 2;
        }
        if (feed.FirstIsPlain()) {
            const bool done = ParseCheckedUtf8(node, feed.First(), error, task, &feed);
            if (!done)
                return 1;
            if (feed.Whole())
                return 0;
            node.Clear();
            node.keepWhitespace = 1;
            if (error)
                error[0] = 0;
        }
    }
    LByteString bytes;
    LString text;
    if (!ReadFileToByteString(path, bytes) || !DecodeTextBytes(bytes, text)) {
        if (error)
            FormatToBuffer(error, L"Cannot open xml file: %s", path);
        return 2;
    }
    if (task->IsStopRequested())
        return 1;
    return node.Parse(text.Text(), error, task) ? 0 : 1;
}
