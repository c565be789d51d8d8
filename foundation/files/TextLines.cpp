#include "foundation/files/TextLines.h"

#include "foundation/text/LByteString.h"
#include "foundation/files/LFile.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringConvert.h"

#include <cstdint>

namespace {

// Reads one line, handing each byte to keep; returns the reader's answer.
template <typename Keep>
bool ReadLine(LFile& file, Keep keep)
{
    bool any = false;
    uint8_t byte = 0;
    while (file.Read(&byte, 1) == 1) {
        if (byte == '\r' || byte == '\n') {
            uint8_t next = 0;
            if (file.Read(&next, 1) == 1) {
                bool pairs = (byte == '\r' && next == '\n') || (byte == '\n' && next == '\r');
                if (!pairs)
                    file.SeekRelative(-1);
            }
            return true;
        }
        keep(static_cast<char>(byte));
        any = true;
    }
    return any;
}

} // namespace

bool ReadTextLineA(LFile& file, LByteString& out)
{
    if (out.characters != nullptr) {
        out.length = 0;
        out.characters[0] = 0;
    }
    return ReadLine(file, [&out](char byte) { out.AppendChar(byte); });
}

bool ReadTextLineRawA(LFile& file, char* buffer)
{
    int count = 0;
    bool result = ReadLine(file, [&](char byte) {
        if (count < kRawLineBytes - 1)
            buffer[count++] = byte;
    });
    buffer[count] = 0;
    return result;
}

bool ReadTextLine(LFile& file, LString& out)
{
    LByteString line;
    bool result = ReadTextLineA(file, line);
    if (line.length == 0) {
        if (out.characters != nullptr) {
            out.length = 0;
            out.characters[0] = 0;
        }
    } else {
        out.AssignUtf8(line.Text());
    }
    return result;
}

bool ReadTextLineToBuffer(LFile& file, wchar_t* buffer)
{
    char line[kRawLineBytes];
    bool result = ReadTextLineRawA(file, line);
    Utf8ToWidePath(line, buffer);
    return result;
}
