#include "foundation/web/CloudListEntry.h"

#include "foundation/text/TextHelpers.h"

bool CloudListEntryPrecedes(const CloudListEntry* node, const CloudListEntry* entry)
{
    const bool nodeFolder = node->isFolder != 0;
    const bool entryFolder = entry->isFolder != 0;
    if (nodeFolder != entryFolder)
        return entryFolder;
    return CompareWideStrings(entry->name, node->name) < 0;
}

void InsertCloudListEntry(CloudListEntry* entry, CloudListEntry** head)
{
    CloudListEntry** link = head;
    while (*link && !CloudListEntryPrecedes(*link, entry))
        link = &(*link)->next;
    entry->next = *link;
    *link = entry;
}
