// One entry of a folder listing of the cloud-storage clients, and the ordered insertion into a listing
// (folders first, then files, each group in ascending ordinal order of the name).
#pragma once

#include <cstdint>

struct CloudListEntry {
    CloudListEntry* next = nullptr;
    wchar_t name[260] = {};
    uint8_t isFolder = 0; // non-zero for a folder
};

// True when entry goes before node: a folder before a file, else a smaller name first.
bool CloudListEntryPrecedes(const CloudListEntry* node, const CloudListEntry* entry);
// Puts entry before the first node it precedes, so an equal name goes after the nodes that have it.
void InsertCloudListEntry(CloudListEntry* entry, CloudListEntry** head);
