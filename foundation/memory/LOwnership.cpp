#include "foundation/memory/LOwnership.h"

LOwnedObjectNode* LOwnedObjectNode::AddToWindow(LOwnedNode*& listHead, LObject* object)
{
    auto* entry = new LOwnedObjectNode(object);
    if (!entry)
        return nullptr;
    entry->next = listHead;
    listHead = entry;
    return entry;
}

void DeleteOwnedNodeList(LOwnedNode*& listHead)
{
    while (LOwnedNode* entry = listHead) {
        listHead = entry->next;
        delete entry;
    }
}

void ResetOwnedObject(LObject*& held, LObject* newObject)
{
    ReplaceOwned(held, newObject);
}
