// Loading an XML file into an LXmlNode document.
#include "foundation/markup/LXmlNode.h"

#include <windows.h>

#include "foundation/markup/PlainUtf8.h"
#include "foundation/memory/LBlockArena.h"

#include "foundation/text/LFormat.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/files/TextFile.h"

namespace {

// Files of this size or more are refused: the text and its tree need many times the file's size.
constexpr uint64_t kMaxXmlFileSize = 214748365;

// Reads the file in one piece and decodes it once: UTF-16 with a byte-order mark, UTF-8 (with or
// without its mark) or the ANSI code page, with the same outcome as LoadTextFile. Plain UTF-8, the usual
// case, is decoded in place in a block of the scratch arena, which hands the block on to the next
// reader when released; other files are read again and decoded as any text file into other.
const wchar_t* LoadXmlText(const wchar_t* path, LBlockArena& scratch, LString& other)
{
    if (const wchar_t* text = ReadPlainUtf8File(path, scratch))
        return text;
    LByteString bytes;
    if (ReadFileToByteString(path, bytes) && DecodeTextBytes(bytes, other))
        return other.Text();
    return nullptr;
}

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
    LBlockArena scratch;
    LString other;
    const wchar_t* source = LoadXmlText(path, scratch, other);
    if (!source) {
        if (error)
            FormatToBuffer(error, L"Cannot open xml file: %s", path);
        return 2;
    }
    if (task->IsStopRequested())
        return 1;
    return Parse(source, error, task) ? 0 : 1;
}
