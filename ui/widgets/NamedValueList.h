// Lists of named values that widgets copy with their lists: each node holds a block of entries
// {name, value} whose count is stored just before the first entry.
#pragma once

#include <cstdint>

struct NamedValueEntry {
    wchar_t name[260];
    int32_t value;
};

// A block of count entries, every name empty and value 0; null for 0 entries or without memory.
NamedValueEntry* AllocateNamedValueArray(uint32_t count);
void FreeNamedValueArray(NamedValueEntry* entries);
// The count stored with the block (0 for null).
uint32_t NamedValueArrayCount(const NamedValueEntry* entries);

struct NamedValueListNode {
    NamedValueListNode* next = nullptr;
    NamedValueEntry* entries = nullptr; // owned
    int32_t first = 0;
    uint32_t count = 0;
    uint8_t flag = 0;
    int32_t second = 0;

    NamedValueListNode() = default;
    ~NamedValueListNode() { FreeNamedValueArray(entries); }
    NamedValueListNode(const NamedValueListNode&) = delete;
    NamedValueListNode& operator=(const NamedValueListNode&) = delete;

    // next null; a new block for the source's count; the two values, the count and the flag copied;
    // the entries copied when both blocks exist (never more than either block holds).
    void CopyFrom(const NamedValueListNode& source);
};
