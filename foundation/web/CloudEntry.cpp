#include "foundation/web/CloudEntry.h"

#include "foundation/memory/LMemory.h"
#include "foundation/text/TextHelpers.h"

#include <atomic>
#include <cwchar>

namespace {

std::atomic<uint32_t> g_nextSerial{0};

void CopyText(wchar_t* out, const wchar_t* text)
{
    out[0] = 0;
    if (text)
        wcsncat(out, text, 259);
}

// Links node before the first node for which goesBefore(existing) holds, else at the end.
template <typename Node, typename Test>
void InsertBefore(LList& list, Node* node, Test goesBefore)
{
    LListNode* previous = nullptr;
    LListNode* at = list.head;
    while (at && !goesBefore(static_cast<Node*>(at))) {
        previous = at;
        at = at->next;
    }
    node->next = at;
    if (previous)
        previous->next = node;
    else
        list.head = node;
    if (!at)
        list.tail = node;
}

} // namespace

CloudEntry* NewCloudEntry(const wchar_t* name, const wchar_t* path, bool isFolder, int64_t size,
                          const wchar_t* sharedFolderId)
{
    auto* entry = static_cast<CloudEntry*>(LMalloc(sizeof(CloudEntry)));
    if (!entry)
        return nullptr;
    entry->next = nullptr;
    CopyText(entry->name, name);
    CopyText(entry->path, path);
    entry->isFolder = isFolder ? 1 : 0;
    entry->size = isFolder ? 0 : size;
    CopyText(entry->sharedFolderId, sharedFolderId);
    entry->serial = ++g_nextSerial;
    return entry;
}

bool CloudEntryPrecedes(const CloudEntry* node, const CloudEntry* entry)
{
    if ((node->isFolder != 0) != (entry->isFolder != 0))
        return entry->isFolder != 0;
    return CompareWideStrings(entry->path, node->path) < 0;
}

void InsertCloudEntry(LList& list, CloudEntry* entry)
{
    InsertBefore(list, entry, [entry](const CloudEntry* node) { return CloudEntryPrecedes(node, entry); });
}

CloudMember* AddCloudMember(LList& list, const wchar_t* email, int32_t accessLevel)
{
    auto* member = static_cast<CloudMember*>(LMalloc(sizeof(CloudMember)));
    if (!member)
        return nullptr;
    member->next = nullptr;
    CopyText(member->email, email);
    member->accessLevel = accessLevel;
    InsertBefore(list, member, [accessLevel](const CloudMember* node) { return node->accessLevel > accessLevel; });
    return member;
}
