#include "foundation/files/ReadFileByKey.h"

#include "foundation/memory/LBuffer.h"
#include "foundation/files/LFile.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LStringMap.h"

#include <windows.h>

bool ReadFileByKey(const LStringMap& map, const wchar_t* key, LBuffer& buffer)
{
    const wchar_t* path = map.GetText(key, L"");
    if (path[0] == 0) {
        buffer.Free();
        return false;
    }
    HANDLE file = OpenFileForReading(path);
    DWORD size = file != INVALID_HANDLE_VALUE ? GetFileSize(file, nullptr) : 0;
    if (size == INVALID_FILE_SIZE)
        size = 0;
    if (size == 0) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        buffer.Free();
        return true;
    }
    uint8_t* block = static_cast<uint8_t*>(AllocateChecked(size));
    DWORD read = 0;
    bool complete = block != nullptr && ReadFile(file, block, size, &read, nullptr) && read == size;
    CloseHandle(file);
    if (!complete) {
        LFree(block);
        return false;
    }
    buffer.Free();
    buffer.data = block;
    buffer.size = size;
    return true;
}
