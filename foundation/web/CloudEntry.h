// The records of cloud-storage listings: one entry of a folder listing and one member of a shared
// folder, both singly linked nodes made one by one with LMalloc and owned by the caller's list, which
// frees them with LList::FreeAll.
#pragma once

#include "foundation/memory/LList.h"

#include <cstdint>

struct CloudEntry : LListNode {
    wchar_t name[260];           // the item's own name
    wchar_t path[260];           // full path in the service, from "/"; empty for a shared folder not yet added
    uint8_t isFolder;            // 1 folder, 0 file
    int64_t size;                // bytes; 0 for folders
    wchar_t sharedFolderId[260]; // the service's id of a shared folder (or of the item itself), may be empty
    uint32_t serial;             // from a process-wide counter, one step per entry made
};

// Access levels of a shared folder's member.
enum CloudAccessLevel : int32_t { kCloudAccessOwner = 0, kCloudAccessEditor = 1, kCloudAccessViewer = 2 };

struct CloudMember : LListNode {
    wchar_t email[260];
    int32_t accessLevel; // CloudAccessLevel
};

// A new entry with its texts copied (cut to 259 characters; null texts read as empty) and the next
// serial number; null when out of memory.
CloudEntry* NewCloudEntry(const wchar_t* name, const wchar_t* path, bool isFolder, int64_t size,
                          const wchar_t* sharedFolderId);
// True when entry goes before node: a folder before a file, else the smaller path in UTF-16 code units.
bool CloudEntryPrecedes(const CloudEntry* node, const CloudEntry* entry);
// Puts entry before the first node it precedes, so equal entries keep their order of insertion.
void InsertCloudEntry(LList& list, CloudEntry* entry);
// A new member (null when out of memory), inserted after the members of its level and before those of
// a higher level, so the list stays sorted by access level with equal levels in insertion order.
CloudMember* AddCloudMember(LList& list, const wchar_t* email, int32_t accessLevel);
