// Loading an XML file into an LXmlNode document.
#include "foundation/markup/LXmlNode.h"

#include "foundation/markup/PlainUtf8.h"

#include "foundation/files/FileQueries.h"
#include "foundation/text/LFormat.h"
#include "foundation/memory/LMemory.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/files/TextFile.h"

namespace {

// Files of this size or more are refused: the text and its tree need many times the file's size.
constexpr uint64_t kMaxXmlFileSize = 214748365;

// Reads the file in one piece and decodes it once: UTF-16 with a byte-order mark, UTF-8 (with or
// without its mark) or the ANSI code page, with the same outcome as LoadTextFile. Plain UTF-8, the
// usual case, is decoded here without the separate validity scan and the platform converter's two
// passes.
bool LoadXmlText(const wchar_t* path, LString& out)
{
    LByteString bytes;
    if (!ReadFileToByteString(path, bytes))
        return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.Text());
    uint32_t length = bytes.length;
    bool utf16Mark = length >= 2 && ((data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE));
    if (!utf16Mark) {
        uint32_t skip = length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
        if (DecodePlainUtf8(data + skip, length - skip, out))
            return true;
    }
    return DecodeTextBytes(bytes, out);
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

    if (!path || !PathExists(path) || IsFolder(path)) {
        if (error)
            FormatToBuffer(error, L"File does not exist: %s", path ? path : L"");
        return 2;
    }
    uint64_t size = GetFileSizeOfPath(path);
    if (size >= kMaxXmlFileSize || 20 * size >= GetAvailableMemory()) {
        if (error)
            FormatToBuffer(error, L"Not enough memory available to load %s", path);
        return 2;
    }
    if (task->IsStopRequested())
        return 1;
    LString source;
    if (!LoadXmlText(path, source)) {
        if (error)
            FormatToBuffer(error, L"Cannot open xml file: %s", path);
        return 2;
    }
    if (task->IsStopRequested())
        return 1;
    return Parse(source.Text(), error, task) ? 0 : 1;
}
