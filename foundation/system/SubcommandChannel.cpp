#include "foundation/system/SubcommandChannel.h"

bool SubcommandChannel::Write(const void* data, uint32_t count)
{
    DWORD written = 0;
    return WriteFile(writeHandle, data, count, &written, nullptr) != 0;
}

bool SubcommandChannel::WriteTagged(uint8_t tag, const void* data, uint32_t count)
{
    Write(&tag, 1);
    return Write(data, count);
}

bool SubcommandChannel::ReadExact(void* buffer, uint32_t count)
{
    DWORD read = 0;
    return ReadFile(readHandle, buffer, count, &read, nullptr) && read == count;
}

SubcommandEntry** GetSubcommandRegistry()
{
    static SubcommandEntry* head = nullptr;
    return &head;
}
