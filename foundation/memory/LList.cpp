#include "foundation/memory/LList.h"

#include "foundation/memory/LMemory.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"

#include <cstdlib>
#include <cstring>

namespace {

// Unlinks node from the chain at head; prev is its predecessor (null for the head).
void UnlinkAfter(LListNode*& head, LListNode* prev, LListNode* node)
{
    if (prev)
        prev->next = node->next;
    else
        head = node->next;
}

// Finds node in the chain at head; returns true and its predecessor (null for the head).
bool FindWithPrevious(LListNode* head, const LListNode* node, LListNode*& prev)
{
    prev = nullptr;
    for (LListNode* walk = head; walk; walk = walk->next) {
        if (walk == node)
            return true;
        prev = walk;
    }
    return false;
}

} // namespace

void LList::Append(LListNode* node)
{
    node->next = nullptr;
    LListNode* last = GetLast();
    if (last)
        last->next = node;
    else
        head = node;
    tail = node;
}

uint32_t LList::GetCount() const
{
    uint32_t count = 0;
    for (const LListNode* walk = head; walk; walk = walk->next)
        ++count;
    return count;
}

LListNode* LList::GetAt(uint32_t index) const
{
    LListNode* walk = head;
    while (walk && index--)
        walk = walk->next;
    return walk;
}

LListNode* LList::GetLast() const
{
    if (tail)
        return tail;
    LListNode* walk = head;
    while (walk && walk->next)
        walk = walk->next;
    return walk;
}

LListNode* LList::RemoveAtCursor(LListNode*& cursor)
{
    LListNode* node = cursor;
    LListNode* prev = nullptr;
    if (!node || !FindWithPrevious(head, node, prev))
        return nullptr;
    UnlinkAfter(head, prev, node);
    if (tail == node)
        tail = prev;
    cursor = node->next;
    node->next = nullptr;
    return node;
}

LListNode* UnlinkNodeAtIterator(LListNode*& head, LListNode*& cursor)
{
    LListNode* node = cursor;
    LListNode* prev = nullptr;
    if (!node || !FindWithPrevious(head, node, prev))
        return nullptr;
    UnlinkAfter(head, prev, node);
    cursor = node->next;
    node->next = nullptr;
    return node;
}

void LList::FreeAll()
{
    LListNode* walk = head;
    while (walk) {
        LListNode* next = walk->next;
        LFree(walk);
        walk = next;
    }
    head = nullptr;
    tail = nullptr;
}

void LList::FreeFirst()
{
    LListNode* first = head;
    if (!first)
        return;
    head = first->next;
    if (tail == first || !head)
        tail = nullptr;
    LFree(first);
}

LListNode* LList::RemoveLast()
{
    if (!head)
        return nullptr;
    LListNode* prev = nullptr;
    LListNode* last = head;
    while (last->next) {
        prev = last;
        last = last->next;
    }
    UnlinkAfter(head, prev, last);
    tail = prev;
    return last;
}

bool LList::Advance(LListNode*& cursor)
{
    if (cursor)
        cursor = cursor->next;
    return cursor != nullptr;
}

void LList::InsertBefore(LListNode* node, LListNode* before)
{
    if (!before || before == head) {
        node->next = head;
        head = node;
        if (!tail && !node->next)
            tail = node;
        return;
    }
    LListNode* prev = nullptr;
    if (!FindWithPrevious(head, before, prev)) {
        Append(node);
        return;
    }
    node->next = before;
    prev->next = node;
}

void LList::InsertSortedByText(LListNode* node, TextKey key)
{
    const wchar_t* text = key(node).Text();
    LListNode* prev = nullptr;
    LListNode* walk = head;
    while (walk && CompareWideStrings(key(walk).Text(), text) <= 0) {
        prev = walk;
        walk = walk->next;
    }
    if (!walk) {
        Append(node);
        return;
    }
    node->next = walk;
    if (prev)
        prev->next = node;
    else
        head = node;
}

void LList::InsertSortedByInt(LListNode* node, IntKey key)
{
    const int32_t value = key(node);
    LListNode* prev = nullptr;
    LListNode* walk = head;
    while (walk && key(walk) <= value) {
        prev = walk;
        walk = walk->next;
    }
    if (!walk) {
        Append(node);
        return;
    }
    node->next = walk;
    if (prev)
        prev->next = node;
    else
        head = node;
}

bool LList::Sort(Compare compare)
{
    const uint32_t count = GetCount();
    if (count < 2)
        return true;
    const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(LListNode*);
    if (bytes > 0xFFFFFFFFull)
        return false;
    auto** nodes = static_cast<LListNode**>(LMalloc(static_cast<size_t>(bytes)));
    if (!nodes)
        return false;
    uint32_t i = 0;
    for (LListNode* walk = head; walk; walk = walk->next)
        nodes[i++] = walk;
    std::qsort(nodes, count, sizeof(LListNode*), compare);
    for (i = 0; i + 1 < count; ++i)
        nodes[i]->next = nodes[i + 1];
    nodes[count - 1]->next = nullptr;
    head = nodes[0];
    tail = nodes[count - 1];
    LFree(nodes);
    return true;
}

void LList::CopyFrom(const LList& other, size_t nodeSize)
{
    if (&other == this)
        return;
    FreeAll();
    if (nodeSize < sizeof(LListNode))
        return;
    for (const LListNode* walk = other.head; walk; walk = walk->next) {
        auto* copy = static_cast<LListNode*>(LMalloc(nodeSize));
        if (!copy)
            continue;
        std::memcpy(copy, walk, nodeSize);
        Append(copy);
    }
}
