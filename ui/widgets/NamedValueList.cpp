#include "ui/widgets/NamedValueList.h"

#include "foundation/text/TextHelpers.h"

#include <new>

namespace {

// The count sits in a header as large as the entries' alignment, right before the first entry.
union Header {
    uint32_t count;
    alignas(NamedValueEntry) unsigned char pad[alignof(NamedValueEntry) > 4 ? alignof(NamedValueEntry) : 4];
};

Header* HeaderOf(const NamedValueEntry* entries)
{
    return reinterpret_cast<Header*>(const_cast<NamedValueEntry*>(entries)) - 1;
}

} // namespace

NamedValueEntry* AllocateNamedValueArray(uint32_t count)
{
    if (count == 0 || count > (0x7FFFFFFFu - sizeof(Header)) / sizeof(NamedValueEntry))
        return nullptr;
    auto* block = new (std::nothrow) unsigned char[sizeof(Header) + count * sizeof(NamedValueEntry)];
    if (!block)
        return nullptr;
    auto* header = reinterpret_cast<Header*>(block);
    header->count = count;
    auto* entries = reinterpret_cast<NamedValueEntry*>(header + 1);
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].name[0] = 0;
        entries[i].value = 0;
    }
    return entries;
}

void FreeNamedValueArray(NamedValueEntry* entries)
{
    if (entries)
        delete[] reinterpret_cast<unsigned char*>(HeaderOf(entries));
}

uint32_t NamedValueArrayCount(const NamedValueEntry* entries)
{
    return entries ? HeaderOf(entries)->count : 0;
}

void NamedValueListNode::CopyFrom(const NamedValueListNode& source)
{
    next = nullptr;
    FreeNamedValueArray(entries);
    entries = AllocateNamedValueArray(source.count);
    first = source.first;
    second = source.second;
    count = source.count;
    flag = source.flag;
    if (count == 0 || !entries || !source.entries)
        return;
    uint32_t n = NamedValueArrayCount(entries);
    if (NamedValueArrayCount(source.entries) < n)
        n = NamedValueArrayCount(source.entries);
    for (uint32_t i = 0; i < n; ++i) {
        CopyToBufferW(entries[i].name, source.entries[i].name, 260);
        entries[i].value = source.entries[i].value;
    }
}
