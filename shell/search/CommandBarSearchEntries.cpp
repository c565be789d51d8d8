#include "shell/search/CommandBarSearchEntries.h"

#include "shell/ShellStubs.h"

#include <new>

FeatureSearchEntry* BuildCommandBarSearchEntries(const ToolBarSearchEntry* entries, int count)
{
    FeatureSearchEntry* head = nullptr;
    FeatureSearchEntry** tail = &head;
    for (int i = 0; entries && i < count; ++i) {
        const ToolBarSearchEntry& entry = entries[i];
        auto* node = new (std::nothrow) FeatureSearchEntry;
        if (!node)
            continue; // an entry that cannot be kept is left out
        node->Init(entry.command, entry.label, entry.tooltip, entry.category, -1);
        *tail = node;
        tail = &node->next;
    }
    return head;
}

void CommandBarSearchServices::AddFeatureSearchEntries(void*, const ToolBarSearchEntry* entries, int count)
{
    if (FeatureSearchEntry* list = BuildCommandBarSearchEntries(entries, count))
        RegisterFeatureSearchEntries(list);
}
